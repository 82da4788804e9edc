/*
 * Starts the opener as a child process for each accepted address and remembers its process id
 * until the child is collected. Open does not wait for the opener, so success means that it was
 * started, not that a page appeared.
 */
#include "platform/DesktopBrowser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

// Does not block: openers still running are left to finish by themselves.
DesktopBrowser::~DesktopBrowser() { Reap(false); }

base::Status DesktopBrowser::Open(std::string_view address) {
  Reap(false);
  if (base::Status valid = CheckOpenableAddress(address); !valid) return valid;
  std::string program = opener_;
  std::string argument(address);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (failed != 0) {
    return base::Error{"cannot start " + opener_ +
                       " to open the address: " + std::strerror(failed)};
  }
  children_.push_back(child);
  return base::Ok();
}

std::size_t DesktopBrowser::Reap(bool wait) {
  std::erase_if(children_, [wait](pid_t child) {
    int status = 0;
    pid_t done;
    do {
      // With WNOHANG a running child gives 0, which keeps it in the list.
      done = waitpid(child, &status, wait ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    // Ended, or no longer ours to wait for.
    return done == child || done < 0;
  });
  return children_.size();
}

}  // namespace platform
