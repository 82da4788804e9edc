#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/RewardedAd.h"
#include "engine/Behaviour.h"
#include "platform/AdsKit.h"
#include "training/BoosterTime.h"

namespace core {
class GameClock;
}
namespace engine {
class Node;
struct TextLabel;
}  // namespace engine

namespace training {

class HomeField;

// What the three timed buffs (the auto attack, toughness x3, gold x3) share: an end moment kept
// in the save, so a buff runs on while the game is closed; a grant of time for a rewarded ad;
// the switch of a buff that runs (or that a VIP package owns for good). The buff runs on a node
// of its own that no screen hides; what the player sees of it is its view.
class TimedBuff : public engine::Behaviour {
 public:
  // What sets one buff apart.
  struct Kind {
    SavedMoment end;
    double addTime;         // seconds an ad adds to a running buff
    double expiredAdGrant;  // seconds an ad gives a buff that has run out
    int offerIndex;         // the booster offer that sells it (ShowBuffProcess)
  };

  // field and clock must outlive the buff; ads may be null (no ad is ever ready).
  TimedBuff(HomeField& field, core::GameClock& clock, platform::AdsKit* ads, const Kind& kind);
  ~TimedBuff() override;

  // The buff on screen: child 0 its off image (shown: the effect is off or paused), child 1
  // its text. Null: a buff nobody sees, which still runs.
  engine::Node* view = nullptr;
  double addTime;
  std::int64_t unbiasedTimerEndTimestamp = 0;  // microseconds since 1970; 0: not set
  double unbiasedRemaining = 0.0;              // seconds, as the last step saw them

  // Reads the saved end moment.
  void Awake() override;

  // The ad's grant: addTime more on a running buff, expiredAdGrant from now on one that has
  // run out; the off image goes.
  void TEST_Btn();
  // Toggles the off image of a buff the VIP package owns or that runs; otherwise nothing.
  void VIP_BUFF();
  // Offers the grant for a rewarded ad (the no-ads package gets it at once, uncounted). One
  // ad at a time: a second request while one runs is ignored.
  void BuffAds();
  // The payout after the ad: the offer closes and the time is granted.
  bool BuffAdsInvo();

  // The switch applies: a VIP package owns the buff or it runs.
  bool isSwitchable() const;
  bool isOwnedForGood() const;
  // Its offer would open now: no package owns it and no ad of it plays.
  virtual bool offerOpens() const;
  int offerIndex() const { return kind_.offerIndex; }
  bool isAdInFlight() const { return ad_.inFlight(); }

 protected:
  virtual bool VipOwns(std::int32_t vip) const = 0;
  // The running flag the switch reads (isAutoAbsOn, isBoosterMattzip, isGoldTriple).
  virtual bool isRunning() const = 0;

  // The boosters act once the start-up has loaded the saved records.
  bool DataReady() const;
  // end - now in seconds, kept in unbiasedRemaining.
  double Remaining();
  // A running buff gets `running` seconds more, one that has run out `expired` from now; the
  // new end is saved and the off image hidden.
  void Grant(double running, double expired);

  engine::Node* OffImage() const;
  engine::TextLabel* Text() const;
  bool OffShown() const;

  HomeField& field_;
  core::GameClock& clock_;

 private:
  Kind kind_;
  core::RewardedAd ad_;
};

}  // namespace training
