#include "platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <memory>

namespace platform {

namespace {

void InitCurlOnce() {
  // curl_global_init is not thread-safe and must run once per process, before any worker.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
  const std::stop_token* stop = nullptr;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.limit) {
    transfer.tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<Transfer*>(user);
  return transfer.stop->stop_requested() ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : options_(std::move(options)) {
  InitCurlOnce();
  worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

CurlHttpClient::~CurlHttpClient() {
  worker_.request_stop();
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CurlHttpClient::Get(std::string url, Callback callback) {
  const std::uint64_t id = nextId_++;
  callbacks_.emplace(id, std::move(callback));
  std::lock_guard lock(mutex_);
  if (!IsFetchableAddress(url)) {
    finished_.emplace_back(id, base::Error{"not an http or https address"});
    return;
  }
  jobs_.push_back({id, std::move(url)});
  wake_.notify_one();
}

void CurlHttpClient::Poll() {
  std::deque<std::pair<std::uint64_t, Reply>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
  }
  for (auto& [id, reply] : ready) {
    const auto it = callbacks_.find(id);
    if (it == callbacks_.end()) continue;
    Callback callback = std::move(it->second);
    callbacks_.erase(it);
    if (callback) callback(std::move(reply));
  }
}

void CurlHttpClient::Work(std::stop_token stop) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Reply reply = Fetch(job.url, stop);
    std::lock_guard lock(mutex_);
    finished_.emplace_back(job.id, std::move(reply));
  }
}

HttpClient::Reply CurlHttpClient::Fetch(const std::string& url, const std::stop_token& stop) const {
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return base::Error{"the HTTP library could not start a request"};
  Transfer transfer;
  transfer.limit = options_.maxBodyBytes;
  transfer.stop = &stop;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirects);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, options_.totalTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode code = curl_easy_perform(e);
  if (transfer.tooLarge) {
    return base::Error{"the reply is larger than " + std::to_string(options_.maxBodyBytes) +
                       " bytes"};
  }
  if (code != CURLE_OK) {
    // The generic text, never curl's detailed one, which can name the address.
    return base::Error{curl_easy_strerror(code)};
  }
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) return base::Error{"HTTP status " + std::to_string(status)};
  return std::move(transfer.body);
}

}  // namespace platform
