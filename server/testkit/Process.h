#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace server::testkit {

// A folder under /tmp removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs a program to its end; its output goes to logFile. Returns the exit status, or -1.
int runProgram(const std::vector<std::string>& argv, const std::string& logFile);

// A program running beside us, its output going to logFile; stopped when the object goes.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::string& logFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running();  // false once it has exited
  // Sends the signal and waits (at most 20 s, then SIGKILL); returns the exit status.
  int stop(int signal);

 private:
  pid_t pid_ = -1;
};

// The game server as a child process on a loopback port it picks itself.
class ServerProcess {
 public:
  // storage: "sqlite:FILE" or a PostgreSQL URI; extra: more settings flags; launcher: a
  // command the server runs under ({"taskset", "-c", "0,1"}).
  ServerProcess(const std::string& storage, const std::filesystem::path& workDir,
                std::vector<std::string> extra = {}, std::vector<std::string> launcher = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts and waits (at most 20 s) until /health answers. False with a reason in error().
  bool start();
  // SIGTERM and wait; returns the exit status (-1 when it had to be killed).
  int stop();
  void kill();  // SIGKILL, no clean-up by the server
  bool running() const { return pid_ > 0; }
  std::uint16_t port() const { return port_; }
  const std::string& error() const { return error_; }
  std::string log() const;  // what the server wrote to stderr

 private:
  std::string storage_;
  std::filesystem::path dir_;
  std::vector<std::string> extra_;
  std::vector<std::string> launcher_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::string error_;
  int runs_ = 0;
};

// A private PostgreSQL cluster in a temporary folder on a Unix socket, started when the
// PostgreSQL programs are installed.
class LocalPostgres {
 public:
  LocalPostgres();
  ~LocalPostgres();
  LocalPostgres(const LocalPostgres&) = delete;
  LocalPostgres& operator=(const LocalPostgres&) = delete;

  bool available() const { return running_; }
  const std::string& whyNot() const { return whyNot_; }
  // A new empty database, and the URI the server takes for it.
  std::optional<std::string> freshDatabase(const std::string& name);

 private:
  std::optional<TempDir> dir_;
  bool running_ = false;
  bool asPostgresUser_ = false;
  int port_ = 0;
  std::string whyNot_;
  std::vector<std::string> asOwner(std::vector<std::string> argv) const;
};

}  // namespace server::testkit
