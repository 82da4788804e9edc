/*
 * Draws artifacts at weighted odds, raises the saved level of each one drawn, and turns the levels
 * into panel texts and stat values. A bought draw keeps a fixed order: check the balance, check
 * that levels are left, take the diamonds, draw, show the result, count it for the missions,
 * refresh. Free draws skip the payment and the count. Draws and refresh share the saved levels,
 * and results wait in the slot arrays for the pop-ups. A draw ends only if some artifact is below
 * its cap, so the entry points check that first.
 */
#include "progression/GatChaManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/NumberText.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Random.h"
#include "engine/Report.h"
#include "progression/ArtifactPopManager.h"
#include "progression/SavedLevels.h"
#include "shell/PopUpObjectManager.h"
#include "training/HomeField.h"

namespace progression {
namespace {

using P = core::SavedPrefs;
using engine::SetShown;
using engine::SetText;

// How an effect text writes its number: a whole number, one decimal ("{0:F1}"), or the
// single-precision value as it prints plainly ("0.3").
enum class Number { Whole, OneDecimal, Plain };

// One row of the draw table. The row's position is the artifact's number, which also indexes the
// panel texts, the stored results and the stat constants below, so moving a row affects them all.
struct Artifact {
  std::string_view name;  // as the result says it, particle included
  std::int32_t (*level)(const P&);
  void (*setLevel)(P&, std::int32_t);
  std::int32_t cap;
  // The draws r up to this bound pick the artifact (below it, or up to and with it).
  float upper;
  // Decides who gets a draw that hits the bound exactly: 47 is not below the bound of 47, so it
  // goes to the next row, while 50 still belongs to the row that ends there.
  bool upperIncluded;
  std::string_view effectBefore;
  Number number;
  // Used for the effect text alone. RefreshItem computes the stat values with its own factors, so
  // a new step has to be changed in both places.
  float perLevel;
  std::string_view effectAfter;
};

// In draw order; the ranges follow one another from 0 to 100 and their widths are the odds.
const Artifact kArtifacts[GatChaManager::kArtifactCount] = {
    {"'런닝화'를 ", Get<&P::Arti_PunchTouch>, Set<&P::set_Arti_PunchTouch>, 10, 1, false,
     "초당 터치횟수 ", Number::Whole, 1, "회 증가 ( 레벨당 1 증가 )"},
    {"'헤드기어'를 ", Get<&P::Arti_Mattzip>, Set<&P::set_Arti_Mattzip>, 9999, 15, false, "맷집 ",
     Number::Whole, 100, " 증가 ( 레벨당 100 증가 )"},
    {"'줄넘기'를 ", Get<&P::Arti_HP>, Set<&P::set_Arti_HP>, 999, 29, false, "체력 ", Number::Whole,
     100, " 증가 ( 레벨당 100 증가 )"},
    {"'물총'을 ", Get<&P::Arti_GroggyTouch>, Set<&P::set_Arti_GroggyTouch>, 49, 34, false,
     "그로기 상태 ", Number::OneDecimal, 0.1f, "초 짧아짐 ( 레벨당 0.1 감소 )"},
    {"'국밥'을 ", Get<&P::Arti_GAL>, Set<&P::set_Arti_GAL>, 1000, 37, false, "국밥 버프 시간 ",
     Number::OneDecimal, 0.01f, "초 증가 ( 레벨당 0.01 증가 )"},
    {"'모래시계'를 ", Get<&P::Arti_DefenceTime>, Set<&P::set_Arti_DefenceTime>, 100, 42, false,
     "방어전 시간 ", Number::Plain, 0.1f, "초 감소 ( 레벨당 0.1초 감소 )"},
    {"'선물상자'를 ", Get<&P::Arti_GoldBox>, Set<&P::set_Arti_GoldBox>, 99, 47, false,
     "선물 상자 등장 확률 ", Number::OneDecimal, 0.1f, "% 증가 ( 레벨당 0.1% 증가 )"},
    {"'머니건'을 ", Get<&P::Arti_OffGold>, Set<&P::set_Arti_OffGold>, 1000, 50, true,
     "방치 재화 획득량 ", Number::OneDecimal, 5, "% 증가 ( 레벨당 5% 증가 )"},
    {"'땡땡 종'을 ", Get<&P::Arti_MuganTime>, Set<&P::set_Arti_MuganTime>, 300, 53, true,
     "무한의 탑 시간 ", Number::Plain, 0.1f, "초 증가 ( 레벨당 0.1 증가 )"},
    {"'샌드백'을 ", Get<&P::Arti_AttackPower>, Set<&P::set_Arti_AttackPower>, 999, 67, true,
     "공격력 ", Number::Whole, 100, " 증가 ( 레벨당 100 증가 )"},
    {"'돈주머니'를 ", Get<&P::Arti_GoldPer>, Set<&P::set_Arti_GoldPer>, 1000, 72, true,
     "골드 획득량 ", Number::Whole, 1, "% 증가 ( 레벨당 1% 증가 )"},
    {"'금고'를 ", Get<&P::Arti_LuckyBoxPer>, Set<&P::set_Arti_LuckyBoxPer>, 1000, 77, true,
     "선물상자 보상 획득량 ", Number::Whole, 1, "% 증가 ( 레벨당 1% 증가 )"},
    {"'수건'을 ", Get<&P::Arti_DefencePer>, Set<&P::set_Arti_DefencePer>, 500, 80, true,
     "방어전 대미지 ", Number::OneDecimal, 0.1f, "% 감소 ( 레벨당 0.1% 증가 )"},
    {"'할인행사'를 ", Get<&P::Arti_GoldUpgrade>, Set<&P::set_Arti_GoldUpgrade>, 500, 87, true,
     "골드 업그레이드 비용 ", Number::OneDecimal, 0.1f, "% 감소 ( 레벨당 0.1% 감소 )"},
    {"'뚝배기'를 ", Get<&P::Arti_InfiReword>, Set<&P::set_Arti_InfiReword>, 1000, 92, true,
     "무한 버티기 국밥 획득량 ", Number::Whole, 1, "% 증가 ( 레벨당 1% 증가 )"},
    {"'밥솥'을 ", Get<&P::Arti_MiniReword>, Set<&P::set_Arti_MiniReword>, 1000, 97, true,
     "미니게임 쌀밥 획득량 ", Number::Whole, 1, "% 증가 ( 레벨당 1% 증가 )"},
    {"'시계'를 ", Get<&P::Arti_MiniGameTime>, Set<&P::set_Arti_MiniGameTime>, 300, 100, true,
     "미니게임 시간 ", Number::OneDecimal, 0.1f, "초 증가 ( 레벨당 0.1초 증가 )"},
};

// Artifacts whose levels make a value the stats read.
constexpr int kToughness = 1;
constexpr int kHp = 2;
constexpr int kGroggy = 3;
constexpr int kGiftBox = 6;
constexpr int kAttack = 9;
// GroggyTouch before any level. The cap of 49 keeps the result above zero: 5.0 - 0.1 * 49 leaves
// 0.1.
constexpr float kGroggySeconds = 5.0f;

const Artifact* ArtifactOf(int artifact) {
  if (artifact < 0 || artifact >= GatChaManager::kArtifactCount) return nullptr;
  return &kArtifacts[artifact];
}

std::string NumberText(const Artifact& a, std::int32_t level) {
  switch (a.number) {
    case Number::Whole:
      // Multiplied as 64-bit integers, so 100 * 9999 prints as 999900 exactly. A step with a
      // fraction would lose it in the cast, 0.1 becoming 0, and needs one of the other two
      // formats.
      return std::to_string(static_cast<std::int64_t>(a.perLevel) * level);
    case Number::OneDecimal:
      return core::FormatFloatFixed(a.perLevel * static_cast<float>(level), 1);
    case Number::Plain:
      return core::FormatFloatGeneral(a.perLevel * static_cast<float>(level));
  }
  return {};
}

}  // namespace

std::string_view GatChaManager::ArtifactName(int artifact) {
  const Artifact* a = ArtifactOf(artifact);
  return a ? a->name : std::string_view();
}

std::int32_t GatChaManager::Cap(int artifact) {
  const Artifact* a = ArtifactOf(artifact);
  return a ? a->cap : 0;
}

std::string GatChaManager::LevelText(int artifact, std::int32_t level) {
  const Artifact* a = ArtifactOf(artifact);
  if (!a) return {};
  return "Lv." + std::to_string(level) + "( Max Lv. " + std::to_string(a->cap) + " )";
}

std::string GatChaManager::EffectText(int artifact, std::int32_t level) {
  const Artifact* a = ArtifactOf(artifact);
  if (!a) return {};
  return std::string(a->effectBefore) + NumberText(*a, level) + std::string(a->effectAfter);
}

// Walks the rows upwards and takes the first whose bound admits r, so the bounds must rise from
// row to row. For example 0.5 picks artifact 0, while 1.0 fails that open bound and picks artifact
// 1.
int GatChaManager::ArtifactAt(float r) {
  for (int i = 0; i < kArtifactCount; ++i) {
    const Artifact& a = kArtifacts[i];
    if (a.upperIncluded ? r <= a.upper : r < a.upper) return i;
  }
  return kArtifactCount - 1;
}

std::int32_t GatChaManager::Level(int artifact) const {
  const Artifact* a = ArtifactOf(artifact);
  if (!a || !field_.prefs) return 0;
  const core::SavedPrefs& saved = *field_.prefs;
  // Clamped on reading, so a saved -3 counts as 0 and its next draw makes 1, and a value over the
  // cap counts as complete.
  return std::clamp(a->level(saved), 0, a->cap);
}

bool GatChaManager::AllCapped() const { return LevelsLeft() == 0; }

// Clamped levels keep each artifact's share from going negative. With every level at 0, or without
// a save, it gives 19855, the sum of the caps.
std::int64_t GatChaManager::LevelsLeft() const {
  std::int64_t left = 0;
  for (int i = 0; i < kArtifactCount; ++i) left += Cap(i) - Level(i);
  return left;
}

void GatChaManager::Awake() {
  if (!field_.prefs) return;
  // The callback captures this, so it is tied to alive_, which goes with the manager. Changes
  // while the panel is hidden are skipped; GatchaUpdate sets the covers when the window opens.
  field_.prefs->purse().Listen(alive_, [this](core::Currency currency, double) {
    if (currency == core::Currency::Diamond && PanelShown()) ShowCovers();
  });
}

bool GatChaManager::PanelShown() const {
  // Asks the cover's parent, the button, because the cover itself is inactive whenever the
  // diamonds suffice.
  return Gat_01 && Gat_01->parent() && Gat_01->parent()->activeInHierarchy();
}

bool GatChaManager::DiaPass(std::string_view diaAmoung) const {
  if (!field_.prefs) return false;
  const base::Expected<double> price = dts.PanByulGi(std::string(diaAmoung));
  const base::Expected<double> diamonds = field_.prefs->purse().Balance(core::Currency::Diamond);
  // An unreadable price or balance counts as not enough. An exact match passes: 100 diamonds
  // against 100 leaves 0.
  return price && diamonds && *diamonds - *price >= 0.0;
}

void GatChaManager::ShowCovers() {
  SetShown(Gat_01, !DiaPass(kSinglePrice));
  SetShown(Gat_11, !DiaPass(kElevenPrice));
}

void GatChaManager::GatchaUpdate() {
  ShowCovers();
  RefreshItem();
}

void GatChaManager::ShowAllCollected() {
  for (std::size_t i = 0; i < getGatChaImg.size() && i < 2; ++i) SetShown(getGatChaImg[i], true);
}

void GatChaManager::RefreshItem() {
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) {
    engine::LogError("GatChaManager.RefreshItem: no PlayerPrefsManager");
    return;
  }
  for (int i = 0; i < kArtifactCount; ++i) {
    const Artifact& a = kArtifacts[i];
    const std::int32_t level = Level(i);
    core::SavedPrefs& saved = *prefs;
    if (a.level(saved) != level) a.setLevel(saved, level);
    SetText(Arti_Lv[i], LevelText(i, level));
    SetText(Arti_Effect[i], EffectText(i, level));
  }
  // The derived values are rebuilt from the levels, not added to, so repeated refreshes cannot
  // pile up. Toughness level 7 gives 700 each time.
  prefs->set_MattzipArtif(static_cast<float>(Level(kToughness) * 100));
  engine::ReportIfFailed("GatChaManager.RefreshItem",
                         prefs->set_Arti_MaxHP(core::FormatF0(Level(kHp) * 100.0)));
  prefs->set_GroggyTouch(kGroggySeconds - 0.1f * static_cast<float>(Level(kGroggy)));
  prefs->set_LuckyProb(0.1f * static_cast<float>(Level(kGiftBox)));
  prefs->set_AttackPunch(static_cast<float>(Level(kAttack) * 100));
  if (AllCapped()) ShowAllCollected();
  if (field_.wallet) (void)field_.wallet->ShowAllMoney();  // it logs its own problems
}

