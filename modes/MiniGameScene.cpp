#include "modes/MiniGameScene.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Scene.h"
#include "modes/GotoMINIgame.h"
#include "modes/MINIgameManager.h"
#include "modes/ModeViews.h"
#include "shell/HomeMenu.h"
#include "shell/PopUpObjectManager.h"
#include "shell/SceneParts.h"
#include "training/TrainingScene.h"

namespace modes {

namespace {

using engine::Node;

// The layer's own drawing order: the board, the taps' areas, the countdown over the game, and
// the give-up button over everything, so a player can leave during the countdown too.
constexpr float kBoardZ = 0.0f;
constexpr float kTapZ = 0.5f;
constexpr float kCountdownZ = 6.0f;
constexpr float kEndButtonZ = 7.0f;

// The screen is 720x1280 around the camera; the header takes its top 150 pixels.
constexpr float kHalfWidth = 360.0f;
constexpr float kTapHeight = 1130.0f;  // from the foot of the screen to the header
constexpr float kTapCentreY = -75.0f;

// The lanes ride on the counter, drawn at half size: three rows of each show beside the hero.
constexpr float kLaneScale = 0.5f;
constexpr float kLaneY = -118.0f;
constexpr float kLaneInnerEdge = 115.0f;  // screen pixels from the middle
constexpr engine::Vec2 kLaneViewport{(kHalfWidth - kLaneInnerEdge) / kLaneScale, 170.0f};
// The head row's centre sits this far inside its viewport's inner edge (lane units).
constexpr float kHeadInset = MINIgameManager::kRowSpacing / 2.0f;
constexpr float kCentreBoxY = -48.0f;
constexpr float kCentreBoxX = 78.0f;
constexpr float kCentreBoxScale = 0.75f;

// The clips' lengths: a box slides in from its side, then settles; the combo's burst.
constexpr double kArriveSeconds = 0.08;
constexpr double kSitDownSeconds = 0.14;
constexpr double kComboBurstSeconds = 0.3;
constexpr float kArriveDistance = 70.0f;

constexpr const char* kPlainSprite = "bg_home";  // opaque 720x1280: tinted, a plain sheet
constexpr float kPlainHeight = 1280.0f;

// The rows' templates and how many of each to keep warm: a lane holds a board's rows and one
// more while a row joins, every one of them the same kind at worst; a fever row fills both.
struct RowTemplate {
  const char* name;
  const char* sprite;
  std::size_t lanes;
};
constexpr std::size_t kRowsPerLane = MINIgameManager::kBoardRows + 1;
constexpr std::array<RowTemplate, 5> kRowTemplates{{
    {"F_BOX", "minigame_box_fever", 2},
    {"L_BOX", "minigame_box", 1},
    {"L_NONE_BOX", "minigame_box_empty", 1},
    {"R_BOX", "minigame_box", 1},
    {"R_NONE_BOX", "minigame_box_empty", 1},
}};

// Shows a centre box's clips: sliding in from its side, then settling with a squash; at rest
// otherwise. Its first child, the sparkle, shows while it settles.
class BoxMotion : public engine::Behaviour {
 public:
  explicit BoxMotion(engine::Vec3 rest, engine::Vec2 scale) : rest_(rest), scale_(scale) {}

  void Update() override {
    Node& box = node();
    box.transform.localPosition = rest_;
    box.transform.localScale = scale_;
    const auto* animator = box.GetComponent<engine::Animator>();
    const bool playing = animator && animator->isPlaying();
    const std::string clip = playing ? animator->currentClip() : std::string();
    const float t = playing ? animator->normalizedTime() : 1.0f;
    if (clip == MINIgameManager::kArriveLeft) {
      box.transform.localPosition.x -= kArriveDistance * (1.0f - t);
    } else if (clip == MINIgameManager::kArriveRight) {
      box.transform.localPosition.x += kArriveDistance * (1.0f - t);
    } else if (clip == MINIgameManager::kSitDown) {
      const float squash = 0.12f * (1.0f - t);
      box.transform.localScale = {scale_.x * (1.0f + squash), scale_.y * (1.0f - squash)};
    }
    engine::SetShown(box.GetChild(0), clip == MINIgameManager::kSitDown);
  }

