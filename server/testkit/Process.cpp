/*
 * Runs the programs that tests need: single commands, long-lived children, the server binary and a
 * temporary PostgreSQL cluster. Everything starts through spawn(), with output appended to a log
 * file, and is mostly awaited through waitFor(), which polls so that each wait has a limit. The
 * process classes set their pid to -1 once the child is reaped, because the system may give that
 * number to another process. Destructors stop what is still running.
 */
#include "server/testkit/Process.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "server/SqlConnection.h"
#include "server/testkit/HttpClient.h"

extern char** environ;

namespace server::testkit {
namespace {

pid_t spawn(const std::vector<std::string>& argv, const std::string& logFile) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  // The actions run in order, so descriptor 1 must already be the log when 2 is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Gives the exit status, or 128 plus the signal number: a child ended by SIGKILL (9) gives 137. -1
// means the pid cannot be waited for, -2 that it still runs at the limit. The status is checked
// before the deadline, so a limit of 0 still polls once.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Asks the process to end and waits 20 s before killing it; -1 when it had to be killed.
int signalAndWait(pid_t pid, int signal) {
  ::kill(pid, signal);
  int status = waitFor(pid, std::chrono::seconds(20));
  if (status == -2) {
    ::kill(pid, SIGKILL);
    // Even a killed child stays a zombie until it is waited for.
    waitFor(pid, std::chrono::seconds(5));
    status = -1;
  }
  return status;
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tugra-XXXXXX").string();
  // mkdtemp() writes the chosen name over the X characters in place. When it fails path_ is not
  // set, and an empty path is what the destructor and LocalPostgres test for.
  if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code keeps file errors from being thrown out of a destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

int runProgram(const std::vector<std::string>& argv, const std::string& logFile) {
  pid_t pid = spawn(argv, logFile);
  if (pid < 0) return -1;
  return waitFor(pid, std::chrono::minutes(2));
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logFile)
    : pid_(spawn(argv, logFile)) {}

ChildProcess::~ChildProcess() { stop(SIGTERM); }

bool ChildProcess::running() {
  // Any answer but -2 means there is no child left to wait for, so the pid is forgotten. The exit
  // status goes with it: a later stop() returns -1.
  if (pid_ > 0 && waitFor(pid_, std::chrono::milliseconds(0)) != -2) pid_ = -1;
  return pid_ > 0;
}

int ChildProcess::stop(int signal) {
  if (pid_ <= 0) return -1;
  const int status = signalAndWait(pid_, signal);
  pid_ = -1;
  return status;
}

ServerProcess::ServerProcess(const std::string& storage, const std::filesystem::path& workDir,
                             std::vector<std::string> extra, std::vector<std::string> launcher)
    : storage_(storage), dir_(workDir), extra_(std::move(extra)), launcher_(std::move(launcher)) {}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) stop();
}

bool ServerProcess::start() {
  ++runs_;
  // Each run has its own file, or the port left by an earlier run would be read as the new one.
  const auto portFile = dir_ / ("port-" + std::to_string(runs_));
  std::vector<std::string> argv = launcher_;
  // Port 0 lets the system pick a free port, which the loop below learns from the port file. With
  // a launcher in front, pid_ is the launcher's process.
  argv.insert(argv.end(), {TUGRA_SERVER_BINARY, "--listen", "127.0.0.1:0", "--storage", storage_,
                           "--port-file", portFile.string()});
  argv.insert(argv.end(), extra_.begin(), extra_.end());
  pid_ = spawn(argv, (dir_ / "server.log").string());
  if (pid_ < 0) {
    error_ = "cannot start " + std::string(TUGRA_SERVER_BINARY);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // Noticing an early exit here reports it at once instead of after the full 20 s.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "the server exited at start:\n" + log();
      return false;
    }
    std::ifstream in(portFile);
    int port = 0;
    // A file that is missing or still empty fails the extraction, and the loop tries again.
    if (in >> port && port > 0) {
      port_ = static_cast<std::uint16_t>(port);
      HttpClient probe(port_, 5);
      if (probe.request("GET", "/health", "").status == 200) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  error_ = "the server did not answer /health within 20 s:\n" + log();
  kill();
  return false;
}

int ServerProcess::stop() {
  if (pid_ <= 0) return -1;
  const int status = signalAndWait(pid_, SIGTERM);
  pid_ = -1;
  return status;
}

// Hides the system call of the same name inside the class, hence ::kill.
void ServerProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitFor(pid_, std::chrono::seconds(10));
  pid_ = -1;
}

// Holds the output of earlier runs in the same folder too, as spawn() appends.
std::string ServerProcess::log() const {
  std::ifstream in(dir_ / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> LocalPostgres::asOwner(std::vector<std::string> argv) const {
  // initdb refuses to run as root: as root, run the cluster as the postgres user.
  if (asPostgresUser_) argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
  return argv;
}

// running_ is set only after every step has succeeded; each early return leaves its reason in
// whyNot_.
LocalPostgres::LocalPostgres() {
  const std::string bin = TUGRA_PG_BIN_DIR;
  if (access((bin + "/initdb").c_str(), X_OK) != 0 ||
      access((bin + "/pg_ctl").c_str(), X_OK) != 0) {
    whyNot_ = "PostgreSQL programs not found in " + bin + " (install postgresql to run these)";
    return;
  }
  dir_.emplace();
  if (dir_->path().empty()) {
    whyNot_ = "cannot make a temporary folder";
    return;
  }
  const auto& root = dir_->path();
  if (geteuid() == 0) {
    struct passwd* pw = getpwnam("postgres");
    if (!pw) {
      whyNot_ = "running as root and there is no postgres user to own the cluster";
      return;
    }
    asPostgresUser_ = true;
    // mkdtemp() gives access to the owner alone, so this must come before initdb runs as the other
    // user.
    if (chown(root.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      whyNot_ = "cannot hand the temporary folder to the postgres user";
      return;
    }
  }
  const std::string data = (root / "data").string();
  const std::string log = (root / "setup.log").string();
  int rc = runProgram(asOwner({bin + "/initdb", "-D", data, "-U", "postgres", "--auth=trust", "-E",
                               "UTF8", "--locale=C.UTF-8"}),
                      log);
  if (rc != 0) {
    whyNot_ = "initdb failed (exit " + std::to_string(rc) + ")";
    return;
  }
  std::mt19937 rng(std::random_device{}());
  port_ = 20000 + static_cast<int>(rng() % 30000);
  // The port is from 20000 to 49999. With no listen address it only names the socket file inside
  // this folder, so it cannot clash with another cluster. The shell that pg_ctl uses turns the two
  // quotes into an empty value.
  const std::string options = "-p " + std::to_string(port_) + " -k " + root.string() +
                              " -c listen_addresses='' -c fsync=on";
  // With -w, pg_ctl returns once the server is ready and leaves it in the background, which is why
  // the destructor stops it through pg_ctl and not by pid.
  rc = runProgram(asOwner({bin + "/pg_ctl", "-D", data, "-l", (root / "pg.log").string(), "-o",
                           options, "-w", "start"}),
                  log);
  if (rc != 0) {
    whyNot_ = "pg_ctl start failed (exit " + std::to_string(rc) + ")";
    return;
  }
  running_ = true;
}

LocalPostgres::~LocalPostgres() {
  if (running_) {
    // Runs before dir_ is destroyed, while the data folder still exists. The fast mode disconnects
    // clients instead of waiting for them.
    runProgram(asOwner({std::string(TUGRA_PG_BIN_DIR) + "/pg_ctl", "-D",
                        (dir_->path() / "data").string(), "-m", "fast", "-w", "stop"}),
               (dir_->path() / "setup.log").string());
  }
}

std::optional<std::string> LocalPostgres::freshDatabase(const std::string& name) {
  if (!running_) return std::nullopt;
  auto uri = [&](const std::string& db) {
    // The empty host part leaves the choice to the host parameter, here the folder of the socket.
    return "postgresql:///" + db + "?host=" + dir_->path().string() +
           "&port=" + std::to_string(port_) + "&user=postgres";
  };
  // PostgreSQL cannot drop the database a session is connected to, so the work is done from
  // "postgres".
  auto admin = openPostgres(uri("postgres"));
  if (!admin) return std::nullopt;
  // The name comes from the test itself; it is checked anyway since it goes into SQL text.
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return std::nullopt;
  }
  // Sent one by one: PostgreSQL refuses both statements inside a transaction block, and several
  // statements in one query string count as one.
  auto dropped = (*admin)->script("DROP DATABASE IF EXISTS " + name);
  auto made = (*admin)->script("CREATE DATABASE " + name);
  if (!dropped || !made) return std::nullopt;
  return uri(name);
}

}  // namespace server::testkit
