/*
 * Stores players and what belongs to them in SQLite or PostgreSQL with one set of SQL. Nearly
 * every method hands a body to transact, which runs it as one transaction, repeats it on
 * contention and rolls back when it returns an error or a refusal. PostgreSQL work and SQLite
 * reads borrow a connection from the pool, while SQLite writes go through the write queue.
 * Sessions and top lists are also kept in memory, and the lists are told of a change after its
 * commit. openStorage must add the connections and migrate the schema before the storage is used.
 */
#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "server/Crypto.h"
#include "server/SqlConnection.h"
#include "server/Storage.h"
#include "server/TopLists.h"
#include "server/WriteQueue.h"

namespace server {
namespace {

// The game's one virtual currency: the PVP reward code.
const char* const kCurrencies[] = {"RC"};

// Schema steps in order; the position of a step (from 1) is the schema version it brings.
// The SQL is common to SQLite and PostgreSQL.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  custom_hash TEXT NOT NULL UNIQUE,
  nickname TEXT NOT NULL DEFAULT '',
  created_ms BIGINT NOT NULL,
  last_access_ms BIGINT NOT NULL,
  is_bot BIGINT NOT NULL DEFAULT 0,
  data_version BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  expires_ms BIGINT NOT NULL
);
CREATE INDEX sessions_player ON sessions (player_id, expires_ms);
CREATE TABLE currencies (
  player_id TEXT NOT NULL REFERENCES players(id),
  code TEXT NOT NULL,
  amount BIGINT NOT NULL,
  PRIMARY KEY (player_id, code)
);
CREATE TABLE catalog_items (
  catalog_version TEXT NOT NULL,
  item_id TEXT NOT NULL,
  display_name TEXT NOT NULL,
  PRIMARY KEY (catalog_version, item_id)
);
CREATE TABLE catalog_prices (
  catalog_version TEXT NOT NULL,
  item_id TEXT NOT NULL,
  currency TEXT NOT NULL,
  price BIGINT NOT NULL,
  PRIMARY KEY (catalog_version, item_id, currency)
);
CREATE TABLE inventory (
  instance_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  item_id TEXT NOT NULL,
  catalog_version TEXT NOT NULL,
  currency TEXT NOT NULL,
  unit_price BIGINT NOT NULL,
  purchased_ms BIGINT NOT NULL
);
CREATE INDEX inventory_player ON inventory (player_id, purchased_ms);
CREATE TABLE user_data (
  player_id TEXT NOT NULL REFERENCES players(id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  is_public BIGINT NOT NULL,
  updated_ms BIGINT NOT NULL,
  PRIMARY KEY (player_id, key)
);
CREATE TABLE statistics (
  board TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  value BIGINT NOT NULL,
  updated_ms BIGINT NOT NULL,
  PRIMARY KEY (board, player_id)
);
CREATE INDEX statistics_rank ON statistics (board, value, player_id);
CREATE TABLE mail (
  uid TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  item_code TEXT NOT NULL,
  item_count BIGINT NOT NULL,
  message TEXT NOT NULL,
  created_ms BIGINT NOT NULL,
  expires_ms BIGINT NOT NULL,
  used_ms BIGINT
);
CREATE INDEX mail_player ON mail (player_id, created_ms);
CREATE TABLE grants (
  id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  item_code TEXT NOT NULL,
  item_count BIGINT NOT NULL,
  created_ms BIGINT NOT NULL
);
CREATE INDEX grants_player ON grants (player_id, item_code, item_count);
CREATE TABLE coupons (
  code TEXT PRIMARY KEY,
  item_code TEXT NOT NULL,
  item_count BIGINT NOT NULL,
  usage_limit BIGINT NOT NULL,
  used_count BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE coupon_uses (
  code TEXT NOT NULL REFERENCES coupons(code),
  player_id TEXT NOT NULL REFERENCES players(id),
  used_ms BIGINT NOT NULL,
  PRIMARY KEY (code, player_id)
);
CREATE TABLE cloud_values (
  player_id TEXT NOT NULL REFERENCES players(id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated_ms BIGINT NOT NULL,
  PRIMARY KEY (player_id, key)
);
CREATE TABLE rankings (
  table_id TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL,
  tag TEXT NOT NULL,
  updated_ms BIGINT NOT NULL,
  PRIMARY KEY (table_id, player_id)
);
CREATE INDEX rankings_rank ON rankings (table_id, score, player_id);
CREATE TABLE invites (
  player_id TEXT NOT NULL REFERENCES players(id),
  code TEXT NOT NULL,
  created_ms BIGINT NOT NULL,
  PRIMARY KEY (player_id, code)
);
CREATE TABLE notices (id BIGINT PRIMARY KEY, text TEXT NOT NULL);
-- The weekly PVP reward items: the client spends the "RC" code by buying the item of its
-- bracket at its price, which brings the balance back to 0.
INSERT INTO catalog_items VALUES
  ('0', 'Ranking_1', 'PvP 1위'), ('0', 'Ranking_2', 'PvP 2위'), ('0', 'Ranking_3', 'PvP 3위'),
  ('0', 'Ranking_4-10', 'PvP 4-10위'), ('0', 'Ranking_11-30', 'PvP 11-30위'),
  ('0', 'Ranking_31-50', 'PvP 31-50위'), ('0', 'Ranking_51-100', 'PvP 51-100위'),
  ('0', 'Ranking_101', 'PvP 101위 이하'), ('0', 'Ranking_646', 'PvP 시즌');
INSERT INTO catalog_prices VALUES
  ('0', 'Ranking_1', 'RC', 1), ('0', 'Ranking_2', 'RC', 2), ('0', 'Ranking_3', 'RC', 3),
  ('0', 'Ranking_4-10', 'RC', 4), ('0', 'Ranking_11-30', 'RC', 5),
  ('0', 'Ranking_31-50', 'RC', 6), ('0', 'Ranking_51-100', 'RC', 7),
  ('0', 'Ranking_101', 'RC', 8), ('0', 'Ranking_646', 'RC', 10);
)sql",
    // Who each PVP reward run has paid, so that running it again pays nobody twice.
    R"sql(
CREATE TABLE reward_runs (
  run TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  paid_ms BIGINT NOT NULL,
  PRIMARY KEY (run, player_id)
);
)sql",
    // Where each grant comes from (a coupon's can be answered again while unmailed), the
    // versions of cloud values with the value each save replaced, and the accounts already
    // owed their first-duel diamonds.
    R"sql(
ALTER TABLE grants ADD COLUMN source TEXT NOT NULL DEFAULT '';
ALTER TABLE cloud_values ADD COLUMN version BIGINT NOT NULL DEFAULT 1;
ALTER TABLE cloud_values ADD COLUMN previous_value TEXT;
ALTER TABLE cloud_values ADD COLUMN previous_version BIGINT;
ALTER TABLE cloud_values ADD COLUMN previous_updated_ms BIGINT;
CREATE TABLE first_duel_grants (
  player_id TEXT PRIMARY KEY REFERENCES players(id),
  granted_ms BIGINT NOT NULL
);
)sql",
};

// NULL gives 0, and so does text that is no number or does not fit, since from_chars then leaves
// value alone. aroundPlayer counts on this for a player who has no row on the board.
std::int64_t toInt(const std::optional<std::string>& text) {
  std::int64_t value = 0;
  if (text) std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

// NULL and empty text come out the same, so a caller that must tell them apart tests the optional
// first, as loadValue does.
std::string toText(const std::optional<std::string>& text) { return text.value_or(""); }

template <class T>
bool shouldCommit(const T&) {
  return true;
}
// The more specialized overload, picked for any Reply. It turns a refusal into a rollback, so a
// body may write first and refuse later: writeUserData and useCoupon depend on that to undo what
// they have already done.
template <class T>
bool shouldCommit(const Reply<T>& reply) {
  return reply.outcome == Outcome::Ok;
}

// A refusal is a successful Expected that carries an outcome, not an error. transact therefore
// rolls it back without trying again, and the value inside stays at its default.
template <class T>
base::Expected<Reply<T>> refuse(Outcome outcome) {
  Reply<T> reply;
  reply.outcome = outcome;
  return reply;
}

// Idle connections shared by the worker threads. A connection is owned either by idle_ or by one
// Lease, so no two threads use the same one at once.
class ConnectionPool {
 public:
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> conn)
        : pool_(pool), conn_(std::move(conn)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    // Returning the connection in the destructor covers every way out of transact, exceptions
    // included. The pool has to outlive its leases.
    ~Lease() { pool_.giveBack(std::move(conn_)); }
    SqlConnection& operator*() { return *conn_; }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<SqlConnection> conn_;
  };

  // Takes no lock and wakes nobody, so it belongs to the setup, before other threads can reach the
  // pool.
  void add(std::unique_ptr<SqlConnection> conn) { idle_.push_back(std::move(conn)); }

  Lease acquire() {
    std::unique_lock lock(mutex_);
    // Waits without a time limit until a lease ends. With an empty pool it would wait for good,
    // which is why openStorage asks for at least one connection.
    available_.wait(lock, [&] { return !idle_.empty(); });
    // Taken from the back, where giveBack puts them, so the connection used last goes out first
    // and its prepared statements get used again.
    auto conn = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(conn));
  }

 private:
  void giveBack(std::unique_ptr<SqlConnection> conn) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(conn));
    }
    // Notified after the lock is released, so the woken thread does not run straight into a held
    // mutex.
    available_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

