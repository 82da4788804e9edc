#include "server/TopLists.h"

#include <algorithm>

namespace server {
namespace {

// Boards are named by the callers; a flood of made-up names must not grow memory.
constexpr std::size_t kMaxLists = 256;
// Each answer is a distinct window of one list; a few are asked for again and again.
constexpr std::size_t kMaxAnswers = 16;

}  // namespace

std::string TopList::answer(const std::string& key,
                            const std::function<std::string()>& make) const {
  std::lock_guard lock(mutex_);
  auto found = answers_.find(key);
  if (found != answers_.end()) return found->second;
  std::string made = make();
  if (answers_.size() < kMaxAnswers) answers_.emplace(key, made);
  return made;
}

bool TopList::holds(const std::string& playerId) const {
  return std::any_of(rows_.begin(), rows_.end(),
                     [&](const TopRow& row) { return row.playerId == playerId; });
}

bool TopList::touchedBy(const std::string& playerId, std::int64_t value, std::size_t depth) const {
  // A list shorter than its depth holds everyone: any value may join it.
  if (rows_.size() < depth || holds(playerId)) return true;
  const TopRow& last = rows_.back();
  return value > last.value || (value == last.value && playerId > last.playerId);
}

TopLists::TopLists(Loader loader, std::size_t depth, Clock::duration maxAge)
    : loader_(std::move(loader)), depth_(depth), maxAge_(maxAge) {}

bool TopLists::usable(const Entry& e, Clock::time_point now) const {
  return e.list && e.listGeneration == e.generation && now - e.readAt < maxAge_;
}

std::shared_ptr<TopLists::Entry> TopLists::entry(const std::string& name) {
  auto found = entries_.find(name);
  if (found != entries_.end()) return found->second;
  if (entries_.size() >= kMaxLists) {
    auto idle = std::find_if(entries_.begin(), entries_.end(),
                             [](const auto& kv) { return kv.second->readsUnderway == 0; });
    if (idle != entries_.end()) entries_.erase(idle);
  }
  return entries_.emplace(name, std::make_shared<Entry>()).first->second;
}

base::Expected<std::shared_ptr<const TopList>> TopLists::get(const std::string& name) {
  std::shared_ptr<Entry> e;
  {
    std::lock_guard lock(mutex_);
    e = entry(name);
    if (usable(*e, Clock::now())) return e->list;
    // Merely old: while one request reads it again, the others are served the old rows.
    if (e->list && e->listGeneration == e->generation && e->readsUnderway > 0) return e->list;
  }
  std::lock_guard reading(e->loading);
  const auto started = Clock::now();
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    if (usable(*e, started)) return e->list;  // read by the request before us
    generation = e->generation;
    ++e->readsUnderway;
  }
  auto rows = loader_(name, depth_);
  std::lock_guard lock(mutex_);
  --e->readsUnderway;
  if (!rows) return rows.error();
  auto list = std::make_shared<const TopList>(std::move(rows).value());
  // A change noted while the rows were being read leaves this list stale at once.
  e->list = list;
  e->listGeneration = generation;
  e->readAt = started;
  return list;
}

std::shared_ptr<const TopList> TopLists::peek(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(name);
  if (found == entries_.end() || !usable(*found->second, Clock::now())) return nullptr;
  return found->second->list;
}

void TopLists::valueWritten(const std::string& name, const std::string& playerId,
                            std::int64_t value) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(name);
  if (found == entries_.end()) return;
  Entry& e = *found->second;
  // A read underway may have started before the write: it cannot be trusted to show it.
  if (e.readsUnderway > 0 || !e.list || e.list->touchedBy(playerId, value, depth_)) ++e.generation;
}

void TopLists::listChanged(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(name);
  if (found != entries_.end()) ++found->second->generation;
}

void TopLists::playerChanged(const std::string& playerId) {
  std::lock_guard lock(mutex_);
  for (auto& [name, e] : entries_) {
    if (e->readsUnderway > 0 || !e->list || e->list->holds(playerId)) ++e->generation;
  }
}

void TopLists::allChanged() {
  std::lock_guard lock(mutex_);
  for (auto& [name, e] : entries_) ++e->generation;
}

}  // namespace server
