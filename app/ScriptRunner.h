#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "base/Expected.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/ui/PointerInput.h"

namespace app {

struct RunHooks {
  // After every frame: the headless run moves its wall clock here.
  std::function<void()> afterFrame;
  // Polled every frame; true ends the run early (a signal asked the game to quit).
  std::function<bool()> stopRequested;
  // Writes the current frame as PNG.
  std::function<base::Status(const std::filesystem::path&)> screenshot;
  // Where the runner reports its steps; unset: the game's log. The program passes its own,
  // which stays on when the game switches its log off.
  std::function<void(engine::LogLevel, std::string_view)> report;
};

struct RunReport {
  int failedSteps = 0;  // commands that could not be played (each logged with its line)
  bool stopped = false;
  double endSeconds = 0.0;  // unscaled game time at the end
};

// Plays a script on virtual time, frame by frame at the game's frame rate, as fast as the
// machine allows. Inputs are queued at the moment the script reaches them and applied at
// the start of the next frame, so the same script, seed and save always give the same run.
// With untilSeconds the run lasts exactly that long (the script is cut or padded); without
// it, it ends one frame after the last command.
class ScriptRunner {
 public:
  ScriptRunner(engine::Game& game, engine::ui::PointerInput& pointer, RunHooks hooks);

  RunReport Run(const Script& script, std::optional<double> untilSeconds);

 private:
  // Runs frames until the unscaled clock reaches the moment; false when stopped.
  bool AdvanceTo(engine::Micros moment);
  bool Play(const ScriptCommand& command);
  void Fail(const ScriptCommand& command, const std::string& why);
  void Report(engine::LogLevel level, const std::string& text) const;

  engine::Game& game_;
  engine::ui::PointerInput& pointer_;
  RunHooks hooks_;
  RunReport report_;
  bool inputPending_ = false;
};

}  // namespace app
