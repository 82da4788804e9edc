/*
 * Runs the game server as a child process on the loopback address and finds its program. Start
 * clears the old port file, forks, and polls until the child writes its port or ends, or the wait
 * runs out. The LocalServer object owns the child from just after the fork, so its destructor
 * stops the child on a failed start as well as at normal exit. A pid_ of -1 means there is no
 * child left to signal or reap.
 */
#include "platform/LocalServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace platform {
namespace {

// Waits for the child to end, at most `limit`; its exit status, or -2 while it still runs.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    // A child ended by a signal reports 128 plus its number, as shells do: SIGKILL, 9, gives 137.
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) return -1;
    // Tested after waitpid, so a limit of zero still polls once; Start relies on that.
    if (std::chrono::steady_clock::now() >= deadline) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Feeds the start errors, so a log that cannot be opened gives an empty text instead of a second
// error.
std::string LogTail(const std::filesystem::path& log) {
  std::ifstream in(log, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  constexpr std::size_t kTail = 600;
  return all.size() > kTail ? all.substr(all.size() - kTail) : all;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ",") + part;
  return out;
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void RunChild(const std::vector<char*>& argv, const char* log, pid_t game) {
  // The server ends with the game that started it, even when the game is killed.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != game) ::_exit(0);  // the game died before the line above
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(log, O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (in >= 0) ::dup2(in, 0);
  if (out >= 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
  }
  // Nothing of the game (its save, its sockets) stays open in the server.
  ::close_range(3, ~0u, 0);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

base::Expected<std::unique_ptr<LocalServer>> LocalServer::Start(const Options& options,
                                                                std::chrono::milliseconds wait) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(options.program, ec)) {
    return base::Error{"no server program at " + options.program.string()};
  }
  const std::filesystem::path portFile = options.dataFolder / "server.port";
  const std::filesystem::path log = options.dataFolder / kLogName;
  // A port left by an earlier run would otherwise be taken for the new server's before it listens.
  std::filesystem::remove(portFile, ec);
  // Port 0 lets the system choose a free port, which Start then learns from the port file.
  std::vector<std::string> args = {options.program.string(),
                                   "--listen",
                                   "127.0.0.1:0",
                                   "--port-file",
                                   portFile.string(),
                                   "--storage",
                                   "sqlite:" + (options.dataFolder / kDatabaseName).string(),
                                   "--bots",
                                   std::to_string(options.bots),
                                   "--workers",
                                   "4",
                                   "--log-level",
                                   "warn"};
  if (!options.titleId.empty()) args.insert(args.end(), {"--title-id", options.titleId});
  if (!options.rankingTables.empty()) {
    args.insert(args.end(), {"--ranking-tables", Joined(options.rankingTables)});
  }
  // The pointers lead into the strings of args, so args must not change from here on. Everything
  // the child needs is built before the fork, because allocating memory in the child is unsafe if
  // another thread held the heap lock.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string logPath = log.string();

  // Taken before the fork so that the child can compare it with its parent and notice that the
  // game has already gone.
  const pid_t game = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return base::Error{"cannot start the server: fork failed"};
  if (pid == 0) RunChild(argv, logPath.c_str(), game);
  std::unique_ptr<LocalServer> server(new LocalServer(pid, 0));

  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (const int status = WaitFor(pid, std::chrono::milliseconds(0)); status != -2) {
      // The child is already reaped and its pid may be reused, so the destructor must not signal
      // it.
      server->pid_ = -1;
      return base::Error{"the server stopped at start (exit " + std::to_string(status) +
                         "): " + LogTail(log)};
    }
    std::ifstream in(portFile);
    int port = 0;
    // A missing or still empty file fails the read and is tried again on the next round.
    if (in >> port && port > 0 && port < 65536) {
      server->port_ = static_cast<std::uint16_t>(port);
      return server;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Returning here destroys server, and its Stop may add up to 20 seconds to the wait.
  return base::Error{"the server did not listen within " + std::to_string(wait.count()) +
                     " ms: " + LogTail(log)};
}

LocalServer::~LocalServer() { Stop(); }

std::string LocalServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Gives the child's exit status, or -1 when there was no child or it had to be killed. A repeated
// call does nothing, so the destructor may follow an explicit Stop.
int LocalServer::Stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = WaitFor(pid_, std::chrono::seconds(15));
  if (status == -2) {
    ::kill(pid_, SIGKILL);
    // Reaps the killed child so that it does not stay behind as a zombie.
    WaitFor(pid_, std::chrono::seconds(5));
    status = -1;
  }
  pid_ = -1;
  return status;
}

base::Expected<std::filesystem::path> FindServerProgram(const std::filesystem::path& executable) {
  std::error_code ec;
  // A non-empty variable is final: a wrong path is an error, not a reason to try the usual places.
  if (const char* own = std::getenv("TUGRA_SERVER_PROGRAM"); own && *own) {
    if (std::filesystem::is_regular_file(own, ec)) return std::filesystem::path(own);
    return base::Error{std::string("TUGRA_SERVER_PROGRAM '") + own + "' is not a program"};
  }
  std::vector<std::filesystem::path> tried;
  if (!executable.empty()) {
    const std::filesystem::path dir = executable.parent_path();
    // For /opt/tugra/bin/game these are /opt/tugra/bin/tugra-server and
    // /opt/tugra/server/tugra-server, tried in that order.
    tried = {dir / "tugra-server", dir.parent_path() / "server" / "tugra-server"};
  }
  for (const std::filesystem::path& path : tried) {
    if (std::filesystem::is_regular_file(path, ec)) return path.lexically_normal();
  }
  std::string where;
  for (const std::filesystem::path& path : tried) where += " " + path.string();
  return base::Error{"no tugra-server program (looked at" + where + ")"};
}

}  // namespace platform
