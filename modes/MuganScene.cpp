// The Infinite Tower's parts of the main scene: the boss's arena at the tower's camera
// position, its screen, its entry pop-up, the continue offer's buttons and the home door.
#include <functional>
#include <string>
#include <utility>

#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "modes/AreaParts.h"
#include "modes/GotoMINIgame.h"
#include "modes/ModeViews.h"
#include "modes/MuganMode.h"
#include "modes/TowerDefenceScene.h"
#include "platform/Services.h"
#include "shell/HomeMenu.h"
#include "shell/PopUpObjectManager.h"
#include "shell/SceneParts.h"
#include "training/GroggyManager.h"
#include "training/HomeField.h"
#include "training/TapToSpawnLimit.h"
#include "training/TrainingScene.h"

namespace modes {

namespace {

constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
constexpr engine::Colour kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
// The shields stand either side of the body, between it and the boss's launch points.
constexpr float kShieldX = 175.0f;
constexpr float kShieldY = 60.0f;
// With centres at x = -175 and 175, the volumes span -230 to -120 and 120 to 230, which leaves the
// middle of the arena open between them.
constexpr float kShieldRadius = 55.0f;
constexpr float kShieldHeight = 300.0f;
constexpr float kShieldScale = 1.2f;
// Pop-ups lie over the home screen's layer and its header, like the pop-up manager's.
constexpr float kPopUpZ = 50.0f;
constexpr float kWindowWidth = 600.0f;
constexpr float kWindowHeight = 640.0f;
// The size the frame's picture is drawn at. BuildEntry divides the window's size by it to get the
// frame's scale: 600/640 = 0.9375 across and 640/900, about 0.71, down. If the art is replaced by
// one of another size, change this too.
constexpr engine::Vec2 kWindowArt{640.0f, 900.0f};

// The offer's buttons, made by the pop-ups, which the tower hooks to its flow.
constexpr const char* kDiamondContinue = "MuganCoutiForDiaBtn";
constexpr const char* kAdContinue = "MuganCountinueAdBtn";
constexpr const char* kGiveUp = "HideMuganCountinueBtn";

// A shield: child 0 the flash the hits set, child 1 the shield itself; hidden until raised.
engine::Node& AddShield(engine::Node& area, std::string name, float x) {
  engine::Node& shield = area.AddChild(std::move(name));
  shield.transform.localPosition = {x, kShieldY, 3.0f};
  shield.SetTag("MuganShiled");
  auto& volume = shield.AddComponent<engine::TriggerVolume>();
  volume.radius = kShieldRadius;
  volume.height = kShieldHeight;
  const engine::Vec2 scale{kShieldScale, kShieldScale};
  // The flash is added before the shield picture because the children are told apart by index. It
  // starts with alpha 0, so raising the shield does not show it. The names are read back from the
  // node, since the name parameter has been moved from.
  shell::AddPicture(shield, shield.name() + "Flash", "tower_shield_flash", {0.0f, 0.0f, 0.1f},
                    scale, {1.0f, 1.0f, 1.0f, 0.0f});
  shell::AddPicture(shield, shield.name() + "Shield", "tower_shield", {}, scale);
  shield.SetActive(false);
  return shield;
}

// Dresses the tower's area and hands both shields to the mode, which raises and lowers them
// through Left and Right. Depth sets the layering: the boss at 0.5, the body at 1 and the shields
// at 3.
void BuildArena(engine::Node& area, engine::Node& camera, training::TapToSpawnLimit& tap,
                MuganMode& mode) {
  // The background is found by the area's own name plus "Background". An area without one is
  // accepted and goes without the tower's picture, but a node of that name must carry an Image.
  if (engine::Node* background = area.Find(area.name() + "Background")) {
    background->GetComponent<engine::Image>()->sprite = "bg_tower";
  }
  shell::AddPicture(area, "MuganBoss", "boss_mugan", {0.0f, 230.0f, 0.5f});
  AddHitBody(area, "MuganBody", "Mugan_Body", {0.0f, -60.0f, 1.0f});
  mode.Left = &AddShield(area, "MuganLeftShield", -kShieldX);
  mode.Right = &AddShield(area, "MuganRightShield", kShieldX);
  // The boss's balls leave from either side of this arena.
  (void)tap.MUGAN_Pos->SetParent(area);
  AddAreaShaker(area, camera);
}

// A button that acts while it is held: its press and its release.
engine::Node& AddHoldButton(engine::Node& layer, std::string name, std::string caption,
                            engine::Vec3 at, std::function<void()> press,
                            std::function<void()> release) {
  // Picture, label and button share one node, so the node returned is the one that takes the
  // touch.
  engine::Node& node = shell::AddPicture(layer, std::move(name), "btn_blue_normal", at);
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(caption);
  label.fontSize = 34.0f;
  label.colour = kInk;
  auto& button = node.AddComponent<engine::Button>();
  // Both ends of the touch are needed, because a shield stays up for as long as the button is
  // held. A click listener would report a tap but not when the hold began or ended.
  button.onPress.AddListener(std::move(press));
  button.onRelease.AddListener(std::move(release));
  return node;
}

// Builds the fight's display and stores its nodes in the mode, which updates the bars and texts
// through those pointers.
void BuildScreen(engine::Node& layer, MuganMode& mode) {
  mode.stageName =
      &AddPlatedText(layer, "MuganStageName", "", 36.0f, {0.0f, 450.0f, 0.0f}, {420.0f, 64.0f});
  mode.boss_fiilAmount = &AddBar(layer, "MuganBossHP", "gauge_boss_fill", "", {0.0f, 392.0f, 0.0f});
  mode.boss_Time =
      &AddBar(layer, "MuganTimer", "gauge_skill_fill", "MuganTimerText", {0.0f, 336.0f, 0.0f});
  // AddBar makes the text under the bar with the name passed to it, so the name looked up here
  // must match the one in the call above. The same goes for "MuganHPText" below.
  mode.boss_time = mode.boss_Time->Find("MuganTimerText");
  mode.fiilAmount =
      &AddBar(layer, "MuganHP", "gauge_hp_fill", "MuganHPText", {0.0f, -390.0f, 0.0f});
  mode.hp_text = mode.fiilAmount->Find("MuganHPText");

  // The listeners keep this plain pointer after the function has returned, so the mode must live
  // for as long as these buttons can be pressed.
  MuganMode* tower = &mode;
  AddHoldButton(
      layer, "LeftBtn", "왼쪽 방패", {-180.0f, -510.0f, 0.0f}, [tower] { tower->LeftBtn_Down(); },
      [tower] { tower->LeftBtn_Up(); });
  AddHoldButton(
      layer, "RightBtn", "오른쪽 방패", {180.0f, -510.0f, 0.0f},
      [tower] { tower->RightBtn_Down(); }, [tower] { tower->RightBtn_Up(); });
  // Leads to the same EndBtnClicked as closing the continue offer, so both ways of giving up share
  // one path.
  shell::AddCaptionedButton(layer, "MuganExitBtn", {"btn_blue_normal", 0.45f, 24.0f, 280.0f, kInk},
                            "포기", {-285.0f, 450.0f, 0.0f}, [tower] { tower->EndBtnClicked(); });

  engine::Node& panel = layer.AddChild("MuganPreparedPanel");
  panel.transform.localPosition = {0.0f, 60.0f, 1.0f};
  mode.CountText =
      &AddPlatedText(panel, "MuganCountText", "", 120.0f, {0.0f, 0.0f, 0.0f}, {220.0f, 180.0f});
  // The digit is a child of the panel, so switching the panel shows or hides the two together.
  panel.SetActive(false);
  mode.PreparedPanel = &panel;
}

void BuildEntry(engine::Node& canvas, MuganMode& mode) {
  engine::Node& popUp = canvas.AddChild("popupMugan");
  popUp.transform.localPosition.z = kPopUpZ;
  auto& backdrop = popUp.AddComponent<engine::Image>();
  backdrop.sprite = "bg_home";
  backdrop.colour = kBackdrop;
  // Depths here are relative to the pop-up's own: the frame at 1.5 lies over the backdrop and
  // under the title, icon, text and buttons at 2.
  shell::AddPicture(popUp, "popupMuganFrame", "panel_window", {0.0f, 0.0f, 1.5f},
                    {kWindowWidth / kWindowArt.x, kWindowHeight / kWindowArt.y});
  shell::AddTextNode(popUp, "popupMuganTitle", "무한의 탑", 40.0f, {0.0f, 275.0f, 2.0f}, kInk);
  shell::AddPicture(popUp, "popupMuganIcon", "icon_tower", {0.0f, 130.0f, 2.0f}, {1.1f, 1.1f});
  // The price of one key is plain text here. If the mode's entry cost changes, this sentence has
  // to be changed with it.
  shell::AddTextNode(popUp, "popupMuganText",
                     "보스의 공을 방패로 막아\n보스를 쓰러뜨리세요!\n입장에 열쇠 1개가 필요합니다.",
                     30.0f, {0.0f, -40.0f, 2.0f}, kInk);
  MuganMode* tower = &mode;
  // The caption is left blank because the floor to fight is not known while the scene is built;
  // the mode names it when popupStart opens the pop-up.
  mode.popupMuganName =
      &shell::AddCaptionedButton(popUp, "MuganEnterBtn", {"btn_normal", 0.8f, 26.0f, 290.0f, kInk},
                                 "", {-140.0f, -220.0f, 2.0f}, [tower] { tower->StartInfi(); });
  // Closing just hides the pop-up. It does not go through the mode, so no key is spent and no
  // attempt is ended.
  engine::Node* shown = &popUp;
  shell::AddCaptionedButton(popUp, "MuganPopupCloseBtn",
                            {"btn_blue_normal", 0.8f, 26.0f, 290.0f, kInk}, "닫기",
                            {140.0f, -220.0f, 2.0f}, [shown] { shown->SetActive(false); });
  popUp.SetActive(false);
  mode.popupMugan = &popUp;
}

// Gives null when the offer pop-up is missing, when it has no node of that name, or when the node
// has no Button. BuildMuganMode tests the three names first, which is why it can use the later
// results without a check.
engine::Button* OfferButton(const shell::PopUpObjectManager& popUps, const char* name) {
  engine::Node* node = popUps.MuganCountinue ? popUps.MuganCountinue->Find(name) : nullptr;
  return node ? node->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// Checks first and builds after: each error is returned before a node is added or a pointer is
// set, so a failed call leaves the scene as it was. Call it once per scene, because a second call
// would add another manager and hook a second listener to the offer's buttons, so that one tap
// would act on two modes.
base::Expected<MuganMode*> BuildMuganMode(const TowerDefenceParts& parts) {
  const ModeViews* views = parts.views;
  // The order matters: a pointer is tested before anything is read through it, such as parts.loop
  // before parts.loop->field.
  if (!views || !views->views || !views->muganArea || !views->MuGanGameCanvas || !parts.loop ||
      !parts.loop->field || !parts.loop->tap || !parts.camera || !parts.canvas ||
      !parts.mainCanvas) {
    return base::Error{
        "the tower needs the mode views, the training loop, the camera and both canvases"};
  }
  training::HomeField& field = *parts.loop->field;
  training::TapToSpawnLimit& tap = *parts.loop->tap;
  engine::Scene* scene = parts.camera->scene();
  if (!field.prefs || !field.popUps || !scene) {
    return base::Error{"the tower needs the save and the pop-ups"};
  }
  if (!tap.MUGAN_Pos) return base::Error{"the tower needs the tap input's \"MUGAN_Pos\""};
  for (const char* name : {kDiamondContinue, kAdContinue, kGiveUp}) {
    if (!OfferButton(*field.popUps, name)) {
      return base::Error{std::string("the tower's continue offer has no button \"") + name + "\""};
    }
  }

  // The services are optional, unlike the parts checked above. Without them the mode gets a null
  // ads kit, which its constructor accepts.
  auto& mode = scene->AddNode(std::string(MuganMode::kObjectName))
                   .AddBehaviour<MuganMode>(field, parts.services ? parts.services->ads : nullptr);
  field.MUGANNOTOPManager = &mode;
  mode.booster_KEY = parts.loop->boosters.key;
  mode.tapToSpawnLimit = &tap;
  mode.gotoMINIgame = views->views;
  BuildArena(*views->muganArea, *parts.camera, tap, mode);
  // Must come before the bars are handed to the tap input below, since this call is what sets
  // fiilAmount and boss_fiilAmount.
  BuildScreen(*views->MuGanGameCanvas, mode);
  BuildEntry(*parts.canvas, mode);

  MuganMode* tower = &mode;
  OfferButton(*field.popUps, kDiamondContinue)->onClick.AddListener([tower] {
    tower->MuganCoutiForDia();
  });
  OfferButton(*field.popUps, kAdContinue)->onClick.AddListener([tower] { tower->YouGoSO(); });
  // Closing the offer gives the attempt up.
  OfferButton(*field.popUps, kGiveUp)->onClick.AddListener([tower] { tower->EndBtnClicked(); });

  // The balls hand the tower's bars to their hits; home regeneration rests in the tower.
  tap.Mugan_FilledHP = mode.fiilAmount;
  tap.Boss_FilledHP = mode.boss_fiilAmount;
  // The groggy manager is optional too; without one the tower is still built.
  if (field.groggy) field.groggy->MuGanCavas = views->MuGanGameCanvas;
  shell::AddHomeSideButton(*parts.mainCanvas, "MuganBtn", "icon_tower", "무한의 탑",
                           [tower] { tower->popupStart(); });
  return &mode;
}

}  // namespace modes
