#pragma once

#include <string>

namespace platform {

enum class RuntimePlatform { Android, IPhone, Desktop };

// The running program as the game sees it: where it runs, its version, and a way to end it.
class Application {
 public:
  virtual ~Application() = default;
  virtual RuntimePlatform platform() const = 0;
  virtual std::string version() const = 0;
  // Asks the program to end after the current frame; the app runs the quit events then.
  virtual void Quit() = 0;
};

// An application whose main loop polls quitRequested(); the desktop app and tests use it.
class BasicApplication final : public Application {
 public:
  BasicApplication(RuntimePlatform platform, std::string version)
      : platform_(platform), version_(std::move(version)) {}

  RuntimePlatform platform() const override { return platform_; }
  std::string version() const override { return version_; }
  void Quit() override { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  RuntimePlatform platform_;
  std::string version_;
  bool quitRequested_ = false;
};

}  // namespace platform
