#include "online/PvpStageScene.h"

#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Report.h"
#include "online/PlayFabLogin.h"
#include "online/WindowKit.h"

namespace online {
namespace {

constexpr float kFigureX = 170.0f;
constexpr float kFigureY = -150.0f;
constexpr float kFigureScale = 0.8f;
// The hit volume around a figure's trunk, in the picture's pixels.
constexpr float kVolumeRadius = 70.0f;
constexpr float kVolumeHeight = 420.0f;
// A throw point stands in front of its figure, clear of both figures' volumes however large
// the thrown item is drawn, at chest height and in front of the figures.
constexpr float kThrowX = 140.0f;
constexpr engine::Vec2 kThrowAt{kFigureX - kThrowX, kFigureY + 60.0f};
constexpr float kThrowZ = 5.0f;
constexpr float kBarY = 420.0f;  // under the header, which stays over every view
constexpr engine::Colour kOpponentTint{0.75f, 0.85f, 1.0f, 1.0f};
constexpr engine::Colour kPlateInk{1.0f, 0.93f, 0.78f, 1.0f};
constexpr engine::Colour kWinInk{0.95f, 0.75f, 0.2f, 1.0f};
// The names and the seconds stand on the gym's light wall: drawn in the art's outline colour.
constexpr engine::Colour kWallInk{0.23f, 0.15f, 0.2f, 1.0f};
constexpr engine::Colour kLossInk{0.55f, 0.6f, 0.75f, 1.0f};
constexpr std::string_view kWhere = "PVP stage";
constexpr std::string_view kScrollClip = "BlueScroll";
constexpr double kScrollSeconds = 0.5;
constexpr float kScrollFrom = -720.0f;  // a screen's width to the left
constexpr std::string_view kGroggyClip = "Groggy";
constexpr double kGroggySeconds = 1.2;
constexpr float kRockDegrees = 6.0f;

const engine::Animator* Playing(const engine::Node& node, std::string_view clip) {
  const auto* animator = node.GetComponent<engine::Animator>();
  return animator && animator->isPlaying() && animator->currentClip() == clip ? animator : nullptr;
}

// The intro's "BlueScroll": the panel slides in from the left and slows to a stop in the
// middle.
class IntroScroll : public engine::Behaviour {
 public:
  void Update() override {
    const engine::Animator* clip = Playing(node(), kScrollClip);
    const float left = clip ? 1.0f - clip->normalizedTime() : 0.0f;
    node().transform.localPosition.x = kScrollFrom * left * left;
  }
};

// A knocked-out figure's "Groggy", a loop: the fallen picture rocks and its stars turn.
class GroggySway : public engine::Behaviour {
 public:
  void Update() override {
    const engine::Animator* clip = Playing(node(), kGroggyClip);
    const float t = clip ? clip->normalizedTime() : 0.0f;
    if (engine::Node* down = node().GetChild(1)) {
      down->transform.localRotation = kRockDegrees * std::sin(2.0f * std::numbers::pi_v<float> * t);
    }
    if (engine::Node* stars = node().GetChild(2)) stars->transform.localRotation = 360.0f * t;
  }
};

engine::Node& AddPicture(engine::Node& parent, std::string name, const char* sprite,
                         engine::Vec3 at) {
  engine::Node& node = parent.AddChild(std::move(name));
  node.AddComponent<engine::Image>().sprite = sprite;
  node.transform.localPosition = at;
  return node;
}

// A figure, facing the middle, with its clip "Groggy": its picture; child 0 the glove over its head
// while it fights, children 1 and 2 the knocked-out picture and its stars, hidden; child 3 its
// outfit (a shirt band and the two sleeves, where the standing picture has them), dressed by the
// character panel; child 4 its hit volume "PVP_Body", whose flash lies over the standing picture.
engine::Node& AddFigure(engine::Node& area, const std::string& name, float x, bool opponent,
                        PvpOutfit& outfit, std::size_t first) {
  engine::Node& body = AddPicture(area, name, "chara_idle", {x, kFigureY, 1.0f});
  body.transform.localScale = {x > 0.0f ? -kFigureScale : kFigureScale, kFigureScale};
  if (opponent) body.GetComponent<engine::Image>()->colour = kOpponentTint;
  engine::ReportIfFailed(kWhere, body.AddComponent<engine::Animator>().AddClip(
                                     std::string(kGroggyClip), kGroggySeconds, true));
  body.AddBehaviour<GroggySway>();
  AddPicture(body, name + "Glove", "icon_pvp", {0.0f, 330.0f, 0.1f}).transform.localScale = {0.6f,
                                                                                             0.6f};
  AddPicture(body, name + "Down", "chara_groggy", {0.0f, 0.0f, 0.1f}).SetActive(false);
  AddPicture(body, name + "Stars", "fx_stars", {0.0f, 220.0f, 0.2f}).SetActive(false);
  engine::Node& clothes = body.AddChild(name + "Outfit");
  clothes.transform.localPosition.z = 0.02f;
  const struct {
    const char* part;
    engine::Vec3 at;
    float rotation;
  } kParts[] = {{"Band", {0.0f, 0.0f, 0.0f}, 0.0f},
                {"SleeveL", {-75.0f, -12.0f, 0.01f}, 39.8f},
                {"SleeveR", {75.0f, -12.0f, 0.01f}, -39.8f}};
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    engine::Node& part = AddPicture(clothes, name + kParts[i].part, "", kParts[i].at);
    part.transform.localRotation = kParts[i].rotation;
    outfit[first + i] = &part;
  }
  engine::Node& volume = body.AddChild(name + "Volume");
  volume.transform.localPosition.z = 0.05f;
  volume.SetTag("PVP_Body");
  auto& trigger = volume.AddComponent<engine::TriggerVolume>();
  trigger.radius = kVolumeRadius;
  trigger.height = kVolumeHeight;
  AddPicture(volume, name + "Flash", "chara_idle_flash", {}).GetComponent<engine::Image>()->colour =
      {1.0f, 1.0f, 1.0f, 0.0f};
  return body;
}

engine::Node& AddThrowPoint(engine::Node& area, std::string name, float x) {
  engine::Node& point = area.AddChild(std::move(name));
  point.transform.localPosition = {x, kThrowAt.y, kThrowZ};
  return point;
}

// A health bar: child 0 the fill with its label as child 0, child 1 the name plate.
engine::Node& AddBar(engine::Node& layer, const std::string& name, const char* plateName, float x) {
  engine::Node& bar = AddPicture(layer, name, "gauge_frame", {x, kBarY, 1.0f});
  bar.transform.localScale = {0.52f, 1.0f};
  engine::Node& fill = AddPicture(bar, name + "Fill", "gauge_hp_fill", {0.0f, 0.0f, 0.1f});
  AddText(fill, name + "Text", {}, 26.0f, {0.0f, 0.0f, 0.1f}, kPlateInk).maxWidth = 560.0f;
  fill.GetChild(0)->transform.localScale = {1.0f / 0.52f, 1.0f};
  engine::TextLabel& plate = AddText(bar, plateName, {}, 30.0f, {0.0f, 50.0f, 0.1f}, kWallInk);
  plate.maxWidth = 560.0f;
  bar.GetChild(1)->transform.localScale = {1.0f / 0.52f, 1.0f};
  return bar;
}

engine::Node& AddPanel(engine::Node& layer, const std::string& name, float height, float z) {
  engine::Node& panel = layer.AddChild(name);
  panel.transform.localPosition = {0.0f, 0.0f, z};
  AddPicture(panel, name + "Frame", "panel_window", {0.0f, 0.0f, 0.0f}).transform.localScale = {
      0.95f, height / 1000.0f};
  panel.SetActive(false);
  return panel;
}

// The result page's lines of one side: three labels under a heading.
engine::Node& AddLines(engine::Node& page, const std::string& name, const char* heading, float y,
                       std::array<engine::TextLabel**, 3> lines) {
  engine::Node& group = page.AddChild(name);
  group.transform.localPosition = {0.0f, y, 1.0f};
  AddText(group, name + "Heading", heading, 30.0f, {-250.0f, 60.0f, 0.1f}).alignment =
      engine::TextAlign::Left;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    engine::TextLabel& line = AddText(group, name + std::to_string(i), {}, 28.0f,
                                      {-250.0f, 15.0f - 42.0f * static_cast<float>(i), 0.1f});
    line.alignment = engine::TextAlign::Left;
    line.maxWidth = 500.0f;
    *lines[i] = &line;
  }
  return group;
}

