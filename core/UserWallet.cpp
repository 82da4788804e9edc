#include "core/UserWallet.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/GameContext.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Random.h"
#include "engine/Report.h"

namespace core {
namespace {

using engine::SetShown;
using engine::SetText;

base::Error Failed(std::string_view where, const base::Error& error) {
  return engine::Reported("UserWallet." + std::string(where), error);
}

// A plain decimal ("12345.00") as the display formats write it.
base::Expected<double> ParsePlain(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) {
    return base::Error{"\"" + std::string(text) + "\" is no plain number"};
  }
  return value;
}

std::string FloatText(float value) {
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("?");
}

// The unit text cut to two decimals: the whole part, the point, two decimals and what comes
// after the third (the unit letters). A text without a point is kept, or gets ".00".
std::string CutToTwoDecimals(std::string_view text, bool padWhole) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) {
    return padWhole ? std::string(text) + ".00" : std::string(text);
  }
  const std::string_view decimals = text.substr(point + 1);
  std::string out(text.substr(0, point + 1));
  out += decimals.substr(0, 2);
  if (decimals.size() > 3) out += decimals.substr(3);
  return out;
}

template <class Int>
void CountUp(Int& counter) {
  if (counter < std::numeric_limits<Int>::max()) ++counter;
}

}  // namespace

UserWallet::UserWallet(PlayerPrefsManager& prefs, platform::AdsKit* ads, PlayerMessages* messages)
    : prefs_(prefs), messages_(messages), ad_(*this, {prefs, ads, messages}) {}

UserWallet::~UserWallet() = default;

void UserWallet::Awake() {
  prefs_.purse().Listen(
      alive_, [this](Currency currency, double balance) { ShowBalance(currency, balance); });
}

// A changed balance shows at once, from the value the payment wrote.
void UserWallet::ShowBalance(Currency currency, double balance) {
  switch (currency) {
    case Currency::Gold:
      SetText(GoldText, dts.fDoubleToStringNumber(balance));
      break;
    case Currency::Diamond:
      SetText(DiaText, SeetheNatural(balance));
      break;
    case Currency::Gupbap:
      SetText(MilkText, SeetheNatural(balance));
      break;
    case Currency::Ssalbap:
      SetText(SSalText, SeetheNatural(balance));
      break;
    case Currency::Key:
      SetText(KeyText, std::to_string(static_cast<std::int64_t>(balance)) + "/20");
      break;
    case Currency::Ticket:
      break;
  }
}

void UserWallet::ShowMessage(std::string_view text) const {
  if (messages_) {
    messages_->ShowWarnnigProcess(text);
  } else {
    engine::LogWarning("UserWallet: no message box for \"" + std::string(text) + "\"");
  }
}

// --- formats --------------------------------------------------------------------------------

std::string UserWallet::SeetheNatural(double value) const {
  return CutToTwoDecimals(dts.fDoubleToStringNumber(value), false);
}

std::string UserWallet::SeetheTruth(double value) const {
  return CutToTwoDecimals(dts.fDoubleToStringNumber(value), true);
}

std::string UserWallet::SeetheTruth(std::string_view text) const {
  return CutToTwoDecimals(text, true);
}

std::string UserWallet::GetMattzipForCul(std::string_view text) const {
  return std::string(text.substr(0, text.find('.')));
}

// --- displays -------------------------------------------------------------------------------

base::Status UserWallet::ShowUserGold() {
  const base::Expected<std::string> gold = prefs_.gold();
  if (!gold) return Failed("ShowUserGold", gold.error());
  const base::Expected<std::string> shown = dts.fDoubleToGoldOutPut(*gold);
  if (!shown) return Failed("ShowUserGold", shown.error());
  SetText(GoldText, *shown);
  return base::Ok();
}

base::Status UserWallet::ShowUserDia() {
  SetText(DiaText, SeetheNatural(prefs_.dDiamond()));
  return base::Ok();
}

base::Status UserWallet::ShowUserMilk() {
  const base::Expected<std::string> gupbap = prefs_.gupbap();
  if (!gupbap) return Failed("ShowUserMilk", gupbap.error());
  const base::Expected<double> value = dts.PanByulGi(*gupbap);
  if (!value) return Failed("ShowUserMilk", value.error());
  SetText(MilkText, SeetheNatural(*value));
  return base::Ok();
}

