/*
 * Opens bought boxes one at a time in a single coroutine and hands out what they hold.
 * RandoBoxInit checks a request, puts it at the back of the pending_ queue and sees that Open is
 * running, either by starting it or by showing the node, whose OnEnable does so. Open works from
 * the front of the queue, waits out the clip, then shows a prepaid amount, makes an artifact draw
 * or pays a consolation prize. The numbers 0 to 3 serve as box kinds, prize kinds and columns of
 * kConsolation, so the enum and the table must change together.
 */
#include "training/RandomBoxOpen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Report.h"
#include "shell/PopUpObjectManager.h"
#include "training/FreeArtifactDraw.h"
#include "training/HomeField.h"

namespace training {
namespace {

struct Bounds {
  std::int32_t low = 0;   // included
  std::int32_t high = 0;  // excluded
};

// Consolation amounts per box (A, B, C) and prize kind (keys, diamonds, gupbap, ssalbap).
constexpr std::array<std::array<Bounds, 4>, 3> kConsolation{{
    {{{1, 3}, {10, 100}, {100, 1000}, {50, 500}}},
    {{{1, 5}, {10, 300}, {100, 3000}, {50, 1500}}},
    {{{1, 10}, {10, 500}, {100, 5000}, {50, 2500}}},
}};

// Gives the kConsolation row, so 746 becomes 1; the -1 for other kinds doubles as the test for an
// artifact box.
int ArtifactRow(std::int32_t boxIndex) {
  switch (boxIndex) {
    case RandomBoxOpen::kArtifactA:
      return 0;
    case RandomBoxOpen::kArtifactB:
      return 1;
    case RandomBoxOpen::kArtifactC:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

void RandomBoxOpen::ShowReward(std::int32_t kind, std::int32_t amount) {
  if (field_.popUps) {
    field_.popUps->ShowMuganRewordpop(kind, amount);
  } else {
    engine::LogError("RandomBoxOpen: no PopUpObjectManager to show the prize");
  }
}

bool RandomBoxOpen::IsKnownKind(std::int32_t kind) {
  return (kind >= kKeys && kind <= kSsalbap) || ArtifactRow(kind) >= 0;
}

base::Status RandomBoxOpen::RandoBoxInit(std::int32_t _index, std::int32_t _amout) {
  if (!IsKnownKind(_index)) {
    return base::Error{"RandomBoxOpen: box kind " + std::to_string(_index) + " does not exist"};
  }
  if (_amout < 0) {
    return base::Error{"RandomBoxOpen: a box cannot hold " + std::to_string(_amout)};
  }
  // A box bought while another opens waits its turn instead of replacing it.
  pending_.emplace_back(_index, _amout);
  // The box must be queued before this, since OnEnable starts nothing on an empty queue. If Open
  // is already running, neither branch applies and its loop picks the box up.
  if (!node().activeSelf()) {
    node().SetActive(true);  // showing it starts the opening
  } else if (!AmimStart.IsRunning()) {
    AmimStart = StartRoutine(Open());
  }
  return base::Ok();
}

// The running check keeps two coroutines from working on one queue.
void RandomBoxOpen::OnEnable() {
  if (!pending_.empty() && !AmimStart.IsRunning()) AmimStart = StartRoutine(Open());
}

base::Expected<RandomBoxOpen::Prize> RandomBoxOpen::DrawConsolation(std::int32_t boxIndex,
                                                                    engine::Random& random) {
  const int row = ArtifactRow(boxIndex);
  if (row < 0) {
    return base::Error{"RandomBoxOpen: box kind " + std::to_string(boxIndex) +
                       " is no artifact box"};
  }
  Prize prize;
  // The upper bound is excluded, so this gives 0 to 3. Box 746 with kind 2 reads row 1, column 2,
  // {100, 3000}, and pays 100 to 2999.
  prize.kind = random.Range(0, 4);
  const Bounds bounds = kConsolation[row][prize.kind];
  prize.amount = random.Range(bounds.low, bounds.high);
  return prize;
}

base::Status RandomBoxOpen::CreditPrize(const Prize& prize) {
  core::PlayerPrefsManager* prefs = field_.prefs;
  if (!prefs) return base::Error{"RandomBoxOpen.CreditPrize: no PlayerPrefsManager"};
  if (prize.amount < 0) return base::Error{"RandomBoxOpen.CreditPrize: negative prize"};
  core::Currency currency = core::Currency::Key;
  switch (prize.kind) {
    case kKeys:
      currency = core::Currency::Key;
      break;
    case kDiamonds:
      currency = core::Currency::Diamond;
      break;
    case kGupbap:
      currency = core::Currency::Gupbap;
      break;
    case kSsalbap:
      // Added to the balance of now: rice earned while the box opened is kept.
      currency = core::Currency::Ssalbap;
      break;
    default:
      return base::Error{"RandomBoxOpen.CreditPrize: prize kind " + std::to_string(prize.kind) +
                         " does not exist"};
  }
  if (auto paid = prefs->purse().Pay(currency, prize.amount); !paid) {
    return engine::Reported("RandomBoxOpen.CreditPrize", paid.error());
  }
  return base::Ok();
}

// The call itself makes the draw, so it must run once per box. Without a manager it answers true,
// which sends the box to the consolation prize.
bool RandomBoxOpen::ArtifactsComplete() {
  if (gatChaManager) return gatChaManager->GatCha_Shop();
  engine::LogError("RandomBoxOpen: no GatChaManager to draw an artifact; the consolation prize");
  return true;
}

engine::Routine RandomBoxOpen::Open() {
  while (!pending_.empty()) {
    index = pending_.front().first;
    amout = pending_.front().second;
    co_await engine::NextFrame{};
    // A missing clip node or animator is logged but does not end the opening: the wait and the
    // reward still follow.
    engine::Node* clipNode = node().GetChild(1);
    auto* animator = clipNode ? clipNode->GetComponent<engine::Animator>() : nullptr;
    if (animator) {
      animator->speed = 1.0f;
      if (base::Status played = animator->Play(kOpenClip); !played) {
        engine::LogError("RandomBoxOpen: " + played.error().message);
      }
    } else {
      engine::LogError("RandomBoxOpen: no animator on child 1 for \"Box_open 1\"");
    }
    co_await engine::Seconds{kOpenSeconds};

    // The box stays queued until its clip is over, so pendingCount includes it, and an opening cut
    // short before this leaves it for the next start. index and amout keep its values from here
    // on.
    pending_.pop_front();
    if (index >= kKeys && index <= kSsalbap) {
      ShowReward(index, amout);  // the shop has paid it already
    } else if (ArtifactsComplete()) {
      // An artifact box draws an artifact and shows it; once every artifact is complete it
      // pays a consolation prize instead, so a bought box never comes out empty.
      base::Expected<Prize> prize = DrawConsolation(index, game().random());
      if (!prize) {
        engine::LogError(prize.error().message);
      } else {
        ShowReward(prize->kind, prize->amount);
        if (base::Status credited = CreditPrize(*prize); !credited) {
          engine::LogError(credited.error().message);
        }
      }
    }
    if (field_.wallet) (void)field_.wallet->ShowAllMoney();
  }
  // The coroutine does not wait between finding the queue empty and this line, so no box can slip
  // in unnoticed; the next one shows the node again.
  node().SetActive(false);
}

}  // namespace training
