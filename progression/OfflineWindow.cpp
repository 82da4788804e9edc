/*
 * Builds the offline reward's manager and its pop-up, and ties the two together. The manager is
 * created first, because the pop-up's labels are stored in its fields and the buttons call its
 * methods. Afterwards the manager alone fills and shows the window.
 */
#include "progression/OfflineWindow.h"

#include <array>
#include <string>

#include "engine/Components.h"
#include "engine/Node.h"
#include "progression/OfflineManager.h"
#include "progression/RewardWindowKit.h"
#include "shell/PopUpObjectManager.h"

namespace progression {

base::Expected<OfflineManager*> BuildOfflinePopUp(const RewardWindowParts& parts) {
  // Checked before the first node is added, so an error leaves the canvas unchanged.
  if (base::Status complete = parts.Check(true); !complete) return complete.error();
  engine::Node& canvas = *parts.canvas;
  OfflineManager& offline =
      canvas.AddChild("OfflineManager")
          .AddBehaviour<OfflineManager>(
              *parts.prefs, *parts.clock, *parts.wallet,
              core::RewardedAd::Neighbours{*parts.prefs, parts.ads, parts.popUps});
  offline.IN_APP = parts.IN_APP;
  // Over the home screen's windows: it opens at the start, before anything else.
  const kit::Window window =
      kit::AddWindow(canvas, "OfflinePopUp", "방치 보상", 600.0f, 700.0f, kit::kPopUpZ, false);
  engine::Node& popUp = *window.node;
  offline.rewordPOPup = &popUp;
  constexpr float z = kit::kContentZ;
  kit::AddImage(popUp, "OfflinePicture", "icon_idle", {0.0f, 170.0f, z});
  kit::AddText(popUp, "OfflineDesc", "쉬는 동안에도 훈련했습니다!", 28.0f, {0.0f, 85.0f, z});

  // label points at one of the manager's own pointer fields, so the loop can fill that field once
  // the text node exists.
  struct Row {
    const char* name;
    const char* icon;
    engine::TextLabel** label;
  };
  const std::array<Row, 3> rows{{
      {"OfflineGoldText", "icon_gold", &offline.rewordText},
      {"OfflineGupBapText", "icon_gupbap", &offline.GupBapText},
      {"OfflineSSalText", "icon_ssalbap", &offline.SSalText},
  }};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows go down in steps of 70: y is 10, -60 and -130.
    const float y = 10.0f - 70.0f * static_cast<float>(i);
    kit::AddImage(popUp, std::string(rows[i].name) + "Icon", rows[i].icon, {-120.0f, y, z}, 0.42f);
    engine::Node& text = kit::AddText(popUp, rows[i].name, "0", 34.0f, {-75.0f, y, z},
                                      kit::kAmountInk, engine::TextAlign::Left, 260.0f);
    *rows[i].label = text.GetComponent<engine::TextLabel>();
  }

  // The buttons keep this pointer after the function returns, so the manager must live as long as
  // the pop-up.
  OfflineManager* target = &offline;
  kit::AddButton(popUp, "OfflineGoldBtn", "받기", "btn_green_normal", {-135.0f, -240.0f, z}, 0.75f,
                 [target] { (void)target->GetNormalGold(); });
  kit::AddButton(popUp, "OfflineFantasyBtn", "광고 보고 5배", "btn_normal", {135.0f, -240.0f, z},
                 0.75f, [target] { target->GoldBoxFantasy(); });
  return &offline;
}

}  // namespace progression