base::Status UserWallet::ShowUserSSalbap() {
  const base::Expected<std::string> ssalbap = prefs_.ssalbap();
  if (!ssalbap) return Failed("ShowUserSSalbap", ssalbap.error());
  const base::Expected<double> value = dts.PanByulGi(*ssalbap);
  if (!value) return Failed("ShowUserSSalbap", value.error());
  SetText(SSalText, SeetheNatural(*value));
  return base::Ok();
}

base::Status UserWallet::ShowUserKey() {
  SetText(KeyText, std::to_string(prefs_.key()) + "/20");
  return base::Ok();
}

base::Status UserWallet::ShowUserMatZip() {
  const base::Expected<double> value = ParsePlain(SeetheTruth(prefs_.Mat_Mattzip()));
  if (!value) return Failed("ShowUserMatZip", value.error());
  const std::string shown = SeetheTruth(*value);
  SetText(MattText, shown);
  SetText(MattzipText, shown);
  SetText(DefendMattzip_text, shown);
  return base::Ok();
}

base::Status UserWallet::ShowUserHP() {
  const base::Expected<std::string> maxHp = prefs_.Mat_MaxHP();
  if (!maxHp) return Failed("ShowUserHP", maxHp.error());
  // In unit letters like the other stats: the stored text has every digit, which no header
  // slot can hold.
  const base::Expected<double> value = dts.PanByulGi(*maxHp);
  if (!value) return Failed("ShowUserHP", value.error());
  SetText(HP_Text, SeetheTruth(*value));
  return base::Ok();
}

base::Status UserWallet::ShowUserATK() {
  const base::Expected<std::string> attack = prefs_.PlayerDPS();
  if (!attack) return Failed("ShowUserATK", attack.error());
  const base::Expected<double> value = ParsePlain(SeetheTruth(std::string_view(*attack)));
  if (!value) return Failed("ShowUserATK", value.error());
  SetText(ATK_Text, SeetheTruth(*value));
  return base::Ok();
}

base::Status UserWallet::ShowUserCritical_2_() {
  const base::Expected<std::string> critical = prefs_.CriticalDPS();
  if (!critical) return Failed("ShowUserCritical_2_", critical.error());
  const base::Expected<double> value = ParsePlain(SeetheTruth(std::string_view(*critical)));
  if (!value) return Failed("ShowUserCritical_2_", value.error());
  const base::Expected<std::string> chance = prefs_.Critical_Per();
  if (!chance) return Failed("ShowUserCritical_2_", chance.error());
  SetText(CRD_Text, SeetheTruth(*value));
  SetText(CRC_Text, *chance + "%");
  return base::Ok();
}

base::Status UserWallet::ShowAllMoney() {
  // In this order (a braced list runs left to right): attack before critical damage, since
  // CriticalDPS reads what PlayerDPS left.
  base::Status first = base::Ok();
  for (base::Status shown :
       {ShowUserGold(), ShowUserDia(), ShowUserMilk(), ShowUserKey(), ShowUserMatZip(),
        ShowUserHP(), ShowUserATK(), ShowUserSSalbap(), ShowUserCritical_2_()}) {
    if (!shown && first) first = shown;
  }
  return first;
}

// --- lucky box ------------------------------------------------------------------------------

UserWallet::LuckyBoxDraw UserWallet::DrawLuckyBox(engine::Random& random) {
  LuckyBoxDraw draw;
  draw.Gatcha = random.Range(0.0f, 100.0f);
  if (draw.Gatcha >= 90.0f) {
    draw.target = random.Range(10, 501);
  } else if (draw.Gatcha >= 80.0f) {
    draw.target = random.Range(10, 101);
  }
  return draw;
}

base::Status UserWallet::Get_5_Gold() { return Get_5_Gold(DrawLuckyBox(game().random())); }

