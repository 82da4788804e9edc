#include "flow/TutorialScene.h"

#include <string>
#include <utility>

#include "core/NumberText.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "flow/TutorialManager.h"
#include "shell/PopUpObjectManager.h"

namespace flow {
namespace {

// The interface layer's origin is the middle of the 720x1280 screen, y up. The story covers
// the home screen (its header at z 1, the companions' panel at 40) and stays under the pop-ups
// (z 50), so the skip question shows over it; the cover hides everything but the wait cover
// and the messages.
constexpr float kStoryZ = 45.0f;
constexpr float kCoverZ = 95.0f;

// Four rows a page: a 640x200 panel with its narration box over the panel's foot.
constexpr float kFirstRowY = 414.0f;
constexpr float kRowStep = 276.0f;
constexpr float kPanelAbove = 40.0f;
constexpr float kBoxBelow = -88.0f;
constexpr float kBoxScale = 0.9f;

constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
constexpr engine::Colour kPale{1.0f, 0.96f, 0.86f, 1.0f};

engine::Node& Placed(engine::Node& node, float x, float y, float z) {
  node.transform.localPosition = {x, y, z};
  return node;
}

engine::Node& Picture(engine::Node& parent, std::string name, std::string sprite, float y,
                      float z) {
  engine::Node& node = Placed(parent.AddChild(std::move(name)), 0.0f, y, z);
  node.AddComponent<engine::Image>().sprite = std::move(sprite);
  return node;
}

engine::TextLabel& Text(engine::Node& node, std::string text, float size, engine::Colour colour) {
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  label.colour = colour;
  return label;
}

void AddPage(engine::Node& story, TutorialManager& manager, int page) {
  engine::Node& node = Placed(story.AddChild("StoryPage" + std::to_string(page)), 0.0f, 0.0f, 1.0f);
  // A tap on a panel or its narration is a tap on the story.
  node.AddComponent<engine::OpacityGroup>().blocksTaps = false;
  for (int row = 0; row < TutorialManager::kLinesPerPage; ++row) {
    const int line = page * TutorialManager::kLinesPerPage + row;
    const float y = kFirstRowY - kRowStep * static_cast<float>(row);
    engine::Node& panel = Picture(node, "HeroCut" + std::to_string(line),
                                  "story_cut_" + std::to_string(line + 1), y + kPanelAbove, 0.0f);
    panel.GetComponent<engine::Image>()->colour.a = 0.0f;  // each fades in with its line
    engine::Node& box =
        Picture(node, "HeroChatBox" + std::to_string(line), "story_speech", y + kBoxBelow, 0.5f);
    box.transform.localScale = {kBoxScale, kBoxScale};
    box.SetActive(false);
    engine::Node& label =
        Placed(box.AddChild("HeroChatText" + std::to_string(line)), 0.0f, 2.0f, 0.1f);
    // Drawn at the box's scale: about 24 pixels on screen.
    Text(label, {}, 27.0f, kInk);
    manager.HeroCut.push_back(&panel);
    manager.HeroChatText.push_back(&label);
  }
}

void AddSkipButton(engine::Node& story, TutorialManager& manager) {
  engine::Node& skip = Picture(story, "TutoSkipBtn", "btn_blue_normal", 598.0f, 2.0f);
  skip.transform.localPosition.x = 262.0f;
  skip.transform.localScale = {0.55f, 0.55f};
  skip.SetTag("popup");  // it opens the skip question
  Text(skip, "건너뛰기", 44.0f, kInk);
  TutorialManager* target = &manager;
  skip.AddComponent<engine::Button>().onClick.AddListener([target] { target->TutoSkip(); });
}

// Anywhere on the story that no button takes: an invisible area the size of the screen.
void AddTapArea(engine::Node& story, TutorialManager& manager) {
  engine::Node& area = Placed(story.AddChild("TutorialTapArea"), 0.0f, 0.0f, 0.1f);
  TutorialManager* target = &manager;
  auto& button = area.AddComponent<engine::Button>();
  button.tapSize = {720.0f, 1280.0f};
  button.onClick.AddListener([target] { target->StoryTapped(); });
}

engine::Node& AddCover(engine::Node& canvas) {
  engine::Node& cover = Picture(canvas, "FakeLoading", "story_loading", 0.0f, kCoverZ);
  engine::Node& label = Placed(cover.AddChild("FakeLoadingText"), 0.0f, -260.0f, 0.5f);
  Text(label, "불러오는 중...", 40.0f, kPale);
  // Taps meant for what lies below wait until the start-up is ready.
  cover.AddComponent<engine::Button>();
  cover.SetActive(false);
  return cover;
}

// The story's part of the pop-ups: the skip question's confirm and the gift's text.
struct StoryPopUps {
  engine::Button* confirm = nullptr;
  engine::TextLabel* gift = nullptr;
};

base::Expected<StoryPopUps> FindStoryPopUps(shell::PopUpObjectManager* popUps) {
  engine::Node* confirm =
      popUps && popUps->TutorialSkip ? popUps->TutorialSkip->Find("RealSkipBtn") : nullptr;
  engine::Node* gift =
      popUps && popUps->TutorialComp ? popUps->TutorialComp->Find("TutorialCompText") : nullptr;
  StoryPopUps found{confirm ? confirm->GetComponent<engine::Button>() : nullptr,
                    gift ? gift->GetComponent<engine::TextLabel>() : nullptr};
  if (!found.confirm || !found.gift) {
    return base::Error{
        "the story needs the pop-ups built first, with the skip question's "
        "\"RealSkipBtn\" and the gift's \"TutorialCompText\""};
  }
  return found;
}

void WirePopUps(const StoryPopUps& popUps, TutorialManager& manager) {
  TutorialManager* target = &manager;
  popUps.confirm->onClick.AddListener([target] { target->RealSkipBtn(); });
  popUps.gift->text = "다이아몬드 " + core::FormatFloatF0(TutorialManager::kGiftDiamonds) +
                      "개, 국밥 " + std::string(TutorialManager::kGiftGupbap) + "그릇,\n열쇠 " +
                      std::to_string(TutorialManager::kGiftKeys) + "개를 받았다!";
}

}  // namespace

base::Expected<TutorialManager*> BuildTutorialScene(engine::Node& canvas,
                                                    const StoryNeighbours& neighbours) {
  const base::Expected<StoryPopUps> popUps = FindStoryPopUps(neighbours.popUps);
  if (!popUps) return popUps.error();

  engine::Node& screen = Picture(canvas, "StoryScreen", "story_backdrop", 0.0f, kStoryZ);
  engine::Node& story = screen.AddChild("Tutorial");
  story.AddComponent<engine::OpacityGroup>();
  auto& manager = story.AddBehaviour<TutorialManager>(neighbours.prefs);
  manager.audioManager = neighbours.audio;
  manager.popUps = neighbours.popUps;
  manager.wallet = neighbours.wallet;
  WirePopUps(*popUps, manager);

  AddTapArea(story, manager);
  for (int page = 0; page < TutorialManager::kLineCount / TutorialManager::kLinesPerPage; ++page) {
    AddPage(story, manager, page);
  }
  AddSkipButton(story, manager);
  manager.FakeLoading = &AddCover(canvas);
  // Both wait for the start-up: it shows the story object, then the story itself.
  story.SetActive(false);
  screen.SetActive(false);
  return &manager;
}

}  // namespace flow
