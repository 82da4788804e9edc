/*
 * Plays a parsed script against a game by stepping its frames. Run keeps a timeline in
 * microseconds: a wait moves it forward and AdvanceTo steps the game until its unscaled clock has
 * caught up, while the other commands go to Play and take no game time. Play queues inputs on the
 * game or the pointer, or takes a screenshot. A command that cannot be played is counted in
 * report_ and reported, and the run goes on. inputPending_ remembers inputs that no frame has
 * followed yet, so that Run can add a closing frame for them.
 */
#include "app/ScriptRunner.h"

#include <string>

#include "platform/PrintableText.h"

namespace app {
namespace {

constexpr std::size_t kShownReasonBytes = 200;

}  // namespace

// The game and the pointer are kept by reference and must outlive the runner. Hooks may be left
// unset, as each is tested before it is called.
ScriptRunner::ScriptRunner(engine::Game& game, engine::ui::PointerInput& pointer, RunHooks hooks)
    : game_(game), pointer_(pointer), hooks_(std::move(hooks)) {}

bool ScriptRunner::AdvanceTo(engine::Micros moment) {
  // The last frame may pass the moment, but Run's timeline does not move with it, so the excess
  // does not add up. With frames of 20 ms from 0, a wait of 0.05 s takes three frames, to 60 ms; a
  // second one aims at 100 ms and takes two.
  while (game_.clocks().unscaledTime < moment) {
    // Asked before the step, so a stop requested up front runs no frame at all.
    if (hooks_.stopRequested && hooks_.stopRequested()) {
      report_.stopped = true;
      return false;
    }
    game_.Step();
    inputPending_ = false;
    if (hooks_.afterFrame) hooks_.afterFrame();
  }
  return true;
}

void ScriptRunner::Fail(const ScriptCommand& command, const std::string& why) {
  ++report_.failedSteps;
  // The reason may quote a name from the script, which may be long or hold control bytes.
  Report(engine::LogLevel::Error, "script line " + std::to_string(command.line) + ": " +
                                      std::string(CommandName(command.kind)) + ": " +
                                      platform::Printable(why, kShownReasonBytes));
}

void ScriptRunner::Report(engine::LogLevel level, const std::string& text) const {
  if (hooks_.report) {
    hooks_.report(level, text);
  } else {
    game_.log().Write(level, text);
  }
}

bool ScriptRunner::Play(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Wait:
      return true;  // handled by Run, which owns the timeline
    case Kind::Click:
    case Kind::Press:
    case Kind::Release: {
      engine::Node* node = game_.Find(command.target);
      if (!node) {
        Fail(command, "no object named \"" + command.target + "\"");
        return true;
      }
      // A release needs just a Button, so one pressed earlier can be let go even if CheckClickable
      // would refuse it by now.
      if (command.kind != Kind::Release) {
        if (base::Status clickable = game_.CheckClickable(*node); !clickable) {
          Fail(command, clickable.error().message);
          return true;
        }
      } else if (!node->HasComponent<engine::Button>()) {
        Fail(command, "\"" + node->Path() + "\" is not a button");
        return true;
      }
      if (command.kind == Kind::Click) game_.QueueClick(*node);
      if (command.kind == Kind::Press) {
        game_.QueuePress(*node);
        pointer_.Hold(node->id());
      }
      if (command.kind == Kind::Release) {
        game_.QueueRelease(*node);
        pointer_.Unhold(node->id());
      }
      inputPending_ = true;
      return true;
    }
    case Kind::Tap:
      // Down and up follow each other with no frame between them.
      pointer_.Down(command.point);
      pointer_.Up(command.point);
      inputPending_ = true;
      return true;
    case Kind::Drag: {
      // Down, then the move in steps of a few points, then up where it ended.
      pointer_.Down(command.point);
      // A drag from x 100 to 180 moves through 110, 120 and so on. The eighth step has t equal to
      // 1, so the pointer is at the end point before it is lifted there.
      constexpr int kSteps = 8;
      for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        pointer_.Move({command.point.x + (command.to.x - command.point.x) * t,
                       command.point.y + (command.to.y - command.point.y) * t});
      }
      pointer_.Up(command.to);
      inputPending_ = true;
      return true;
    }
    case Kind::Back:
      game_.QueueBackKey();
      inputPending_ = true;
      return true;
    // No frame is stepped here, so a click queued just before is not yet applied when the picture
    // is taken; a wait between the two lets it take effect.
    case Kind::Screenshot: {
      if (!hooks_.screenshot) {
        Fail(command, "this run cannot take screenshots");
        return true;
      }
      if (base::Status saved = hooks_.screenshot(command.file); !saved) {
        Fail(command, saved.error().message);
      }
      return true;
    }
  }
  return true;
}

RunReport ScriptRunner::Run(const Script& script, std::optional<double> untilSeconds) {
  report_ = {};
  const bool hasUntil = untilSeconds.has_value();
  const engine::Micros untilMicros = hasUntil ? engine::SecondsToMicros(*untilSeconds) : 0;
  engine::Micros timeline = game_.clocks().unscaledTime;
  bool stopped = false;
  for (const ScriptCommand& command : script.commands) {
    if (command.kind == ScriptCommand::Kind::Wait) {
      timeline += engine::SecondsToMicros(command.seconds);
      // With --until 4, a wait of 2 and then one of 5 would bring the timeline from 0 to 7. It is
      // cut back to 4, and the commands after that wait are not played.
      if (hasUntil && timeline > untilMicros) {
        Report(engine::LogLevel::Info, "script line " + std::to_string(command.line) +
                                           ": the run ends (--until) before this wait is over");
        timeline = untilMicros;
        if (!AdvanceTo(timeline)) stopped = true;
        break;
      }
      if (!AdvanceTo(timeline)) {
        stopped = true;
        break;
      }
      continue;
    }
    Play(command);
  }
  if (!stopped) {
    if (hasUntil) {
      AdvanceTo(untilMicros);
    } else if (inputPending_) {
      // One more frame, so the last inputs reach the game.
      AdvanceTo(game_.clocks().unscaledTime + 1);
    }
  }
  report_.endSeconds = game_.unscaledTime();
  return report_;
}

}  // namespace app
