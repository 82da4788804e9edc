#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Expected.h"

namespace server {

using Millis = std::int64_t;

class TopList;

// The PVP rating: where every player starts, what a won and a lost duel change, the least it
// can be, and the diamonds owed once to an account for its first duel result.
inline constexpr std::int64_t kStartingRating = 1000;
inline constexpr std::int64_t kWinStep = 3;
inline constexpr std::int64_t kLossStep = 2;
inline constexpr std::int64_t kLowestRating = 1;
inline constexpr std::int64_t kFirstDuelDiamonds = 100;
// How many first rows of a board or ranking table are served from memory, and how long a
// write of another process can stay unseen there.
inline constexpr std::size_t kTopDepth = 100;
inline constexpr Millis kTopMaxAge = 1000;

// What a storage operation decided. Anything but Ok leaves the database unchanged; a
// failure to reach the database is a base::Error instead.
enum class Outcome {
  Ok,
  NotFound,
  AlreadyUsed,
  Exhausted,
  Expired,
  InsufficientFunds,
  WrongPrice,
  WrongCurrency,
  TooManyKeys,
  NoGrant,
  VersionMismatch,
  NotAllowed,
};

template <class T = base::Done>
struct Reply {
  Outcome outcome = Outcome::Ok;
  T value{};
};

struct PlayerRef {
  std::string id;
  std::string nickname;
  bool newlyCreated = false;
};

struct SessionInfo {
  std::string playerId;
  Millis expiresAt = 0;
};

struct CatalogItem {
  std::string catalogVersion;
  std::string itemId;
  std::string displayName;
  std::vector<std::pair<std::string, std::int64_t>> prices;  // currency code -> price
};

struct ItemInstance {
  std::string instanceId;
  std::string itemId;
  std::string catalogVersion;
  std::string currency;
  std::int64_t unitPrice = 0;
  Millis purchasedAt = 0;
};

struct Inventory {
  std::vector<ItemInstance> items;
  std::vector<std::pair<std::string, std::int64_t>> currencies;
};

struct UserDataEntry {
  std::string key;
  std::string value;
  bool isPublic = false;
  Millis updatedAt = 0;
};

struct UserData {
  std::vector<UserDataEntry> entries;
  std::int64_t dataVersion = 0;
};

struct UserDataWrite {
  std::vector<std::pair<std::string, std::optional<std::string>>> set;  // nullopt removes
  std::vector<std::string> remove;
  bool isPublic = false;
};

struct BoardEntry {
  std::string playerId;
  std::string displayName;
  std::int64_t value = 0;
  std::int64_t position = 0;  // 0-based
};

struct MailItem {
  std::string uid;
  std::string itemCode;
  std::int64_t itemCount = 0;
  std::string message;
  Millis expiresAt = 0;
};

struct Grant {
  std::string itemCode;
  std::int64_t itemCount = 0;
};

// A cloud storage value with its version (1 for the first save of a key, one more for each
// save after) and the moment it was saved.
struct CloudValue {
  std::string value;
  std::int64_t version = 0;
  Millis updatedAt = 0;
};

struct CloudVersion {
  std::int64_t version = 0;
  Millis updatedAt = 0;
};

// The PVP rating a player stood at before a submission (nullopt: unrated), and whether the
// submission made the player's first duel result, which owes the first-duel grant.
struct RatingChange {
  std::optional<std::int64_t> before;
  bool firstResult = false;
};

struct Coupon {
  std::string code;
  std::string itemCode;
  std::int64_t itemCount = 0;
  std::int64_t usageLimit = 1;
};

// Sign-in: accounts keyed by the hash of their custom id, and session tickets stored hashed.
class AccountStore {
 public:
  virtual ~AccountStore() = default;
  // NotFound when the account is missing and create is false.
  virtual base::Expected<Reply<PlayerRef>> login(const std::string& customIdHash, bool create,
                                                 const std::string& nickname, Millis now) = 0;
  virtual base::Status createSession(const std::string& ticketHash, const std::string& playerId,
                                     Millis expiresAt) = 0;
  virtual base::Expected<std::optional<SessionInfo>> findSession(const std::string& ticketHash,
                                                                 Millis now) = 0;
  // From memory alone: the session of a ticket this process has found lately and that has
  // not expired; nothing when only the database can tell.
  virtual std::optional<SessionInfo> knownSession(const std::string& ticketHash, Millis now) = 0;
  virtual base::Status recordAccess(const std::string& playerId, Millis now) = 0;
  virtual base::Expected<bool> playerExists(const std::string& playerId) = 0;
};

// Virtual currency, the catalog and purchases with a virtual currency.
class InventoryStore {
 public:
  virtual ~InventoryStore() = default;
  virtual base::Expected<Inventory> inventory(const std::string& playerId) = 0;
  virtual base::Expected<std::vector<CatalogItem>> catalog(const std::string& version) = 0;
  virtual base::Expected<Reply<ItemInstance>> purchase(const std::string& playerId,
                                                       const std::string& version,
                                                       const std::string& itemId,
                                                       const std::string& currency,
                                                       std::int64_t price, Millis now) = 0;
  // Returns the new balance.
  virtual base::Expected<Reply<std::int64_t>> subtract(const std::string& playerId,
                                                       const std::string& currency,
                                                       std::int64_t amount) = 0;
  virtual base::Status setCatalogItem(const CatalogItem& item) = 0;
  virtual base::Status setBalance(const std::string& playerId, const std::string& currency,
                                  std::int64_t amount) = 0;
};

class UserDataStore {
 public:
  virtual ~UserDataStore() = default;
  // TooManyKeys when the player would hold more than maxKeys keys.
  virtual base::Expected<Reply<std::int64_t>> writeUserData(const std::string& playerId,
                                                            const UserDataWrite& write,
                                                            std::size_t maxKeys, Millis now) = 0;
  virtual base::Expected<UserData> readUserData(const std::string& playerId, bool publicOnly,
                                                const std::vector<std::string>& keys) = 0;
};

class StatisticsStore {
 public:
  virtual ~StatisticsStore() = default;
  virtual base::Status setStatistics(const std::string& playerId,
                                     const std::vector<std::pair<std::string, std::int64_t>>& v,
                                     Millis now) = 0;
  virtual base::Expected<std::vector<BoardEntry>> leaderboard(const std::string& board,
                                                              std::int64_t start,
                                                              std::int64_t count) = 0;
  virtual base::Expected<std::vector<BoardEntry>> aroundPlayer(const std::string& board,
                                                               const std::string& playerId,
                                                               std::int64_t count) = 0;
  // The board's first kTopDepth rows from memory: they show every write this process has
  // answered, and writes of other processes within kTopMaxAge.
  // The PVP rating rule: an unrated player may only be set to the starting rating, a rated
  // one only to the stored value plus the win step or minus the loss step (never below 1).
  // NotAllowed otherwise, with nothing written. The first accepted step of an account
  // (its first duel result) also owes it the first-duel grant, once ever.
  virtual base::Expected<Reply<RatingChange>> submitRating(const std::string& playerId,
                                                           const std::string& board,
                                                           std::int64_t value, Millis now) = 0;
  virtual base::Expected<std::shared_ptr<const TopList>> boardTop(const std::string& board) = 0;
  // The same when memory holds it current, else null (without asking the database).
  virtual std::shared_ptr<const TopList> boardTopInMemory(const std::string& board) = 0;
};

class MailStore {
 public:
  virtual ~MailStore() = default;
  virtual base::Expected<std::vector<MailItem>> listMail(const std::string& playerId, Millis now,
                                                         std::int64_t limit) = 0;
  // A player's own send must match a grant the server issued (coupon, PVP reward).
  virtual base::Expected<Reply<std::string>> sendMailFromGrant(const std::string& playerId,
                                                               const MailItem& mail,
                                                               Millis now) = 0;
  virtual base::Expected<std::int64_t> sendMail(const std::optional<std::string>& playerId,
                                                const MailItem& mail, Millis now) = 0;
  virtual base::Expected<Reply<Grant>> useMail(const std::string& playerId, const std::string& uid,
                                               Millis now) = 0;
};

class CouponStore {
 public:
  virtual ~CouponStore() = default;
  virtual base::Status createCoupon(const Coupon& coupon) = 0;
  // Records the use and issues a grant for the player's mailbox, all at once. A repeat by
  // a player whose grant of this coupon is still unmailed answers Ok with that grant again
  // (the first answer may have been lost), without a second grant.
  virtual base::Expected<Reply<Grant>> useCoupon(const std::string& playerId,
                                                 const std::string& code, Millis now) = 0;
};

class CloudStore {
 public:
  virtual ~CloudStore() = default;
  // Saves over the value of the key, keeping the value it replaces as the previous one.
  // With ifVersion the save happens only over that version (0: only when the key holds
  // nothing yet), else VersionMismatch.
  virtual base::Expected<Reply<CloudVersion>> saveValue(const std::string& playerId,
                                                        const std::string& key,
                                                        const std::string& value,
                                                        std::optional<std::int64_t> ifVersion,
                                                        Millis now) = 0;
  // The value of the key, or the one its last save replaced.
  virtual base::Expected<std::optional<CloudValue>> loadValue(const std::string& playerId,
                                                              const std::string& key,
                                                              bool previous) = 0;
};

class RankingStore {
 public:
  virtual ~RankingStore() = default;
  // Keeps the player's best score in the table.
  virtual base::Status recordScore(const std::string& table, const std::string& playerId,
                                   std::int64_t score, const std::string& tag, Millis now) = 0;
  // The table's first kTopDepth rows (tag included) from memory, as boardTop.
  virtual base::Expected<std::shared_ptr<const TopList>> rankingTop(const std::string& table) = 0;
  virtual std::shared_ptr<const TopList> rankingTopInMemory(const std::string& table) = 0;
};

class InviteStore {
 public:
  virtual ~InviteStore() = default;
  virtual base::Status recordInvite(const std::string& playerId, const std::string& code,
                                    Millis now) = 0;
};

class NoticeStore {
 public:
  virtual ~NoticeStore() = default;
  virtual base::Expected<std::string> notice() = 0;
  virtual base::Status setNotice(const std::string& text) = 0;
};

// Operations used only by the admin command.
class OperationsStore {
 public:
  virtual ~OperationsStore() = default;
  // Players with a value on the board, best first: the weekly reward brackets.
  struct Ranked {
    std::string id;
    bool isBot = false;
  };
  virtual base::Expected<std::vector<Ranked>> rankedPlayers(const std::string& board) = 0;
  virtual base::Status clearBoard(const std::string& board) = 0;
  // One player's share of a reward run, at most once per run: sets the currency to the
  // value and owes the grant, in one transaction. False when the run already paid them.
  virtual base::Expected<bool> payRewardOnce(const std::string& run, const std::string& playerId,
                                             const std::string& currency, std::int64_t value,
                                             const Grant& grant, Millis now) = 0;
  virtual base::Expected<std::int64_t> botCount() = 0;
  struct Bot {
    std::string id;
    std::string nickname;
    std::vector<std::pair<std::string, std::string>> publicData;
    std::vector<std::pair<std::string, std::int64_t>> statistics;
    std::vector<std::pair<std::string, std::int64_t>> rankings;  // table -> score
  };
  virtual base::Status addBots(const std::vector<Bot>& bots, Millis now) = 0;
};

class Storage : public AccountStore,
                public InventoryStore,
                public UserDataStore,
                public StatisticsStore,
                public MailStore,
                public CouponStore,
                public CloudStore,
                public RankingStore,
                public InviteStore,
                public NoticeStore,
                public OperationsStore {
 public:
  virtual base::Status healthy() = 0;
  virtual std::string backendName() const = 0;
};

// "sqlite:FILE" or a PostgreSQL URI ("postgresql://..."). Creates or migrates the schema.
base::Expected<std::unique_ptr<Storage>> openStorage(const std::string& storageUri,
                                                     int connections);

}  // namespace server
