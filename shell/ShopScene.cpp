/*
 * Builds the shop under the canvas: the managers, the gold box pop-up, the window with its tabs
 * and six pages, and the button that opens it. BuildShopScene runs the steps in an order that
 * matters, since callbacks must be set before the lines that depend on them, and targets must
 * exist before buttons point at them. The page builders lay out lines through AddLine and also
 * fill the lists that ShopWindow, BGChanger, VIPManager and GoldBoxHintManager work from, where
 * the position in a list is often the item's number. Click handlers hold plain pointers to these
 * objects, so the objects must live as long as the buttons.
 */
#include "shell/ShopScene.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "core/OwnedFlags.h"
#include "core/PlayerPrefsManager.h"
#include "core/StoreProducts.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "shell/BGChanger.h"
#include "shell/GoldBoxHintManager.h"
#include "shell/HomeMenu.h"
#include "shell/PopUpObjectManager.h"
#include "shell/PopUpScene.h"
#include "shell/SceneParts.h"
#include "shell/ShopWindow.h"
#include "shell/TextPlate.h"
#include "shell/VIPManager.h"

namespace shell {
namespace {

// The canvas rides on the camera: its origin is the middle of the 720x1280 screen. The
// window leaves the header's band (150 pixels) free, so the balances stay in sight.
constexpr float kScreenHeight = 1280.0f;
constexpr float kHeaderHeight = 150.0f;
// The window is 1280 - 150 - 20 = 1110 high. Moved down by 75, it runs from -630 to 480, which
// leaves 10 pixels below the header and 10 at the bottom of the screen.
constexpr float kWindowY = -kHeaderHeight / 2.0f;
constexpr float kWindowZ = 50.0f;  // with the other windows
constexpr float kHintZ = 60.0f;    // over the shop
constexpr float kWindowWidth = 680.0f;
constexpr float kWindowHeight = kScreenHeight - kHeaderHeight - 20.0f;
// The window art is 640x900 with its header band from 8 to 118 pixels down.
constexpr float kFrameArtWidth = 640.0f;
constexpr float kFrameArtHeight = 900.0f;
// 63 is the middle of the header band, (8 + 118) / 2, stretched with the art: 555 - 63 x 1110 /
// 900 = 477.3.
constexpr float kTitleY = kWindowHeight / 2.0f - 63.0f * kWindowHeight / kFrameArtHeight;
constexpr float kTabsY = kTitleY - 100.0f;
constexpr float kTabStep = 112.0f;
constexpr float kTabScale = 0.56f;
// Everything below hangs from the title: the tabs lie at 377.3, and the first line at 289.3.
constexpr float kFirstRowY = kTabsY - 88.0f;
// A card is 160 x 0.55 = 88 high, so a step of 94 leaves a gap of 6 between lines.
constexpr float kRowStep = 94.0f;
constexpr float kCloseY = -kWindowHeight / 2.0f + 80.0f;
// A line: the card (600x160 art) with its icon slot on the left, the texts, the button on
// the right.
constexpr engine::Vec2 kCardScale{0.967f, 0.55f};
constexpr float kIconX = -217.0f;
constexpr float kTextX = -160.0f;
// Texts end at -160 + 230 = 70, short of the button, which is 320 x 0.62 = 198 wide and begins
// near 86. With a "?" button at 40 they must end at 10, hence the narrower width below.
constexpr float kTextWidth = 230.0f;
constexpr float kButtonX = 185.0f;
constexpr float kButtonScale = 0.62f;
constexpr float kHintButtonX = 40.0f;
constexpr float kAskedTextWidth = 170.0f;  // the texts of a line with a "?" button

constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
constexpr engine::Colour kNoteInk{0.48f, 0.34f, 0.24f, 1.0f};
constexpr engine::Colour kGoldInk{1.0f, 0.83f, 0.30f, 1.0f};
constexpr engine::Colour kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};

constexpr const char* kBuySprite = "btn_normal";
constexpr const char* kEquipSprite = "btn_green_normal";
constexpr const char* kCloseSprite = "btn_blue_normal";
constexpr const char* kCoverSprite = "btn_disabled";

// The buttons of other windows that play a rewarded ad, where the ad-free badge goes.
constexpr std::array<const char*, 9> kAdButtons{
    "FreeDiamondAdBtn",  "GupBapFantasyBtn",   "SSalBapFantasyBtn",
    "GoldBoxFantasyBtn", "RouletteFantasyBtn", "GoSoAdBtn",
    "AutoAtkBtn",        "Gold3XBtn",          "Mattzip3XBtn"};

struct Background {
  const char* title;
  const char* sprite;
};
// Backgrounds 1 ... 5, then the default.
constexpr std::array<Background, 6> kBackgrounds{{{"공원", "bg_shop_1"},
                                                  {"노을 해변", "bg_shop_2"},
                                                  {"밤의 도시", "bg_shop_3"},
                                                  {"설산", "bg_shop_4"},
                                                  {"챔피언 경기장", "bg_shop_5"},
                                                  {"훈련장 (기본)", "bg_home"}}};
// A picture as high as the screen shrinks to 1280 x 0.05 = 64 pixels, which fits the 88 of a card.
constexpr float kBackgroundIconScale = 0.05f;

engine::TextLabel& AddText(engine::Node& parent, std::string name, std::string text, float size,
                           engine::Vec3 at, engine::Colour colour = kInk,
                           engine::TextAlign align = engine::TextAlign::Center,
                           float maxWidth = 0.0f) {
  // The label was added by AddTextNode a moment ago, so the pointer is not null.
  return *AddTextNode(parent, std::move(name), std::move(text), size, at, colour, align, maxWidth)
              .GetComponent<engine::TextLabel>();
}

// A 320x112 button with its caption, which keeps its size on screen whatever the scale.
engine::Node& AddButton(engine::Node& parent, std::string name, const char* sprite,
                        std::string caption, engine::Vec3 at, float scale,
                        std::function<void()> onClick) {
  return AddCaptionedButton(parent, std::move(name), {sprite, scale, 22.0f, 280.0f, kInk},
                            std::move(caption), at, std::move(onClick));
}

// A marker laid over a button (sold, in use): the grey face with its word.
engine::Node& AddCover(engine::Node& button, std::string name, std::string word) {
  // As a child of the button the cover takes its scale and place, and z 0.5 puts it in front of
  // the caption.
  engine::Node& cover = AddPicture(button, std::move(name), kCoverSprite, {0.0f, 0.0f, 0.5f});
  auto& label = cover.AddComponent<engine::TextLabel>();
  label.text = std::move(word);
  // The button's font size is already divided by the button's scale, and the cover is scaled the
  // same way, so copying it makes both words equally high. The button must therefore have a label,
  // as those from AddButton do.
  label.fontSize = button.GetComponent<engine::TextLabel>()->fontSize;
  label.colour = kInk;
  cover.SetActive(false);
  return cover;
}

// The parts of a line that its builder still needs: the node to hang buttons on, and the note
// whose text may change later.
struct Line {
  engine::Node* node = nullptr;
  engine::TextLabel* note = nullptr;
};

// Line `slot` of a page: the card, the icon, the title and the note under it.
Line AddLine(engine::Node& page, const std::string& name, int slot, std::string icon,
             float iconScale, std::string title, std::string note, float textWidth = kTextWidth) {
  engine::Node& line = page.AddChild(name);
  // Slot 0 is the top line and each further one lies 94 lower: slot 3 is at 289.3 - 282 = 7.3. The
  // children's places are relative to the line's middle.
  line.transform.localPosition = {0.0f, kFirstRowY - kRowStep * static_cast<float>(slot), 0.1f};
  AddPicture(line, name + "Card", "panel_card", {0.0f, 0.0f, 0.0f}, kCardScale);
  AddPicture(line, name + "Icon", std::move(icon), {kIconX, 0.0f, 0.2f}, {iconScale, iconScale});
  AddText(line, name + "Title", std::move(title), 26.0f, {kTextX, 20.0f, 0.2f}, kInk,
          engine::TextAlign::Left, textWidth);
  // A note may take two lines under the title.
  engine::TextLabel& noteLabel =
      AddText(line, name + "Note", std::move(note), 17.0f, {kTextX, -16.0f, 0.2f}, kNoteInk,
              engine::TextAlign::Left, textWidth);
  return {&line, &noteLabel};
}

// The z of 0.3 keeps buttons in front of the card at 0 and of the icon and texts at 0.2.
engine::Vec3 ButtonAt() { return {kButtonX, 0.0f, 0.3f}; }

// The round "?" button between a line's texts and its buy button, which tells more of the
// line's goods.
void AddAskButton(engine::Node& line, std::string name, std::function<void()> onClick) {
  engine::Node& ask = AddPicture(line, std::move(name), "btn_round_normal",
                                 {kHintButtonX, 0.0f, 0.3f}, {0.42f, 0.42f});
  auto& mark = ask.AddComponent<engine::TextLabel>();
  mark.text = "?";
  // Scaled by 0.42 with its button, the mark shows about 25 pixels high.
  mark.fontSize = 60.0f;
  mark.colour = kInk;
  ask.AddComponent<engine::Button>().onClick.AddListener(std::move(onClick));
}

std::string Price(const ShopSceneNeighbours& outside, const ShopManager& shop, double amount) {
  // Without a wallet the shop's own converter writes the amount, so a price can be shown in either
  // case.
  return outside.wallet ? outside.wallet->SeetheNatural(amount)
                        : shop.dts.fDoubleToStringNumber(amount);
}

// 1590 -> "1,590".
std::string Grouped(int value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in "1590" at i = 1
    // three remain, which gives "1,590". The test for i > 0 keeps "100" from starting with a
    // comma. The value must not be negative, as the sign would be counted as a digit.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The goods page's list scrolls: ten lines do not fit above the close button. Its view runs
// from the first line's top to above the close button, so the last line in view is cut and
// shows there is more below.
constexpr float kGoodsViewTop = kFirstRowY + kRowStep / 2.0f;
// The view runs from 336.3 down to -430, about 766 pixels or a little over eight lines of 94.
constexpr float kGoodsViewBottom = kCloseY + 45.0f;

// The scroll area of the goods page and the list under it, laid out in the page's units.
engine::Node& AddGoodsList(engine::Node& page, int lines) {
  engine::Node& view = page.AddChild("ShopGoodsView");
  // The view's node sits in the middle of the area it shows, here at -46.85.
  const float centre = (kGoodsViewTop + kGoodsViewBottom) / 2.0f;
  view.transform.localPosition = {0.0f, centre, 0.0f};
  auto& scroll = view.AddComponent<engine::ScrollArea>();
  scroll.viewportSize = {kWindowWidth, kGoodsViewTop - kGoodsViewBottom};
  // The content is as high as its lines, so the count must match the lines really added: ten lines
  // make 940 pixels.
  scroll.contentSize = {kWindowWidth, kRowStep * static_cast<float>(lines)};
  engine::Node& list = view.AddChild("ShopGoodsList");
  // The list's origin is the page's: the lines keep the places of the other pages' lines.
  list.transform.localPosition = {0.0f, -centre, 0.0f};
  return list;
}

// The goods for 100 diamonds (the two boosters when the game has them) and the three gold
// boxes.
base::Status AddGoodsPage(engine::Node& page, ShopWindow& window, ShopManager& shop,
                          GoldBoxHintManager& hints, const ShopSceneNeighbours& outside) {
  struct Goods {
    // The item number of ShopManager, not the place in the list. The gold boxes 5 to 7 are missing
    // here because they get their own loop with prices in gold.
    int index;
    const char* icon;
    const char* title;
    const char* note;
  };
  constexpr std::array<Goods, 7> kGoods{{
      {0, "icon_gold", "골드", ""},
      {1, "icon_key", "열쇠 10개", "미니게임에 들어가는 열쇠"},
      {2, "buff_gold", "골드 3배 20분", "코인이 주는 골드가 3배"},
      {3, "buff_toughness", "맷집 3배 20분", "맷집이 3배"},
      {4, "icon_gupbap", "국밥 1,000그릇", "훈련도구 강화 재료"},
      {8, "icon_ssalbap", "쌀밥 500그릇", "유니폼 강화 재료"},
      {9, "icon_ticket", "티켓 5장", "PVP 입장권"},
  }};
  // Counted before any line is built, because the scroll area needs its content height when it is
  // made. The test is the same as in the loop below, so both agree.
  int lines = ShopManager::kGoldBoxCount;
  for (const Goods& goods : kGoods) lines += shop.IsSold(goods.index) ? 1 : 0;
  engine::Node& list = AddGoodsList(page, lines);
  const std::string caption = "다이아 " + Grouped(static_cast<int>(ShopManager::kItemPrice));
  int slot = 0;
  for (const Goods& goods : kGoods) {
    // The slot moves on only for lines that are built, so a missing booster leaves no gap.
    if (!shop.IsSold(goods.index)) continue;
    const std::string name = "ShopItem" + std::to_string(goods.index);
    const Line line = AddLine(list, name, slot++, goods.icon, 0.42f, goods.title, goods.note);
    // This note starts empty; ShopManager's ViewNormalGold writes into it the gold that the
    // present attack gives.
    if (goods.index == 0) shop.Gold100Text = line.note;
    ShopManager* target = &shop;
    // The handler runs long after the loop has ended, so it holds its own copies of the index and
    // the pointer.
    const int index = goods.index;
    engine::Node& button =
        AddButton(*line.node, "ShopItemBtn" + std::to_string(index), kBuySprite, caption,
                  ButtonAt(), kButtonScale, [target, index] { target->BuySomeThing(index); });
    // The last field is false for prices in diamonds and true for the gold boxes below, where gold
    // equal to the price does not buy.
    window.priced.push_back({&button, core::Currency::Diamond, ShopManager::kItemPrice, false});
  }
  const std::array<const char*, 3> kBoxNames{"A", "B", "C"};
  for (int box = 0; box < ShopManager::kGoldBoxCount; ++box) {
    const int index = ShopManager::kFirstGoldBox + box;
    base::Expected<double> price = shop.GoldBoxPrice(index);
    // A price text that cannot be read as a number ends the whole build instead of leaving a
    // button without a price.
    if (!price) return price.error();
    const std::string letter = kBoxNames[static_cast<std::size_t>(box)];
    const std::string name = "ShopItem" + std::to_string(index);
    // The box number picks the letter of the icon: 'a' + 2 gives "shop_goldbox_c" for item 7.
    const Line line =
        AddLine(list, name, slot++, "shop_goldbox_" + std::string(1, 'a' + box), 0.42f,
                letter + " 골드박스", "다이아 · 열쇠 · 국밥 · 쌀밥", kAskedTextWidth);
    ShopManager* target = &shop;
    engine::Node& button =
        AddButton(*line.node, "ShopItemBtn" + std::to_string(index), kBuySprite,
                  "골드 " + Price(outside, shop, *price), ButtonAt(), kButtonScale,
                  [target, index] { target->BuySomeThing(index); });
    window.priced.push_back({&button, core::Currency::Gold, *price, true});
    GoldBoxHintManager* hint = &hints;
    // The pop-up is asked for box 0 to 2, while the buy button uses item 5 to 7.
    AddAskButton(*line.node, "GoldBoxHintBtn" + std::to_string(box),
                 [hint, box] { hint->EnterTheMiniGame(box); });
  }
  return base::Ok();
}

void AddBackgroundsPage(engine::Node& page, ShopWindow& window, BGChanger& backgrounds) {
  // One entry for each background, addressed by its number. The default is never for sale, so its
  // entry in buyBtn stays null and users of the list must allow for that.
  backgrounds.buyBtn.assign(6, nullptr);
  backgrounds.equipBtn.assign(6, nullptr);
  backgrounds.unEquipBtn.assign(6, nullptr);
  BGChanger* target = &backgrounds;
  // The default first, then the five for sale.
  for (int slot = 0; slot < 6; ++slot) {
    const std::size_t background =
        slot == 0 ? BGChanger::kDefaultSlot : static_cast<std::size_t>(slot - 1);
    // The default is left out of the lookup and gives a factor of 1.
    const float factor =
        background == BGChanger::kDefaultSlot ? 1.0f : BGChanger::kCoinStats[background];
    const std::string name = "BGLine" + std::to_string(background);
    const Line line = AddLine(page, name, slot, kBackgrounds[background].sprite,
                              kBackgroundIconScale, kBackgrounds[background].title,
                              "골드 ×" + std::to_string(static_cast<int>(factor)));
    const std::string n = std::to_string(background);
    if (background != BGChanger::kDefaultSlot) {
      const int index = static_cast<int>(background);
      const int price = BGChanger::kPrices[background];
      engine::Node& buy =
          AddButton(*line.node, "BGBuyBtn" + n, kBuySprite, "다이아 " + Grouped(price), ButtonAt(),
                    kButtonScale, [target, index] { target->BG_Purchase(index); });
      backgrounds.buyBtn[background] = &buy;
      window.priced.push_back({&buy, core::Currency::Diamond, static_cast<double>(price), false});
    }
    // BG_Epuip knows the default by its own constant, so the place in the lists is not passed for
    // it.
    const int equipIndex =
        background == BGChanger::kDefaultSlot ? BGChanger::kDefault : static_cast<int>(background);
    engine::Node& equip =
        AddButton(*line.node, "BGEquipBtn" + n, kEquipSprite, "장착", ButtonAt(), kButtonScale,
                  [target, equipIndex] { target->BG_Epuip(equipIndex); });
    // Buy and equip buttons lie on the same spot, so equip starts hidden and BGChanger decides
    // through its lists which of them is seen.
    equip.SetActive(false);
    backgrounds.equipBtn[background] = &equip;
    // The mark is a child of the equip button, so it can be seen only while that button is active.
    backgrounds.unEquipBtn[background] = &AddCover(equip, "BGInUse" + n, "사용 중");
  }
  // Filled in the order of kBackgrounds, so a background's number finds its picture and the
  // default comes last.
  for (const Background& background : kBackgrounds) {
    backgrounds.allImege.emplace_back(background.sprite);
  }
}

// The flags are three decimal digits: pet 0 is the hundreds, pet 1 the tens and pet 2 the units,
// with 1 for owned. For 101, pet 1 gives 101 / 10 = 10, whose last digit is 0, so it is not owned.
// Number 3 stands for the set of all three and needs exactly 111.
bool PetOwned(const core::PlayerPrefsManager& prefs, int pet) {
  const std::int32_t flags = prefs.Pet_BuyData();
  if (pet == 3) return flags == 111;
  const std::int32_t place = pet == 0 ? 100 : (pet == 1 ? 10 : 1);
  return (flags / place) % 10 == 1;
}

bool UniformOwned(const core::PlayerPrefsManager& prefs, int uniform) {
  return core::IsOwned(prefs.Uniform_Data(), static_cast<std::size_t>(uniform));
}

// The notes of the pets and uniforms, and what buying one again pays instead.
ShopWindow::OwnedNote OwnedNoteOf(const core::StoreProduct& product, engine::TextLabel* label) {
  // Copied out of the product so that the check can hold it by value. The checks are run later
  // against the prefs handed to them, so they answer for the state at that time.
  const int item = product.item;
  if (product.kind == core::ProductKind::Pet) {
    if (item == 3) {
      return {label, "세 펫 + 다이아 3,000\n국밥 30,000 · 열쇠 200", "세 펫 모두 보유 중",
              [](const core::PlayerPrefsManager& prefs) { return PetOwned(prefs, 3); }};
    }
    return {label, "다이아 1,000 · 국밥 10,000\n열쇠 50 함께 지급",
            "보유 중\n다시 사면 다이아 3,000 지급",
            [item](const core::PlayerPrefsManager& prefs) { return PetOwned(prefs, item); }};
  }
  struct Bundle {
    const char* text;
    const char* owned;
  };
  // Every kind other than a pet is taken for a uniform, so callers must pass only these two. The
  // bundle goes by the item number: up to 3, then 4 and 5, then 6 and above.
  const Bundle bundle = item <= 3 ? Bundle{"다이아 300 · 쌀밥 3,000\n열쇠 10 함께 지급",
                                           "보유 중\n다시 사면 다이아 1,000 지급"}
                        : item <= 5 ? Bundle{"다이아 600 · 쌀밥 6,000\n열쇠 30 함께 지급",
                                             "보유 중\n다시 사면 다이아 2,000 지급"}
                                    : Bundle{"다이아 1,000 · 쌀밥 10,000\n열쇠 50 함께 지급",
                                             "보유 중\n다시 사면 다이아 3,000 지급"};
  return {label, bundle.text, bundle.owned,
          [item](const core::PlayerPrefsManager& prefs) { return UniformOwned(prefs, item); }};
}

// The platform store's products of one kind, one line each, bought with real money.
void AddStorePage(engine::Node& page, core::ProductKind kind, ShopWindow& window, VIPManager& vip,
                  const ShopSceneNeighbours& outside) {
  // Counts only the products of this kind, so it is both the line on the page and the product's
  // number within its kind.
  int slot = 0;
  for (const core::StoreProduct& product : core::kStoreProducts) {
    if (product.kind != kind) continue;
    const std::string name = "Store_" + std::string(product.name);
    const bool package = kind == core::ProductKind::Package;
    // Pets and uniforms begin with an empty note; their label goes into ownedNotes below, with one
    // text for owned and one for not owned.
    const std::string note = package ? std::string(core::PackageContents(product.name))
                             : kind == core::ProductKind::Diamonds ? "바로 지급되는 다이아"
                                                                   : std::string();
    // A package's line leaves room for the button that shows it in the shop pop-up.
    const bool shownAlone = package && outside.popUps;
    const Line line =
        AddLine(page, name, slot, std::string(product.icon), 0.42f, std::string(product.title),
                note, shownAlone ? kAskedTextWidth : kTextWidth);
    if (shownAlone) {
      // The pointer is copied out so that the handler does not refer to `outside`, which need not
      // live longer than the build.
      PopUpObjectManager* popUps = outside.popUps;
      // The pop-up is given the number within the packages, so its own order of packages must be
      // that of kStoreProducts.
      AddAskButton(*line.node, "PackageInfoBtn" + std::to_string(slot),
                   [popUps, slot] { popUps->ShowShopProcess(slot); });
    }
    // The handler keeps its own copy of the store callback and of the product's name, for the same
    // reason.
    const auto buy = outside.buyInStore;
    const std::string productName(product.name);
    engine::Node& button =
        AddButton(*line.node, "StoreBtn_" + productName, kBuySprite, std::string(product.price),
                  ButtonAt(), kButtonScale, [buy, productName] { buy(productName); });
    if (kind == core::ProductKind::Package) {
      // Marks are added in the order of the packages, one for each, so a package's number finds
      // its mark. They start hidden.
      vip.inAppItems.push_back(&AddCover(button, "SoldMark" + std::to_string(slot), "보유 중"));
    }
    if (kind == core::ProductKind::Pet || kind == core::ProductKind::Uniform) {
      window.ownedNotes.push_back(OwnedNoteOf(product, line.note));
    }
    ++slot;
  }
}

void AddTabs(engine::Node& window, ShopWindow& shop) {
  // The captions must stand in the order of the page numbers, because the loop passes its counter
  // to ShowPage.
  constexpr std::array<const char*, ShopWindow::kPageCount> kCaptions{"아이템", "배경", "패키지",
                                                                      "다이아", "펫",   "유니폼"};
  engine::Node& tabs = window.AddChild("ShopTabs");
  tabs.transform.localPosition = {0.0f, kTabsY, 1.0f};
  ShopWindow* target = &shop;
  for (int page = 0; page < ShopWindow::kPageCount; ++page) {
    const std::string n = std::to_string(page);
    // Subtracting 2.5 centres the six tabs: they run from -280 to 280 in steps of 112.
    engine::Node& tab = AddPicture(tabs, "ShopTab" + n, "panel_tab_off",
                                   {kTabStep * (static_cast<float>(page) - 2.5f), 0.0f, 0.0f},
                                   {kTabScale, kTabScale});
    tab.AddComponent<engine::Button>().onClick.AddListener(
        [target, page] { target->ShowPage(page); });
    engine::Node& on = AddPicture(tab, "ShopTabOn" + n, "panel_tab_on", {0.0f, 0.0f, 0.1f});
    on.SetActive(false);
    // Pushed once for each page in order, so the page number is the index of its mark.
    shop.tabMarks.push_back(&on);
    // The tab's scale is undone so the caption keeps its size.
    AddTextNode(tab, "ShopTabText" + n, kCaptions[static_cast<std::size_t>(page)], 22.0f,
                {0.0f, 4.0f, 0.2f}, kInk, engine::TextAlign::Center, 100.0f)
        .transform.localScale = {1.0f / kTabScale, 1.0f / kTabScale};
  }
}

// The pop-up of a gold box's contents, over the shop.
base::Expected<GoldBoxHintManager*> AddGoldBoxHint(engine::Node& canvas) {
  // The manager sits on a node of its own beside the pop-up, so hiding the pop-up does not switch
  // the manager off.
  auto& hints = canvas.AddChild("GoldBoxHintManager").AddBehaviour<GoldBoxHintManager>();
  // Over the shop at z 60, with a screen-wide dark picture behind the frame.
  engine::Node& pop = AddPicture(canvas, "GoldBoxHint", "bg_home", {0.0f, 0.0f, kHintZ});
  pop.GetComponent<engine::Image>()->colour = kBackdrop;
  // The opening animation must be registered under the name the pop-ups share; if that fails, the
  // whole shop build ends with the error.
  if (base::Status clip = pop.AddComponent<engine::Animator>().AddClip(
          std::string(PopUpObjectManager::kOpenClip), kRollIncreSeconds);
      !clip) {
    return clip.error();
  }
  constexpr float kWidth = 560.0f;
  constexpr float kHeight = 700.0f;
  AddPicture(pop, "GoldBoxHintFrame", "panel_window", {0.0f, 0.0f, 1.5f},
             {kWidth / kFrameArtWidth, kHeight / kFrameArtHeight});
  engine::Node& boxes = pop.AddChild("GoldBoxHintBoxes");
  boxes.transform.localPosition = {0.0f, 195.0f, 2.0f};
  for (const char* box : {"a", "b", "c"}) {
    engine::Node& icon = AddPicture(boxes, std::string("GoldBoxHintBox_") + box,
                                    std::string("shop_goldbox_") + box, {});
    icon.SetActive(false);
    // The order is fixed: boxes a, b and c at 0 to 2, then the title at 3, pushed below. The first
    // three match the box numbers of the "?" buttons.
    hints.iconObj.push_back(&icon);
  }
  // The title over its shadow: both carry the text.
  const float bandY = kHeight / 2.0f - 63.0f * kHeight / kFrameArtHeight;
  engine::Node& shadow = AddTextNode(pop, "GoldBoxHintTitleShadow", {}, 34.0f,
                                     {2.0f, bandY - 2.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 0.35f});
  // The title is a child of its shadow, so its offset of -2 and 2 undoes the shadow's 2 and -2 and
  // puts it back in the middle of the band.
  hints.iconObj.push_back(
      &AddTextNode(shadow, "GoldBoxHintTitle", {}, 34.0f, {-2.0f, 2.0f, 0.1f}, kInk));
  struct Content {
    const char* icon;
    const char* what;
  };
  // The amounts in TexObj0 follow this order, with diamonds first. It differs from the prize kinds
  // of ShopManager, where keys are 0 and diamonds 1.
  constexpr std::array<Content, 4> kContents{{{"icon_diamond", "다이아"},
                                              {"icon_key", "열쇠"},
                                              {"icon_gupbap", "국밥"},
                                              {"icon_ssalbap", "쌀밥"}}};
  for (std::size_t i = 0; i < kContents.size(); ++i) {
    const std::string n = std::to_string(i);
    // The rows lie at 80, 10, -60 and -130, which leaves room for the artifact line at -192 and
    // the close button at -265.
    const float y = 80.0f - 70.0f * static_cast<float>(i);
    AddPicture(pop, "GoldBoxHintIcon" + n, kContents[i].icon, {-170.0f, y, 2.0f}, {0.4f, 0.4f});
    AddText(pop, "GoldBoxHintWhat" + n, kContents[i].what, 28.0f, {-120.0f, y, 2.0f}, kInk,
            engine::TextAlign::Left);
    // Empty until the manager writes the amounts of the chosen box; aligned right so that they end
    // at the same edge.
    hints.TexObj0.push_back(&AddText(pop, "GoldBoxHintText" + n, {}, 28.0f, {190.0f, y, 2.0f},
                                     kNoteInk, engine::TextAlign::Right));
  }
  AddText(pop, "GoldBoxHintMore", "또는 유물 상자 하나", 24.0f, {0.0f, -192.0f, 2.0f}, kNoteInk);
  GoldBoxHintManager* target = &hints;
  AddButton(pop, "GoldBoxHintCloseBtn", kCloseSprite, "닫기", {0.0f, -kHeight / 2.0f + 85.0f, 2.0f},
            0.7f, [target] { target->HideMiniGame(); });
  // Hidden only after it is complete; the manager shows and hides it through motherObj.
  pop.SetActive(false);
  hints.motherObj = &pop;
  return &hints;
}

// The ad-free badge on every ad button the canvas has; the VIP manager shows them.
void AddAdFreeBadges(engine::Node& canvas, VIPManager& vip) {
  for (const char* name : kAdButtons) {
    // Names the canvas does not have, or that belong to a node without a button, are passed over,
    // so a screen lacking some of these windows still builds.
    engine::Node* button = canvas.Find(name);
    if (!button || !button->HasComponent<engine::Button>()) continue;
    const auto* face = button->GetComponent<engine::Image>();
    // Searching backwards from position 0 can match only at the start, so this tests the sprite's
    // prefix. A button without a picture counts as a wide one.
    const bool round = face && face->sprite.rfind("btn_round", 0) == 0;
    // The place is in the button's own units: on a 320x112 face, whose corner is at 160 and 56,
    // (130, 36) is the upper right; a round face gets (42, 42).
    engine::Node& badge = AddPicture(
        *button, "AdsIcon", "icon_noads",
        round ? engine::Vec3{42.0f, 42.0f, 0.6f} : engine::Vec3{130.0f, 36.0f, 0.6f}, {0.4f, 0.4f});
    badge.SetActive(false);
    vip.AdsIcons.push_back(&badge);
  }
}

// The decoration of each background beside the body: the gold factor it gives. The
// default's is empty.
void AddDecorations(engine::Node& world, BGChanger& backgrounds) {
  engine::Node& masks = world.AddChild("BGMasks");
  masks.transform.localPosition = {240.0f, 200.0f, -5.0f};
  // One more node than there are backgrounds for sale: mask 0 belongs to the default and mask n to
  // background n - 1. The default comes first here, but last in allImege.
  for (std::size_t mask = 0; mask <= BGChanger::kCount; ++mask) {
    engine::Node& node = masks.AddChild("BGMask" + std::to_string(mask));
    if (mask > 0) {
      AddTextPlate(node, "BGMaskPlate" + std::to_string(mask), {200.0f, 48.0f}, {});
      AddText(node, "BGMaskText" + std::to_string(mask),
              "골드 ×" + std::to_string(static_cast<int>(BGChanger::kCoinStats[mask - 1])), 24.0f,
              {0.0f, 0.0f, 0.1f}, kGoldInk);
    }
    node.SetActive(false);
    backgrounds.charaBGmask.push_back(&node);
  }
}

}  // namespace

base::Expected<ShopScene> BuildShopScene(engine::Node& canvas, const ShopSceneNeighbours& outside) {
  // Checked before anything is built: the picture is handed to BGChanger to be exchanged, and its
  // parent is where the decorations go.
  if (!outside.homeBackground || !outside.homeBackground->GetComponent<engine::Image>() ||
      !outside.homeBackground->parent()) {
    return base::Error{"the shop needs the home screen's background picture"};
  }
  // The store buttons call this without a test of their own, so an empty one is refused here.
  if (!outside.buyInStore) return base::Error{"the shop needs a store to buy the packages in"};
  ShopScene built;
  built.shop = &canvas.AddChild("ShopManager")
                    .AddBehaviour<ShopManager>(
                        ShopManager::Neighbours{outside.prefs, outside.wallet, outside.messages});
  built.shop->rdopen = outside.openBox;
  if (outside.popUps) outside.popUps->buyInStore = outside.buyInStore;
  // Both boosters must be set before AddGoodsPage, which asks IsSold which lines to build; a
  // booster set later would have no line.
  built.shop->booster_Power = outside.boosterPower;
  built.shop->booster_Body = outside.boosterBody;
  built.vip = &canvas.AddChild("VIPManager").AddBehaviour<VIPManager>(outside.prefs);
  // Made ahead of the goods page because the "?" buttons there point at the manager.
  auto hints = AddGoldBoxHint(canvas);
  if (!hints) return hints.error();
  built.hints = *hints;

  engine::Node& window = canvas.AddChild("ShopWindow");
  window.transform.localPosition = {0.0f, kWindowY, kWindowZ};
  built.window = &window.AddBehaviour<ShopWindow>(outside.prefs, *built.shop);
  // The backdrop is scaled to 1130 / 1280 of its height and, centred at -75, covers from the
  // bottom edge at -640 up to the header at 490.
  AddPicture(window, "ShopBackdrop", "bg_home", {0.0f, 0.0f, 0.0f},
             {1.0f, (kScreenHeight - kHeaderHeight) / kScreenHeight})
      .GetComponent<engine::Image>()
      ->colour = kBackdrop;
  AddPicture(window, "ShopFrame", "panel_window", {0.0f, 0.0f, 0.5f},
             {kWindowWidth / kFrameArtWidth, kWindowHeight / kFrameArtHeight});
  AddText(window, "ShopTitle", "상점", 40.0f, {0.0f, kTitleY, 1.0f});
  AddTabs(window, *built.window);
  for (int page = 0; page < ShopWindow::kPageCount; ++page) {
    engine::Node& node = window.AddChild("ShopPage" + std::to_string(page));
    node.transform.localPosition.z = 1.0f;
    node.SetActive(false);
    // Pushed in page order, so the page constants used below are indices into this list. All pages
    // start hidden until ShowPage picks one.
    built.window->pages.push_back(&node);
  }
  ShopWindow& shopWindow = *built.window;
  if (base::Status goods = AddGoodsPage(*shopWindow.pages[ShopWindow::kGoods], shopWindow,
                                        *built.shop, **hints, outside);
      !goods) {
    return goods.error();
  }

  // The changer wakes with the scene, before the window is first shown, so the equipped
  // background is on the home screen from the start.
  engine::Node& changer = canvas.AddChild("BGChanger");
  // Switched off while its lists are empty, so that it does not wake before the buttons, pictures
  // and decorations it works on are in place.
  changer.SetActive(false);
  built.backgrounds = &changer.AddBehaviour<BGChanger>(outside.prefs, outside.messages);
  AddBackgroundsPage(*shopWindow.pages[ShopWindow::kBackgrounds], shopWindow, *built.backgrounds);
  built.backgrounds->backGndObj.push_back(outside.homeBackground->GetComponent<engine::Image>());
  AddDecorations(*outside.homeBackground->parent(), *built.backgrounds);
  // The changer's lists are complete from here on, so it may wake now.
  changer.SetActive(true);

  // The VIP manager goes to all four store pages, but only the packages add marks to it.
  AddStorePage(*shopWindow.pages[ShopWindow::kPackages], core::ProductKind::Package, shopWindow,
               *built.vip, outside);
  AddStorePage(*shopWindow.pages[ShopWindow::kDiamonds], core::ProductKind::Diamonds, shopWindow,
               *built.vip, outside);
  AddStorePage(*shopWindow.pages[ShopWindow::kPets], core::ProductKind::Pet, shopWindow, *built.vip,
               outside);
  AddStorePage(*shopWindow.pages[ShopWindow::kUniforms], core::ProductKind::Uniform, shopWindow,
               *built.vip, outside);

  ShopWindow* target = built.window;
  AddButton(window, "ShopCloseBtn", kCloseSprite, "닫기", {0.0f, kCloseY, 1.0f}, 0.6f,
            [target] { target->Close(); });
  // The window is closed last, after everything is under it; the home button below opens it again.
  window.SetActive(false);

  // Finds the ad buttons by name, so the windows that own them must already be on the canvas when
  // the shop is built.
  AddAdFreeBadges(canvas, *built.vip);
  AddHomeMenuButton(canvas, "ShopBtn", "icon_shop", "상점", [target] { target->Open(); });
  return built;
}

}  // namespace shell
