#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Components.h"
#include "engine/Node.h"

namespace engine {

// The small edits behaviours make to the nodes they were given. A node that was never wired
// (null) is left alone, so a screen a build leaves out costs nothing but its own display.
inline void SetShown(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}
inline void SetText(TextLabel* label, std::string text) {
  if (label) label->text = std::move(text);
}
// The node's own label.
inline void SetText(Node* node, std::string text) {
  SetText(node ? node->GetComponent<TextLabel>() : nullptr, std::move(text));
}
// The node's own image, as a bar or a gauge shows it: kept within 0 ... 1, and a ratio that
// is no number (0 / 0 of an empty save) shows empty rather than full.
inline void SetFill(Node* node, float amount) {
  if (!node) return;
  if (auto* image = node->GetComponent<Image>()) {
    image->fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  }
}
inline float FillOf(const Node* node) {
  const auto* image = node ? node->GetComponent<Image>() : nullptr;
  return image ? image->fillAmount : 0.0f;
}

}  // namespace engine
