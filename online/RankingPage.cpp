#include "online/RankingPage.h"

#include <vector>

#include "engine/Scene.h"
#include "online/RankingCard.h"

namespace online {

namespace {

constexpr const char* kMarkNames[] = {"First", "Second", "Third", "Rank"};

engine::TextLabel* LabelOfChild(engine::Node& card, std::size_t index) {
  engine::Node* child = card.GetChild(index);
  return child ? child->GetComponent<engine::TextLabel>() : nullptr;
}

}  // namespace

void RankingPage::OpenPopUP() {
  if (node().activeSelf()) return;
  node().SetActive(true);
  if (thisSCRect) thisSCRect->SetOffset({0.0f, 0.0f});
  Tap_Click(1);
}

void RankingPage::ClosePopUP() {
  ReturnAllCards();
  _index_R = 0;
  _index_L = 0;
  _index_RR = 0;
  node().SetActive(false);
}

void RankingPage::Tap_Click(int buttonIndex) {
  if (buttonIndex < 1 || buttonIndex > 3) return;
  if (powerUP_TAP) powerUP_TAP->SetActive(buttonIndex == 1);
  if (trainnig_TAP) trainnig_TAP->SetActive(buttonIndex == 2);
  if (mini_TAP) mini_TAP->SetActive(buttonIndex == 3);
  ReturnAllCards();
  _index_R = 0;
  _index_L = 0;
  _index_RR = 0;
  switch (buttonIndex) {
    case 1:
      Show(power_Rect, power_View);
      if (MaxValuText) MaxValuText->text = "최대 맷집";
      if (playNANOO) {
        playNANOO->RankingRecordMattzip();
        playNANOO->RankingMatt();
      }
      break;
    case 2:
      Show(train_Rect, train_View);
      if (MaxValuText) MaxValuText->text = "최대 층수";
      if (playNANOO) {
        playNANOO->RankingRecordMuganTop();
        playNANOO->RankingMuganTop();
      }
      break;
    case 3:
      Show(mini_Rect, mini_View);
      if (MaxValuText) MaxValuText->text = "최다 콤보";
      // The best combo is sent whenever it rises, so the tab only reads the table.
      if (playNANOO) playNANOO->RankingMini();
      break;
  }
}

void RankingPage::CardInit(std::string_view name, std::string_view score, int indx) {
  std::int32_t* counter = nullptr;
  engine::Node* container = nullptr;
  switch (indx) {
    case 0:
      counter = &_index_R;
      container = power_Rect;
      break;
    case 1:
      counter = &_index_L;
      container = train_Rect;
      break;
    case 2:
      counter = &_index_RR;
      container = mini_Rect;
      break;
    default:
      game().log().Error("RankingPage: there is no ranking list " + std::to_string(indx));
      return;
  }
  if (!node().activeSelf() || !container) return;
  engine::Scene* scene = node().scene();
  if (!scene) return;
  const std::int32_t rank = *counter;
  base::Expected<engine::Node*> taken = scene->pool().Take(Cart, {}, 0.0f, container);
  if (!taken) {
    game().log().Error("RankingPage: no card: " + taken.error().message);
    return;
  }
  engine::Node& card = **taken;
  card.transform.localPosition = {0.0f, -kCardHeight * static_cast<float>(rank), 0.0f};
  card.transform.localScale = {1.0f, 1.0f};
  if (engine::Node* marks = card.GetChild(0)) {
    for (std::size_t i = 0; i < marks->childCount(); ++i) marks->GetChild(i)->SetActive(false);
    const std::size_t shown = rank < 3 ? static_cast<std::size_t>(rank) : 3;
    if (engine::Node* mark = marks->GetChild(shown)) {
      mark->SetActive(true);
      if (shown == 3) {
        if (auto* label = mark->GetComponent<engine::TextLabel>()) {
          label->text = std::to_string(rank + 1);
        }
      }
    }
  }
  if (engine::TextLabel* label = LabelOfChild(card, 1)) label->text = std::string(name);
  if (engine::TextLabel* label = LabelOfChild(card, 2)) label->text = std::string(score);
  *counter = rank + 1;
  if (thisSCRect && container == shownContent_) {
    thisSCRect->contentSize = {thisSCRect->viewportSize.x,
                               kCardHeight * static_cast<float>(*counter)};
  }
}

void RankingPage::ReturnAllCards() {
  ReturnCards(power_Rect);
  ReturnCards(train_Rect);
  ReturnCards(mini_Rect);
  if (thisSCRect) thisSCRect->contentSize = {thisSCRect->viewportSize.x, 0.0f};
}

void RankingPage::ReturnCards(engine::Node* container) {
  if (!container) return;
  engine::Scene* scene = node().scene();
  if (!scene) return;
  std::vector<engine::Node*> cards;
  for (std::size_t i = 0; i < container->childCount(); ++i) {
    engine::Node* child = container->GetChild(i);
    if (child->GetBehaviour<RankingCard>()) cards.push_back(child);
  }
  for (engine::Node* card : cards) {
    if (base::Status back = scene->pool().Return(*card); !back) {
      game().log().Error("RankingPage: " + back.error().message);
    }
  }
}

void RankingPage::Show(engine::Node* content, engine::Node* viewport) {
  for (engine::Node* view : {power_View, train_View, mini_View}) {
    if (view) view->SetActive(view == viewport);
  }
  shownContent_ = content;
  if (thisSCRect) thisSCRect->SetOffset({0.0f, 0.0f});
}

void RegisterRankingCardTemplate(engine::Game& game) {
  game.RegisterTemplate(std::string(RankingPage::kCardTemplate), [](engine::Node& root) {
    root.AddBehaviour<RankingCard>();
    root.AddComponent<engine::Image>().sprite = "ui/ranking_card";
    engine::Node& marks = root.AddChild("RankMarks");
    for (const char* name : kMarkNames) {
      engine::Node& mark = marks.AddChild(name);
      mark.AddComponent<engine::Image>().sprite = std::string("ui/rank_") + name;
      mark.SetActive(false);
    }
    marks.GetChild(3)->AddComponent<engine::TextLabel>();
    root.AddChild("Name").AddComponent<engine::TextLabel>().alignment = engine::TextAlign::Left;
    root.AddChild("Score").AddComponent<engine::TextLabel>().alignment = engine::TextAlign::Right;
    return base::Ok();
  });
}

RankingPage& BuildRankingPage(engine::Node& parent, RankingService* service) {
  RegisterRankingCardTemplate(parent.game());
  engine::Node& window = parent.AddChild("RankingPage");
  window.AddComponent<engine::Image>().sprite = "ui/popup_panel";
  RankingPage& page = window.AddBehaviour<RankingPage>();
  page.playNANOO = service;

  engine::Node& tabs = window.AddChild("Tabs");
  const struct {
    const char* button;
    const char* highlight;
    const char* caption;
    int index;
    engine::Node** field;
  } kTabs[] = {
      {"PowerTab", "powerUP_TAP", "맷집", 1, &page.powerUP_TAP},
      {"TrainTab", "trainnig_TAP", "무한의 탑", 2, &page.trainnig_TAP},
      {"MiniTab", "mini_TAP", "미니게임", 3, &page.mini_TAP},
  };
  for (const auto& tab : kTabs) {
    engine::Node& button = tabs.AddChild(tab.button);
    button.AddComponent<engine::Image>().sprite = "ui/tab";
    button.AddComponent<engine::TextLabel>().text = tab.caption;
    RankingPage* target = &page;
    const int index = tab.index;
    button.AddComponent<engine::Button>().onClick.AddListener(
        [target, index] { target->Tap_Click(index); });
    engine::Node& highlight = button.AddChild(tab.highlight);
    highlight.AddComponent<engine::Image>().sprite = "ui/tab_selected";
    highlight.SetActive(false);
    *tab.field = &highlight;
  }

  engine::Node& caption = window.AddChild("MaxValuText");
  page.MaxValuText = &caption.AddComponent<engine::TextLabel>();

  engine::Node& scroll = window.AddChild("thisSCRect");
  page.thisSCRect = &scroll.AddComponent<engine::ScrollArea>();
  page.thisSCRect->viewportSize = {640.0f, 840.0f};
  const struct {
    const char* view;
    const char* rect;
    engine::Node** viewField;
    engine::Node** rectField;
  } kLists[] = {
      {"power_View", "power_Rect", &page.power_View, &page.power_Rect},
      {"train_View", "train_Rect", &page.train_View, &page.train_Rect},
      {"mini_View", "mini_Rect", &page.mini_View, &page.mini_Rect},
  };
  for (const auto& list : kLists) {
    engine::Node& view = scroll.AddChild(list.view);
    engine::Node& rect = view.AddChild(list.rect);
    view.SetActive(false);
    *list.viewField = &view;
    *list.rectField = &rect;
  }

  engine::Node& close = window.AddChild("CloseButton");
  close.AddComponent<engine::Image>().sprite = "ui/close";
  RankingPage* target = &page;
  close.AddComponent<engine::Button>().onClick.AddListener([target] { target->ClosePopUP(); });

  window.SetActive(false);
  return page;
}

}  // namespace online
