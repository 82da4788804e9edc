#include "training/BoosterScene.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "core/GameClock.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "shell/HomeMenu.h"
#include "shell/PopUpObjectManager.h"
#include "shell/SceneParts.h"
#include "training/BoosterWindow.h"
#include "training/Booster_AUTO.h"
#include "training/Booster_Body.h"
#include "training/Booster_KEY.h"
#include "training/Booster_Power.h"
#include "training/Booster_Spin.h"
#include "training/HomeField.h"
#include "training/IdleManager.h"
#include "training/TapToSpawnLimit.h"

namespace training {
namespace {

// The canvas rides on the camera: its origin is the middle of the 720x1280 screen, y up.
constexpr float kScreenHeight = 1280.0f;

// The buffs stand on the right of the home screen, below the HP bars, over the punch bag.
constexpr float kBarX = 292.0f;
constexpr std::array<float, 3> kBarY{170.0f, 55.0f, -60.0f};

// The window lies under the pop-ups (z 50), so an offer opens over it; the idle screen lies
// over the window and under the pop-ups, whose messages it must not hide.
constexpr float kWindowZ = 45.0f;
constexpr float kIdleZ = 48.0f;
constexpr float kFrameWidth = 640.0f;  // panel_window's own size
constexpr float kFrameHeight = 900.0f;
constexpr float kWindowWidth = 600.0f;
constexpr float kWindowHeight = 900.0f;

constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
constexpr engine::Colour kAmountInk{0.68f, 0.33f, 0.05f, 1.0f};
constexpr engine::Colour kLight{1.0f, 0.97f, 0.9f, 1.0f};

struct BuffLook {
  const char* node;     // the booster's node
  const char* art;      // the offer's name in the pop-up: its button is art + "Btn"
  const char* picture;  // its badge
  const char* title;
  const char* desc;
};
// In the order of the offers (ShowBuffProcess): auto attack, gold x3, toughness x3.
constexpr std::array<BuffLook, 3> kBuffs{{
    {"Booster_AUTO", "AutoAtk", "buff_auto", "자동공격", "광고 한 번에 600초"},
    {"Booster_Power", "Gold3X", "buff_gold", "골드 3배", "광고 한 번에 300초"},
    {"Booster_Body", "Mattzip3X", "buff_toughness", "맷집 3배", "광고 한 번에 300초"},
}};

engine::Node& AddImage(engine::Node& parent, std::string name, std::string sprite, engine::Vec3 at,
                       float scale = 1.0f) {
  return shell::AddPicture(parent, std::move(name), std::move(sprite), at, {scale, scale});
}

engine::Node& AddLabel(engine::Node& parent, std::string name, std::string text, float size,
                       engine::Vec3 at, engine::Colour colour = kInk,
                       engine::TextAlign alignment = engine::TextAlign::Center) {
  return shell::AddTextNode(parent, std::move(name), std::move(text), size, at, colour, alignment);
}

engine::Node& AddButton(engine::Node& parent, std::string name, std::string caption,
                        const char* sprite, engine::Vec3 at, float scale,
                        std::function<void()> onTap) {
  engine::Node& node = AddImage(parent, std::move(name), sprite, at, scale);
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(caption);
  label.fontSize = 32.0f;
  label.colour = kInk;
  node.AddComponent<engine::Button>().onClick.AddListener(std::move(onTap));
  return node;
}

// A buff on the home screen: child 0 its off image, child 1 its remaining time, then the
// round frame, the picture and the plate behind the time.
engine::Node& AddBuffView(engine::Node& bar, const BuffLook& look, float y) {
  const std::string art = look.art;
  engine::Node& view = bar.AddChild(art + "Buff");
  view.transform.localPosition = {0.0f, y, 0.0f};
  AddImage(view, art + "Off", "buff_off", {0.0f, 6.0f, 0.3f}, 0.5f).SetActive(false);
  AddLabel(view, art + "Time", "00:00:00", 20.0f, {0.0f, -44.0f, 0.5f}, kLight);
  AddImage(view, art + "Frame", "btn_round_normal", {0.0f, 0.0f, 0.0f}, 0.6f);
  AddImage(view, art + "Picture", look.picture, {0.0f, 6.0f, 0.1f}, 0.45f);
  engine::Node& plate = AddImage(view, art + "Plate", "ui_label_plate", {0.0f, -44.0f, 0.4f});
  plate.transform.localScale = {0.24f, 0.32f};  // 115x31 around the time
  return view;
}

// The window's rows, top to bottom, inside the frame's cream area; what a row shows on the
// right (an offer, a time) is centred at kRightX.
constexpr float kRowTop = 250.0f;
constexpr float kRowStep = 105.0f;
constexpr float kRightX = 165.0f;
constexpr float kButtonsY = -372.0f;
constexpr float kTextWidth = 250.0f;  // left of the right-hand value
enum Row { kAutoRow, kGoldRow, kToughnessRow, kKeyRow, kDayRow, kSpinRow };

engine::Node& AddRow(engine::Node& window, const std::string& name, Row at) {
  engine::Node& row = window.AddChild(name + "Row");
  row.transform.localPosition = {0.0f, kRowTop - kRowStep * static_cast<float>(at), 1.0f};
  return row;
}

// What a row says on the left: its picture (none when the row has placed its own), title and
// description.
void AddRowText(engine::Node& row, const std::string& name, std::string picture, const char* title,
                const char* desc) {
  if (!picture.empty()) {
    AddImage(row, name + "Picture", std::move(picture), {-225.0f, 0.0f, 0.1f}, 0.5f);
  }
  AddLabel(row, name + "Title", title, 30.0f, {-170.0f, 18.0f, 0.1f}, kInk,
           engine::TextAlign::Left);
  AddLabel(row, name + "Desc", desc, 22.0f, {-170.0f, -20.0f, 0.1f}, kInk, engine::TextAlign::Left)
      .GetComponent<engine::TextLabel>()
      ->maxWidth = kTextWidth;
}

// The buffs run on nodes of their own, which no screen hides, and show on the home screen,
// where a tap on one does what a player expects: the switch when it applies, else the offer.
Boosters AddBuffs(const BoosterParts& parts, engine::Node& holder, engine::Node& bar) {
  HomeField& field = *parts.field;
  Boosters made;
  made.autoAttack =
      &holder.AddChild(kBuffs[0].node).AddBehaviour<Booster_AUTO>(field, *parts.clock, parts.ads);
  made.autoAttack->tapToSpawnLimit = parts.tap;
  made.power =
      &holder.AddChild(kBuffs[1].node).AddBehaviour<Booster_Power>(field, *parts.clock, parts.ads);
  made.body =
      &holder.AddChild(kBuffs[2].node).AddBehaviour<Booster_Body>(field, *parts.clock, parts.ads);
  shell::PopUpObjectManager* popUps = field.popUps;
  const std::array<TimedBuff*, 3> buffs = Buffs(made);
  for (std::size_t i = 0; i < buffs.size(); ++i) {
    TimedBuff* buff = buffs[i];
    buff->view = &AddBuffView(bar, kBuffs[i], kBarY[i]);
    buff->view->AddComponent<engine::Button>().onClick.AddListener([buff, popUps] {
      if (buff->isOwnedForGood() || !buff->offerOpens()) return buff->VIP_BUFF();
      popUps->ShowBuffProcess(buff->offerIndex());
    });
  }
  return made;
}

// The offer's buttons in "Buff_PopUP" play the buff's ad.
base::Status HookOffers(shell::PopUpObjectManager& popUps, const Boosters& made) {
  const std::array<TimedBuff*, 3> buffs = Buffs(made);
  for (std::size_t i = 0; i < buffs.size(); ++i) {
    engine::Node* button = popUps.MotherBtn ? popUps.MotherBtn->GetChild(i) : nullptr;
    auto* tap = button ? button->GetComponent<engine::Button>() : nullptr;
    if (!tap) {
      return base::Error{std::string("the booster offer has no button \"") + kBuffs[i].art +
                         "Btn\""};
    }
    TimedBuff* buff = buffs[i];
    tap->onClick.AddListener([buff] { buff->BuffAds(); });
  }
  return base::Ok();
}

BoosterWindow& AddWindow(const BoosterParts& parts, engine::Node& holder, Boosters& made) {
  engine::Node& window = parts.canvas->AddChild("BoosterWindow");
  window.transform.localPosition.z = kWindowZ;
  auto& backdrop = window.AddComponent<engine::Image>();
  backdrop.sprite = "bg_home";
  backdrop.colour = {0.0f, 0.0f, 0.0f, 0.6f};
  auto& page = window.AddBehaviour<BoosterWindow>();
  AddImage(window, "BoosterFrame", "panel_window", {0.0f, 0.0f, 0.5f}).transform.localScale = {
      kWindowWidth / kFrameWidth, kWindowHeight / kFrameHeight};
  AddLabel(window, "BoosterTitle", "부스터", 40.0f, {0.0f, kWindowHeight / 2.0f - 63.0f, 1.0f});

  shell::PopUpObjectManager* popUps = parts.field->popUps;
  const std::array<TimedBuff*, 3> buffs = Buffs(made);
  for (std::size_t i = 0; i < kBuffs.size(); ++i) {
    const BuffLook& look = kBuffs[i];
    const std::string name = look.art;
    engine::Node& row = AddRow(window, name, static_cast<Row>(kAutoRow + i));
    AddRowText(row, name, look.picture, look.title, look.desc);
    const int index = static_cast<int>(i);
    page.buffs[i] = buffs[i];
    page.offers[i] =
        &AddButton(row, name + "OfferBtn", "광고 보기", "btn_normal", {kRightX, 0.0f, 0.1f}, 0.5f,
                   [popUps, index] { popUps->ShowBuffProcess(index); });
    page.owned[i] = &AddLabel(row, name + "Owned", BoosterWindow::kOwned, 28.0f,
                              {kRightX, 0.0f, 0.1f}, kAmountInk);
    page.owned[i]->SetActive(false);
  }

  // Keys: the view's child 1 is the time to the next key.
  engine::Node& keys = AddRow(window, "Key", kKeyRow);
  AddImage(keys, "KeyPicture", "icon_key", {-225.0f, 0.0f, 0.1f}, 0.45f);
  AddLabel(keys, "KeyTimeText", "00:00", 30.0f, {kRightX, 0.0f, 0.1f}, kAmountInk);
  AddRowText(keys, "Key", {}, "열쇠 충전", "5분마다 1개씩, 20개까지");
  made.key = &holder.AddChild("Booster_KEY").AddBehaviour<Booster_KEY>(*parts.field, *parts.clock);
  made.key->view = &keys;

  engine::Node& day = AddRow(window, "Day", kDayRow);
  AddRowText(day, "Day", "icon_ticket", "하루 초기화", "자정에 일일 임무, 입장권 5장");
  engine::Node& untilReset =
      AddLabel(day, "DailyResetText", "00:00:00", 28.0f, {kRightX, 0.0f, 0.1f}, kAmountInk);

  // The roulette: the view's child 0 shows while it cools down, child 1 says how long.
  engine::Node& spin = AddRow(window, "Spin", kSpinRow);
  AddImage(spin, "SpinCoolDown", "icon_clock", {-225.0f, 0.0f, 0.2f}, 0.5f).SetActive(false);
  AddLabel(spin, "SpinTimeText", std::string(Booster_Spin::kSpinNow), 28.0f, {kRightX, 0.0f, 0.1f},
           kAmountInk);
  AddRowText(spin, "Spin", "icon_roulette", "룰렛", "3시간마다 한 번 무료");
  made.spin =
      &holder.AddChild("Booster_Spin").AddBehaviour<Booster_Spin>(*parts.field, *parts.clock);
  made.spin->view = &spin;
  made.spin->cheackCountText = untilReset.GetComponent<engine::TextLabel>();

  BoosterWindow* target = &page;
  AddButton(window, "BoosterCloseBtn", "닫기", "btn_blue_normal", {140.0f, kButtonsY, 1.0f}, 0.65f,
            [target] { target->ClosePopUP(); });
  return page;
}

IdleManager& AddIdleScreen(const BoosterParts& parts) {
  engine::Node& holder = parts.canvas->AddChild("IdleManager");
  auto& idle = holder.AddBehaviour<IdleManager>(*parts.field, parts.mobileKit);
  idle.DisabledIdle_pos = &holder.AddChild("DisabledIdle_pos");
  idle.DisabledIdle_pos->transform.localPosition = {0.0f, kScreenHeight, 0.0f};
  idle.AbledIdle_pos = &holder.AddChild("AbledIdle_pos");

  engine::Node& panel = holder.AddChild("IdlePanel");
  panel.transform.localPosition = {0.0f, kScreenHeight, kIdleZ};
  auto& cover = panel.AddComponent<engine::Image>();
  cover.sprite = "bg_home";
  cover.colour = {0.05f, 0.05f, 0.1f, 0.92f};
  AddImage(panel, "IdlePicture", "icon_idle", {0.0f, 160.0f, 0.1f}, 1.2f);
  AddLabel(panel, "IdleTitle", "방치 모드", 48.0f, {0.0f, 20.0f, 0.1f}, kLight);
  AddLabel(panel, "IdleText", "켜 둔 부스터로 훈련은 계속됩니다.", 28.0f, {0.0f, -50.0f, 0.1f},
           kLight);
  IdleManager* target = &idle;
  AddButton(panel, "IdleOffBtn", "돌아가기", "btn_green_normal", {0.0f, -220.0f, 0.1f}, 0.8f,
            [target] { target->IdleMode_Off(); });
  panel.SetActive(false);
  idle.IdlePanel = &panel;
  return idle;
}

}  // namespace

std::array<TimedBuff*, 3> Buffs(const Boosters& boosters) {
  return {boosters.autoAttack, boosters.power, boosters.body};
}

base::Expected<Boosters> BuildBoosters(const BoosterParts& parts) {
  if (!parts.scene || !parts.canvas || !parts.field || !parts.clock || !parts.tap ||
      !parts.field->prefs || !parts.field->popUps) {
    return base::Error{
        "the boosters need the scene, the canvas, the home field with the save "
        "and the pop-ups, the clock and the tap input"};
  }
  engine::Node& holder = parts.scene->AddNode("Boosters");
  engine::Node& bar = parts.canvas->AddChild("BoosterBar");
  bar.transform.localPosition = {kBarX, 0.0f, 2.0f};
  Boosters made = AddBuffs(parts, holder, bar);
  if (base::Status hooked = HookOffers(*parts.field->popUps, made); !hooked) return hooked.error();
  BoosterWindow& window = AddWindow(parts, holder, made);
  made.window = &window;
  made.idle = &AddIdleScreen(parts);

  BoosterWindow* target = &window;
  IdleManager* idle = made.idle;
  AddButton(window.node(), "IdleModeBtn", "방치 모드", "btn_normal", {-140.0f, kButtonsY, 1.0f},
            0.65f, [target, idle] {
              target->ClosePopUP();
              idle->IdleMode_On();
            });
  window.node().SetActive(false);
  shell::AddHomeMenuButton(*parts.canvas, "BoosterBtn", "icon_booster", "부스터",
                           [target] { target->OpenPopUP(); });
  return made;
}

}  // namespace training
