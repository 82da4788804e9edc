/*
 * Drives the ranking window inside a game scene and checks what it asks of its service and which
 * cards it then shows. The fixture builds the page under a canvas and gives it a canned service;
 * choosing a tab makes the page call the service, which answers inside that same call by pushing
 * its rows back through the page's CardInit. Page and service therefore point at each other, and
 * the link back must be set before the first tab opens. Because answers are immediate, the tests
 * can look at cards, captions and counters right after an action.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "online/RankingCard.h"
#include "online/RankingPage.h"

namespace online {
namespace {

using engine::testing::GameHarness;

// One row as the service delivers it. The score is text, so a card is expected to show it
// unchanged.
struct Entry {
  std::string name;
  std::string score;
};

// The ranking service over a fixed data set; it answers at once, as a fast network would.
class FixedRankings final : public RankingService {
 public:
  // Set by the fixture once the page is built. Answer dereferences it without a check, so no list
  // may be requested before then.
  RankingPage* page = nullptr;
  // Requests in order of arrival, including the record calls that bring no cards. Tests clear it
  // to isolate the calls of one action.
  std::vector<std::string> calls;
  // Five rows, so that two cards lie beyond the third place and must show their rank as a number.
  // The three lists have different lengths (5, 2 and 1), which makes a card in the wrong list
  // visible in the counts.
  std::vector<Entry> toughness{{"맷집왕", "1200000"},
                               {"철벽", "950000"},
                               {"돌주먹", "870000"},
                               {"곰", "500000"},
                               {"새싹", "1200"}};
  std::vector<Entry> tower{{"등반가", "199"}, {"탑돌이", "150"}};
  std::vector<Entry> mini{{"먹보", "88"}};

  void RankingRecordMattzip() override { calls.push_back("RankingRecordMattzip"); }
  void RankingMatt() override { Answer("RankingMatt", toughness, 0); }
  void RankingRecordMuganTop() override { calls.push_back("RankingRecordMuganTop"); }
  void RankingMuganTop() override { Answer("RankingMuganTop", tower, 1); }
  void RankingMini() override { Answer("RankingMini", mini, 2); }

 private:
  // Rows go out one at a time without a rank, so the page has to derive each rank from the order
  // in which they arrive.
  void Answer(std::string call, const std::vector<Entry>& entries, int list) {
    calls.push_back(std::move(call));
    for (const Entry& e : entries) page->CardInit(e.name, e.score, list);
  }
};

class RankingTest : public ::testing::Test {
 protected:
  // The scene's lambda fills both page pointers, so they are usable only after Load. A fatal
  // ASSERT cannot be used in a constructor, hence the EXPECT.
  RankingTest() {
    h.AddScene("Main", [this](engine::Scene& scene) {
      engine::Node& canvas = scene.AddNode("Canvas");
      page = &BuildRankingPage(canvas, &service);
      service.page = page;
      return base::Ok();
    });
    EXPECT_TRUE(h.Load("Main"));
  }

  // Collects the shown cards in child order, which the tests read as rank order. Inactive children
  // and nodes without a RankingCard are skipped.
  std::vector<engine::Node*> Cards(engine::Node* container) {
    std::vector<engine::Node*> cards;
    for (std::size_t i = 0; i < container->childCount(); ++i) {
      engine::Node* child = container->GetChild(i);
      if (child->GetBehaviour<RankingCard>() && child->activeSelf()) cards.push_back(child);
    }
    return cards;
  }
  // Which of the four marks a card shows, and the text of the fourth.
  static std::string Mark(engine::Node* card) {
    engine::Node* marks = card->GetChild(0);
    std::string shown;
    for (std::size_t i = 0; i < marks->childCount(); ++i) {
      // Every active mark is appended, so a card with two marks left on gives "FirstSecond" and
      // fails the comparison. The fourth card gives "Rank:4", since only the mark at index 3
      // carries text.
      if (!marks->GetChild(i)->activeSelf()) continue;
      shown += marks->GetChild(i)->name();
      if (i == 3) shown += ":" + marks->GetChild(i)->GetComponent<engine::TextLabel>()->text;
    }
    return shown;
  }
  static std::string Label(engine::Node* card, std::size_t child) {
    return card->GetChild(child)->GetComponent<engine::TextLabel>()->text;
  }

  GameHarness h;
  FixedRankings service;
  RankingPage* page = nullptr;
};

TEST_F(RankingTest, OpeningShowsTheToughnessTabWithOneCardPerEntry) {
  EXPECT_FALSE(h.IsActive("Canvas/RankingPage"));
  page->OpenPopUP();
  EXPECT_TRUE(h.IsActive("Canvas/RankingPage"));
  // The player's record is sent before the list is requested, and the order is part of the check.
  EXPECT_EQ(service.calls, (std::vector<std::string>{"RankingRecordMattzip", "RankingMatt"}));
  EXPECT_EQ(page->MaxValuText->text, "최대 맷집");
  EXPECT_TRUE(page->powerUP_TAP->activeSelf());
  EXPECT_FALSE(page->trainnig_TAP->activeSelf());
  EXPECT_TRUE(page->power_View->activeSelf());
  EXPECT_FALSE(page->train_View->activeSelf());
  EXPECT_EQ(page->shownContent(), page->power_Rect);

  const auto cards = Cards(page->power_Rect);
  ASSERT_EQ(cards.size(), service.toughness.size());
  const std::vector<std::string> marks = {"First", "Second", "Third", "Rank:4", "Rank:5"};
  for (std::size_t r = 0; r < cards.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Mark(cards[r]), marks[r]);
    EXPECT_EQ(Label(cards[r], 1), service.toughness[r].name);
    EXPECT_EQ(Label(cards[r], 2), service.toughness[r].score);
    EXPECT_EQ(cards[r]->transform.localScale, (engine::Vec2{1.0f, 1.0f}));
  }
  // A smaller y is further down, so the second rank must lie below the first.
  EXPECT_LT(cards[1]->transform.localPosition.y, cards[0]->transform.localPosition.y);
  EXPECT_EQ(page->_index_R, 5);
  // The scrolled content grows with the list: five cards need five card heights.
  EXPECT_EQ(page->thisSCRect->contentSize.y, 5 * RankingPage::kCardHeight);
}

TEST_F(RankingTest, OpeningTwiceDoesNothingTheSecondTime) {
  page->OpenPopUP();
  // The tall content gives the offset of 300 room. A second opening that rebuilt the list or reset
  // the scroll would lose that offset.
  page->thisSCRect->contentSize = {640.0f, 5000.0f};
  page->thisSCRect->SetOffset({0.0f, 300.0f});
  page->OpenPopUP();
  EXPECT_EQ(service.calls.size(), 2u);
  EXPECT_EQ(Cards(page->power_Rect).size(), service.toughness.size());
  EXPECT_EQ(page->thisSCRect->offset().y, 300.0f);
}

TEST_F(RankingTest, EachTabClearsEveryListAndAsksForItsOwn) {
  struct Case {
    int button;
    std::vector<std::string> calls;
    const char* caption;
    engine::Node* RankingPage::*view;
    engine::Node* RankingPage::*highlight;
    std::size_t power, tower, mini;  // cards afterwards
  };
  // The order 2, 3, 1 makes each step leave a filled list behind, starting from the toughness tab,
  // and ends by filling the first list again after it was cleared.
  const std::vector<Case> cases = {
      {2,
       {"RankingRecordMuganTop", "RankingMuganTop"},
       "최대 층수",
       &RankingPage::train_View,
       &RankingPage::trainnig_TAP,
       0,
       2,
       0},
      {3, {"RankingMini"}, "최다 콤보", &RankingPage::mini_View, &RankingPage::mini_TAP, 0, 0, 1},
      {1,
       {"RankingRecordMattzip", "RankingMatt"},
       "최대 맷집",
       &RankingPage::power_View,
       &RankingPage::powerUP_TAP,
       5,
       0,
       0},
  };
  page->OpenPopUP();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    service.calls.clear();
    page->Tap_Click(c.button);
    EXPECT_EQ(service.calls, c.calls);
    EXPECT_EQ(page->MaxValuText->text, c.caption);
    // Comparing member pointers demands that exactly the view of this case is active and the other
    // two are off.
    for (auto view :
         {&RankingPage::power_View, &RankingPage::train_View, &RankingPage::mini_View}) {
      EXPECT_EQ((page->*view)->activeSelf(), view == c.view);
    }
    for (auto mark :
         {&RankingPage::powerUP_TAP, &RankingPage::trainnig_TAP, &RankingPage::mini_TAP}) {
      EXPECT_EQ((page->*mark)->activeSelf(), mark == c.highlight);
    }
    EXPECT_EQ(Cards(page->power_Rect).size(), c.power);
    EXPECT_EQ(Cards(page->train_Rect).size(), c.tower);
    EXPECT_EQ(Cards(page->mini_Rect).size(), c.mini);
    EXPECT_EQ(page->_index_R, static_cast<int>(c.power));
    EXPECT_EQ(page->_index_L, static_cast<int>(c.tower));
    EXPECT_EQ(page->_index_RR, static_cast<int>(c.mini));
  }
}

TEST_F(RankingTest, OtherButtonsChangeNothing) {
  page->OpenPopUP();
  service.calls.clear();
  // 0 and 4 are the nearest numbers outside the valid 1 to 3.
  for (const int button : {0, 4, -1, 99}) {
    page->Tap_Click(button);
    EXPECT_TRUE(service.calls.empty()) << button;
    EXPECT_EQ(page->MaxValuText->text, "최대 맷집");
    EXPECT_EQ(Cards(page->power_Rect).size(), service.toughness.size());
    EXPECT_TRUE(page->power_View->activeSelf());
  }
}

TEST_F(RankingTest, TheTabButtonsAndTheCloseButtonWorkByTap) {
  page->OpenPopUP();
  // Taps the real button nodes instead of calling Tap_Click, so a button wired to the wrong tab
  // fails here.
  ASSERT_TRUE(h.Tap("Canvas/RankingPage/Tabs/TrainTab"));
  EXPECT_EQ(page->MaxValuText->text, "최대 층수");
  ASSERT_TRUE(h.Tap("Canvas/RankingPage/Tabs/MiniTab"));
  EXPECT_EQ(page->MaxValuText->text, "최다 콤보");
  ASSERT_TRUE(h.Tap("Canvas/RankingPage/CloseButton"));
  EXPECT_FALSE(h.IsActive("Canvas/RankingPage"));
}

TEST_F(RankingTest, ClosingReturnsTheCardsAndReopeningBuildsNoNewOnes) {
  page->OpenPopUP();
  page->ClosePopUP();
  EXPECT_FALSE(h.IsActive("Canvas/RankingPage"));
  EXPECT_TRUE(Cards(page->power_Rect).empty());
  EXPECT_EQ(page->_index_R, 0);
  EXPECT_EQ(h.scene()->pool().WaitingCount(RankingPage::kCardTemplate), service.toughness.size());

  page->CardInit("늦은 답", "1", 0);
  EXPECT_TRUE(Cards(page->power_Rect).empty()) << "a late answer adds nothing to a closed window";

  // Taken before reopening: if even one of the five cards were built anew instead of reused, the
  // count would rise.
  const auto built = h.game().nodesCreated();
  page->OpenPopUP();
  EXPECT_EQ(Cards(page->power_Rect).size(), service.toughness.size());
  EXPECT_EQ(h.game().nodesCreated(), built) << "the cards came back from the pool";
  // A reused card may have held another rank before, so its old mark must be off and the new one
  // on.
  EXPECT_EQ(Mark(Cards(page->power_Rect)[0]), "First");
}

TEST_F(RankingTest, ACardForAnUnknownListIsRefused) {
  page->OpenPopUP();
  const auto built = h.game().nodesCreated();
  // -1 and 3 lie just outside the valid lists 0 to 2.
  for (const int list : {-1, 3, 7}) page->CardInit("누구", "1", list);
  EXPECT_TRUE(h.Logged("there is no ranking list 3"));
  EXPECT_EQ(h.game().nodesCreated(), built);
  // The sum is still the five toughness cards from opening, so no counter moved for a refused
  // card.
  EXPECT_EQ(page->_index_R + page->_index_L + page->_index_RR, 5);
}

}  // namespace
}  // namespace online
