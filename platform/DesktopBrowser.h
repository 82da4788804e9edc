#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/Browser.h"

namespace platform {

// Opens addresses with the desktop's opener (xdg-open). The address is passed as the single
// argument of the opener, started directly (posix_spawnp) and never through a shell, so no
// character of it is interpreted.
class DesktopBrowser final : public Browser {
 public:
  explicit DesktopBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  DesktopBrowser(const DesktopBrowser&) = delete;
  DesktopBrowser& operator=(const DesktopBrowser&) = delete;
  ~DesktopBrowser() override;

  base::Status Open(std::string_view address) override;

  // Collects openers that have exited (each Open does this too); with wait, waits for all.
  // Returns how many are still running.
  std::size_t Reap(bool wait = false);

 private:
  std::string opener_;
  std::vector<pid_t> children_;
};

}  // namespace platform