namespace {

enum class BoxKind { Gold, Gupbap, Ssalbap };

BoxKind KindOf(float gatcha) {
  if (gatcha < 80.0f) return BoxKind::Gold;
  if (gatcha < 90.0f) return BoxKind::Gupbap;
  return BoxKind::Ssalbap;
}

// The gold of a gold box: attack power × (gold artifact % + background factor) × 20 per
// multiple.
base::Expected<std::string> GoldBoxAmount(PlayerPrefsManager& prefs, const DoubleToStringNum& dts,
                                          int times) {
  const base::Expected<std::string> attack = prefs.PlayerDPS();
  if (!attack) return attack.error();
  const double factor =
      (prefs.Arti_GoldPer() * 0.01 + static_cast<double>(prefs.BG_CoinStat())) * (20.0 * times);
  return dts.multipleStringDouble(*attack, factor);
}

// The bowls of a gupbap or rice box: the drawn base raised by the lucky-box artifact.
std::string BowlBoxAmount(const PlayerPrefsManager& prefs, std::int32_t target, int times) {
  return FormatF0((prefs.Arti_LuckyBoxPer() * 0.01 + 1.0) * target * times);
}

}  // namespace

base::Status UserWallet::Get_5_Gold(const LuckyBoxDraw& draw) {
  SetShown(GoldIcon, false);
  SetShown(GupIcon, false);
  SetShown(SalIcon, false);
  Gatcha = draw.Gatcha;
  target = draw.target;
  hasUnclaimedBox_ = false;

  switch (KindOf(Gatcha)) {
    case BoxKind::Gold: {
      SetShown(GoldIcon, true);
      SetText(Desc_Text, "골드 상자를 획득했다!");
      const base::Expected<std::string> amount = GoldBoxAmount(prefs_, dts, 1);
      if (!amount) return Failed("Get_5_Gold", amount.error());
      const base::Expected<double> value = dts.PanByulGi(*amount);
      if (!value) return Failed("Get_5_Gold", value.error());
      SetText(Gold_5_Text, SeetheNatural(*value));
      break;
    }
    case BoxKind::Gupbap:
      SetShown(GupIcon, true);
      SetText(Desc_Text, "국밥 상자를 획득했다!");
      SetText(Gold_5_Text, BowlBoxAmount(prefs_, target, 1));
      engine::LogError("국밥 Gatcha : " + FloatText(Gatcha));
      break;
    case BoxKind::Ssalbap:
      SetShown(SalIcon, true);
      SetText(Desc_Text, "쌀밥 상자를 획득했다!");
      SetText(Gold_5_Text, BowlBoxAmount(prefs_, target, 1));
      engine::LogError("국밥 Gatcha : " + FloatText(Gatcha));
      break;
  }
  hasUnclaimedBox_ = true;
  return base::Ok();
}

base::Status UserWallet::RewordGold5() { return ClaimDrawnBox(1); }

base::Status UserWallet::ClaimDrawnBox(int times) {
  // The claim button can be tapped twice before the pop-up closes; a box pays once.
  if (!hasUnclaimedBox_) {
    engine::LogWarning("UserWallet: no unclaimed lucky box to pay");
    return base::Error{"UserWallet.ClaimDrawnBox: no unclaimed lucky box"};
  }
  if (times < 1) return base::Error{"UserWallet.ClaimDrawnBox: a box pays at least once"};
  engine::Log("Gatcha : " + FloatText(Gatcha));

  const BoxKind kind = KindOf(Gatcha);
  if (kind == BoxKind::Gold) {
    // Priced again: the attack power may have grown since the draw.
    const base::Expected<std::string> amount = GoldBoxAmount(prefs_, dts, times);
    if (!amount) return Failed("RewordGold5", amount.error());
    const base::Expected<double> value = dts.PanByulGi(*amount);
    if (!value) return Failed("RewordGold5", value.error());
    const base::Expected<Purse::Payment> paid = prefs_.purse().Pay(Currency::Gold, *value);
    if (!paid) return Failed("RewordGold5", paid.error());
    hasUnclaimedBox_ = false;
    if (messages_) messages_->GettingGoldMessage(*value);
    ShowMessage(SeetheNatural(*value) + " 골드를 획득하셨습니다.");
    SetText(Gold_5_Text, SeetheNatural(*value));
  } else {
    const bool gupbap = kind == BoxKind::Gupbap;
    const std::string amount = BowlBoxAmount(prefs_, target, times);
    const base::Expected<double> value = dts.PanByulGi(amount);
    if (!value) return Failed("RewordGold5", value.error());
    const base::Expected<Purse::Payment> paid =
        prefs_.purse().Pay(gupbap ? Currency::Gupbap : Currency::Ssalbap, *value);
    if (!paid) return Failed("RewordGold5", paid.error());
    hasUnclaimedBox_ = false;
    ShowMessage((gupbap ? "국밥 " : "쌀밥 ") + amount + " 그릇을 획득하셨습니다.");
  }
  // The stats shown beside the balances may have moved with them.
  (void)ShowAllMoney();
  return base::Ok();
}