// The caller must have checked the save. Spend can still refuse after DiaPass agreed, so a draw
// depends on this result and not on the earlier check.
bool GatChaManager::Pay(std::string_view price) {
  const base::Expected<double> amount = dts.PanByulGi(std::string(price));
  if (!amount) return false;
  const base::Expected<bool> paid = field_.prefs->purse().Spend(core::Currency::Diamond, *amount);
  if (!paid) {
    (void)engine::Reported("GatChaManager", paid.error());
    return false;
  }
  // What the draw buys is written in this tick too; a purchase is committed durably.
  if (*paid) field_.prefs->RequestDurableCommit();
  return *paid;
}

// Raises one artifact that still has room, drawing until one turns up. The remaining odds keep
// their proportion: with only artifacts 0 and 1 open, their widths of 1 and 14 give 1 in 15 and 14
// in 15. With all complete the loop would never end.
void GatChaManager::Draw(std::int32_t slot) {
  name[slot].clear();
  index[slot] = 0;
  engine::Random& random = game().random();
  // A draw that lands on a complete artifact is drawn again; another one is not complete.
  for (;;) {
    const int picked = ArtifactAt(random.Range(0.0f, 100.0f));
    const std::int32_t next = Level(picked) + 1;
    if (next > Cap(picked)) continue;
    core::SavedPrefs& saved = *field_.prefs;
    // Saved at once, so the next draw of an eleven sees the new level and cannot push an artifact
    // past its cap.
    kArtifacts[picked].setLevel(saved, next);
    name[slot] = std::string(kArtifacts[picked].name);
    index[slot] = picked;
    return;
  }
}

