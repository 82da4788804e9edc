#include "training/BodyScene.h"

#include <array>
#include <string>
#include <utility>

#include "core/PlayerPrefsManager.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/ObjectPool.h"
#include "shell/PopUPObjectLinker.h"
#include "shell/SceneParts.h"
#include "shell/TextPlate.h"
#include "training/CoinManager.h"
#include "training/GroggyManager.h"
#include "training/HomeField.h"
#include "training/RandomBoxOpen.h"
#include "training/ThrownItems.h"

namespace training {
namespace {

constexpr std::string_view kHealClip = "Healling";
constexpr std::string_view kGroggyClip = "Groggy";
// Drops fall four times as fast as the world's gravity, so a coin's throw and fall take
// about a second on screen.
constexpr float kDropGravity = 4.0f;
// Depths in the home area: the body at 1, its bars at 2, the gupbap button at 3, the
// knock-out panel and countdown at 6.
constexpr float kBoxZ = 5.0f;
// The knock-out countdown's row sits on the floor line above the settlement panel; the
// speed-up countdown between the sound and gupbap buttons, above the home menu's rows.
constexpr float kTimerRowY = -285.0f;
constexpr float kRingX = -170.0f;
constexpr float kRingScale = 0.45f;
constexpr float kTimerTextX = 40.0f;
constexpr float kGupTimerY = -330.0f;
constexpr engine::Vec2 kTimerPlate{300.0f, 60.0f};
constexpr float kTimerFont = 30.0f;

// The healing pose is drawn by the body's first effect image while the clip plays; the
// recovery hides it again.
class HealingPose : public engine::Behaviour {
 public:
  void Update() override {
    const auto* animator = node().GetComponent<engine::Animator>();
    engine::Node* pose = node().GetChild(1);
    if (!animator || !pose) return;
    if (animator->isPlaying() && animator->currentClip() == kHealClip) pose->SetActive(true);
  }
};

engine::Node& AddImage(engine::Node& parent, std::string name, std::string sprite,
                       engine::Vec3 at = {}) {
  return shell::AddPicture(parent, std::move(name), std::move(sprite), at);
}

engine::TextLabel& AddLabel(engine::Node& parent, std::string name, std::string text, float size,
                            engine::Vec3 at = {}) {
  return *shell::AddTextNode(parent, std::move(name), std::move(text), size, at, {})
              .GetComponent<engine::TextLabel>();
}

// A frame with its fill on top and the fill's label below the fill, as the bars expect.
engine::Node& AddBar(engine::Node& parent, std::string name, std::string fillSprite,
                     std::string textName, engine::Vec3 at) {
  AddImage(parent, name + "Frame", "gauge_frame", at);
  engine::Node& bar =
      AddImage(parent, std::move(name), std::move(fillSprite), {at.x, at.y, at.z + 0.1f});
  bar.GetComponent<engine::Image>()->fillAmount = 0.0f;
  if (!textName.empty()) AddLabel(bar, std::move(textName), "", 28.0f, {0.0f, 0.0f, 0.1f});
  return bar;
}

engine::Button& AddButton(engine::Node& parent, std::string name, std::string text,
                          engine::Vec3 at) {
  engine::Node& node = AddImage(parent, std::move(name), "btn_normal", at);
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = 30.0f;
  label.colour = {0.2f, 0.15f, 0.1f, 1.0f};
  return node.AddComponent<engine::Button>();
}

base::Status BuildDrop(engine::Node& root, std::string sprite, bool luckyBox) {
  auto& body = root.AddComponent<engine::PhysicsBody>();
  body.gravityScale = kDropGravity;
  if (luckyBox) {
    // Exactly one child; its first child is the marker shown while the box lies there. The
    // box is taken where the coin is, at the body's depth: its picture sits in front of the
    // body and its bars, under the knock-out panel.
    engine::Node& view = AddImage(root, "BoxView", std::move(sprite), {0.0f, 0.0f, kBoxZ});
    engine::Node& marker = AddImage(view, "Marker", "ui_reddot", {40.0f, 40.0f, 0.1f});
    marker.SetActive(false);
    // Tapped by the player; the pop-ups' linker opens the prize.
    root.AddComponent<engine::Button>();
    auto& linker = root.AddBehaviour<shell::PopUPObjectLinker>();
    CoinManager& drop = root.AddBehaviour<CoinManager>();
    // An opened box leaves the field at once.
    linker.onOpened = [&drop] { drop.BoxDelete(); };
    return base::Ok();
  }
  // A coin falls over the home tap area; taps go through it to the area.
  root.AddComponent<engine::OpacityGroup>().blocksTaps = false;
  AddImage(root, "CoinView", std::move(sprite));
  AddImage(root, "CoinShine", "fx_hit", {0.0f, 0.0f, -0.1f}).SetActive(false);
  root.AddBehaviour<CoinManager>();
  return base::Ok();
}

}  // namespace

base::Status RegisterDropTemplates(engine::Game& game) {
  const std::array<std::pair<std::string_view, engine::TemplateBuilder>, 3> templates{{
      {kCoinTemplate, [](engine::Node& root) { return BuildDrop(root, "drop_coin", false); }},
      {kLuckyBoxTemplate, [](engine::Node& root) { return BuildDrop(root, "lucky_box", true); }},
      {kBapTemplate, [](engine::Node& root) { return BuildDrop(root, "drop_rice", false); }},
  }};
  for (const auto& [name, builder] : templates) {
    if (!game.HasTemplate(name)) game.RegisterTemplate(std::string(name), builder);
  }
  return base::Ok();
}

base::Status WarmDropPools(engine::Game& game) {
  engine::ObjectPool* pool = game.pool();
  if (!pool) return base::Error{"WarmDropPools: no active scene to keep the drops in"};
  for (const auto& [name, count] :
       {std::pair{kCoinTemplate, kWarmCoins}, std::pair{kLuckyBoxTemplate, kWarmLuckyBoxes},
        std::pair{kBapTemplate, kWarmBaps}}) {
    if (base::Status warmed = pool->Warm(name, count); !warmed) return warmed;
  }
  return base::Ok();
}

base::Expected<BodyScene> BuildBodyScene(engine::Node& parent, platform::AdsKit* ads,
                                         HomeField& field) {
  if (base::Status registered = RegisterDropTemplates(parent.game()); !registered) {
    return registered.error();
  }
  BodyScene scene;
  engine::Node& managerNode = parent.AddChild(std::string(GroggyManager::kObjectName));
  GroggyManager& groggy = managerNode.AddBehaviour<GroggyManager>(field, ads);
  scene.groggy = &groggy;
  field.groggy = &groggy;

  // The body: hit volume first, then the three effect images the recovery hides.
  engine::Node& body = AddImage(parent, "Body", "chara_idle", {0.0f, -60.0f, 1.0f});
  auto& animator = body.AddComponent<engine::Animator>();
  if (base::Status added = animator.AddClip(std::string(kGroggyClip), 1.0, true); !added) {
    return added.error();
  }
  if (base::Status added = animator.AddClip(std::string(kHealClip), GroggyManager::kHealingPose);
      !added) {
    return added.error();
  }
  body.AddBehaviour<HealingPose>();
  engine::Node& volume = body.AddChild("Player");
  volume.SetTag("Player");
  auto& trigger = volume.AddComponent<engine::TriggerVolume>();
  trigger.radius = 120.0f;
  trigger.height = 480.0f;
  auto& flash =
      AddImage(volume, "HitFlash", "chara_idle_flash").GetComponent<engine::Image>()->colour;
  flash.a = 0.0f;
  AddImage(body, "Effect1", "chara_healing", {0.0f, 0.0f, 0.1f}).SetActive(false);
  AddImage(body, "Effect2", "fx_heal", {0.0f, 40.0f, 0.2f}).SetActive(false);
  AddImage(body, "Effect3", "fx_hit_critical", {0.0f, 80.0f, 0.2f}).SetActive(false);
  scene.body = &body;
  scene.playerVolume = &volume;

  scene.hpBar = &AddBar(parent, "HP_Bar", "gauge_hp_fill", "HP_BarText", {0.0f, 360.0f, 2.0f});
  scene.hpBar->GetComponent<engine::Image>()->fillAmount = 1.0f;
  scene.mattzipGauge =
      &AddBar(parent, "Mattzip100", "gauge_toughness_fill", "", {0.0f, 300.0f, 2.0f});
  scene.skillGauge = &AddBar(parent, "Skill300", "gauge_skill_fill", "", {0.0f, 250.0f, 2.0f});
  engine::Node& defence = parent.AddChild("DefenceHP");
  scene.defenceHpBar =
      &AddBar(defence, "HP_Ba_Def", "gauge_hp_fill", "HP_Def_Text", {0.0f, 360.0f, 2.0f});
  defence.SetActive(false);  // the Defence screen shows it

  // Knock-out: the pose and its effects replace the body; the panel offers the settlement.
  engine::Node& groggyObjects = parent.AddChild("GroggyObjects");
  const std::array<std::pair<const char*, engine::Vec3>, 7> shown{{
      {"chara_groggy", {0.0f, -60.0f, 1.0f}},
      {"fx_stars", {0.0f, 150.0f, 1.1f}},
      {"fx_stars", {-90.0f, 120.0f, 1.1f}},
      {"fx_stars", {90.0f, 120.0f, 1.1f}},
      {"fx_hit", {-60.0f, 40.0f, 1.2f}},
      {"fx_hit", {60.0f, 40.0f, 1.2f}},
      {"fx_low_hp", {0.0f, 0.0f, 5.0f}},
  }};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    engine::Node& object = AddImage(groggyObjects, "GroggyObj " + std::to_string(i + 1),
                                    shown[i].first, shown[i].second);
    if (shown[i].first == std::string_view("fx_hit")) object.transform.localScale = {0.5f, 0.5f};
    object.SetActive(false);
    groggy.GroggyObjects[i] = &object;
  }
  engine::Node& breadBtn =
      AddImage(parent, "BreadBtn", "btn_round_normal", {280.0f, -330.0f, 3.0f});
  breadBtn.AddComponent<engine::Button>();
  groggy.GroggyObject8 = &AddImage(breadBtn, "GroggyObj 8", "icon_gupbap", {0.0f, 0.0f, 0.1f});
  scene.breadBtn = &breadBtn;

