#include "flow/TutorialManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/JsonText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Report.h"
#include "online/PlayNANOOExample.h"
#include "shell/AudioManager.h"
#include "shell/PopUpObjectManager.h"

namespace flow {
namespace {

using core::PlayerPrefsManager;

float Opacity(int steps) { return static_cast<float>(steps) / TutorialManager::kOpaque; }

void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

const std::array<std::string_view, TutorialManager::kLineCount>& TutorialManager::Lines() {
  static constexpr std::array<std::string_view, kLineCount> kLines{
      "30XX년 X월,\n나는 맷집국에서 태어났다.",
      "여느아이들과 다를 것 없는\n나날을 보내던 어느날..",
      "전설의 무기가 나타났다는\n소문이 돌기 시작했다.",
      "당시 맷집 챔피언이었던 아버지는\n전설의 무기의 공격을 버티고 오겠노라고\n당당히 길을 "
      "나서셨지만,",
      "그 뒤로 나는 더이상\n아버지를 볼 수 없었다.",
      "실의에 빠져 매일 술로\n달래던 어느날..",
      "어디선가 아버지의 목소리가\n들리는 듯 하였다.",
      "소리가 나는 곳을 바라보자\n아버지의 상징이었던 헬멧이 눈에 들어왔고",
      "헬멧을 바라보니 잊고있던\n아버지와의 추억들이 떠올랐다.",
      "감정을 주체하지 못한 그 순간,",
      "나는 결심하였다.",
      "아버지의 복수를.",
  };
  return kLines;
}

engine::Node* TutorialManager::storyScreen() const { return node().parent(); }

void TutorialManager::FakeloadingOn() { Show(FakeLoading, true); }

void TutorialManager::TutoStart() {
  Show(FakeLoading, false);
  Show(storyScreen(), true);
  Tutorial.Stop();  // never two stories at once
  Tutorial = StartRoutine(TextPractice());
  if (prefs_.ATK_Lv() == 0) prefs_.set_ATK_Lv(1);
}

void TutorialManager::RealSkipBtn() {
  // A returning player's pass-through writes nothing; a player's own skip is committed with
  // its tick.
  if (!prefs_.isFristGameStart()) prefs_.set_isFristGameStart(true);
  node().SetActive(false);
  LeaveStory();
}

void TutorialManager::TutoSkip() {
  if (!popUps || !popUps->TutorialSkip) {
    engine::LogError("TutorialManager: no skip question (TutorialSkip) to ask");
    return;
  }
  popUps->TutorialSkip->SetActive(true);
}

void TutorialManager::StoryTapped() {
  if (prefs_.isFristGameStart()) return;
  // While the skip question is open the story waits for its answer.
  if (popUps && popUps->TutorialSkip && popUps->TutorialSkip->activeInHierarchy()) return;
  isButtonClicked = true;
}

engine::Routine TutorialManager::TextPractice() {
  // Each step waits for the one before; hiding the story object ends them all.
  for (int line = 0; line < kLineCount; ++line) {
    if (line > 0 && line % kLinesPerPage == 0) {
      engine::RoutineHandle change = StartRoutine(PageChange());
      co_await change;
    }
    engine::RoutineHandle chat = StartRoutine(NormalChat(std::string(Lines()[line])));
    co_await chat;
  }
  engine::RoutineHandle end = StartRoutine(StroyEnd());
  co_await end;
  engine::RoutineHandle clear = StartRoutine(TutoClear());
  co_await clear;
}

void TutorialManager::SetPanelOpacity(int line, int opacity) {
  engine::Image* panel = HeroCut[static_cast<std::size_t>(line)]->GetComponent<engine::Image>();
  if (panel) panel->colour.a = Opacity(opacity);
}

engine::Routine TutorialManager::NormalChat(std::string text) {
  const int n = NextNarration;
  if (n < 0 || n >= static_cast<int>(HeroChatText.size()) ||
      n >= static_cast<int>(HeroCut.size())) {
    engine::LogError("TutorialManager: no panel or label for story line " + std::to_string(n));
    co_return;
  }
  engine::Node* labelNode = HeroChatText[static_cast<std::size_t>(n)];
  engine::TextLabel& label = labelNode->AddComponent<engine::TextLabel>();
  writerText.clear();
  label.text.clear();
  co_await engine::NextFixedStep{};

  int opacity = 0;
  SetPanelOpacity(n, opacity);
  while (opacity < kOpaque) {
    co_await engine::NextFixedStep{};
    opacity = std::min(kOpaque, opacity + kFadeStep);
    SetPanelOpacity(n, opacity);
  }
  Show(labelNode->parent(), true);

  const bool slow = n == kLineCount - 1;
  for (std::size_t at = 0; at < text.size();) {
    // One letter at a time: a Korean letter is three bytes.
    const std::size_t length = std::max<std::size_t>(1, core::Utf8SequenceAt(text, at));
    writerText.append(text, at, length);
    at += length;
    label.text = writerText;
    if (slow) {
      co_await engine::Seconds{kLastLineLetterSeconds};
    } else {
      co_await engine::NextFrame{};
    }
  }

  // A tap made while the line was still coming is kept and ends it at the next check.
  for (;;) {
    co_await engine::Seconds{kTapCheckSeconds};
    if (isButtonClicked) break;
  }
  isButtonClicked = false;
  ++NextNarration;
}

engine::Routine TutorialManager::FadeLayer() {
  auto& layer = node().AddComponent<engine::OpacityGroup>();
  int opacity = kOpaque;
  while (opacity > 0) {
    co_await engine::NextFixedStep{};
    opacity = std::max(0, opacity - kFadeStep);
    layer.alpha = Opacity(opacity);
  }
}

engine::Routine TutorialManager::PageChange() {
  co_await engine::Seconds{kPageChangeSeconds};
  const int n = NextNarration;
  for (int back = 1; back <= kLinesPerPage; ++back) {
    if (n - back >= 0 && n - back < static_cast<int>(HeroChatText.size())) {
      Show(HeroChatText[static_cast<std::size_t>(n - back)], false);
    }
  }
  engine::RoutineHandle fade = StartRoutine(FadeLayer());
  co_await fade;
  if (n - 3 >= 0 && n - 3 < static_cast<int>(HeroCut.size())) {
    Show(HeroCut[static_cast<std::size_t>(n - 3)]->parent(), false);
  }
  node().AddComponent<engine::OpacityGroup>().alpha = 1.0f;
}

engine::Routine TutorialManager::StroyEnd() {
  Show(FakeLoading, false);
  engine::RoutineHandle fade = StartRoutine(FadeLayer());
  co_await fade;
  // The last page goes with the fade, so restoring the layer does not flash it back.
  if (!HeroCut.empty()) Show(HeroCut.back()->parent(), false);
  node().AddComponent<engine::OpacityGroup>().alpha = 1.0f;
  co_await engine::NextFrame{};
}

engine::Routine TutorialManager::TutoClear() {
  co_await engine::NextFrame{};
  ClearStory();
}

void TutorialManager::ClearStory() {
  // Read as the clear begins: a story finished or skipped meanwhile (another start on this
  // save) has had its say, and the gift is never paid twice. The flag and the gift are
  // written in this tick, so they reach the disk in one commit, or neither does.
  const bool firstClear = !prefs_.isFristGameStart();
  prefs_.set_isFristGameStart(true);
  if (firstClear) {
    if (popUps) Show(popUps->TutorialComp, true);
    PayGift();
  }
  if (wallet) (void)wallet->ShowAllMoney();  // it logs its own problems
  LeaveStory();
}

void TutorialManager::PayGift() {
  core::Purse& purse = prefs_.purse();
  const struct {
    core::Currency currency;
    double amount;
  } gifts[] = {{core::Currency::Diamond, kGiftDiamonds},
               {core::Currency::Gupbap, std::stod(std::string(kGiftGupbap))},
               {core::Currency::Key, kGiftKeys}};
  for (const auto& gift : gifts) {
    // A balance the save cannot read stays for support to mend; the rest of the gift is paid.
    if (auto paid = purse.Pay(gift.currency, gift.amount); !paid) {
      (void)engine::Reported(
          "TutorialManager: the gift's " + std::string(core::Purse::Name(gift.currency)),
          paid.error());
    }
  }
  ++giftsPaid_;
}

void TutorialManager::LeaveStory() {
  if (audioManager) audioManager->PlayMainBGM();
  Show(storyScreen(), false);
  Tutorial.Stop();
  Show(FakeLoading, false);
  if (playNanoo) playNanoo->OpenBanner();
}

}  // namespace flow
