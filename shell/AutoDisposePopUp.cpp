/*
 * Runs the countdown as a routine that OnEnable starts afresh and OnDisable stops, rewriting the
 * label after each second and finally hiding its own node.
 */
#include "shell/AutoDisposePopUp.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/Node.h"

namespace shell {
namespace {

// Shortest text that reads back as the same value: 2 → "2", 2.5 → "2.5".
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

void AutoDisposePopUp::OnEnable() {
  countPerCont.Stop();
  countPerCont = StartRoutine(CountDown());
}

void AutoDisposePopUp::OnDisable() { countPerCont.Stop(); }

void AutoDisposePopUp::SetNotice(const std::string& text) {
  if (!noticeText) return;
  if (engine::TextLabel* label = noticeText->GetComponent<engine::TextLabel>()) label->text = text;
}

engine::Routine AutoDisposePopUp::CountDown() {
  _conuntTime = conuntTime;
  SetNotice(FloatText(conuntTime) + " 초 뒤 창 닫힘.");
  // A fractional time rounds up to whole waits: 2.5 runs through 1.5, 0.5 and -0.5, so the label
  // reads 1, 0, 0 and the window closes after three seconds.
  while (_conuntTime > 0.0f) {
    co_await engine::Seconds{1.0};
    _conuntTime -= 1.0f;
    SetNotice(std::to_string(static_cast<long long>(std::trunc(_conuntTime))) + " 초 뒤 창 닫힘");
  }
  node().SetActive(false);
}

}  // namespace shell
