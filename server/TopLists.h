#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Expected.h"

namespace server {

// One row of a top list: a player's statistic on a board or best score in a ranking table.
struct TopRow {
  std::string playerId;
  std::string nickname;
  std::int64_t value = 0;
  std::string tag;
};

// The first rows of one list as read at one moment, best first (value, then player id, both
// descending), with the answers already written from them: each answer is made once per
// read of the list, however often it is asked for.
class TopList {
 public:
  explicit TopList(std::vector<TopRow> rows) : rows_(std::move(rows)) {}
  const std::vector<TopRow>& rows() const { return rows_; }

  // The answer stored under key, made by make() the first time.
  std::string answer(const std::string& key, const std::function<std::string()>& make) const;

  // Whether a new value of the player could change these rows, given that the list held
  // depth rows at most when it was read.
  bool touchedBy(const std::string& playerId, std::int64_t value, std::size_t depth) const;
  bool holds(const std::string& playerId) const;

 private:
  std::vector<TopRow> rows_;
  mutable std::mutex mutex_;
  mutable std::unordered_map<std::string, std::string> answers_;
};

// The top lists of boards or ranking tables, kept in memory so that the hottest reads wait
// for no database. A list is read again on the first request after a write of this process
// that may have changed it, and at the latest maxAge after it was read: how long a write
// made by another instance (or the admin command) can stay unseen.
class TopLists {
 public:
  using Clock = std::chrono::steady_clock;
  using Loader = std::function<base::Expected<std::vector<TopRow>>(const std::string& name,
                                                                   std::size_t depth)>;

  TopLists(Loader loader, std::size_t depth, Clock::duration maxAge);

  std::size_t depth() const { return depth_; }
  base::Expected<std::shared_ptr<const TopList>> get(const std::string& name);
  // The list when get() would return it without reading the database, else null.
  std::shared_ptr<const TopList> peek(const std::string& name);

  // Call after the write has been committed.
  void valueWritten(const std::string& name, const std::string& playerId, std::int64_t value);
  void listChanged(const std::string& name);
  void playerChanged(const std::string& playerId);  // a new nickname
  void allChanged();

 private:
  struct Entry {
    std::mutex loading;  // one read of the list at a time
    std::shared_ptr<const TopList> list;
    std::uint64_t generation = 0;      // moves on with every change that may touch the list
    std::uint64_t listGeneration = 0;  // the generation the list was read at
    Clock::time_point readAt;
    int readsUnderway = 0;
  };

  // Under mutex_.
  bool usable(const Entry& e, Clock::time_point now) const;
  std::shared_ptr<Entry> entry(const std::string& name);

  Loader loader_;
  std::size_t depth_;
  Clock::duration maxAge_;
  std::mutex mutex_;  // guards the map and every entry but its loading mutex
  std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
};

}  // namespace server