  // The settlement panel sits low over the floor, so the knocked-out body stays in sight.
  // Its window art is scaled on a child of its own, so the text and buttons keep their size.
  engine::Node& panel = parent.AddChild("PANEL");
  panel.transform.localPosition = {0.0f, -470.0f, 6.0f};
  // A window: it covers what lies below, though the home area lets taps through.
  panel.AddComponent<engine::OpacityGroup>().blocksTaps = true;
  AddImage(panel, "PanelFrame", "panel_window").transform.localScale = {0.95f, 0.3f};
  AddLabel(panel, "PanelText", "기절했습니다! 합의하시겠습니까?", 32.0f, {0.0f, 45.0f, 0.1f})
      .colour = {0.227f, 0.149f, 0.204f, 1.0f};
  engine::Button& byDiamonds =
      AddButton(panel, "GoSoDiaBtn", "다이아 10개로 합의", {-145.0f, -50.0f, 0.1f});
  byDiamonds.onClick.AddListener([&groggy] { groggy.YouGOSOforDia(); });
  engine::Button& byAd = AddButton(panel, "GoSoAdBtn", "광고 보고 합의", {145.0f, -50.0f, 0.1f});
  byAd.onClick.AddListener([&groggy] { groggy.YouGoSO(); });
  for (const char* name : {"GoSoDiaBtn", "GoSoAdBtn"}) {
    panel.Find(name)->transform.localScale = {0.82f, 0.82f};
  }
  panel.SetActive(false);
  scene.panel = &panel;