// --- diamonds for an ad ---------------------------------------------------------------------

int UserWallet::DiamondReward(int r) {
  if (r < 5) return 100;
  if (r < 15) return 50;
  if (r < 40) return 20;
  return 10;
}

void UserWallet::DiamondForFreeAB() {
  // One ad at a time: a second tap must not show a second ad whose reward pays again.
  if (ad_.inFlight()) {
    engine::Log("UserWallet: the free-diamond ad is still running");
    return;
  }
  if (prefs_.questInfo.empty()) {
    engine::LogError("UserWallet.DiamondForFreeAB: mission list 1 is not loaded");
    ShowMessage(kAdNotReady);
    SetShown(IN_APP, false);
    return;
  }
  if (prefs_.questInfo[0].daily_LMITABS > kDailyAdMax - 1) {
    ShowMessage(kDailyAdLimit);
    SetShown(IN_APP, false);
    return;
  }
  // Every player watches this one, the no-ads package too: the ad is what it pays for.
  RewardedAd::Options options;
  options.overlay = IN_APP;
  options.noAdsPaysAtOnce = false;
  ad_.Offer([this] { return BoosterAds(); }, options);
}

bool UserWallet::BoosterAds() {
  const int reward = DiamondReward(game().random().Range(0, 100));
  if (const auto paid = prefs_.purse().Pay(Currency::Diamond, reward); !paid) {
    (void)Failed("BoosterAds", paid.error());
    return false;
  }
  ShowMessage(std::to_string(reward) + " 다이아를 획득하셨습니다.");

  // The diamonds, the watched ad and its count against the daily limit are written in the
  // same tick, so they reach the disk in one commit: a restart can neither lose the diamonds
  // nor forget the ad.
  if (prefs_.questInfo.empty()) return true;
  QuestEntry& quest = prefs_.questInfo[0];
  CountUp(quest.daily_LMITABS);
  SetText(DailyText, "일일 제한 10회 ( " + std::to_string(quest.daily_LMITABS) + " / 10 )");
  return true;
}

// --- reset ----------------------------------------------------------------------------------

base::Status UserWallet::RestartGame() {
  platform::KeyValueStore& store = prefs_.Store();
  store.DeleteAll();
  // Durable at once: the reload below replaces this scene, and the save with it.
  base::Status flushed = store.FlushDurable();
  // A failed commit keeps the deletion pending for the next one; the reload goes ahead so no
  // manager keeps running on the emptied store.
  if (!flushed) flushed = Failed("RestartGame", flushed.error());
  // Last: loading from outside the game's code replaces the scene, and this wallet, at once.
  const base::Status loaded = game().ReloadActiveScene();
  if (!loaded) return Failed("RestartGame", loaded.error());
  return flushed;
}

// --- scene ----------------------------------------------------------------------------------