void GatChaManager::GoGoGatCha(std::int32_t seed) {
  if (!field_.prefs || seed < 0 || seed >= kSlotCount) {
    (void)engine::Refused("GatChaManager.GoGoGatCha", "no slot " + std::to_string(seed));
    return;
  }
  if (AllCapped()) {
    ShowAllCollected();
    return;
  }
  Draw(seed);
  RefreshItem();
}

void GatChaManager::CountDraws(std::int32_t draws) {
  core::PlayerPrefsManager& prefs = *field_.prefs;
  if (prefs.questInfo.empty()) {
    engine::LogWarning("GatChaManager: mission list 1 is not loaded; the draws are not counted");
    return;
  }
  core::QuestEntry& quest = prefs.questInfo[0];
  constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
  // The room is tested before adding, since signed overflow is undefined; a count that would pass
  // the limit stops at it.
  quest.daily_ArtiGatcha =
      quest.daily_ArtiGatcha > kIntMax - draws ? kIntMax : quest.daily_ArtiGatcha + draws;
  // From 995, eleven draws would make 1006 and are stored as 1000. A count already there or higher
  // is left alone.
  if (quest.All_Gatcha < kAllGatchaMax) {
    quest.All_Gatcha = std::min<std::int64_t>(quest.All_Gatcha + draws, kAllGatchaMax);
  }
  engine::ReportIfFailed("GatChaManager: mission list 1", prefs.SavequestInfo());
}