  // The countdown in a row just above the settlement panel, clear of the punching bags: the
  // ring, and its text on a plate to its right (a child of the ring, where the manager looks
  // for it, undoing the ring's scale).
  engine::Node& countdown = parent.AddChild("GroggyTimer");
  countdown.transform.localPosition = {0.0f, kTimerRowY, 6.0f};
  AddImage(countdown, "TimerFrame", "gauge_ring_frame", {kRingX, 0.0f, 0.0f})
      .transform.localScale = {kRingScale, kRingScale};
  engine::Node& ring = AddImage(countdown, "timerImg", "gauge_ring_fill", {kRingX, 0.0f, 0.1f});
  ring.transform.localScale = {kRingScale, kRingScale};
  ring.GetComponent<engine::Image>()->fillMethod = engine::FillMethod::Radial;
  engine::Node& tag = ring.AddChild("TimerTag");
  tag.transform.localPosition = {(kTimerTextX - kRingX) / kRingScale, 0.0f, 0.1f};
  tag.transform.localScale = {1.0f / kRingScale, 1.0f / kRingScale};
  shell::AddTextPlate(tag, "TimerPlate", kTimerPlate, {});
  AddLabel(tag, "TimerText", "", kTimerFont, {0.0f, 0.0f, 0.1f});
  countdown.SetActive(false);
  scene.countdown = &countdown;

