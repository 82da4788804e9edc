/*
 * Raises one of two stored companion levels by one, shows that companion's node, flushes the store
 * and rewrites a label with both levels. A failed flush is only logged, and the label is still
 * rewritten.
 */
#include "shell/FriendManager.h"

#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"

namespace shell {
namespace {

// 2147483647 stays as it is, since adding 1 would overflow a signed integer, which is undefined.
std::int32_t Raised(std::int32_t level) {
  return level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level;
}

}  // namespace

void FriendManager::Start() { ShowLevels(); }

void FriendManager::ShowLevels() {
  if (!TestText) return;
  engine::TextLabel* label = TestText->GetComponent<engine::TextLabel>();
  if (!label) return;
  label->text = "동료1_LV." + std::to_string(prefs_.Friend_01_MattzipPer_Lv()) + "/ 동료2_LV." +
                std::to_string(prefs_.Friend_02_OffTimeUp_Lv());
}

// An index other than 1 counts as the second companion.
void FriendManager::TEST_Friend_UPDOWN(std::int32_t index) {
  if (index == 1) {
    prefs_.set_Friend_01_MattzipPer_Lv(Raised(prefs_.Friend_01_MattzipPer_Lv()));
    if (friend_FirstBody) friend_FirstBody->SetActive(true);
  } else {
    prefs_.set_Friend_02_OffTimeUp_Lv(Raised(prefs_.Friend_02_OffTimeUp_Lv()));
    if (friend_SecondBody) friend_SecondBody->SetActive(true);
  }
  if (base::Status flushed = prefs_.Store().Flush(); !flushed) {
    engine::LogError("companion levels not saved: " + flushed.error().message);
  }
  ShowLevels();
}

}  // namespace shell