// The result page, its numbered children: 0-2 the player's lines, the opponent's and the
// rating's, 3 the victory's reward, 4 the way out, 5 and 6 the victory and defeat banners;
// 7 the tap catcher.
void BuildResultPage(PlayFabLogin& pvp, engine::Node& layer) {
  engine::Node& page = layer.AddChild("PvpResult");
  page.transform.localPosition.z = 20.0f;
  page.AddComponent<engine::Image>().sprite = "panel_window";
  // Its pictures let taps through to the catcher under them; its button takes its own.
  page.AddComponent<engine::OpacityGroup>().blocksTaps = false;
  PlayFabLogin* target = &pvp;
  AddLines(page, "PvpMyLines", "나", 210.0f, {&pvp.blockedDam, &pvp.attackedDam, &pvp.AllDam});
  AddLines(page, "PvpEnemyLines", "상대", -20.0f,
           {&pvp.EnemyblockedDam, &pvp.EnemyattackedDam, &pvp.EnemyAllDam});
  engine::Node& tier = page.AddChild("PvpTierLine");
  tier.transform.localPosition = {0.0f, -210.0f, 1.0f};
  AddText(tier, "PvpTierCaption", "대전 점수", 28.0f, {-250.0f, 0.0f, 0.1f}).alignment =
      engine::TextAlign::Left;
  pvp.TierText = &AddText(tier, "PvpTierText", {}, 34.0f, {60.0f, 0.0f, 0.1f});
  AddText(page, "PvpRewardLine", "다이아 +5", 30.0f, {0.0f, -270.0f, 1.0f});
  AddTextButton(page, "PvpExitBtn", "나가기", kCloseSprite, {0.0f, -370.0f, 1.0f}, 0.7f,
                [target] { target->LeaveTheDuel(); });
  AddText(page, "PvpVictory", "승리!", 96.0f, {0.0f, 0.0f, 2.0f}, kWinInk);
  AddText(page, "PvpDefeat", "패배", 96.0f, {0.0f, 0.0f, 2.0f}, kLossInk);
  // Child 7: the whole screen takes the tap that shows every line at once.
  engine::Node& catcher = page.AddChild("PvpResultTap");
  catcher.transform.localPosition.z = 0.5f;
  auto& tap = catcher.AddComponent<engine::Button>();
  tap.tapSize = {720.0f, 1280.0f};
  tap.onClick.AddListener([target] { target->ResultPageTapped(); });
  page.SetActive(false);
  pvp.resultPanel = &page;
}

}  // namespace