void GatChaManager::GatCha_1() {
  if (!field_.prefs) return;
  ShowCovers();
  if (!DiaPass(kSinglePrice)) return;
  // Checked before Pay, so a full collection costs nothing and Draw can rely on finding room.
  if (AllCapped()) {
    ShowAllCollected();
    return;
  }
  if (!Pay(kSinglePrice)) return;
  Draw(0);
  if (artifactPopManager) artifactPopManager->SetTextAll(index, name, 0);
  CountDraws(1);
  GatchaUpdate();
}

void GatChaManager::GatCha_11() {
  if (!field_.prefs) return;
  ShowCovers();
  if (!DiaPass(kElevenPrice)) return;
  if (AllCapped()) {
    ShowAllCollected();
    return;
  }
  // Eleven draws could not all land: refused before anything is spent.
  if (LevelsLeft() < kElevenDraws) {
    if (field_.popUps) field_.popUps->ShowWarnnigProcess(kTooFewLevelsLeft);
    return;
  }
  if (!Pay(kElevenPrice)) return;
  // Seeded once, before the loop, from game time in hundredths of a second: 12.5 s gives 1250.
  // Seeding for each slot at the same moment would restart the same sequence every time.
  game().random().InitState(
      static_cast<std::uint32_t>(static_cast<std::int64_t>(game().time() * 100.0)));
  for (std::int32_t slot = 1; slot <= kElevenDraws; ++slot) Draw(slot);
  if (artifactPopManager) artifactPopManager->SetTextAll(index, name, 1);
  CountDraws(kElevenDraws);
  GatchaUpdate();
}

// True means nothing was drawn, for want of a save or because all is complete; false means an
// artifact rose. No diamonds are taken, so RefreshItem is enough and the covers are left alone.
bool GatChaManager::GatCha_Shop() {
  if (!field_.prefs) return true;
  if (AllCapped()) {
    ShowAllCollected();
    return true;
  }
  Draw(0);
  RefreshItem();
  if (ranArtiPopManager) ranArtiPopManager->SetTextAll(index, name, 0);
  return false;
}

}  // namespace progression
