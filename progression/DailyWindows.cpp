/*
 * Builds two home menu features under the given canvas, the attendance board and the roulette, and
 * connects their nodes to the controllers that run them. Each builder checks its parts before
 * making a node, adds the controller, fills its pointers, wires the buttons and finally adds a
 * home menu button. The board's controller sits on the window itself and redraws when enabled, so
 * opening it only means activating the window. The roulette's controller has a node of its own,
 * and its menu button calls OpenPopUP.
 */
#include "progression/DailyWindows.h"

#include <array>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "progression/DailyRewardController.h"
#include "progression/RewardWindowKit.h"
#include "progression/RouletteInit.h"
#include "shell/HomeMenu.h"
#include "shell/PopUpObjectManager.h"
#include "training/Booster_Spin.h"

namespace progression {
namespace {

using kit::AddButton;
using kit::AddImage;
using kit::AddText;
constexpr float z = kit::kContentZ;

// The prize icons of the board, in the pop-up's order: gupbap, key, diamond, ssalbap.
constexpr std::array<const char*, 4> kBoardIcons{"icon_gupbap", "icon_key", "icon_diamond",
                                                 "icon_ssalbap"};

// The 25 days in five rows of five, under the title band.
constexpr int kColumns = 5;
constexpr float kSlotStepX = 120.0f;
constexpr float kSlotStepY = 148.0f;
constexpr float kFirstRowY = 300.0f;

// A day: child 0 its number, 1 its prize with the amount, 2 the "claimed" stamp.
engine::Node& AddSlot(engine::Node& grid, int day, const DailyRewardController::Prize& prize) {
  const std::string name = "DailySlot" + std::to_string(day + 1);
  // Day is zero-based and fills the rows from left to right, with the middle column at x 0. Day 0
  // lands at (-240, 300), day 7 at (0, 152) and day 24 at (240, -292).
  const float x = kSlotStepX * static_cast<float>(day % kColumns - kColumns / 2);
  const float y = kFirstRowY - kSlotStepY * static_cast<float>(day / kColumns);
  engine::Node& slot = AddImage(grid, name, "daily_slot", {x, y, 0.1f});
  AddText(slot, name + "Day", std::to_string(day + 1) + "일", 22.0f, {0.0f, 48.0f, 0.1f});
  engine::Node& icon =
      AddImage(slot, name + "Prize", kBoardIcons[static_cast<std::size_t>(prize.icon)],
               {0.0f, 2.0f, 0.1f}, 0.5f);
  // A child of the icon, so it takes the icon's 0.5 scale: size 56 shows as 28, and the offset of
  // -104 puts it 52 below the icon.
  AddText(icon, name + "Amount", core::FormatF0(prize.amount), 56.0f, {0.0f, -104.0f, 0.1f},
          kit::kAmountInk);
  // Must stay the third child added to the slot, since the controller finds the stamp by child
  // index 2.
  AddImage(slot, name + "Claimed", "daily_stamp", {0.0f, 0.0f, 0.3f}).SetActive(false);
  return slot;
}

void AddPrizePopUp(engine::Node& canvas, DailyRewardController& board) {
  const kit::Window window =
      kit::AddWindow(canvas, "DailyRewardPopUp", "출석 보상", 560.0f, 560.0f, kit::kPopUpZ, false);
  engine::Node& popUp = *window.node;
  board.getItemPop = &popUp;
  engine::Node& icons = popUp.AddChild("DailyRewardIcons");
  icons.transform.localPosition = {0.0f, 50.0f, z};
  for (std::size_t i = 0; i < kBoardIcons.size(); ++i) {
    // Stored in the order of kBoardIcons, which is also the numbering of Prize::icon. All four
    // start hidden, and the controller shows the one that was won.
    board.getItemPopImg[i] =
        &AddImage(icons, "DailyRewardIcon" + std::to_string(i), kBoardIcons[i], {}, 1.1f);
    board.getItemPopImg[i]->SetActive(false);
  }
  board.getItemPopText = AddText(popUp, "DailyRewardText", "", 34.0f, {0.0f, -70.0f, z})
                             .GetComponent<engine::TextLabel>();
  engine::Node* target = &popUp;
  AddButton(popUp, "DailyRewardPopUpBtn", "확인", "btn_green_normal", {0.0f, -185.0f, z}, 0.7f,
            [target] { target->SetActive(false); });
}

// --- the roulette --------------------------------------------------------------------------------

// The prizes of the wheel's sectors, in the prize pop-up's icon order.
constexpr std::array<const char*, RouletteInit::kSectorCount> kWheelIcons{
    "icon_gupbap", "icon_key", "icon_ssalbap", "icon_diamond", "icon_gold",
    "icon_gupbap", "icon_key", "icon_ssalbap", "icon_diamond", "icon_gold"};
constexpr float kWheelY = 20.0f;
// Used to place the pointer just outside the rim; the prizes sit further in, at kPrizeRadius.
constexpr float kWheelRadius = 260.0f;  // of the 520x520 wheel art
constexpr float kPrizeRadius = 178.0f;
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Each prize in the middle of its sector. A sector lies clockwise from the top of the wheel by
// its angles, so it is under the pointer while the wheel's rotation lies in them.
void AddPrizes(engine::Node& board) {
  const auto& sectors = RouletteInit::Sectors();
  for (int i = 0; i < RouletteInit::kSectorCount; ++i) {
    const RouletteInit::Sector& sector = sectors[static_cast<std::size_t>(i)];
    // The angle counts clockwise from the top, hence sine for x and cosine for y. A sector from 0
    // to 36 would have its middle at 18 and its prize at about (55, 169). Positive rotation is
    // counter-clockwise, so the icon is turned by the negated angle.
    const float middle = (sector.from + sector.to) / 2.0f;
    const float radians = middle * kDegToRad;
    const std::string name = "RoulettePrize" + std::to_string(i);
    engine::Node& prize =
        AddImage(board, name, kWheelIcons[static_cast<std::size_t>(i)],
                 {kPrizeRadius * std::sin(radians), kPrizeRadius * std::cos(radians), 0.1f}, 0.42f);
    prize.transform.localRotation = -middle;  // its top towards the rim
    const std::string amount = sector.currency == core::Currency::Gold
                                   ? "x" + core::FormatF0(sector.amount)
                                   : core::FormatF0(sector.amount);
    AddText(prize, name + "Amount", amount, 60.0f, {0.0f, -100.0f, 0.1f}, kit::kInk);
  }
}

}  // namespace

base::Expected<DailyRewardController*> BuildDailyBoard(const RewardWindowParts& parts) {
  // Returns before any node exists, so a refused build leaves the canvas unchanged; the pointers
  // in parts are dereferenced only after this.
  if (base::Status complete = parts.Check(true); !complete) return complete.error();
  engine::Node& canvas = *parts.canvas;
  const kit::Window window =
      kit::AddWindow(canvas, "DailyRewardWindow", "출석 체크", 660.0f, 1100.0f);
  DailyRewardController& board = window.node->AddBehaviour<DailyRewardController>(*parts.prefs);
  engine::Node& grid = window.node->AddChild("DailySlots");
  grid.transform.localPosition.z = z;
  const auto& prizes = DailyRewardController::Prizes();
  for (int day = 0; day < DailyRewardController::kDays; ++day) {
    // Added in day order, because the controller uses the position in this list as the day.
    board.btnPanelChild.push_back(&AddSlot(grid, day, prizes[static_cast<std::size_t>(day)]));
  }
  // Shares the grid with the slots because the controller copies a slot's local position onto it.
  // Its z of 0.2 lies above the slots at 0.1 and below their stamps, which reach 0.4.
  board.todayMark = &AddImage(grid, "DailyToday", "daily_today", {0.0f, 0.0f, 0.2f});

  DailyRewardController* target = &board;
  // The click has no caller to take the Status, so the result is dropped here.
  engine::Node& claim =
      AddButton(*window.node, "GrabDailyRewardBtn", "출석하기", "btn_green_normal",
                {0.0f, -440.0f, z}, 0.8f, [target] { (void)target->GrabDailyReward(); });
  // Lies over the claim button as its child and starts hidden; the controller shows it while
  // today's claim is done.
  engine::Node& cover = AddImage(claim, "DailyClaimedCover", "btn_disabled", {0.0f, 0.0f, 0.3f});
  AddText(cover, "DailyClaimedText", "내일 또 만나요", 34.0f, {0.0f, 0.0f, 0.1f});
  cover.SetActive(false);
  board.dailyRewardBtn = &claim;
  board.grayCheackBtn = &cover;
  AddPrizePopUp(canvas, board);

  engine::Node* opened = window.node;
  shell::AddHomeMenuButton(canvas, "DailyCheckBtn", "icon_daily", "출석",
                           [opened] { opened->SetActive(true); });
  return &board;
}

base::Expected<RouletteInit*> BuildRoulette(const RewardWindowParts& parts) {
  if (base::Status complete = parts.Check(true); !complete) return complete.error();
  // The button that doubles the prize belongs to a pop-up that already exists, so it is looked up
  // instead of built. The pop-up, the button node or its Button component may each be absent; all
  // three cases end in the same error, before the roulette adds anything to the canvas.
  engine::Node* doubleButton = parts.popUps->RoulettePopUp
                                   ? parts.popUps->RoulettePopUp->Find("RouletteFantasyBtn")
                                   : nullptr;
  auto* doubleTap = doubleButton ? doubleButton->GetComponent<engine::Button>() : nullptr;
  if (!doubleTap) return base::Error{"the roulette's prize pop-up has no \"RouletteFantasyBtn\""};

  engine::Node& canvas = *parts.canvas;
  RouletteInit& roulette =
      canvas.AddChild("RouletteInit")
          .AddBehaviour<RouletteInit>(
              *parts.prefs, *parts.spin, *parts.popUps, *parts.wallet,
              core::RewardedAd::Neighbours{*parts.prefs, parts.ads, parts.popUps});
  roulette.IN_APP = parts.IN_APP;
  const kit::Window window = kit::AddWindow(canvas, "RouletteWindow", "룰렛", 660.0f, 1000.0f);
  // The holder keeps still while the board inside it turns. The prizes are children of the board
  // and turn with it; the hub and the pointer are children of the holder and stay in place, in
  // front at z 0.5.
  engine::Node& holder = window.node->AddChild("RouletteWheel");
  holder.transform.localPosition = {0.0f, kWheelY, z};
  engine::Node& board = AddImage(holder, "RouletteBoard", "roulette_wheel");
  roulette.rouletteBoard = &board;
  AddPrizes(board);
  AddImage(holder, "RouletteHub", "roulette_hub", {0.0f, 0.0f, 0.5f});
  // At y 270 in the holder, 10 above the wheel's edge, which makes 290 in the window.
  AddImage(holder, "RoulettePointer", "roulette_pointer", {0.0f, kWheelRadius + 10.0f, 0.5f});

  RouletteInit* target = &roulette;
  AddText(*window.node, "RouletteDesc", "3시간마다 한 번 무료로 돌릴 수 있습니다", 26.0f,
          {0.0f, -285.0f, z});
  engine::Node& spin = AddButton(*window.node, "RollStartBtn", "돌리기", "btn_normal",
                                 {0.0f, -385.0f, z}, 0.8f, [target] { (void)target->RollStart(); });
  // Two objects share this overlay: RouletteInit gets the cover and the spin booster gets the
  // label for the time. The label is a child of the cover, so it is seen only while the cover is
  // shown.
  engine::Node& cover = AddImage(spin, "RouletteCover", "btn_disabled", {0.0f, 0.0f, 0.3f});
  engine::Node& time = AddText(cover, "RouletteTimeText", "", 38.0f, {0.0f, 0.0f, 0.1f});
  cover.SetActive(false);
  roulette._Cover = &cover;
  parts.spin->SpinText = time.GetComponent<engine::TextLabel>();
  // Adds to the listeners of a button that outlasts this call, so building the roulette twice on
  // one pop-up would run RuelletAds twice per tap.
  doubleTap->onClick.AddListener([target] { target->RuelletAds(); });

  shell::AddHomeMenuButton(canvas, "RouletteBtn", "icon_roulette", "룰렛",
                           [target] { target->OpenPopUP(); });
  return &roulette;
}

}  // namespace progression