PvpOutfit BuildPvpStage(PlayFabLogin& pvp, engine::Node& area, engine::Node& layer,
                        core::UserWallet* wallet) {
  pvp.wallet = wallet;
  PvpOutfit outfit{};
  // The player stands on the right and punches leftwards, the right hand's throw; the
  // opponent the other way.
  pvp.myBody = &AddFigure(area, "PvpMyBody", kFigureX, false, outfit, 0);
  pvp.enemyBody = &AddFigure(area, "PvpEnemyBody", -kFigureX, true, outfit, 3);
  pvp.myWeaponPos_Right = &AddThrowPoint(area, "myWeaponPos_Right", kThrowAt.x);
  pvp.enemyWeaponPos_Left = &AddThrowPoint(area, "enemyWeaponPos_Left", -kThrowAt.x);
  pvp.myHP = &AddBar(layer, "PvpMyHP", "RedNick", kFigureX);
  pvp.enemyHP = &AddBar(layer, "PvpEnemyHP", "BlueNick", -kFigureX);
  // The name plates are the bars' own.
  pvp.RedNick = pvp.myHP->GetChild(1)->GetComponent<engine::TextLabel>();
  pvp.BlueNick = pvp.enemyHP->GetChild(1)->GetComponent<engine::TextLabel>();
  AddText(layer, "PvpVersus", "VS", 44.0f, {0.0f, kBarY + 50.0f, 1.0f}, kWinInk);
  pvp.TimerFillamount = &AddText(layer, "PvpTimer", "30", 56.0f, {0.0f, 320.0f, 1.0f}, kWallInk);

  engine::Node& intro = AddPanel(layer, "PvpIntro", 300.0f, 10.0f);
  AddText(intro, "PvpIntroText", "PVP 대전", 64.0f, {0.0f, 0.0f, 0.1f});
  engine::ReportIfFailed(kWhere, intro.AddComponent<engine::Animator>().AddClip(
                                     std::string(kScrollClip), kScrollSeconds));
  intro.AddBehaviour<IntroScroll>();
  pvp.AniPanel = &intro;
  engine::Node& fight = AddPanel(layer, "PvpFightPanel", 300.0f, 10.0f);
  pvp.CountText = &AddText(fight, "PvpCountText", "FIGHT!", 80.0f, {0.0f, 0.0f, 0.1f});
  pvp.PreparedPanel = &fight;
  BuildResultPage(pvp, layer);
  return outfit;
}

}  // namespace online
