/*
 * Drives a game from a test and dispatches input at once instead of waiting for a frame; the back
 * key is the exception and runs one. Click, Press and Release queue an event straight for a node,
 * while taps go through the layout, the hit test and the pointer input. Those three helpers are
 * built on first use and then shared. Names are looked up again on each call, so they refer to the
 * tree as it is at that moment.
 */
#include "engine/testing/GameHarness.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace engine::testing {

namespace {

// The environment variable wins over the path set at build time, and an empty variable counts as
// unset. The last fallback is relative to the working directory.
std::filesystem::path DefaultArtFolder() {
  if (const char* env = std::getenv("TUGRA_ART_DIR"); env && *env) return env;
#ifdef TUGRA_ART_DIR_DEFAULT
  return TUGRA_ART_DIR_DEFAULT;
#else
  return "data/art";
#endif
}

std::string PointText(Vec2 p) {
  return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
         std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

}  // namespace

GameHarness::GameHarness(std::uint32_t seed) {
  game_.random().InitState(seed);
  // The sink keeps a pointer to this harness, so the harness must stay where it is while the game
  // can log. logs_ is declared before game_ and so outlives it, which leaves room for lines
  // written while the game is destroyed.
  game_.log().SetSink([this](LogLevel level, std::string_view text) {
    logs_.push_back({level, std::string(text)});
  });
}

GameHarness& GameHarness::AddScene(std::string name, SceneBuilder builder) {
  game_.RegisterScene(std::move(name), std::move(builder));
  return *this;
}

GameHarness& GameHarness::AddTemplate(std::string name, TemplateBuilder builder) {
  game_.RegisterTemplate(std::move(name), std::move(builder));
  return *this;
}

base::Status GameHarness::Load(std::string_view sceneName) { return game_.LoadScene(sceneName); }

void GameHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) game_.Step();
}

base::Status GameHarness::Send(std::string_view nameOrPath, InputEvent::Kind kind) {
  Node* node = Find(nameOrPath);
  if (!node) return base::Error{"no object named \"" + std::string(nameOrPath) + "\""};
  // A release skips the check, so a press can still be ended after the control was hidden or
  // locked.
  if (kind != InputEvent::Kind::Release) {
    if (base::Status clickable = game_.CheckClickable(*node); !clickable) return clickable;
  }
  game_.QueueInput({kind, node->id(), {}, {}});
  std::vector<base::Error> problems = game_.DispatchInput();
  // One dispatch can bring several problems; the caller gets the first.
  if (!problems.empty()) return problems.front();
  return base::Ok();
}

base::Status GameHarness::Click(std::string_view nameOrPath) {
  return Send(nameOrPath, InputEvent::Kind::Click);
}

base::Status GameHarness::Press(std::string_view nameOrPath) {
  return Send(nameOrPath, InputEvent::Kind::Press);
}

base::Status GameHarness::Release(std::string_view nameOrPath) {
  return Send(nameOrPath, InputEvent::Kind::Release);
}

void GameHarness::PressBack() {
  game_.QueueBackKey();
  game_.Step();
}

// A missing object also reads as inactive.
bool GameHarness::IsActive(std::string_view nameOrPath) {
  Node* node = Find(nameOrPath);
  return node && node->activeInHierarchy();
}

std::string GameHarness::Text(std::string_view nameOrPath) {
  Node* node = Find(nameOrPath);
  if (!node) return "<no object " + std::string(nameOrPath) + ">";
  const TextLabel* label = node->GetComponent<TextLabel>();
  if (!label) return "<no text label on " + std::string(nameOrPath) + ">";
  return label->text;
}

// Searches lines of every level gathered since the last ClearLogs; the match is case-sensitive.
bool GameHarness::Logged(std::string_view fragment) const {
  for (const LogLine& line : logs_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

// The order follows the dependencies: the cache measures through measure_, and the pointer input
// reads the cache.
ui::PointerInput& GameHarness::Pointer() {
  if (!measure_) measure_ = std::make_unique<ArtMeasure>(DefaultArtFolder());
  if (!layouts_) layouts_ = std::make_unique<ui::LayoutCache>(*measure_);
  if (!pointer_) pointer_ = std::make_unique<ui::PointerInput>(game_, *layouts_);
  return *pointer_;
}

const ui::Layout& GameHarness::layout() {
  // Called for its side effect: it makes sure layouts_ exists.
  Pointer();
  return layouts_->Current(game_);
}

Node* GameHarness::TapAt(Vec2 screenPoint) {
  ui::PointerInput& pointer = Pointer();
  Node* pressed = pointer.Down(screenPoint);
  // Taken while the node is known to exist, since the release may lead to its destruction. Zero
  // stands for no button.
  const NodeId id = pressed ? pressed->id() : 0;
  pointer.Up(screenPoint);
  (void)game_.DispatchInput();
  // The handlers may have destroyed what they were called on.
  return id != 0 ? game_.FindNode(id) : nullptr;
}

// The checks run from the most basic obstacle to the least, so the error names the first one. For
// a turned button the result is the upright rectangle around it, which has the same centre; it is
// not cut to the clip.
base::Expected<ui::ScreenRect> GameHarness::TapBox(std::string_view nameOrPath) {
  Node* node = Find(nameOrPath);
  if (!node) return base::Error{"no object named \"" + std::string(nameOrPath) + "\""};
  if (!node->HasComponent<Button>()) return base::Error{"\"" + node->Path() + "\" is not a button"};
  if (!node->activeInHierarchy()) return base::Error{"\"" + node->Path() + "\" is hidden"};
  const ui::HitArea* area = ui::ButtonArea(layout(), *node);
  if (!area) {
    return base::Error{"\"" + node->Path() + "\" has no tap box: nothing of it is drawn"};
  }
  return area->quad.Bounds();
}

base::Status GameHarness::Tap(std::string_view nameOrPath) {
  base::Expected<ui::ScreenRect> box = TapBox(nameOrPath);
  if (!box) return box.error();
  // Not null, because TapBox has just found it and nothing ran in between.
  Node* wanted = Find(nameOrPath);
  const NodeId wantedId = wanted->id();
  // Id and path are copied before the tap, as its handlers may destroy the button and the error
  // texts still need them.
  const std::string path = wanted->Path();
  const Vec2 centre = box->Centre();
  const ui::TapTarget target = ui::TargetAt(layout(), centre);
  // The hit test runs before any input is sent, so a covered button fails without tapping whatever
  // covers it.
  if (target.button != wanted) {
    const std::string what =
        target.topmost ? "\"" + target.topmost->node->Path() + "\"" : std::string("nothing");
    // The button itself lies on top but takes no taps, so it is locked rather than covered.
    if (target.topmost && target.topmost->node == wanted) {
      return base::Error{"\"" + path + "\" is not interactable"};
    }
    return base::Error{"a tap at " + PointText(centre) + " on \"" + path + "\" reaches " + what +
                       ", which covers it"};
  }
  Node* reached = TapAt(centre);
  // A null result is not an error, since a button may remove itself when tapped.
  if (reached && reached->id() != wantedId) {
    return base::Error{"a tap on \"" + path + "\" reached \"" + reached->Path() + "\""};
  }
  return base::Ok();
}

}  // namespace engine::testing
