#include "engine/testing/GameHarness.h"

#include <utility>

namespace engine::testing {

GameHarness::GameHarness(std::uint32_t seed) {
  game_.random().InitState(seed);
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
  if (kind != InputEvent::Kind::Release) {
    if (base::Status clickable = game_.CheckClickable(*node); !clickable) return clickable;
  }
  game_.QueueInput({kind, node->id(), {}, {}});
  std::vector<base::Error> problems = game_.DispatchInput();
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

bool GameHarness::Logged(std::string_view fragment) const {
  for (const LogLine& line : logs_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine::testing