  // The speed-up countdown, between the sound and gupbap buttons.
  engine::Node& gupTimer = parent.AddChild("GupSkillTimer");
  gupTimer.transform.localPosition = {0.0f, kGupTimerY, 6.0f};
  gupTimer.AddComponent<engine::TextLabel>().fontSize = kTimerFont;
  shell::AddTextPlate(gupTimer, "GupSkillTimerPlate", kTimerPlate, {0.0f, 0.0f, -0.1f});
  gupTimer.SetActive(false);

  engine::Node& redSunNode = parent.AddChild("RedSun");
  RedSun& redSun = redSunNode.AddBehaviour<RedSun>();
  engine::Node& underImage = AddImage(redSunNode, "HP_UNDER_IMG", "fx_low_hp", {0.0f, 0.0f, 4.0f});
  underImage.SetActive(false);
  redSun.HpBar = scene.hpBar;
  redSun.HP_UNDER_IMG = &underImage;
  redSun.audio = field.audio;
  scene.redSun = &redSun;

  // Beside the gold counter of the header.
  engine::Node& coinPos = parent.AddChild("CoinPos");
  coinPos.transform.localPosition = {-250.0f, 600.0f, 7.0f};
  scene.coinPos = &coinPos;
  field.CoinPos = &coinPos;

  engine::Node& opening = parent.AddChild("RandomBoxOpen");
  opening.transform.localPosition = {0.0f, 0.0f, 8.0f};
  RandomBoxOpen& boxOpen = opening.AddBehaviour<RandomBoxOpen>(field);
  AddImage(opening, "BoxImage", "lucky_box");
  engine::Node& clipNode = opening.AddChild("BoxAnim");
  if (base::Status added = clipNode.AddComponent<engine::Animator>().AddClip(
          std::string(RandomBoxOpen::kOpenClip), RandomBoxOpen::kOpenSeconds);
      !added) {
    return added.error();
  }
  opening.SetActive(false);
  scene.boxOpen = &boxOpen;

  groggy.Body = &body;
  groggy.HP_Bar = scene.hpBar;
  groggy.HP_Ba_Def = scene.defenceHpBar;
  groggy.Mattzip100 = scene.mattzipGauge;
  groggy.Skill300 = scene.skillGauge;
  groggy.PANEL = &panel;
  groggy.timerImg = &ring;
  groggy.GupSkillTimer = &gupTimer;
  return scene;
}

}  // namespace training