 private:
  engine::Vec3 rest_;
  engine::Vec2 scale_;
};

// The combo's burst: grows and fades while its clip plays, unseen otherwise.
class ComboBurst : public engine::Behaviour {
 public:
  void Update() override {
    auto* image = node().GetComponent<engine::Image>();
    const auto* animator = node().GetComponent<engine::Animator>();
    if (!image || !animator) return;
    const float t = animator->isPlaying() ? animator->normalizedTime() : 1.0f;
    image->colour.a = 1.0f - t;
    const float scale = 0.6f + 0.6f * t;
    node().transform.localScale = {scale, scale};
  }
};

// The idle hero steps aside while his eating pose shows.
class HeroPose : public engine::Behaviour {
 public:
  void Update() override {
    auto* image = node().GetComponent<engine::Image>();
    const Node* eating = node().GetChild(0);
    if (image && eating) image->enabled = !eating->activeSelf();
  }
};

Node& AddImage(Node& parent, std::string name, std::string sprite, engine::Vec3 at,
               float scale = 1.0f) {
  return shell::AddPicture(parent, std::move(name), std::move(sprite), at, {scale, scale});
}

Node& AddLabel(Node& parent, std::string name, std::string text, float size, engine::Vec3 at,
               engine::Colour colour = {1.0f, 1.0f, 1.0f, 1.0f}) {
  return shell::AddTextNode(parent, std::move(name), std::move(text), size, at, colour);
}

// A plain sheet of colour, width x height, centred on at.
Node& AddSheet(Node& parent, std::string name, engine::Vec3 at, engine::Vec2 size,
               engine::Colour colour, const char* sprite = kPlainSprite,
               engine::Vec2 art = {720.0f, kPlainHeight}) {
  Node& sheet = AddImage(parent, std::move(name), sprite, at);
  sheet.GetComponent<engine::Image>()->colour = colour;
  sheet.transform.localScale = {size.x / art.x, size.y / art.y};
  return sheet;
}

base::Status RegisterRowTemplates(engine::Game& game) {
  for (const RowTemplate& row : kRowTemplates) {
    if (game.HasTemplate(row.name)) continue;
    const std::string picture = row.sprite;
    game.RegisterTemplate(row.name, [picture](Node& root) -> base::Status {
      root.AddComponent<engine::Image>().sprite = picture;
      return base::Ok();
    });
  }
  return base::Ok();
}

// A lane: its node with the clip of the viewport, the viewport's node set so the content's
// origin is the head row's place, and the content the rows go into.
Node& AddLane(Node& board, std::string name, bool left) {
  const float side = left ? -1.0f : 1.0f;
  const float centre = side * (kLaneInnerEdge + (kHalfWidth - kLaneInnerEdge) / 2.0f);
  Node& lane = board.AddChild(name);
  lane.transform.localPosition = {centre, kLaneY, 0.2f};
  lane.transform.localScale = {kLaneScale, kLaneScale};
  auto& scroll = lane.AddComponent<engine::ScrollArea>();
  scroll.viewportSize = kLaneViewport;
  scroll.contentSize = kLaneViewport;  // nothing to drag: the game moves the rows
  scroll.horizontal = true;
  scroll.vertical = false;
  Node& viewport = lane.AddChild(name + "Viewport");
  viewport.transform.localPosition.x = -side * (kLaneViewport.x / 2.0f - kHeadInset);
  Node& content = viewport.AddChild(left ? "L_Content" : "R_Content");
  content.transform.localPosition.x = left ? MINIgameManager::kLeftLaneStart : 0.0f;
  return lane;
}

base::Expected<Node*> AddCentreBox(Node& board, std::string name, float x, std::string sprite) {
  const engine::Vec3 rest{x, kCentreBoxY, 0.6f};
  AddImage(board, name + "Spot", "minigame_spot", {x, kCentreBoxY - 40.0f, 0.4f}, 0.7f);
  Node& box = AddImage(board, name, std::move(sprite), rest, kCentreBoxScale);
  AddImage(box, name + "Sparkle", "fx_stars", {0.0f, 40.0f, 0.1f}, 0.8f).SetActive(false);
  auto& animator = box.AddComponent<engine::Animator>();
  for (auto [clip, seconds] : {std::pair{MINIgameManager::kArriveLeft, kArriveSeconds},
                               std::pair{MINIgameManager::kArriveRight, kArriveSeconds},
                               std::pair{MINIgameManager::kSitDown, kSitDownSeconds}}) {
    if (base::Status added = animator.AddClip(std::string(clip), seconds); !added) {
      return added.error();
    }
  }
  box.AddBehaviour<BoxMotion>(rest, box.transform.localScale);
  box.SetActive(false);
  return &box;
}

// A bar under the header: its frame, the fill the game moves, a caption on it.
Node& AddBar(Node& board, std::string name, std::string fillSprite, std::string caption, float y) {
  constexpr float kBarX = 40.0f;
  constexpr engine::Vec2 kBarScale{0.74f, 0.7f};
  Node& frame = AddImage(board, name + "Frame", "gauge_frame", {kBarX, y, 0.2f});
  frame.transform.localScale = kBarScale;
  Node& fill = AddImage(board, std::move(name), std::move(fillSprite), {kBarX, y, 0.3f});
  fill.transform.localScale = kBarScale;
  AddLabel(board, fill.name() + "Caption", std::move(caption), 22.0f, {kBarX, y, 0.4f});
  return fill;
}

// The world's part at the mode's camera position: the dining hall, the hero, the counter.
Node& BuildArea(Node& area) {
  if (Node* background = area.Find("MiniGameAreaBackground")) {
    background->GetComponent<engine::Image>()->sprite = "bg_minigame";
  }
  Node& hero = AddImage(area, "MiniGameHero", "minigame_hero", {0.0f, 70.0f, 1.0f}, 0.62f);
  hero.AddBehaviour<HeroPose>();
  Node& eating = AddImage(hero, "EattingMotion", "minigame_hero_eat", {0.0f, 0.0f, 0.1f});
  eating.SetActive(false);
  AddImage(area, "MiniGameCounter", "minigame_counter", {0.0f, -200.0f, 2.0f});
  return eating;
}

// What the player watches, wired into the game, in a branch whose pictures let taps through
// to the two halves.
base::Status BuildBoard(Node& layer, MINIgameManager& game) {
  Node& board = layer.AddChild("MiniGameBoard");
  board.transform.localPosition.z = kBoardZ;
  board.AddComponent<engine::OpacityGroup>().blocksTaps = false;
  game.L_scrollRect = &AddLane(board, "L_scrollRect", true);
  game.R_scrollRect = &AddLane(board, "R_scrollRect", false);
  struct CentreBox {
    Node** field;
    const char* name;
    float x;
    const char* sprite;
  };
  for (const CentreBox& centre :
       {CentreBox{&game.CenterLeftBox, "CenterLeftBox", -kCentreBoxX, "minigame_box"},
        CentreBox{&game.CenterRightBox, "CenterRightBox", kCentreBoxX, "minigame_box"},
        CentreBox{&game.CenterCenterBox, "CenterCenterBox", 0.0f, "minigame_box_fever"}}) {
    base::Expected<Node*> box = AddCentreBox(board, centre.name, centre.x, centre.sprite);
    if (!box) return box.error();
    *centre.field = *box;
  }
  // The halves' pads, and the flash of a tap over each half.
  for (const bool left : {true, false}) {
    const float x = left ? -kHalfWidth / 2.0f : kHalfWidth / 2.0f;
    AddImage(board, left ? "MiniLeftPad" : "MiniRightPad",
             left ? "minigame_pad_left" : "minigame_pad_right", {x, -455.0f, 0.2f}, 0.75f);
    Node& flash =
        AddSheet(board, left ? "L_Flash" : "R_Flash", {x, 0.0f, 1.0f}, {kHalfWidth, kPlainHeight},
                 {1.0f, 1.0f, 1.0f, 0.22f}, "minigame_flash", {kHalfWidth, kPlainHeight});
    flash.SetActive(false);
    (left ? game.L_Flash : game.R_Flash) = &flash;
  }
  game.TimerFillamount = &AddBar(board, "TimerFillamount", "gauge_hp_fill", "시간", 445.0f);
  game.FeverFillamount = &AddBar(board, "FeverFillamount", "gauge_skill_fill", "피버", 400.0f);
  engine::SetFill(game.FeverFillamount, 0.0f);
  game.ComboText =
      &AddLabel(board, "ComboText", "0", 72.0f, {0.0f, 320.0f, 0.5f}, {1.0f, 0.93f, 0.6f, 1.0f});
  AddLabel(board, "ComboCaption", "콤보", 28.0f, {0.0f, 270.0f, 0.5f});
  Node& burst = AddImage(board, "AnimFlash", "fx_stars", {0.0f, 320.0f, 0.45f});
  burst.GetComponent<engine::Image>()->colour.a = 0.0f;
  if (base::Status added = burst.AddComponent<engine::Animator>().AddClip(
          std::string(MINIgameManager::kComboClip), kComboBurstSeconds);
      !added) {
    return added.error();
  }
  burst.AddBehaviour<ComboBurst>();
  game.AnimFlash = &burst;
  game.FlashFlash =
      &AddSheet(board, "FlashFlash", {0.0f, 0.0f, 1.2f}, {720.0f, kPlainHeight},
                {1.0f, 0.82f, 0.25f, 0.35f}, "minigame_flash", {kHalfWidth, kPlainHeight});
  game.FlashFlash->SetActive(false);
  return base::Ok();
}

// A half of the screen as one button that draws nothing.
Node& AddHalf(Node& layer, std::string name, bool left, std::function<void()> onTap) {
  Node& half = layer.AddChild(std::move(name));
  half.transform.localPosition = {left ? -kHalfWidth / 2.0f : kHalfWidth / 2.0f, kTapCentreY,
                                  kTapZ};
  auto& button = half.AddComponent<engine::Button>();
  button.tapSize = {kHalfWidth, kTapHeight};
  button.onClick.AddListener(std::move(onTap));
  return half;
}

Node& AddEndButton(Node& layer, MINIgameManager& game) {
  Node& button =
      AddImage(layer, "MiniGameEndBtn", "btn_blue_normal", {-288.0f, 445.0f, kEndButtonZ}, 0.42f);
  auto& label = button.AddComponent<engine::TextLabel>();
  label.text = "그만하기";
  label.fontSize = 56.0f;
  label.colour = {0.227f, 0.149f, 0.204f, 1.0f};
  button.AddComponent<engine::Button>().onClick.AddListener([&game] { game.EndBtnClicked(); });
  return button;
}

// The countdown covers the halves, so no tap reaches them before the clock runs.
Node& AddCountdown(Node& layer, Node*& countText) {
  Node& panel = AddSheet(layer, "PreparedPanel", {0.0f, 0.0f, kCountdownZ}, {720.0f, kPlainHeight},
                         {0.0f, 0.0f, 0.0f, 0.55f});
  countText =
      &AddLabel(panel, "CountText", "3", 200.0f, {0.0f, 80.0f, 0.1f}, {1.0f, 0.85f, 0.3f, 1.0f});
  AddLabel(panel, "PreparedHint", "상자가 있는 쪽을 누르세요!", 40.0f, {0.0f, -120.0f, 0.1f});
  AddLabel(panel, "PreparedFeverHint", "51개를 먹으면 피버 타임!", 30.0f, {0.0f, -180.0f, 0.1f},
           {1.0f, 0.85f, 0.3f, 1.0f});
  panel.SetActive(false);
  return panel;
}

// The entry pop-up's buttons, made by the pop-ups' builder.
struct Entry {
  Node* popUp = nullptr;
  engine::Button* start = nullptr;
  engine::Button* speedClear = nullptr;
};

base::Expected<Entry> FindEntry(shell::PopUpObjectManager& popUps) {
  Entry entry;
  entry.popUp = popUps.MINIMINIGAME;
  const auto button = [&entry](std::string_view name) -> engine::Button* {
    Node* node = entry.popUp ? entry.popUp->Find(name) : nullptr;
    return node ? node->GetComponent<engine::Button>() : nullptr;
  };
  entry.start = button("MiniGameStartBtn");
  entry.speedClear = button("MiniGameSpeedClearBtn");
  if (!entry.start || !entry.speedClear) {
    return base::Error{
        "the mini game needs the entry pop-up \"MINIMINIGAME\" with \"MiniGameStartBtn\" and "
        "\"MiniGameSpeedClearBtn\""};
  }
  return entry;
}

// The entry window gives way to the game or the reward it started. Its opening clip stops
// with it: a hidden clip never ends, and the next opening would wait for it for ever.
void GiveWay(Node* popUp) {
  if (!popUp) return;
  if (auto* animator = popUp->GetComponent<engine::Animator>()) animator->Stop();
  popUp->SetActive(false);
}

void WireEntry(const Entry& entry, GotoMINIgame& views) {
  Node* popUp = entry.popUp;
  entry.start->onClick.AddListener([&views, popUp] {
    if (views.EnterTheMiniGameView()) GiveWay(popUp);
  });
  entry.speedClear->onClick.AddListener([&views, popUp] {
    if (views.MiniGameSpeedClear()) GiveWay(popUp);
  });
}

}  // namespace

base::Expected<MINIgameManager*> BuildMiniGame(const MiniGameParts& parts) {
  if (!parts.scene || !parts.mainCanvas || !parts.views || !parts.loop) {
    return base::Error{"the mini game needs the scene, the home layer, the views and the loop"};
  }
  const ModeViews& views = *parts.views;
  training::HomeField* field = parts.loop->field;
  if (!views.views || !views.miniGameArea || !views.MiniGameCanvas || !field || !field->popUps) {
    return base::Error{"the mini game needs its area, its layer, the view switch and the pop-ups"};
  }
  shell::PopUpObjectManager& popUps = *field->popUps;
  base::Expected<Entry> entry = FindEntry(popUps);
  if (!entry) return entry.error();
  engine::Scene& scene = *parts.scene;
  if (base::Status registered = RegisterRowTemplates(scene.game()); !registered) {
    return registered.error();
  }

  auto& game = scene.AddNode("MINIgameManager").AddBehaviour<MINIgameManager>(*field);
  Node& layer = *views.MiniGameCanvas;
  if (base::Status built = BuildBoard(layer, game); !built) return built.error();

  game.booster_KEY = parts.loop->boosters.key;
  game.gotoMINIgame = views.views;
  game.F_BOX = kRowTemplates[0].name;
  game.L_BOX = kRowTemplates[1].name;
  game.L_NONE_BOX = kRowTemplates[2].name;
  game.R_BOX = kRowTemplates[3].name;
  game.R_NONE_BOX = kRowTemplates[4].name;
  game.EattingMotion = &BuildArea(*views.miniGameArea);
  AddHalf(layer, "MiniLeftBtn", true, [&game] { game.LeftClicked(); });
  AddHalf(layer, "MiniRightBtn", false, [&game] { game.RightClicked(); });
  AddEndButton(layer, game);
  game.PreparedPanel = &AddCountdown(layer, game.CountText);

  for (const RowTemplate& row : kRowTemplates) {
    if (base::Status warmed = scene.pool().Warm(row.name, kRowsPerLane * row.lanes); !warmed) {
      return warmed.error();
    }
  }
  WireEntry(*entry, *views.views);
  views.views->miniGameMag = &game;
  shell::AddHomeSideButton(*parts.mainCanvas, "MiniGameBtn", "icon_minigame", "미니게임",
                           [&popUps] { popUps.EnterTheMiniGame(); });
  return &game;
}

}  // namespace modes
