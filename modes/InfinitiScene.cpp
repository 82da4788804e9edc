/*
 * Assembles the nodes of the endurance run and wires them to the behaviour that plays it.
 * BuildInfinitiMode checks its inputs, fills the run's area, moves the thrower's launch points
 * there, then creates the InfinitiMode and hands it pointers to the new nodes. Order matters:
 * body, bar and lamps come before the mode that receives them, the pop-up and buttons after it,
 * because their handlers capture it by reference. Control returns later through those handlers:
 * the grade list starts a grade, the entry pop-up enters or skips, and the give-up button ends the
 * run.
 */
#include "modes/InfinitiScene.h"

#include <array>
#include <string>
#include <vector>

#include "core/InfinityRecord.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "modes/GotoMINIgame.h"
#include "modes/InfinitiMode.h"
#include "modes/ModeViews.h"
#include "shell/CameraShaker.h"
#include "shell/HomeMenu.h"
#include "shell/PopUpObjectManager.h"
#include "shell/SceneParts.h"
#include "training/HomeField.h"
#include "training/TapToSpawnLimit.h"
#include "training/TrainingScene.h"

namespace modes {

namespace {

constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
constexpr engine::Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Colour kDim{0.0f, 0.0f, 0.0f, 0.6f};
// In the area: the ring on the floor, the body, its bar, the lamps; the punches fly in front.
constexpr float kRingZ = 0.5f;
constexpr float kBodyZ = 1.0f;
constexpr float kBarZ = 2.0f;
constexpr float kPunchZ = 20.0f;
constexpr engine::Vec3 kBodyAt{0.0f, -60.0f, kBodyZ};
constexpr float kBarY = 360.0f;
constexpr float kLampX = -318.0f;
constexpr float kLampTop = 290.0f;
// Seven lamps at this step from kLampTop put the last one at 290 - 6 * 85 = -220 in the area.
constexpr float kLampStep = 85.0f;
constexpr std::size_t kLamps = 7;
// On the canvas: the give-up button over the home layer, the entry pop-up over the grade list.
constexpr float kEndBtnZ = 3.0f;
constexpr float kEnterPopZ = 55.0f;
constexpr float kWindowWidth = 600.0f;
constexpr float kWindowHeight = 560.0f;
// The pop-up's frame is scaled by window size over art size: 600 / 640 = 0.9375 across and 560 /
// 900, about 0.62, down. Swapping the art means changing these two numbers with it.
constexpr float kFrameArtWidth = 640.0f;
constexpr float kFrameArtHeight = 900.0f;

// The body of the run, as at home: the hit volume first, then the three effect images the
// end of a run hides.
engine::Node& AddBody(engine::Node& area) {
  engine::Node& body = shell::AddPicture(area, "InfiBody", "chara_idle", kBodyAt);
  body.AddComponent<engine::Animator>();
  // Added before the effects so the order stays volume, then InfiEffect1 to InfiEffect3. Putting a
  // child in between would shift the index of those behind it.
  engine::Node& volume = body.AddChild("InfinitiVolume");
  volume.SetTag("infiniti");
  auto& trigger = volume.AddComponent<engine::TriggerVolume>();
  trigger.radius = 120.0f;
  trigger.height = 480.0f;
  // Hidden by an alpha of 0, not by being inactive as the effects below are, so showing it takes a
  // change of colour.
  shell::AddPicture(volume, "InfiHitFlash", "chara_idle_flash", {}, {1.0f, 1.0f},
                    {1.0f, 1.0f, 1.0f, 0.0f});
  // Offsets are from the body's own place. The z steps of 0.1 and 0.2 keep the effects in front of
  // the body while staying far behind the punches at 20.
  const std::array<std::pair<const char*, engine::Vec3>, 3> effects{{
      {"chara_healing", {0.0f, 0.0f, 0.1f}},
      {"fx_heal", {0.0f, 40.0f, 0.2f}},
      {"fx_hit_critical", {0.0f, 80.0f, 0.2f}},
  }};
  // Names count from 1 while the array counts from 0: effects[0] becomes InfiEffect1.
  for (std::size_t i = 0; i < effects.size(); ++i) {
    shell::AddPicture(body, "InfiEffect" + std::to_string(i + 1), effects[i].first,
                      effects[i].second)
        .SetActive(false);
  }
  return body;
}

// The bar as at home: its frame, the fill on top and the fill's label.
engine::Node& AddHpBar(engine::Node& area) {
  shell::AddPicture(area, "InfiHP_BarFrame", "gauge_frame", {0.0f, kBarY, kBarZ});
  // The fill is a sibling of the frame, not its child, and sits 0.1 in front of it. The fill is
  // the node returned, because that is what the mode and the thrower change.
  engine::Node& bar =
      shell::AddPicture(area, "InfiHP_Bar", "gauge_hp_fill", {0.0f, kBarY, kBarZ + 0.1f});
  // Relies on AddPicture having put an Image on the node. The bar starts full.
  bar.GetComponent<engine::Image>()->fillAmount = 1.0f;
  // Must stay the fill's first child: BuildInfinitiMode fetches it with GetChild(0) as the mode's
  // hp_text.
  shell::AddTextNode(bar, "InfiHP_Text", "", 28.0f, {0.0f, 0.0f, 0.1f}, kWhite);
  return bar;
}

// Builds one column node with the sockets as children, top to bottom, and each lamp inside its
// socket. Socket i lies 85 * i below the column's origin, so moving the column moves the whole
// set. The lamps start inactive with their sockets visible, which shows an unlit row.
engine::Node& AddLamps(engine::Node& area) {
  engine::Node& left = area.AddChild("InfiLeft");
  left.transform.localPosition = {kLampX, kLampTop, kBarZ};
  for (std::size_t i = 0; i < kLamps; ++i) {
    engine::Node& socket = shell::AddPicture(left, "InfiSocket" + std::to_string(i), "infi_socket",
                                             {0.0f, -kLampStep * static_cast<float>(i), 0.0f});
    shell::AddPicture(socket, "InfiLamp" + std::to_string(i), "infi_lamp", {0.0f, 0.0f, 0.1f})
        .SetActive(false);
  }
  return left;
}

// The entry pop-up: the grade and its last result, enter, skip (locked while the grade has no
// result) and close. Over the grade list, dimming it.
void AddEnterPop(engine::Node& canvas, InfinitiMode& mode) {
  // The dimming backdrop is the root of the pop-up, so switching this one node shows or hides
  // everything in it. Its children use z 0.5 for the frame and 1 for texts and buttons, which
  // keeps the frame behind them.
  engine::Node& pop = shell::AddPicture(canvas, "InfiEnterPop", "bg_home", {0.0f, 0.0f, kEnterPopZ},
                                        {1.0f, 1.0f}, kDim);
  shell::AddPicture(pop, "InfiEnterFrame", "panel_window", {0.0f, 0.0f, 0.5f},
                    {kWindowWidth / kFrameArtWidth, kWindowHeight / kFrameArtHeight});
  shell::AddTextNode(pop, "InfiEnterTitle", "무한 모드", 40.0f, {0.0f, 240.0f, 1.0f}, kInk);
  mode.EnterText = &shell::AddTextNode(pop, "InfiEnterText", "", 32.0f, {0.0f, 110.0f, 1.0f}, kInk);
  const shell::ButtonLook enter{"btn_green_normal", 0.8f, 28.0f, 280.0f, kInk};
  const shell::ButtonLook skip{"btn_normal", 0.8f, 28.0f, 280.0f, kInk};
  const shell::ButtonLook close{"btn_blue_normal", 0.8f, 28.0f, 280.0f, kInk};
  // The handlers here hold the mode by reference, so the mode has to live as long as the pop-up's
  // buttons.
  shell::AddCaptionedButton(pop, "InfiEnterBtn", enter, "입장 (열쇠 1개)", {-140.0f, -30.0f, 1.0f},
                            [&mode] { mode.RealInfiEnter(); });
  engine::Node& skipBtn =
      shell::AddCaptionedButton(pop, "SkipGameBtn", skip, "소탕 (열쇠 1개)", {140.0f, -30.0f, 1.0f},
                                [&mode] { mode.RealInfiSkipEnter(); });
  shell::AddPicture(skipBtn, "SkipGameKey", "icon_key", {-125.0f, 40.0f, 0.1f}, {0.4f, 0.4f});
  // The lock is a child of the skip button at z 0.2, in front of the key at 0.1, so it covers the
  // key when it is shown.
  engine::Node& lock =
      shell::AddPicture(skipBtn, "SkipGameLock", "btn_disabled", {0.0f, 0.0f, 0.2f});
  shell::AddPicture(lock, "SkipGameLockIcon", "ui_lock", {0.0f, 0.0f, 0.1f}, {0.6f, 0.6f});
  lock.SetActive(false);
  shell::AddCaptionedButton(pop, "InfiEnterCloseBtn", close, "닫기", {0.0f, -180.0f, 1.0f},
                            [&mode] { mode.HideEnterPop(); });
  // Hidden only after it is fully built; the mode gets the pointers to show it and to reach the
  // skip button.
  pop.SetActive(false);
  mode.EnterPop = &pop;
  mode.SkipGameBtn = &skipBtn;
}

// The grade list's buttons choose their grade; their labels, readable over a lock, name the
// grade and its first punch.
void WireGradeButtons(shell::PopUpObjectManager& popUps, const core::UserWallet* wallet,
                      InfinitiMode& mode) {
  engine::Node* stages = popUps.btnSpace;
  // Button i in the list belongs to entry i of the grade table, so both must keep the same order.
  // A missing list ends the loop at once, and a place without a button is passed over.
  for (std::size_t i = 0; stages && i < core::kInfinityGradeTable.size(); ++i) {
    engine::Node* stage = stages->GetChild(i);
    auto* button = stage ? stage->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    const std::int64_t strength = core::kInfinityGradeTable[i].strength;
    // The grade travels as the text of its strength, made from the integer and stored in the
    // handler itself, so it outlives this loop. The listener is added before the labels are
    // checked: a button without labels still starts its grade.
    button->onClick.AddListener(
        [&mode, grade = std::to_string(strength)] { mode.StartInfi(grade); });
    engine::Node* label = stage->GetChild(0);
    auto* text = label ? label->GetComponent<engine::TextLabel>() : nullptr;
    // The caption on the button itself is moved into its first child, which draws over a lock, and
    // is then cleared so that it does not appear twice. Running this a second time would find the
    // caption empty and add a second listener.
    auto* caption = stage->GetComponent<engine::TextLabel>();
    if (!text || !caption) continue;
    const double value = static_cast<double>(strength);
    // Without a wallet the strength is written as plain digits, so 1000 would read "1000".
    text->text = caption->text + "\n공격력 " +
                 (wallet ? wallet->SeetheNatural(value) : std::to_string(strength));
    caption->text.clear();
    label->transform.localPosition.y = 0.0f;
  }
}

}  // namespace

base::Expected<InfinitiMode*> BuildInfinitiMode(const InfinitiParts& parts) {
  // All pointers are tested before the first node is added, and the outer ones before those read
  // through them.
  if (!parts.views || !parts.loop || !parts.canvas || !parts.mainCanvas) {
    return base::Error{"the endurance run needs the mode views, the loop and both canvases"};
  }
  const ModeViews& views = *parts.views;
  const training::TrainingLoop& loop = *parts.loop;
  if (!views.infinityArea || !views.views || !views.views->MainCamera) {
    return base::Error{"the endurance run needs its area, the view switch and the camera"};
  }
  if (!loop.field || !loop.tap || !loop.tap->InfinitiPunchPos || !loop.field->popUps ||
      !loop.field->prefs) {
    return base::Error{"the endurance run needs the home field with its pop-ups and the thrower"};
  }
  training::HomeField& field = *loop.field;
  training::TapToSpawnLimit& tap = *loop.tap;
  engine::Node& area = *views.infinityArea;
  GotoMINIgame& gotoView = *views.views;

  // The shaker works on a list of cameras, here just the one checked above.
  auto& shaker = area.AddBehaviour<shell::CameraShaker>(std::vector{gotoView.MainCamera});
  (void)shaker.set_shakeDuration(0.25f);
  (void)shaker.set_shakeAmount(14.0f);

  engine::Node& ring = shell::AddPicture(area, "InfiBlank", "infi_ring", {0.0f, -300.0f, kRingZ});
  ring.SetActive(false);
  engine::Node& body = AddBody(area);
  engine::Node& bar = AddHpBar(area);
  engine::Node& lamps = AddLamps(area);
  // The thrower's launch points for the run stand beside the run's body.
  engine::Node& points = *tap.InfinitiPunchPos;
  if (base::Status moved = points.SetParent(area); !moved) return moved.error();
  // Set after the change of parent, so the position counts from the area's origin. The z of 20
  // launches the punches in front of body and bar.
  points.transform.localPosition = {0.0f, 0.0f, kPunchZ};
  // The thrower and the mode share this one fill node; both hold a pointer to the same bar.
  tap.InfinitiFilledHP = &bar;

  auto& mode = area.AddChild("InfinitiMode").AddBehaviour<InfinitiMode>(field);
  mode.tapToSpawnLimit = &tap;
  mode.gotoMINIgame = &gotoView;
  // Not among the pointers checked above, so it may be null here.
  mode.booster_KEY = loop.boosters.key;
  mode.Left = &lamps;
  mode.Blank = &ring;
  mode.fiilAmount = &bar;
  mode.hp_text = bar.GetChild(0);
  mode.Body = &body;
  AddEnterPop(*parts.canvas, mode);

  const shell::ButtonLook giveUp{"btn_blue_normal", 0.8f, 30.0f, 280.0f, kInk};
  engine::Node& endBtn =
      shell::AddCaptionedButton(*parts.canvas, "InfiEndBtn", giveUp, "그만하기",
                                {0.0f, -540.0f, kEndBtnZ}, [&mode] { mode.EndBtnClicked(); });
  // Starts hidden and is handed to the view switch, which holds it from here on.
  endBtn.SetActive(false);
  gotoView.InfiEndBtn = &endBtn;
  // The run keeps the home layer; the buttons under the run's timer bar (the free-diamond
  // offer, the mailbox and the online menu) go with the home buttons.
  for (const char* under : {"FreeDiamondAd", "PostBoxBtn", "OnlineBtn"}) {
    // A button the home layer does not have is skipped. The list is appended to, so building the
    // run twice would enter the same buttons twice.
    if (engine::Node* button = parts.mainCanvas->Find(under)) gotoView.homeMenus.push_back(button);
  }

  shell::PopUpObjectManager& popUps = *field.popUps;
  WireGradeButtons(popUps, field.wallet, mode);
  // The handler captures the pop-up manager itself through the reference, not the local name, so
  // it stays valid after this function returns as long as the manager lives.
  shell::AddHomeSideButton(*parts.mainCanvas, "InfiBtn", "icon_infinity", "무한모드",
                           [&popUps] { (void)popUps.ShowInfiProcess(); });
  return &mode;
}

}  // namespace modes
