#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace core {
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
namespace engine {
class Node;
}
namespace online {
class PlayNANOOExample;
}
namespace shell {
class AudioManager;
class PopUpObjectManager;
}  // namespace shell

namespace flow {

// The story of the first start: comic panels fade in one after the other while the narration
// is typed under them, the player taps to go on, and at the end a starting gift is paid and
// the story never shows again. Its node is the story object; its parent is the story screen.
// Hiding the story object ends the story's routines.
class TutorialManager : public engine::Behaviour {
 public:
  static constexpr int kLineCount = 12;
  static constexpr int kLinesPerPage = 4;
  // Opacity steps of 5/255 per fixed step, 51 from nothing to full.
  static constexpr int kFadeStep = 5;
  static constexpr int kOpaque = 255;
  static constexpr double kTapCheckSeconds = 0.5;
  static constexpr double kPageChangeSeconds = 1.0;
  // The last line is typed slowly, a letter each tenth of a second.
  static constexpr double kLastLineLetterSeconds = 0.1;
  // The starting gift.
  static constexpr float kGiftDiamonds = 100.0f;
  static constexpr std::string_view kGiftGupbap = "100";
  static constexpr std::int32_t kGiftKeys = 10;

  // The narration, one text per line (and panel).
  static const std::array<std::string_view, kLineCount>& Lines();

  // The save must outlive the story.
  explicit TutorialManager(core::PlayerPrefsManager& prefs) : prefs_(prefs) {}

  // Scene content, wired by the builder; the scene owns every node.
  engine::Node* FakeLoading = nullptr;
  std::vector<engine::Node*> HeroChatText;  // the narration labels; each one's parent is its box
  std::vector<engine::Node*> HeroCut;       // the panels; each one's parent is its page
  std::string writerText;
  bool isButtonClicked = false;
  engine::RoutineHandle Tutorial;
  std::int32_t NextNarration = 0;
  core::DoubleToStringNum dts;
  shell::AudioManager* audioManager = nullptr;
  shell::PopUpObjectManager* popUps = nullptr;    // the skip question and the gift's window
  core::UserWallet* wallet = nullptr;             // shows the gift
  online::PlayNANOOExample* playNanoo = nullptr;  // its notice banner follows the story

  // Covers the screen while the start-up gets the save ready.
  void FakeloadingOn();
  // Shows the story and starts it; a new player's attack level becomes 1.
  void TutoStart();
  // Ends the story at once, without the gift; the story is then done for good.
  void RealSkipBtn();
  // The story's skip button: asks first.
  void TutoSkip();
  // A tap on the story screen, from the input event itself, so that no frame loses it.
  void StoryTapped();

  engine::Routine TextPractice();
  engine::Routine NormalChat(std::string text);
  engine::Routine PageChange();
  engine::Routine StroyEnd();
  engine::Routine TutoClear();

  // The story screen: the story object's parent.
  engine::Node* storyScreen() const;
  // Times the gift was paid by this manager (0 or 1).
  int giftsPaid() const { return giftsPaid_; }

 private:
  engine::Routine FadeLayer();
  void ClearStory();
  void PayGift();
  void LeaveStory();
  void SetPanelOpacity(int line, int opacity);

  core::PlayerPrefsManager& prefs_;
  int giftsPaid_ = 0;
};

}  // namespace flow