// Tickets found in the database, so that a signed-in call does not wait for it. A ticket is
// never withdrawn before it expires; one removed by hand is still honoured for up to a
// minute, until its next check.
class SessionCache {
 public:
  // Looks at the age of the check and not at the expiry of the ticket; both callers compare
  // expiresAt themselves. An entry checked at 1000 still answers at 61000 and no longer at 61001,
  // when the ticket has to be read from the database again.
  std::optional<SessionInfo> find(const std::string& ticketHash, Millis now) {
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(ticketHash);
    if (found == sessions_.end() || now - found->second.checkedAt > kRecheckMs) return std::nullopt;
    return found->second.info;
  }

  void keep(const std::string& ticketHash, const SessionInfo& info, Millis now) {
    std::lock_guard lock(mutex_);
    // When full, expired tickets go first. If none of that makes room, everything goes: the cost
    // is one database read for each ticket that is used again, and the map stays within its limit
    // without any order of use to maintain.
    if (sessions_.size() >= kMaxSessions) {
      std::erase_if(sessions_, [&](const auto& kv) { return kv.second.info.expiresAt <= now; });
      if (sessions_.size() >= kMaxSessions) sessions_.clear();
    }
    sessions_[ticketHash] = {info, now};
  }

 private:
  static constexpr Millis kRecheckMs = 60000;
  static constexpr std::size_t kMaxSessions = 200000;
  // checkedAt is the time the database confirmed the ticket, not the last time it was used, so a
  // busy ticket is checked again as often as a quiet one.
  struct Known {
    SessionInfo info;
    Millis checkedAt = 0;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Known> sessions_;
};

class SqlStorage final : public Storage {
 public:
  // The two lists load themselves through callbacks that hold this, so the object must stay where
  // it was built. A callback runs a read transaction and so borrows a connection of the pool; it
  // must not be reached from inside a transact body, which holds one already.
  SqlStorage(Dialect dialect, std::string name)
      : dialect_(dialect),
        name_(std::move(name)),
        boards_([this](const std::string& board,
                       std::size_t depth) { return readBoardTop(board, depth); },
                kTopDepth, std::chrono::milliseconds(kTopMaxAge)),
        rankings_([this](const std::string& table,
                         std::size_t depth) { return readRankingTop(table, depth); },
                  kTopDepth, std::chrono::milliseconds(kTopMaxAge)) {}

  ConnectionPool& pool() { return pool_; }
  // On SQLite every write goes through one connection of its own.
  void writeThrough(std::unique_ptr<SqlConnection> writer) {
    // A set writer_ is what makes transact send writes to the queue, so this has to come before
    // migrate, the first write.
    writer_ = std::make_unique<WriteQueue>(std::move(writer));
  }

  base::Status migrate() {
    // All missing steps and the new version number commit together. A step that fails leaves the
    // database at the version it had, and the next start tries the same steps again.
    return transact(true, [&](SqlConnection& c) -> base::Status {
      if (dialect_ == Dialect::Postgres) {
        // Instances starting together on one database take turns.
        auto locked = c.run("SELECT pg_advisory_xact_lock(4815162342)", {});
        // The lock belongs to the transaction and goes with its commit or rollback. An instance
        // that waited here reads the version afterwards, finds the steps done and applies none.
        if (!locked) return locked.error();
      }
      auto meta =
          c.script("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
      if (!meta) return meta;
      auto version = c.run("SELECT value FROM meta WHERE key = 'schema_version'", {});
      if (!version) return version.error();
      // A new database has no version row and counts as version 0, so every step runs.
      std::int64_t current = version->rows.empty() ? 0 : toInt(version->rows[0][0]);
      const std::int64_t latest = std::size(kMigrations);
      // A newer schema may hold tables this code does not understand, so the start fails rather
      // than writing to it.
      if (current > latest) {
        return base::Error{"the database has schema version " + std::to_string(current) +
                           ", newer than this server knows (" + std::to_string(latest) + ")"};
      }
      // At version 1 with three steps, kMigrations[1] and kMigrations[2] run, named as steps 2 and
      // 3 in an error. Steps already counted are skipped, so a schema change has to be a new step
      // at the end; an edit to an old one would not reach existing databases.
      for (std::int64_t step = current; step < latest; ++step) {
        auto applied = c.script(kMigrations[step]);
        if (!applied) {
          return base::Error{"schema step " + std::to_string(step + 1) +
                             " failed: " + applied.error().message};
        }
      }
      auto stored = c.run(
          "INSERT INTO meta (key, value) VALUES ('schema_version', ?) "
          "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
          {std::to_string(latest)});
      if (!stored) return stored.error();
      return base::Ok();
    });
  }

  // --- accounts and sessions ---

  base::Expected<Reply<PlayerRef>> login(const std::string& customIdHash, bool create,
                                         const std::string& nickname, Millis now) override {
    // Kept outside the body because the top lists may be told of a new name after the commit and
    // not before.
    bool renamed = false;
    auto done = transact(true, [&](SqlConnection& c) -> base::Expected<Reply<PlayerRef>> {
      // The body can run again after contention, so what an abandoned attempt set here has to be
      // cleared.
      renamed = false;
      // The second round serves a lost race: the insert then changes nothing because another login
      // has created the account, and the select finds that account. If it is still not there, the
      // error below ends the login.
      for (int round = 0; round < 2; ++round) {
        auto found =
            c.run("SELECT id, nickname FROM players WHERE custom_hash = ?", {customIdHash});
        if (!found) return found.error();
        if (!found->rows.empty()) {
          Reply<PlayerRef> reply;
          reply.value.id = toText(found->rows[0][0]);
          reply.value.nickname = toText(found->rows[0][1]);
          // An empty nickname means that the caller named none, and the stored one stays. The
          // update below writes whichever name is left in the reply.
          if (!nickname.empty() && nickname != reply.value.nickname) {
            reply.value.nickname = nickname;
            renamed = true;
          }
          auto touched = c.run("UPDATE players SET last_access_ms = ?, nickname = ? WHERE id = ?",
                               {now, reply.value.nickname, reply.value.id});
          if (!touched) return touched.error();
          return reply;
        }
        if (!create) return refuse<PlayerRef>(Outcome::NotFound);
        Reply<PlayerRef> reply;
        reply.value = {randomHex(8), nickname, true};
        auto inserted = c.run(
            "INSERT INTO players (id, custom_hash, nickname, created_ms, last_access_ms) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (custom_hash) DO NOTHING",
            {reply.value.id, customIdHash, nickname, now, now});
        if (!inserted) return inserted.error();
        if (inserted->changes == 0) continue;  // created by a login racing this one
        // Each player starts with a row of 0 per currency. subtract needs it to tell a currency
        // the player lacks money in from one that does not exist.
        for (const char* code : kCurrencies) {
          auto wallet = c.run("INSERT INTO currencies (player_id, code, amount) VALUES (?, ?, 0)",
                              {reply.value.id, std::string(code)});
          if (!wallet) return wallet.error();
        }
        return reply;
      }
      return base::Error{"the account could neither be found nor created"};
    });
    // Top lists show nicknames.
    if (done && renamed) {
      boards_.playerChanged(done->value.id);
      rankings_.playerChanged(done->value.id);
    }
    return done;
  }

  base::Status createSession(const std::string& ticketHash, const std::string& playerId,
                             Millis expiresAt) override {
    return transact(true, [&](SqlConnection& c) -> base::Status {
      // A player's old tickets go when a new one is made, so the table stays small.
      auto swept = c.run("DELETE FROM sessions WHERE player_id = ? AND expires_ms < ?",
                         {playerId, expiresAt - 2 * 86400000LL});
      if (!swept) return swept.error();
      auto made =
          c.run("INSERT INTO sessions (ticket_hash, player_id, expires_ms) VALUES (?, ?, ?)",
                {ticketHash, playerId, expiresAt});
      if (!made) return made.error();
      return base::Ok();
    });
  }

  std::optional<SessionInfo> knownSession(const std::string& ticketHash, Millis now) override {
    auto known = sessions_.find(ticketHash, now);
    // A ticket that expires exactly now counts as expired, here and in findSession. Nothing is
    // read from the database: an empty answer can mean expired, unknown or simply not seen lately,
    // and the caller has to ask findSession to learn which.
    if (!known || known->expiresAt <= now) return std::nullopt;
    return known;
  }

  base::Expected<std::optional<SessionInfo>> findSession(const std::string& ticketHash,
                                                         Millis now) override {
    auto known = sessions_.find(ticketHash, now);
    if (!known) {
      auto found =
          transact(false, [&](SqlConnection& c) -> base::Expected<std::optional<SessionInfo>> {
            auto row = c.run("SELECT player_id, expires_ms FROM sessions WHERE ticket_hash = ?",
                             {ticketHash});
            if (!row) return row.error();
            if (row->rows.empty()) return std::optional<SessionInfo>{};
            return std::optional<SessionInfo>{
                SessionInfo{toText(row->rows[0][0]), toInt(row->rows[0][1])}};
          });
      if (!found) return found.error();
      // An unknown ticket is not remembered, so each further use of it reads the database again.
      if (!*found) return std::optional<SessionInfo>{};
      known = **found;
      // Kept before the expiry is tested, so an expired ticket that is still in the table is
      // remembered as well and repeated calls with it are answered from memory for a minute.
      sessions_.keep(ticketHash, *known, now);
    }
    if (known->expiresAt <= now) return std::optional<SessionInfo>{};
    return known;
  }

  base::Status recordAccess(const std::string& playerId, Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Status {
      // An id without a player changes no row and still counts as success.
      auto done = c.run("UPDATE players SET last_access_ms = ? WHERE id = ?", {now, playerId});
      if (!done) return done.error();
      return base::Ok();
    });
  }

