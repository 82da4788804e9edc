/*
 * Activates the rows near the visible band and deactivates the rest, again on each scroll change
 * once Awake has registered its listener.
 */
#include "shell/RowsInView.h"

#include "engine/Components.h"
#include "engine/Node.h"

namespace shell {

void RowsInView::Awake() {
  if (auto* scroll = node().GetComponent<engine::ScrollArea>()) {
    scroll->onValueChanged.AddListener([this](engine::Vec2) { Cull(); });
  }
}

void RowsInView::Cull() {
  const auto* scroll = node().GetComponent<engine::ScrollArea>();
  if (!scroll) return;
  // In the list's own units: its top is 0, rows go down from there.
  const float top = -scroll->offset().y + rowStep_;
  const float bottom = -scroll->offset().y - scroll->viewportSize.y - rowStep_;
  for (std::size_t i = 0; i < list_.childCount(); ++i) {
    engine::Node& row = *list_.GetChild(i);
    const float y = row.transform.localPosition.y;
    // With offset 300, view 400 and step 100 the band is -200 to -800, so a row at -150 stays and
    // one at -50 goes.
    row.SetActive(y - rowStep_ / 2.0f <= top && y + rowStep_ / 2.0f >= bottom);
  }
}

}  // namespace shell
