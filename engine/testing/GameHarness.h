#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "engine/Game.h"
#include "engine/GameContext.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/testing/ArtMeasure.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"

namespace engine::testing {

struct LogLine {
  LogLevel level;
  std::string text;
};

// A headless game for tests: register scenes and templates, load one, tap at screen points
// as a player does (or click controls by name or path, as a script does), move virtual time
// and read what the scene shows. The game's log is captured instead of printed.
class GameHarness {
 public:
  explicit GameHarness(std::uint32_t seed = 12345);

  Game& game() { return game_; }
  Scene* scene() { return game_.activeScene(); }

  GameHarness& AddScene(std::string name, SceneBuilder builder);
  GameHarness& AddTemplate(std::string name, TemplateBuilder builder);
  base::Status Load(std::string_view sceneName);

  void Step(int frames = 1);
  void Advance(double seconds) { game_.Advance(seconds); }
  double time() const { return game_.time(); }

  // Tap a control now, through the game's input code; the error says why it could not be
  // tapped (missing, hidden, not a button, not interactable).
  base::Status Click(std::string_view nameOrPath);
  base::Status Press(std::string_view nameOrPath);
  base::Status Release(std::string_view nameOrPath);
  // The back key in the next frame, which is then run.
  void PressBack();

  // A tap as a player makes it: press and release at a screen point through the layout of
  // the last frame, the hit test and the pointer input the app uses, applied now (as Click
  // is). Returns the button the tap reached, or null.
  Node* TapAt(Vec2 screenPoint);
  // A tap at the centre of the named button's tap box, where a player aims at it. The error
  // says why that tap did not reach it: not shown, nothing drawn, or what covers it.
  base::Status Tap(std::string_view nameOrPath);
  // Where the named button's tap box lies on screen, or why it has none.
  base::Expected<ui::ScreenRect> TapBox(std::string_view nameOrPath);
  // The layout of the last frame, as taps see it. The sprites are measured from the art in
  // $TUGRA_ART_DIR, else the game's data/art.
  const ui::Layout& layout();

  Node* Find(std::string_view nameOrPath) { return game_.Find(nameOrPath); }
  bool IsActive(std::string_view nameOrPath);
  // The label's text, or a "<...>" note that no test expectation will match.
  std::string Text(std::string_view nameOrPath);
  template <class T>
  T* Component(std::string_view nameOrPath) {
    Node* node = Find(nameOrPath);
    return node ? node->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* Behaviour(std::string_view nameOrPath) {
    Node* node = Find(nameOrPath);
    return node ? node->GetBehaviour<T>() : nullptr;
  }

  // The game's single instance of T, as game code running in this game would see it.
  template <class T>
  T* Instance() {
    GameScope running(game_);
    return T::GetInstance();
  }

  const std::vector<LogLine>& logs() const { return logs_; }
  bool Logged(std::string_view fragment) const;
  void ClearLogs() { logs_.clear(); }

 private:
  base::Status Send(std::string_view nameOrPath, InputEvent::Kind kind);
  ui::PointerInput& Pointer();

  std::vector<LogLine> logs_;
  Game game_;
  // After the game, so the pointer input lets go of the game's hit test first.
  std::unique_ptr<ArtMeasure> measure_;
  std::unique_ptr<ui::LayoutCache> layouts_;
  std::unique_ptr<ui::PointerInput> pointer_;
};

}  // namespace engine::testing