  base::Expected<bool> playerExists(const std::string& playerId) override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<bool> {
      auto found = c.run("SELECT 1 FROM players WHERE id = ?", {playerId});
      if (!found) return found.error();
      return !found->rows.empty();
    });
  }

  // --- inventory, catalog and purchases ---

  base::Expected<Inventory> inventory(const std::string& playerId) override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<Inventory> {
      Inventory inv;
      auto money = c.run("SELECT code, amount FROM currencies WHERE player_id = ? ORDER BY code",
                         {playerId});
      if (!money) return money.error();
      for (auto& row : money->rows) inv.currencies.emplace_back(toText(row[0]), toInt(row[1]));
      // Oldest first and at most 1000; later purchases beyond that do not appear. The instance id
      // settles the order of items bought in the same millisecond.
      auto items = c.run(
          "SELECT instance_id, item_id, catalog_version, currency, unit_price, purchased_ms "
          "FROM inventory WHERE player_id = ? ORDER BY purchased_ms, instance_id LIMIT 1000",
          {playerId});
      if (!items) return items.error();
      for (auto& row : items->rows) {
        inv.items.push_back({toText(row[0]), toText(row[1]), toText(row[2]), toText(row[3]),
                             toInt(row[4]), toInt(row[5])});
      }
      return inv;
    });
  }

  base::Expected<std::vector<CatalogItem>> catalog(const std::string& version) override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<std::vector<CatalogItem>> {
      auto rows = c.run(
          "SELECT i.item_id, i.display_name, p.currency, p.price FROM catalog_items i "
          "LEFT JOIN catalog_prices p ON p.catalog_version = i.catalog_version "
          "AND p.item_id = i.item_id WHERE i.catalog_version = ? ORDER BY i.item_id, p.currency",
          {version});
      if (!rows) return rows.error();
      // The query gives one row per price, sorted by item, so the rows of an item are neighbours
      // and comparing with the last item is enough to group them. An item with two prices gives
      // two rows and one entry.
      std::vector<CatalogItem> items;
      for (auto& row : rows->rows) {
        if (items.empty() || items.back().itemId != toText(row[0])) {
          items.push_back({version, toText(row[0]), toText(row[1]), {}});
        }
        // An item without a price still comes through the LEFT JOIN, with a NULL currency, and
        // ends up with an empty price list.
        if (row[2]) items.back().prices.emplace_back(toText(row[2]), toInt(row[3]));
      }
      return items;
    });
  }

  base::Expected<Reply<ItemInstance>> purchase(const std::string& playerId,
                                               const std::string& version,
                                               const std::string& itemId,
                                               const std::string& currency, std::int64_t price,
                                               Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Expected<Reply<ItemInstance>> {
      auto listed = c.run(
          "SELECT price FROM catalog_prices WHERE catalog_version = ? AND item_id = ? "
          "AND currency = ?",
          {version, itemId, currency});
      if (!listed) return listed.error();
      // No price in this currency has two causes. An item missing from the catalog is NotFound,
      // one that exists with other prices or none is WrongCurrency.
      if (listed->rows.empty()) {
        auto item = c.run("SELECT 1 FROM catalog_items WHERE catalog_version = ? AND item_id = ?",
                          {version, itemId});
        if (!item) return item.error();
        return refuse<ItemInstance>(item->rows.empty() ? Outcome::NotFound
                                                       : Outcome::WrongCurrency);
      }
      const std::int64_t listedPrice = toInt(listed->rows[0][0]);
      // The price sent by the caller is compared and nothing more; what is charged and recorded is
      // the listed one. A price changed since the client read the catalog thus refuses the
      // purchase.
      if (listedPrice != price) return refuse<ItemInstance>(Outcome::WrongPrice);
      // A free item needs no balance, not even a row for the currency.
      if (listedPrice > 0) {
        // Check and payment are one statement, so two purchases at once cannot both spend the same
        // money. A balance of 5 pays a price of 4 and leaves 1; a balance of 3 matches no row and
        // the purchase is refused.
        auto paid = c.run(
            "UPDATE currencies SET amount = amount - ? WHERE player_id = ? AND code = ? "
            "AND amount >= ?",
            {listedPrice, playerId, currency, listedPrice});
        if (!paid) return paid.error();
        if (paid->changes == 0) return refuse<ItemInstance>(Outcome::InsufficientFunds);
      }
      Reply<ItemInstance> reply;
      reply.value = {randomHex(8), itemId, version, currency, listedPrice, now};
      // In the same transaction as the payment: if this insert fails, the money is back.
      auto kept = c.run(
          "INSERT INTO inventory (instance_id, player_id, item_id, catalog_version, currency, "
          "unit_price, purchased_ms) VALUES (?, ?, ?, ?, ?, ?, ?)",
          {reply.value.instanceId, playerId, itemId, version, currency, listedPrice, now});
      if (!kept) return kept.error();
      return reply;
    });
  }

  base::Expected<Reply<std::int64_t>> subtract(const std::string& playerId,
                                               const std::string& currency,
                                               std::int64_t amount) override {
    return transact(true, [&](SqlConnection& c) -> base::Expected<Reply<std::int64_t>> {
      // RETURNING gives the new balance from the update itself, so no other change can slip in
      // between paying and reading. No row back means that nothing was taken.
      auto paid = c.run(
          "UPDATE currencies SET amount = amount - ? WHERE player_id = ? AND code = ? "
          "AND amount >= ? RETURNING amount",
          {amount, playerId, currency, amount});
      if (!paid) return paid.error();
      if (paid->rows.empty()) {
        // Runs on the refusal path alone, to name the reason: without a row the currency is
        // unknown for this player, with one the balance was too low.
        auto held = c.run("SELECT 1 FROM currencies WHERE player_id = ? AND code = ?",
                          {playerId, currency});
        if (!held) return held.error();
        return refuse<std::int64_t>(held->rows.empty() ? Outcome::WrongCurrency
                                                       : Outcome::InsufficientFunds);
      }
      return Reply<std::int64_t>{Outcome::Ok, toInt(paid->rows[0][0])};
    });
  }

  base::Status setCatalogItem(const CatalogItem& item) override {
    return transact(true, [&](SqlConnection& c) -> base::Status {
      auto upsert = c.run(
          "INSERT INTO catalog_items (catalog_version, item_id, display_name) VALUES (?, ?, ?) "
          "ON CONFLICT (catalog_version, item_id) DO UPDATE SET display_name = "
          "excluded.display_name",
          {item.catalogVersion, item.itemId, item.displayName});
      if (!upsert) return upsert.error();
      // The given prices replace the old set, so a currency left out of item.prices is no longer
      // accepted for the item. Readers see the old set or the new one, since the delete and the
      // inserts commit together. The same currency listed twice breaks the primary key and undoes
      // the whole change.
      auto cleared = c.run("DELETE FROM catalog_prices WHERE catalog_version = ? AND item_id = ?",
                           {item.catalogVersion, item.itemId});
      if (!cleared) return cleared.error();
      for (const auto& [currency, price] : item.prices) {
        auto priced = c.run(
            "INSERT INTO catalog_prices (catalog_version, item_id, currency, price) "
            "VALUES (?, ?, ?, ?)",
            {item.catalogVersion, item.itemId, currency, price});
        if (!priced) return priced.error();
      }
      return base::Ok();
    });
  }

  base::Status setBalance(const std::string& playerId, const std::string& currency,
                          std::int64_t amount) override {
    return transact(true, [&](SqlConnection& c) -> base::Status {
      // Replaces the balance instead of adding to it, and creates the row if the player has none
      // for this currency.
      auto set = c.run(
          "INSERT INTO currencies (player_id, code, amount) VALUES (?, ?, ?) "
          "ON CONFLICT (player_id, code) DO UPDATE SET amount = excluded.amount",
          {playerId, currency, amount});
      if (!set) return set.error();
      return base::Ok();
    });
  }

  // --- user data ---

  base::Expected<Reply<std::int64_t>> writeUserData(const std::string& playerId,
                                                    const UserDataWrite& write, std::size_t maxKeys,
                                                    Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Expected<Reply<std::int64_t>> {
      // The player's row first: on PostgreSQL this locks it, so concurrent writes of one
      // player (on any instance) count their keys one after another.
      auto version = c.run(
          "UPDATE players SET data_version = data_version + 1 WHERE id = ? RETURNING data_version",
          {playerId});
      if (!version) return version.error();
      // A key without a value is deleted. The removals come after this loop, so a key named in
      // both lists ends up removed.
      for (const auto& [key, value] : write.set) {
        auto done =
            value ? c.run(
                        "INSERT INTO user_data (player_id, key, value, is_public, updated_ms) "
                        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (player_id, key) DO UPDATE SET "
                        "value = excluded.value, is_public = excluded.is_public, "
                        "updated_ms = excluded.updated_ms",
                        {playerId, key, *value, std::int64_t{write.isPublic ? 1 : 0}, now})
                  : c.run("DELETE FROM user_data WHERE player_id = ? AND key = ?", {playerId, key});
        if (!done) return done.error();
      }
      for (const auto& key : write.remove) {
        auto done = c.run("DELETE FROM user_data WHERE player_id = ? AND key = ?", {playerId, key});
        if (!done) return done.error();
      }
      // Counted after all changes, so a write may remove and add in one go: with a limit of 10 and
      // 9 keys stored, two new keys and one removal give 10 and pass. Above the limit the refusal
      // rolls back every change, the raised data version included.
      auto count = c.run("SELECT COUNT(*) FROM user_data WHERE player_id = ?", {playerId});
      if (!count) return count.error();
      if (static_cast<std::size_t>(toInt(count->rows[0][0])) > maxKeys) {
        return refuse<std::int64_t>(Outcome::TooManyKeys);
      }
      return Reply<std::int64_t>{Outcome::Ok,
                                 version->rows.empty() ? 0 : toInt(version->rows[0][0])};
    });
  }

  base::Expected<UserData> readUserData(const std::string& playerId, bool publicOnly,
                                        const std::vector<std::string>& keys) override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<UserData> {
      // The two queries differ in the is_public test alone, so private entries are filtered out by
      // the database and do not reach the loop.
      auto rows = c.run(publicOnly ? "SELECT key, value, is_public, updated_ms FROM user_data "
                                     "WHERE player_id = ? AND is_public = 1 ORDER BY key"
                                   : "SELECT key, value, is_public, updated_ms FROM user_data "
                                     "WHERE player_id = ? ORDER BY key",
                        {playerId});
      if (!rows) return rows.error();
      UserData data;
      for (auto& row : rows->rows) {
        std::string key = toText(row[0]);
        // An empty key list asks for everything. Keys that are not stored are left out of the
        // answer without an error.
        if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        data.entries.push_back({key, toText(row[1]), toInt(row[2]) == 1, toInt(row[3])});
      }
      auto version = c.run("SELECT data_version FROM players WHERE id = ?", {playerId});
      if (!version) return version.error();
      // For an unknown player there is no row, and dataVersion keeps the default of UserData.
      if (!version->rows.empty()) data.dataVersion = toInt(version->rows[0][0]);
      return data;
    });
  }

  // --- statistics and leaderboards ---

  base::Status setStatistics(const std::string& playerId,
                             const std::vector<std::pair<std::string, std::int64_t>>& values,
                             Millis now) override {
    auto set = transact(true, [&](SqlConnection& c) -> base::Status {
      // One transaction for the whole list: if one value fails, none is stored. A board named
      // twice ends with its later value.
      for (const auto& [board, value] : values) {
        auto set = c.run(
            "INSERT INTO statistics (board, player_id, value, updated_ms) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (board, player_id) DO UPDATE SET value = excluded.value, "
            "updated_ms = excluded.updated_ms",
            {board, playerId, value, now});
        if (!set) return set.error();
      }
      return base::Ok();
    });
    // The lists in memory hear of the values after the commit, and in the same order, so that they
    // do not show a value that was rolled back.
    if (set) {
      for (const auto& [board, value] : values) boards_.valueWritten(board, playerId, value);
    }
    return set;
  }

  base::Expected<Reply<RatingChange>> submitRating(const std::string& playerId,
                                                   const std::string& board, std::int64_t value,
                                                   Millis now) override {
    auto done = transact(true, [&](SqlConnection& c) -> base::Expected<Reply<RatingChange>> {
      auto stored = c.run("SELECT value FROM statistics WHERE board = ? AND player_id = ?",
                          {board, playerId});
      if (!stored) return stored.error();
      Reply<RatingChange> reply;
      // Read before the checks so that a refusal can carry the stored rating too. That is why the
      // refusals here return this reply and do not use refuse, whose value would be empty.
      if (!stored->rows.empty()) reply.value.before = toInt(stored->rows[0][0]);
      if (value < kLowestRating) {
        reply.outcome = Outcome::NotAllowed;
        return reply;
      }
      // The starting rating is accepted without a step when the player has no row yet. With a row
      // the insert does nothing and the code goes on, because a win or a loss may land on this
      // same number.
      if (value == kStartingRating) {
        auto started = c.run(
            "INSERT INTO statistics (board, player_id, value, updated_ms) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (board, player_id) DO NOTHING",
            {board, playerId, value, now});
        if (!started) return started.error();
        if (started->changes == 1) {
          // A new row means there was no earlier rating, even if the select above still saw one
          // that has been deleted since. Returning here also keeps a mere start from earning the
          // first-duel grant.
          reply.value.before.reset();
          return reply;
        }
      }
      // Guarded by the stored value itself, so two submissions at once cannot both step
      // from the same rating.
      auto stepped = c.run(
          "UPDATE statistics SET value = ?, updated_ms = ? WHERE board = ? AND player_id = ? "
          "AND (value + ? = ? OR (CASE WHEN value - ? < ? THEN CAST(? AS BIGINT) ELSE value - ? "
          "END) = ?) "
          "RETURNING value",
          {value, now, board, playerId, kWinStep, value, kLossStep, kLowestRating, kLowestRating,
           kLossStep, value});
      if (!stepped) return stepped.error();
      // The rating was neither one win above the stored value nor one loss below it, where a loss
      // stops at kLowestRating. If kLossStep were 10, a player 5 above the lowest would have to
      // submit the lowest itself. No row at all ends here too, so a first submission has to be the
      // starting rating.
      if (stepped->rows.empty()) {
        reply.outcome = Outcome::NotAllowed;
        return reply;
      }
      auto first = c.run(
          "INSERT INTO first_duel_grants (player_id, granted_ms) VALUES (?, ?) "
          "ON CONFLICT (player_id) DO NOTHING",
          {playerId, now});
      if (!first) return first.error();
      // The table is keyed by player alone, so the diamonds are owed once per account and not once
      // per board. The mark and the grant commit together: neither can exist without the other.
      if (first->changes == 1) {
        reply.value.firstResult = true;
        auto owed = insertGrant(c, playerId, {"diamond", kFirstDuelDiamonds}, now, "first-duel");
        if (!owed) return owed.error();
      }
      return reply;
    });
    if (done && done->outcome == Outcome::Ok) boards_.valueWritten(board, playerId, value);
    return done;
  }

  base::Expected<std::shared_ptr<const TopList>> boardTop(const std::string& board) override {
    return boards_.get(board);
  }
  std::shared_ptr<const TopList> boardTopInMemory(const std::string& board) override {
    return boards_.peek(board);
  }

  // Boards order by value, then by player id, both descending, so that one index
  // (board, value, player_id) serves the top list and the rows around a player.
  base::Expected<std::vector<BoardEntry>> leaderboard(const std::string& board, std::int64_t start,
                                                      std::int64_t count) override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<std::vector<BoardEntry>> {
      auto rows = c.run(
          "SELECT s.player_id, p.nickname, s.value FROM statistics s "
          "JOIN players p ON p.id = s.player_id WHERE s.board = ? "
          "ORDER BY s.value DESC, s.player_id DESC LIMIT ? OFFSET ?",
          {board, count, start});
      if (!rows) return rows.error();
      std::vector<BoardEntry> entries;
      for (auto& row : rows->rows) {
        // Positions count from 0, and the size is taken before the entry is added. With start 20
        // the third row gets 22.
        entries.push_back({toText(row[0]), toText(row[1]), toInt(row[2]),
                           start + static_cast<std::int64_t>(entries.size())});
      }
      return entries;
    });
  }

  base::Expected<std::vector<BoardEntry>> aroundPlayer(const std::string& board,
                                                       const std::string& playerId,
                                                       std::int64_t count) override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<std::vector<BoardEntry>> {
      // A player without a value stands on the board with 0, as a new player would.
      auto own = c.run(
          "SELECT p.nickname, s.value FROM players p LEFT JOIN statistics s "
          "ON s.player_id = p.id AND s.board = ? WHERE p.id = ?",
          {board, playerId});
      if (!own) return own.error();
      // An unknown player gives an empty list; a known one without a value goes on with 0.
      if (own->rows.empty()) return std::vector<BoardEntry>{};
      const std::string nickname = toText(own->rows[0][0]);
      const std::int64_t value = toInt(own->rows[0][1]);
      auto above = c.run(
          "SELECT s.player_id, p.nickname, s.value FROM statistics s "
          "JOIN players p ON p.id = s.player_id WHERE s.board = ? "
          "AND (s.value, s.player_id) > (?, ?) ORDER BY s.value, s.player_id LIMIT ?",
          {board, value, playerId, count});
      // Sorted upwards, so that row 0 is the nearest one above the player. Up to count rows are
      // read on each side, because near an end of the board one side has to fill the places the
      // other cannot.
      if (!above) return above.error();
      auto below = c.run(
          "SELECT s.player_id, p.nickname, s.value FROM statistics s "
          "JOIN players p ON p.id = s.player_id WHERE s.board = ? "
          "AND (s.value, s.player_id) < (?, ?) ORDER BY s.value DESC, s.player_id DESC LIMIT ?",
          {board, value, playerId, count});
      if (!below) return below.error();
      auto position =
          c.run("SELECT COUNT(*) FROM statistics WHERE board = ? AND (value, player_id) > (?, ?)",
                {board, value, playerId});
      if (!position) return position.error();
      // The number of rows ahead of the player is the position, from 0. It compares value and
      // player id as a pair, like the two queries above, so ties get the same order everywhere.
      const std::int64_t own_position = toInt(position->rows[0][0]);

      const std::int64_t others = std::max<std::int64_t>(count - 1, 0);
      const auto haveAbove = static_cast<std::int64_t>(above->rows.size());
      const auto haveBelow = static_cast<std::int64_t>(below->rows.size());
      // Half the places go above, the rest below, and what is missing below goes back above. For
      // count 5 there are 4 others: with 1 row above and 10 below it takes 1 and 3; with 10 above
      // and 1 below it starts with 2, takes 1 below and then raises above to 3.
      std::int64_t takeAbove = std::min(haveAbove, others / 2);
      std::int64_t takeBelow = std::min(haveBelow, others - takeAbove);
      takeAbove = std::min(haveAbove, others - takeBelow);

      std::vector<BoardEntry> entries;
      // Walked backwards to put the highest rank first. At position 7 with 3 rows above, the rows
      // come out as 4, 5 and 6.
      for (std::int64_t i = takeAbove - 1; i >= 0; --i) {
        auto& row = above->rows[i];
        entries.push_back({toText(row[0]), toText(row[1]), toInt(row[2]), own_position - 1 - i});
      }
      if (count > 0) entries.push_back({playerId, nickname, value, own_position});
      for (std::int64_t i = 0; i < takeBelow; ++i) {
        auto& row = below->rows[i];
        entries.push_back({toText(row[0]), toText(row[1]), toInt(row[2]), own_position + 1 + i});
      }
      return entries;
    });
  }

  // --- mailbox ---

  base::Expected<std::vector<MailItem>> listMail(const std::string& playerId, Millis now,
                                                 std::int64_t limit) override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<std::vector<MailItem>> {
      // Used and expired mail is left out by the same tests as in useMail: a mail that expires
      // exactly now is neither listed nor accepted there.
      auto rows = c.run(
          "SELECT uid, item_code, item_count, message, expires_ms FROM mail "
          "WHERE player_id = ? AND used_ms IS NULL AND expires_ms > ? "
          "ORDER BY created_ms, uid LIMIT ?",
          {playerId, now, limit});
      if (!rows) return rows.error();
      std::vector<MailItem> items;
      for (auto& row : rows->rows) {
        items.push_back(
            {toText(row[0]), toText(row[1]), toInt(row[2]), toText(row[3]), toInt(row[4])});
      }
      return items;
    });
  }

  base::Expected<Reply<std::string>> sendMailFromGrant(const std::string& playerId,
                                                       const MailItem& mail, Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Expected<Reply<std::string>> {
      // A send racing this one may take the grant we picked; then look for another one.
      for (;;) {
        // Item and count must both match exactly, so a grant of 10 does not cover a mail of 5. The
        // oldest matching grant is spent first.
        auto grant = c.run(
            "SELECT id FROM grants WHERE player_id = ? AND item_code = ? AND item_count = ? "
            "ORDER BY created_ms, id LIMIT 1",
            {playerId, mail.itemCode, mail.itemCount});
        if (!grant) return grant.error();
        if (grant->rows.empty()) return refuse<std::string>(Outcome::NoGrant);
        auto spent = c.run("DELETE FROM grants WHERE id = ?", {toText(grant->rows[0][0])});
        if (!spent) return spent.error();
        // The delete decides who gets the grant: one that changes no row came second, and the next
        // round looks again. The loop ends with a grant spent, with none left or with an error.
        if (spent->changes == 1) break;
      }
      Reply<std::string> reply{Outcome::Ok, randomHex(8)};
      // The grant was deleted in this same transaction, so if the mail cannot be written the grant
      // is still there.
      auto sent = insertMail(c, reply.value, playerId, mail, now);
      if (!sent) return sent.error();
      return reply;
    });
  }

  base::Expected<std::int64_t> sendMail(const std::optional<std::string>& playerId,
                                        const MailItem& mail, Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Expected<std::int64_t> {
      // With a player the answer is 1, or 0 when there is no such player. Without one the mail
      // goes to everybody but the bots, and the answer is the number of mails written. No grant is
      // needed or spent on this path.
      if (playerId) {
        auto found = c.run("SELECT 1 FROM players WHERE id = ?", {*playerId});
        if (!found) return found.error();
        if (found->rows.empty()) return std::int64_t{0};
        auto sent = insertMail(c, randomHex(8), *playerId, mail, now);
        if (!sent) return sent.error();
        return std::int64_t{1};
      }
      // One statement for all players. The uid is a fresh random prefix, a dash and the player id,
      // which makes it differ per player and per sending. The casts give the parameters a type,
      // since PostgreSQL does not take it from the target columns for a bare parameter in such a
      // SELECT.
      auto sent = c.run(
          "INSERT INTO mail (uid, player_id, item_code, item_count, message, created_ms, "
          "expires_ms) SELECT CAST(? AS TEXT) || p.id, p.id, CAST(? AS TEXT), "
          "CAST(? AS BIGINT), CAST(? AS TEXT), CAST(? AS BIGINT), CAST(? AS BIGINT) "
          "FROM players p WHERE p.is_bot = 0",
          {randomHex(8) + "-", mail.itemCode, mail.itemCount, mail.message, now, mail.expiresAt});
      if (!sent) return sent.error();
      return sent->changes;
    });
  }

  base::Expected<Reply<Grant>> useMail(const std::string& playerId, const std::string& uid,
                                       Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Expected<Reply<Grant>> {
      // Test and mark are one statement, so of two uses at the same moment one gets the item and
      // the other finds used_ms set.
      auto used = c.run(
          "UPDATE mail SET used_ms = ? WHERE uid = ? AND player_id = ? AND used_ms IS NULL "
          "AND expires_ms > ? RETURNING item_code, item_count",
          {now, uid, playerId, now});
      if (!used) return used.error();
      if (!used->rows.empty()) {
        return Reply<Grant>{Outcome::Ok, {toText(used->rows[0][0]), toInt(used->rows[0][1])}};
      }
      // Nothing was marked, so this finds out why. Mail of another player answers NotFound, just
      // like a uid that does not exist.
      auto found =
          c.run("SELECT used_ms FROM mail WHERE uid = ? AND player_id = ?", {uid, playerId});
      if (!found) return found.error();
      if (found->rows.empty()) return refuse<Grant>(Outcome::NotFound);
      // A use is looked at before the expiry: mail that was used and has since expired still
      // answers AlreadyUsed.
      return refuse<Grant>(found->rows[0][0] ? Outcome::AlreadyUsed : Outcome::Expired);
    });
  }

  // --- coupons ---

  base::Status createCoupon(const Coupon& coupon) override {
    return transact(true, [&](SqlConnection& c) -> base::Status {
      // Creating a code again changes its item and limit but keeps used_count. A coupon used 40
      // times and set to a limit of 50 has 10 uses left, and players who used it stay marked.
      auto made = c.run(
          "INSERT INTO coupons (code, item_code, item_count, usage_limit) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (code) DO UPDATE SET item_code = excluded.item_code, "
          "item_count = excluded.item_count, usage_limit = excluded.usage_limit",
          {coupon.code, coupon.itemCode, coupon.itemCount, coupon.usageLimit});
      if (!made) return made.error();
      return base::Ok();
    });
  }

  base::Expected<Reply<Grant>> useCoupon(const std::string& playerId, const std::string& code,
                                         Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Expected<Reply<Grant>> {
      auto coupon = c.run("SELECT item_code, item_count FROM coupons WHERE code = ?", {code});
      if (!coupon) return coupon.error();
      if (coupon->rows.empty()) return refuse<Grant>(Outcome::NotFound);
      Grant grant{toText(coupon->rows[0][0]), toInt(coupon->rows[0][1])};
      // The unique (code, player) row makes a second use by the same player fail even when
      // both run at once; the guarded counter does the same for the usage limit.
      auto mine = c.run(
          "INSERT INTO coupon_uses (code, player_id, used_ms) VALUES (?, ?, ?) "
          "ON CONFLICT (code, player_id) DO NOTHING",
          {code, playerId, now});
      if (!mine) return mine.error();
      // Ties the grant to its coupon. insertGrant below stores the same text, so a change to it
      // here has to keep matching grants already in the table.
      const std::string source = "coupon:" + code;
      if (mine->changes == 0) {
        // Used before: answered again while its grant waits to be mailed, since the first
        // answer may never have reached the player.
        auto owed = c.run("SELECT 1 FROM grants WHERE player_id = ? AND source = ? LIMIT 1",
                          {playerId, source});
        if (!owed) return owed.error();
        // The grant is gone once sendMailFromGrant has spent it, and from then on a repeated use
        // is refused. Answering again adds neither a use nor a second grant.
        if (owed->rows.empty()) return refuse<Grant>(Outcome::AlreadyUsed);
        return Reply<Grant>{Outcome::Ok, grant};
      }
      auto counted = c.run(
          "UPDATE coupons SET used_count = used_count + 1 WHERE code = ? "
          "AND used_count < usage_limit",
          {code});
      if (!counted) return counted.error();
      // The refusal also rolls back the coupon_uses row added above, so the player is not marked
      // as having used the coupon and can try again if the limit is raised.
      if (counted->changes == 0) return refuse<Grant>(Outcome::Exhausted);
      auto granted = insertGrant(c, playerId, grant, now, source);
      if (!granted) return granted.error();
      return Reply<Grant>{Outcome::Ok, grant};
    });
  }

  // --- cloud storage ---

  base::Expected<Reply<CloudVersion>> saveValue(const std::string& playerId, const std::string& key,
                                                const std::string& value,
                                                std::optional<std::int64_t> ifVersion,
                                                Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Expected<Reply<CloudVersion>> {
      // A placeholder, as the three branches below each assign a result. Version 0 means the value
      // must not exist yet, another number must equal the stored version, and no number saves over
      // whatever is there.
      base::Expected<SqlResult> saved = base::Error{};
      if (ifVersion && *ifVersion == 0) {
        saved = c.run(
            "INSERT INTO cloud_values (player_id, key, value, updated_ms, version) "
            "VALUES (?, ?, ?, ?, 1) ON CONFLICT (player_id, key) DO NOTHING RETURNING version",
            {playerId, key, value, now});
      } else if (ifVersion) {
        // The right-hand sides see the row as it was, so the old value moves to the previous
        // columns in the same statement. Saving "b" with version 3 over "a" gives "b" at version 4
        // with "a" at 3 behind it; a second save that still names version 3 matches nothing.
        saved = c.run(
            "UPDATE cloud_values SET previous_value = value, previous_version = version, "
            "previous_updated_ms = updated_ms, value = ?, version = version + 1, "
            "updated_ms = ? WHERE player_id = ? AND key = ? AND version = ? RETURNING version",
            {value, now, playerId, key, *ifVersion});
      } else {
        // Columns of the stored row carry the table name here, because a bare name next to
        // excluded is ambiguous to PostgreSQL. Just one earlier value is kept, and each save
        // pushes out the one before.
        saved = c.run(
            "INSERT INTO cloud_values (player_id, key, value, updated_ms, version) "
            "VALUES (?, ?, ?, ?, 1) ON CONFLICT (player_id, key) DO UPDATE SET "
            "previous_value = cloud_values.value, previous_version = cloud_values.version, "
            "previous_updated_ms = cloud_values.updated_ms, value = excluded.value, "
            "version = cloud_values.version + 1, updated_ms = excluded.updated_ms "
            "RETURNING version",
            {playerId, key, value, now});
      }
      if (!saved) return saved.error();
      // No row came back, so nothing was written: the value exists although version 0 was asked
      // for, or its version differs, or it is missing altogether.
      if (saved->rows.empty()) return refuse<CloudVersion>(Outcome::VersionMismatch);
      return Reply<CloudVersion>{Outcome::Ok, {toInt(saved->rows[0][0]), now}};
    });
  }

  base::Expected<std::optional<CloudValue>> loadValue(const std::string& playerId,
                                                      const std::string& key,
                                                      bool previous) override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<std::optional<CloudValue>> {
      auto found = c.run(previous ? "SELECT previous_value, previous_version, previous_updated_ms "
                                    "FROM cloud_values WHERE player_id = ? AND key = ?"
                                  : "SELECT value, version, updated_ms FROM cloud_values "
                                    "WHERE player_id = ? AND key = ?",
                         {playerId, key});
      if (!found) return found.error();
      // After the first save the previous columns are still NULL, which counts as no value. An
      // empty text is a value and is returned.
      if (found->rows.empty() || !found->rows[0][0]) return std::optional<CloudValue>{};
      const auto& row = found->rows[0];
      return std::optional<CloudValue>{CloudValue{toText(row[0]), toInt(row[1]), toInt(row[2])}};
    });
  }

  // --- rankings ---

  base::Status recordScore(const std::string& table, const std::string& playerId,
                           std::int64_t score, const std::string& tag, Millis now) override {
    auto kept = transact(true, [&](SqlConnection& c) -> base::Status {
      // A row is replaced by a higher score and left alone otherwise. An equal score keeps the
      // earlier tag and time, and the call still succeeds.
      auto kept = c.run(
          "INSERT INTO rankings (table_id, player_id, score, tag, updated_ms) "
          "VALUES (?, ?, ?, ?, ?) ON CONFLICT (table_id, player_id) DO UPDATE SET "
          "score = excluded.score, tag = excluded.tag, updated_ms = excluded.updated_ms "
          "WHERE excluded.score > rankings.score",
          {table, playerId, score, tag, now});
      if (!kept) return kept.error();
      return base::Ok();
    });
    if (kept) rankings_.valueWritten(table, playerId, score);
    return kept;
  }

  base::Expected<std::shared_ptr<const TopList>> rankingTop(const std::string& table) override {
    return rankings_.get(table);
  }
  std::shared_ptr<const TopList> rankingTopInMemory(const std::string& table) override {
    return rankings_.peek(table);
  }

  // --- invites and notice ---

  base::Status recordInvite(const std::string& playerId, const std::string& code,
                            Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Status {
      // A repeated invite with the same code changes nothing and keeps the time of the first.
      auto kept = c.run(
          "INSERT INTO invites (player_id, code, created_ms) VALUES (?, ?, ?) "
          "ON CONFLICT (player_id, code) DO NOTHING",
          {playerId, code, now});
      if (!kept) return kept.error();
      return base::Ok();
    });
  }

  base::Expected<std::string> notice() override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<std::string> {
      auto found = c.run("SELECT text FROM notices WHERE id = 1", {});
      if (!found) return found.error();
      // The notice lives in the one row with id 1; until setNotice has written it the text is
      // empty.
      return found->rows.empty() ? std::string() : toText(found->rows[0][0]);
    });
  }

  base::Status setNotice(const std::string& text) override {
    return transact(true, [&](SqlConnection& c) -> base::Status {
      auto set = c.run(
          "INSERT INTO notices (id, text) VALUES (1, ?) ON CONFLICT (id) DO UPDATE SET "
          "text = excluded.text",
          {text});
      if (!set) return set.error();
      return base::Ok();
    });
  }

  // --- operations ---

  base::Expected<std::vector<Ranked>> rankedPlayers(const std::string& board) override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<std::vector<Ranked>> {
      // The whole board without a limit, in the same order as leaderboard, so the index in the
      // list is the position. The bot flag comes along so that the caller can treat bots
      // differently without another query per player.
      auto rows = c.run(
          "SELECT s.player_id, p.is_bot FROM statistics s JOIN players p ON p.id = s.player_id "
          "WHERE s.board = ? ORDER BY s.value DESC, s.player_id DESC",
          {board});
      if (!rows) return rows.error();
      std::vector<Ranked> ranked;
      ranked.reserve(rows->rows.size());
      for (auto& row : rows->rows) ranked.push_back({toText(row[0]), toInt(row[1]) == 1});
      return ranked;
    });
  }

  base::Status clearBoard(const std::string& board) override {
    auto cleared = transact(true, [&](SqlConnection& c) -> base::Status {
      auto deleted = c.run("DELETE FROM statistics WHERE board = ?", {board});
      if (!deleted) return deleted.error();
      return base::Ok();
    });
    // Told after the commit: a list loaded before it would bring back the old rows.
    if (cleared) boards_.listChanged(board);
    return cleared;
  }

  base::Expected<bool> payRewardOnce(const std::string& run, const std::string& playerId,
                                     const std::string& currency, std::int64_t value,
                                     const Grant& grant, Millis now) override {
    return transact(true, [&](SqlConnection& c) -> base::Expected<bool> {
      // The mark comes first and decides: when the run has paid this player already, no row is
      // added and the answer is false with nothing changed. Mark, balance and grant commit
      // together, so a run that broke off can be started again and pays just those still missing.
      auto marked = c.run(
          "INSERT INTO reward_runs (run, player_id, paid_ms) VALUES (?, ?, ?) "
          "ON CONFLICT (run, player_id) DO NOTHING",
          {run, playerId, now});
      if (!marked) return marked.error();
      if (marked->changes == 0) return false;
      // The balance is set to the value, not raised by it, so an amount left from an earlier
      // reward does not add up with the new one.
      auto set = c.run(
          "INSERT INTO currencies (player_id, code, amount) VALUES (?, ?, ?) "
          "ON CONFLICT (player_id, code) DO UPDATE SET amount = excluded.amount",
          {playerId, currency, value});
      if (!set) return set.error();
      auto owed = insertGrant(c, playerId, grant, now, "reward:" + run);
      if (!owed) return owed.error();
      return true;
    });
  }

  base::Expected<std::int64_t> botCount() override {
    return transact(false, [&](SqlConnection& c) -> base::Expected<std::int64_t> {
      auto found = c.run("SELECT COUNT(*) FROM players WHERE is_bot = 1", {});
      if (!found) return found.error();
      return toInt(found->rows[0][0]);
    });
  }

  base::Status addBots(const std::vector<Bot>& bots, Millis now) override {
    // All bots of the call or none. The inserts have no conflict clause, so an id that is already
    // taken fails and undoes the whole batch.
    auto added = transact(true, [&](SqlConnection& c) -> base::Status {
      for (const auto& bot : bots) {
        // Nobody knows a bot's custom id: the hash of fresh random bytes.
        auto made = c.run(
            "INSERT INTO players (id, custom_hash, nickname, created_ms, last_access_ms, "
            "is_bot) VALUES (?, ?, ?, ?, ?, 1)",
            {bot.id, sha256Hex(randomHex(32)), bot.nickname, now, now});
        if (!made) return made.error();
        // The same rows of 0 that login gives a new player.
        for (const char* code : kCurrencies) {
          auto wallet = c.run("INSERT INTO currencies (player_id, code, amount) VALUES (?, ?, 0)",
                              {bot.id, std::string(code)});
          if (!wallet) return wallet.error();
        }
        for (const auto& [key, value] : bot.publicData) {
          auto data = c.run(
              "INSERT INTO user_data (player_id, key, value, is_public, updated_ms) "
              "VALUES (?, ?, ?, 1, ?)",
              {bot.id, key, value, now});
          if (!data) return data.error();
        }
        for (const auto& [board, value] : bot.statistics) {
          auto stat = c.run(
              "INSERT INTO statistics (board, player_id, value, updated_ms) VALUES (?, ?, ?, ?)",
              {board, bot.id, value, now});
          if (!stat) return stat.error();
        }
        for (const auto& [table, score] : bot.rankings) {
          auto ranked = c.run(
              "INSERT INTO rankings (table_id, player_id, score, tag, updated_ms) "
              "VALUES (?, ?, ?, '', ?)",
              {table, bot.id, score, now});
          if (!ranked) return ranked.error();
        }
      }
      return base::Ok();
    });
    // New bots can appear on any board and any table, so all lists are marked and not just single
    // names.
    if (added) {
      boards_.allChanged();
      rankings_.allChanged();
    }
    return added;
  }

  base::Status healthy() override {
    return transact(false, [&](SqlConnection& c) -> base::Status {
      // Goes through the pool like any read, so on SQLite it tests a reading connection and not
      // the writer. If all connections are lent out it waits for one.
      auto one = c.run("SELECT 1", {});
      if (!one) return one.error();
      return base::Ok();
    });
  }

  std::string backendName() const override { return name_; }

 private:
  base::Expected<SqlResult> insertMail(SqlConnection& c, const std::string& uid,
                                       const std::string& playerId, const MailItem& mail,
                                       Millis now) {
    // Uses the connection of its caller and opens no transaction of its own, so the mail is kept
    // or undone with the rest of the caller's work. insertGrant does the same.
    return c.run(
        "INSERT INTO mail (uid, player_id, item_code, item_count, message, created_ms, "
        "expires_ms) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {uid, playerId, mail.itemCode, mail.itemCount, mail.message, now, mail.expiresAt});
  }

  base::Expected<SqlResult> insertGrant(SqlConnection& c, const std::string& playerId,
                                        const Grant& grant, Millis now, const std::string& source) {
    return c.run(
        "INSERT INTO grants (id, player_id, item_code, item_count, created_ms, source) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {randomHex(8), playerId, grant.itemCode, grant.itemCount, now, source});
  }

  // Boards and rankings order by value, then by player id, both descending, so that one
  // index serves the top list and the rows around a player.
  base::Expected<std::vector<TopRow>> readBoardTop(const std::string& board, std::size_t depth) {
    // Rankings have a tag and boards do not; the constant '' fills the fourth column that readTop
    // reads for both.
    return readTop(
        "SELECT s.player_id, p.nickname, s.value, '' FROM statistics s "
        "JOIN players p ON p.id = s.player_id WHERE s.board = ? "
        "ORDER BY s.value DESC, s.player_id DESC LIMIT ?",
        board, depth);
  }

  base::Expected<std::vector<TopRow>> readRankingTop(const std::string& table, std::size_t depth) {
    return readTop(
        "SELECT r.player_id, p.nickname, r.score, r.tag FROM rankings r JOIN players p "
        "ON p.id = r.player_id WHERE r.table_id = ? "
        "ORDER BY r.score DESC, r.player_id DESC LIMIT ?",
        table, depth);
  }

  // A query of player id, nickname, value and tag for the list name, depth rows at most.
  base::Expected<std::vector<TopRow>> readTop(const char* sql, const std::string& name,
                                              std::size_t depth) {
    return transact(false, [&](SqlConnection& c) -> base::Expected<std::vector<TopRow>> {
      auto rows = c.run(sql, {name, static_cast<std::int64_t>(depth)});
      if (!rows) return rows.error();
      std::vector<TopRow> top;
      for (auto& row : rows->rows) {
        top.push_back({toText(row[0]), toText(row[1]), toInt(row[2]), toText(row[3])});
      }
      return top;
    });
  }

  // A write on SQLite: the body runs on the writer's connection, batched with the writes
  // waiting beside it, and this returns once its transaction has ended.
  template <class F>
  auto queued(F& body) -> std::invoke_result_t<F, SqlConnection&> {
    using Result = std::invoke_result_t<F, SqlConnection&>;
    // Optional, since a Result need not have a default value. emplace replaces what an earlier run
    // of the body left, so the answer is that of the last run.
    std::optional<Result> result;
    auto ended = writer_->run([&](SqlConnection& c) {
      result.emplace(body(c));
      // An error and a refusal both keep the writes of this body from staying, but they are told
      // apart for the queue: Failed for an error, Undo for a body that ran well and chose not to
      // commit.
      if (!*result) return WriteQueue::Verdict::Failed;
      return shouldCommit(**result) ? WriteQueue::Verdict::Keep : WriteQueue::Verdict::Undo;
    });
    // An error of the queue takes precedence over what the body returned, because a body may have
    // succeeded in a transaction that did not.
    if (!ended) return Result(ended.error());
    return std::move(*result);
  }

  // Runs body as one transaction, again from the start when the database reports
  // contention, and commits only what the body accepted.
  template <class F>
  auto transact(bool write, F&& body) -> std::invoke_result_t<F, SqlConnection&> {
    using Result = std::invoke_result_t<F, SqlConnection&>;
    // With a writer set, as on SQLite, writes leave here and the loop below serves reads. On
    // PostgreSQL writer_ is null and both use the loop.
    if (write && writer_) return queued(body);
    // Held until this returns, pauses included. A body must work on the connection it is given and
    // not call transact again, which could wait for a lease that only its own return would free.
    auto lease = pool_.acquire();
    SqlConnection& c = *lease;
    const std::string begin = "BEGIN";
    constexpr int kAttempts = 8;
    // The body may run up to eight times, so it must start afresh each time and leave effects
    // outside the database to the code after transact. The pauses grow by 5 ms: 5 after the first
    // attempt, 35 after the seventh, 140 together at most.
    for (int attempt = 1;; ++attempt) {
      auto retry = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt)); };
      auto started = c.script(begin);
      if (!started) {
        if (attempt < kAttempts && c.lastFailureRetryable()) {
          retry();
          continue;
        }
        return Result(started.error());
      }
      Result result = body(c);
      if (!result) {
        // Read before the ROLLBACK, which is a call on the same connection and overwrites the
        // flag.
        const bool retryable = c.lastFailureRetryable();
        (void)c.script("ROLLBACK");
        if (attempt < kAttempts && retryable) {
          retry();
          continue;
        }
        return result;
      }
      // The body ran well but refused, so another attempt would serve nothing: its writes are
      // undone and the refusal is the answer.
      if (!shouldCommit(*result)) {
        (void)c.script("ROLLBACK");
        return result;
      }
      auto committed = c.script("COMMIT");
      // A conflict can show up as late as the commit, and then the whole body runs again, since
      // nothing it wrote has been kept.
      if (!committed) {
        const bool retryable = c.lastFailureRetryable();
        (void)c.script("ROLLBACK");
        if (attempt < kAttempts && retryable) {
          retry();
          continue;
        }
        return Result(committed.error());
      }
      return result;
    }
  }

  Dialect dialect_;
  std::string name_;
  // Declared before the two lists, whose callbacks read through it. Members are destroyed in
  // reverse order, so the pool is still there while the lists go.
  ConnectionPool pool_;
  std::unique_ptr<WriteQueue> writer_;
  SessionCache sessions_;
  TopLists boards_;
  TopLists rankings_;
};

}  // namespace

