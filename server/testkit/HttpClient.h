#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server::testkit {

struct HttpReply {
  int status = 0;  // 0: no answer (connection closed or timed out)
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string header(const std::string& lowerName) const;
};

// A blocking keep-alive client for loopback, one connection at a time. Every call has a
// deadline, so a stuck server fails a test instead of hanging it.
class HttpClient {
 public:
  explicit HttpClient(std::uint16_t port, int timeoutSeconds = 30);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpReply request(const std::string& method, const std::string& path, const std::string& body,
                    const std::vector<std::pair<std::string, std::string>>& headers = {});
  HttpReply post(const std::string& path, const std::string& body,
                 const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    return request("POST", path, body, headers);
  }
  // Sends bytes as they are on a fresh connection and reads one answer, if any.
  HttpReply raw(const std::string& bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One connection driven by hand, for the framing of requests: send any bytes, in as many
// pieces as wanted, and read the answers one at a time.
class RawConnection {
 public:
  explicit RawConnection(std::uint16_t port, int timeoutSeconds = 10);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const;
  bool send(const std::string& bytes);
  // The next answer, an interim "100 Continue" included; status 0 when none came.
  HttpReply read();
  // True when the server closes the connection within the wait without sending more.
  bool closedByServer(int waitMs);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server::testkit