base::Expected<UserWallet*> BuildUserWallet(engine::Node& parent, PlayerPrefsManager& prefs,
                                            platform::AdsKit* ads, PlayerMessages* messages) {
  auto label = [](engine::Node& under, std::string name) {
    return &under.AddChild(std::move(name)).AddComponent<engine::TextLabel>();
  };
  auto& wallet = parent.AddChild("UserWallet").AddBehaviour<UserWallet>(prefs, ads, messages);

  engine::Node& header = parent.AddChild("WalletHeader");
  wallet.HP_Text = label(header, "HP_Text");
  wallet.ATK_Text = label(header, "ATK_Text");
  wallet.CRC_Text = label(header, "CRC_Text");
  wallet.CRD_Text = label(header, "CRD_Text");
  wallet.GoldText = label(header, "GoldText");
  wallet.DiaText = label(header, "DiaText");
  wallet.MilkText = label(header, "MilkText");
  wallet.KeyText = label(header, "KeyText");
  wallet.SSalText = label(header, "SSalText");
  wallet.MattText = label(header, "MattText");
  wallet.MattzipText = label(header, "MattzipText");
  wallet.DefendMattzip_text = label(header, "DefendMattzip_text");
  wallet.Matt_Test = label(header, "Matt_Test");
  wallet.DefenceText = label(header, "DefenceText");

  // The lucky-box window, centred over the dimmed screen among the pop-ups (canvas z 50):
  // title, what the box held, its currency and amount, then the take button on the left;
  // the pop-up manager adds the ad and close buttons beside and below it.
  constexpr float kPopUpZ = 50.0f;
  constexpr float kFrameZ = 1.5f;
  constexpr float kContentZ = 2.0f;
  constexpr float kWidth = 600.0f;
  constexpr float kHeight = 760.0f;
  constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
  constexpr engine::Colour kAmountInk{0.68f, 0.33f, 0.05f, 1.0f};
  engine::Node& luckyBox = parent.AddChild("LuckyBoxPopUP");
  luckyBox.transform.localPosition.z = kPopUpZ;
  wallet.LuckyBoxPopUP = &luckyBox;
  {
    // An opaque background tinted black dims the whole screen behind the window.
    auto& backdrop = luckyBox.AddComponent<engine::Image>();
    backdrop.sprite = "bg_home";
    backdrop.colour = {0.0f, 0.0f, 0.0f, 0.6f};
  }
  auto placeAt = [](engine::Node& node, float x, float y, float z) -> engine::Node& {
    node.transform.localPosition = {x, y, z};
    return node;
  };
  auto place = [&](engine::Node& node, float x, float y) -> engine::Node& {
    return placeAt(node, x, y, kContentZ);
  };
  auto text = [&](engine::TextLabel* label, float size, engine::Colour colour) {
    label->fontSize = size;
    label->colour = colour;
  };
  wallet.Desc_Text = label(luckyBox, "Desc_Text");
  text(wallet.Desc_Text, 36.0f, kInk);
  place(*luckyBox.Find("Desc_Text"), 0.0f, 215.0f);
  wallet.Gold_5_Text = label(luckyBox, "Gold_5_Text");
  text(wallet.Gold_5_Text, 54.0f, kAmountInk);
  place(*luckyBox.Find("Gold_5_Text"), 0.0f, -55.0f);
  auto icon = [&](std::string name, std::string sprite) {
    engine::Node& node = place(luckyBox.AddChild(std::move(name)), 0.0f, 80.0f);
    node.AddComponent<engine::Image>().sprite = std::move(sprite);
    node.SetActive(false);
    return &node;
  };
  wallet.GoldIcon = icon("GoldIcon", "icon_gold");
  wallet.GupIcon = icon("GupIcon", "icon_gupbap");
  wallet.SalIcon = icon("SalIcon", "icon_ssalbap");
  {
    engine::Node& take = place(luckyBox.AddChild("LuckyBoxTakeBtn"), -140.0f, -175.0f);
    take.transform.localScale = {0.8f, 0.8f};
    take.AddComponent<engine::Image>().sprite = "btn_green_normal";
    auto& caption = take.AddComponent<engine::TextLabel>();
    caption.text = "받기";
    text(&caption, 32.0f, kInk);
    take.AddComponent<engine::Button>().onClick.AddListener(
        [w = &wallet] { (void)w->RewordGold5(); });
  }
  {
    // The window art is 640x900 with its header band 63 pixels below the top, at scale 1.
    engine::Node& frame = placeAt(luckyBox.AddChild("LuckyBoxFrame"), 0.0f, 0.0f, kFrameZ);
    frame.AddComponent<engine::Image>().sprite = "panel_window";
    frame.transform.localScale = {kWidth / 640.0f, kHeight / 900.0f};
    engine::Node& title =
        place(luckyBox.AddChild("LuckyBoxTitle"), 0.0f, kHeight / 2.0f - 63.0f * kHeight / 900.0f);
    auto& titleText = title.AddComponent<engine::TextLabel>();
    titleText.text = "행운 상자";
    text(&titleText, 40.0f, kInk);
  }
  luckyBox.SetActive(false);

  engine::Node& freeDiamond = parent.AddChild("FreeDiamondAd");
  wallet.DailyText = label(freeDiamond, "DailyText");
  freeDiamond.AddChild("FreeDiamondAdBtn")
      .AddComponent<engine::Button>()
      .onClick.AddListener([w = &wallet] { w->DiamondForFreeAB(); });
  return &wallet;
}

}  // namespace core