constexpr int kMostSqliteReaders = 8;

base::Expected<std::unique_ptr<Storage>> openStorage(const std::string& storageUri,
                                                     int connections) {
  // A count below 1 would leave the pool empty and the first read waiting without end.
  connections = std::max(connections, 1);
  std::unique_ptr<SqlStorage> storage;
  if (storageUri.rfind("sqlite:", 0) == 0) {
    // "sqlite:" has 7 characters: "sqlite:game.db" gives "game.db".
    const std::string file = storageUri.substr(7);
    if (file.empty()) return base::Error{"the storage setting 'sqlite:' names no file"};
    storage = std::make_unique<SqlStorage>(Dialect::Sqlite, "sqlite");
    auto writer = openSqlite(file);
    if (!writer) return writer.error();
    storage->writeThrough(std::move(writer).value());
    // Reads are short and the hottest ones come from memory: a few connections serve many
    // workers, without a page cache each.
    for (int i = 0; i < std::min(connections, kMostSqliteReaders); ++i) {
      // With 64 connections asked for, 8 are opened; with 3, 3. The writer is not counted among
      // them.
      auto conn = openSqlite(file);
      if (!conn) return conn.error();
      storage->pool().add(std::move(conn).value());
    }
  } else if (storageUri.rfind("postgresql://", 0) == 0 || storageUri.rfind("postgres://", 0) == 0) {
    storage = std::make_unique<SqlStorage>(Dialect::Postgres, "postgresql");
    for (int i = 0; i < connections; ++i) {
      // The full number here, as reads and writes share this pool. A single failed connection ends
      // the start, and those already opened close with the storage.
      auto conn = openPostgres(storageUri);
      if (!conn) return conn.error();
      storage->pool().add(std::move(conn).value());
    }
  } else {
    // The setting itself is not repeated in the message, since such an address can hold a
    // password.
    return base::Error{"unknown storage setting: expected 'sqlite:FILE' or 'postgresql://...'"};
  }
  // Runs after the connections are in place, because it needs the writer on SQLite or a lease on
  // PostgreSQL. The storage is handed out once the schema is current.
  auto migrated = storage->migrate();
  if (!migrated) return base::Error{"cannot prepare the schema: " + migrated.error().message};
  return std::unique_ptr<Storage>(std::move(storage));
}

}  // namespace server
