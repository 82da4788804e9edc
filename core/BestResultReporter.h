#pragma once

namespace core {

// Where the save store sends a new best result once it has stored it: the ranking service
// in the game, a recorder in tests.
class BestResultReporter {
 public:
  virtual ~BestResultReporter() = default;

  // The next Infinite Tower floor to fight, as just stored.
  virtual void RankingRecordMuganTop(int floor) = 0;
  // The best mini-game combo, as just stored.
  virtual void RankingRecordMinini(int combo) = 0;
};

// For runs without the ranking service (tools, offline tests).
class NoBestResultReporter final : public BestResultReporter {
 public:
  void RankingRecordMuganTop(int) override {}
  void RankingRecordMinini(int) override {}
};

}  // namespace core
