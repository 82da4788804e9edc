/*
 * Carries out one-shot operator commands on the game's storage: coupons, mail, catalog prices, the
 * notice, PVP rewards and bots. runAdminCommand splits the arguments into settings and a command,
 * opens the storage, and checks the command's own arguments before it makes the storage call.
 * Paying rewards and filling up bots are separate functions that take the storage and the time and
 * return errors instead of printing them. The exit code is 0 for success, 1 when the storage fails
 * or a named player is not found, and 2 for bad arguments or settings.
 */
#include "server/Admin.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "server/Crypto.h"
#include "server/Http.h"
#include "server/Settings.h"

namespace server {
namespace {

// The codes accepted for coupons and mail, compared exactly, so case matters. PVP rewards are paid
// in "diamond" from this same set.
const char* const kItemCodes[] = {"key", "diamond", "gold", "gupbap", "ssal", "ticket"};

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The whole text must be the number: "12x", " 5", "+5", an empty text and a value too large for 64
// bits all give nullopt. "-5" does parse, so callers check the range themselves.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A bot's build grows with its level the way a player's does: toughness and attack
// roughly 12% a level, health about twelve times toughness.
OperationsStore::Bot makeBot(std::mt19937_64& rng, const std::vector<std::string>& tables) {
  static const char* const kNames[] = {"강철주먹", "무쇠맷집", "돌주먹", "맷집왕", "불곰",
                                       "번개발",   "호랑이",   "독수리", "무적",   "철벽"};
  std::uniform_int_distribution<int> level(1, 120);
  std::uniform_real_distribution<double> spread(0.9, 1.5);
  std::uniform_int_distribution<int> small(0, 3);
  std::uniform_int_distribution<int> uniform(0, 6);
  std::uniform_int_distribution<int> noise(-30, 30);
  std::uniform_int_distribution<int> number(1, 9999);

  // Drawn once, and the other figures follow from it so that they fit together. Level 24 gives
  // matt 607, HP 7284, petLevel 2 with HP_REC "0.08", CRC "9.800" and CRD "198".
  const int lv = level(rng);
  const double matt = std::floor(40.0 * std::pow(1.12, lv));
  const int petLevel = lv / 12;
  OperationsStore::Bot bot;
  bot.id = randomHex(8);
  bot.nickname = std::string(kNames[rng() % std::size(kNames)]) + std::to_string(number(rng));
  bot.publicData = {
      {"ACC", std::to_string(small(rng))},
      {"ATK", fixed(std::floor(matt * spread(rng)), 0)},
      {"BACK_GND", std::to_string(std::min(lv - 1, 99))},
      {"CRC", fixed(5.0 + lv * 0.2, 3)},
      {"CRD", fixed(150.0 + lv * 2, 0)},
      {"HP", fixed(matt * 12, 0)},
      {"HP_REC", fixed(petLevel * 0.04, 2)},
      {"MATT", fixed(matt, 0)},
      {"UNIFORM", std::to_string(uniform(rng))},
      {"userName", bot.nickname},
  };
  // Level 40 centres on 1000, with 5 points a level and up to 30 of noise. Level 24 lands between
  // 890 and 950 before the floor of 900 is applied.
  bot.statistics = {{kPvpBoard, std::max(900, 1000 + (lv - 40) * 5 + noise(rng))}};
  const std::int64_t scores[] = {static_cast<std::int64_t>(matt),
                                 std::min<std::int64_t>(200, lv * 3 / 2),
                                 10 + lv * 2 + std::abs(noise(rng))};
  // Scores are matched to tables by position, so the order of the configured tables matters.
  // Tables after the third get no entry.
  for (std::size_t i = 0; i < tables.size() && i < std::size(scores); ++i) {
    bot.rankings.emplace_back(tables[i], scores[i]);
  }
  return bot;
}

// Returns the exit code, so a caller can print the help and leave in one statement.
int usage(std::ostream& err) {
  err << "usage: tugra-server admin [--storage URI] [--config FILE] COMMAND ARGS\n"
         "commands:\n"
         "  coupon-create CODE ITEM_CODE COUNT USAGE_LIMIT\n"
         "  mail-send PLAYER_ID|--all ITEM_CODE COUNT DAYS [MESSAGE]\n"
         "  catalog-set VERSION ITEM_ID CURRENCY PRICE [DISPLAY_NAME]\n"
         "  pvp-grant [--season] [--run NAME]\n"
         "  notice-set TEXT\n"
         "  bots COUNT\n";
  return 2;
}

}  // namespace

// Ranks count from 1. The first three have a code each, then the bands end at 10, 30, 50 and 100:
// rank 10 gives 4 and rank 11 gives 5. A rank below 1 is treated as 1.
std::int64_t pvpRewardCode(std::int64_t rank) {
  if (rank <= 3) return std::max<std::int64_t>(rank, 1);
  if (rank <= 10) return 4;
  if (rank <= 30) return 5;
  if (rank <= 50) return 6;
  if (rank <= 100) return 7;
  return 8;
}

std::int64_t pvpRewardDiamonds(std::int64_t code) {
  // Entry 0 only fills the place, so that a code is its own index: rank 11 has code 5 and earns
  // 400. The season code 10 lies outside the table and is answered before the range check, which
  // would otherwise make it 0.
  static constexpr std::int64_t kDiamonds[] = {0, 1200, 960, 640, 500, 400, 300, 200, 100};
  if (code >= 10) return 150;
  if (code < 1 || code > 8) return 0;
  return kDiamonds[code];
}

bool knownItemCode(const std::string& code) {
  for (const char* known : kItemCodes) {
    if (code == known) return true;
  }
  return false;
}

// Names the ISO week in Korean time. payRewardOnce gets this name, so a second grant in the same
// week falls into the same run. As an example, day 4 gives fromMonday 0, its Thursday is day 7,
// and 7 / 7 + 1 makes it week 2.
std::string defaultRewardRun(bool season, Millis now) {
  using namespace std::chrono;
  constexpr std::int64_t kKoreaOffsetMs = 9 * 3600 * 1000;
  constexpr std::int64_t kDayMs = 86400 * 1000;
  const std::int64_t local = now + kKoreaOffsetMs;
  // Division truncates toward zero, so one is taken off for negative times with a remainder: local
  // -1 belongs to day -1, not day 0.
  const std::int64_t day = local / kDayMs - (local % kDayMs < 0 ? 1 : 0);
  // 1970-01-01 was a Thursday; an ISO week belongs to the year of its Thursday.
  const std::int64_t fromMonday = ((day + 3) % 7 + 7) % 7;
  const sys_days thursday{days{day - fromMonday + 3}};
  const year isoYear = year_month_day{thursday}.year();
  const auto week = (thursday - sys_days{isoYear / January / 1}).count() / 7 + 1;
  char text[32];
  std::snprintf(text, sizeof text, "%s:%04d-W%02d", season ? "season" : "weekly",
                static_cast<int>(isoYear), static_cast<int>(week));
  return text;
}

// A failed grant can be repeated under the same run name: players already paid are only counted in
// alreadyPaid, and the rest get their reward.
base::Expected<GrantSummary> grantPvpRewards(Storage& storage, bool season, std::string run,
                                             Millis now) {
  auto ranked = storage.rankedPlayers(kPvpBoard);
  if (!ranked) return ranked.error();
  GrantSummary summary;
  summary.run = run.empty() ? defaultRewardRun(season, now) : std::move(run);
  std::int64_t rank = 0;
  for (const auto& player : *ranked) {
    // Counted before bots are skipped, so a bot keeps its place: a player right behind a bot in
    // first place is paid as rank 2, 960 diamonds.
    ++rank;
    if (player.isBot) continue;
    const std::int64_t code = season ? 10 : pvpRewardCode(rank);
    auto paid = storage.payRewardOnce(summary.run, player.id, "RC", code,
                                      {"diamond", pvpRewardDiamonds(code)}, now);
    if (!paid) return paid.error();
    ++(*paid ? summary.players : summary.alreadyPaid);
  }
  // The board is cleared only after everyone has been paid, since the ranking is what the payment
  // is worked out from. An error above returns first and leaves it intact.
  if (season) {
    auto cleared = storage.clearBoard(kPvpBoard);
    if (!cleared) return cleared.error();
  }
  return summary;
}

// Here count is the total wanted, not the number to add, and surplus bots are not removed. With 10
// present and 1200 wanted, 1190 are stored in batches of 500, 500 and 190. After an error the
// finished batches stay, and the next run adds only what is still missing.
base::Expected<std::int64_t> ensureBots(Storage& storage, int count,
                                        const std::vector<std::string>& rankingTables, Millis now) {
  auto existing = storage.botCount();
  if (!existing) return existing.error();
  std::int64_t missing = count - *existing;
  if (missing <= 0) return std::int64_t{0};
  std::mt19937_64 rng(std::random_device{}());
  std::int64_t added = 0;
  while (added < missing) {
    std::vector<OperationsStore::Bot> batch;
    for (int i = 0; i < 500 && added + static_cast<std::int64_t>(batch.size()) < missing; ++i) {
      batch.push_back(makeBot(rng, rankingTables));
    }
    auto stored = storage.addBots(batch, now);
    if (!stored) return stored.error();
    added += static_cast<std::int64_t>(batch.size());
  }
  return added;
}

int runAdminCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Leading --flags are settings; the first plain word is the command.
  std::vector<std::string> settingArgs;
  std::size_t i = 0;
  // A flag without "=" takes the next word as its value: "--storage X bots 5" gives the settings
  // "--storage" and "X", the command "bots" and the rest "5". Flags after the command, such as
  // --all or --season, are left to it.
  while (i < args.size() && args[i].rfind("--", 0) == 0) {
    settingArgs.push_back(args[i]);
    if (args[i].find('=') == std::string::npos && i + 1 < args.size()) {
      settingArgs.push_back(args[++i]);
    }
    ++i;
  }
  if (i >= args.size()) return usage(err);
  const std::string command = args[i];
  const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      args.end());
  auto settings = loadSettings(settingArgs, processEnvironment());
  if (!settings) {
    err << "tugra-server admin: " << settings.error().message << "\n";
    return 2;
  }
  auto storage = openStorage(settings->storage, 1);
  if (!storage) {
    err << "tugra-server admin: " << storage.error().message << "\n";
    return 1;
  }
  Storage& db = **storage;
  const Millis now = wallClockMillis();
  // Prints either the error or the done text and returns the matching exit code. Callers that
  // already hold an error pass an empty done text, which is then not printed.
  auto report = [&](const base::Status& status, const std::string& done) {
    if (!status) {
      err << "tugra-server admin: " << status.error().message << "\n";
      return 1;
    }
    out << done << "\n";
    return 0;
  };

  // The number of arguments is part of the match, so a known command with too few or too many
  // falls through to the usage text at the end.
  if (command == "coupon-create" && rest.size() == 4) {
    auto count = wholeNumber(rest[2]);
    auto limit = wholeNumber(rest[3]);
    if (!knownItemCode(rest[1]) || !count || *count < 1 || !limit || *limit < 1 ||
        rest[0].empty() || rest[0].size() > 64) {
      err << "coupon-create: expected CODE (1-64 characters), a known ITEM_CODE, COUNT >= 1 "
             "and USAGE_LIMIT >= 1\n";
      return 2;
    }
    return report(db.createCoupon({rest[0], rest[1], *count, *limit}),
                  "coupon " + rest[0] + " ready");
  }
  if (command == "mail-send" && (rest.size() == 4 || rest.size() == 5)) {
    auto count = wholeNumber(rest[2]);
    auto days = wholeNumber(rest[3]);
    // The limit on days also keeps the expiry in range: 3650 days are 315360000000 ms, far below
    // what 64 bits hold.
    if (!knownItemCode(rest[1]) || !count || *count < 1 || !days || *days < 1 || *days > 3650) {
      err << "mail-send: expected a known ITEM_CODE, COUNT >= 1 and DAYS from 1 to 3650\n";
      return 2;
    }
    MailItem mail{"", rest[1], *count, rest.size() == 5 ? rest[4] : "", now + *days * 86400000};
    std::optional<std::string> to;
    if (rest[0] != "--all") to = rest[0];
    auto sent = db.sendMail(to, mail, now);
    if (!sent) return report(sent.error(), "");
    // Nobody reached is an error only for a named player; --all on a server without players
    // succeeds with 0.
    if (to && *sent == 0) {
      err << "mail-send: no player " << *to << "\n";
      return 1;
    }
    out << "mail sent to " << *sent << " player(s)\n";
    return 0;
  }
  if (command == "catalog-set" && (rest.size() == 4 || rest.size() == 5)) {
    auto price = wholeNumber(rest[3]);
    if (!price || *price < 0 || rest[2] != "RC") {
      err << "catalog-set: expected CURRENCY RC and PRICE >= 0\n";
      return 2;
    }
    // Without a display name the item id is shown in its place.
    CatalogItem item{rest[0], rest[1], rest.size() == 5 ? rest[4] : rest[1], {{rest[2], *price}}};
    return report(db.setCatalogItem(item), "catalog item " + rest[1] + " set");
  }
  if (command == "pvp-grant") {
    bool season = false;
    std::string run;
    // Flags may come in any order. An empty name after --run is refused, because grantPvpRewards
    // would take it as a request for the default run.
    for (std::size_t k = 0; k < rest.size(); ++k) {
      if (rest[k] == "--season") {
        season = true;
      } else if (rest[k] == "--run" && k + 1 < rest.size() && !rest[k + 1].empty()) {
        run = rest[++k];
      } else {
        return usage(err);
      }
    }
    auto summary = grantPvpRewards(db, season, run, now);
    if (!summary) return report(summary.error(), "");
    out << (season ? "season" : "weekly") << " PVP rewards of run " << summary->run
        << " granted to " << summary->players << " player(s)";
    if (summary->alreadyPaid > 0) out << "; " << summary->alreadyPaid << " already paid";
    out << "\n";
    return 0;
  }
  if (command == "notice-set" && rest.size() == 1) {
    return report(db.setNotice(rest[0]), "notice set");
  }
  if (command == "bots" && rest.size() == 1) {
    auto count = wholeNumber(rest[0]);
    // The upper bound also makes the count fit the int that ensureBots takes.
    if (!count || *count < 0 || *count > 100000) {
      err << "bots: expected COUNT from 0 to 100000\n";
      return 2;
    }
    auto added = ensureBots(db, static_cast<int>(*count), settings->rankingTables, now);
    if (!added) return report(added.error(), "");
    out << "added " << *added << " bot(s)\n";
    return 0;
  }
  return usage(err);
}

}  // namespace server
