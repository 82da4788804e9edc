/*
 * Builds the settings from a file, the environment and the command line, all through one table of
 * entries. loadSettings reads the flags first, as they may name the file, but applies them last,
 * so that a later source overrides an earlier one. Each value goes through apply, which finds the
 * entry by name and adds the source and the name to its error. The entry functions write to the
 * Settings after the value has passed their checks, and the first bad value ends the loading.
 */
#include "server/Settings.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace server {
namespace {

std::string trim(std::string text) {
  const char* space = " \t\r\n";
  auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  auto last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

template <class Int>
base::Status parseInt(const std::string& text, Int& out, Int low, Int high) {
  long long value = 0;
  // from_chars accepts neither leading spaces nor a plus sign, and the test on end refuses
  // trailing text such as "8x". The range is compared as long long, so 70000 for a port is refused
  // before the cast could cut it down.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() ||
      value < static_cast<long long>(low) || value > static_cast<long long>(high)) {
    return base::Error{"expected a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high)};
  }
  out = static_cast<Int>(value);
  return base::Ok();
}

base::Status parseReal(const std::string& text, double& out, double low, double high) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // Written as a negated range so that NaN, which fails every comparison, is refused along with
  // values out of range.
  if (text.empty() || *end != '\0' || !(value >= low && value <= high)) {
    return base::Error{"expected a number from " + std::to_string(low) + " to " +
                       std::to_string(high)};
  }
  out = value;
  return base::Ok();
}

base::Status parseListen(const std::string& text, Settings& s) {
  // The last colon splits, since an IPv6 host has colons of its own: "[::1]:8642" gives host "::1"
  // and port 8642. An empty host is refused here, an empty port by parseInt.
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return base::Error{"expected HOST:PORT"};
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  std::uint16_t port = 0;
  auto parsed = parseInt<std::uint16_t>(text.substr(colon + 1), port, 0, 65535);
  if (!parsed) return base::Error{"expected HOST:PORT with a port from 0 to 65535"};
  s.listenHost = host;
  s.listenPort = port;
  return base::Ok();
}

// One setting: its name with underscores, its help line and the function that checks and stores a
// value. A secret entry has its value left out of error messages.
struct Entry {
  const char* name;
  const char* help;
  std::function<base::Status(const std::string&, Settings&)> apply;
  bool secret = false;
};

const std::vector<Entry>& entries() {
  // Built once, on first use. The file, the environment, the flags and the help text all go
  // through this table, so an entry added here is known to all four.
  static const std::vector<Entry> table = {
      {"listen", "HOST:PORT to listen on (loopback by default)", parseListen},
      {"storage", "sqlite:FILE or postgresql://...",
       [](const std::string& v, Settings& s) -> base::Status {
         if (v.empty()) return base::Error{"expected sqlite:FILE or postgresql://..."};
         s.storage = v;
         return base::Ok();
       },
       true},
      {"admin_key", "key for the /admin endpoints (at least 16 characters)",
       [](const std::string& v, Settings& s) -> base::Status {
         // An empty key passes, because empty is how the admin endpoints are turned off.
         if (!v.empty() && v.size() < 16) return base::Error{"expected at least 16 characters"};
         s.adminKey = v;
         return base::Ok();
       },
       true},
      {"workers",
       "request worker threads, on PostgreSQL also its connections (0: 64 on SQLite, else one "
       "per core, at least 4)",
       [](const std::string& v, Settings& s) { return parseInt(v, s.workers, 0, 256); }},
      {"max_body_bytes", "largest request body",
       [](const std::string& v, Settings& s) {
         return parseInt<std::size_t>(v, s.maxBodyBytes, 1024, 256u << 20);
       }},
      {"max_header_bytes", "largest request header block",
       [](const std::string& v, Settings& s) {
         return parseInt<std::size_t>(v, s.maxHeaderBytes, 1024, 1u << 20);
       }},
      {"max_storage_value_bytes", "largest cloud storage value",
       [](const std::string& v, Settings& s) {
         return parseInt<std::size_t>(v, s.maxStorageValueBytes, 1024, 256u << 20);
       }},
      {"rate_limit", "requests per player per second",
       [](const std::string& v, Settings& s) {
         return parseReal(v, s.rateLimitPerSecond, 0.1, 1e6);
       }},
      {"rate_burst", "requests a player may send at once",
       [](const std::string& v, Settings& s) { return parseReal(v, s.rateLimitBurst, 1, 1e6); }},
      {"session_ttl_seconds", "lifetime of a session ticket",
       [](const std::string& v, Settings& s) {
         return parseInt<std::int64_t>(v, s.sessionTtlSeconds, 1, 30LL * 86400);
       }},
      {"bots", "bot opponents to have in a new install",
       [](const std::string& v, Settings& s) { return parseInt(v, s.bots, 0, 100000); }},
      {"invite_base_url", "address that invite links start with",
       [](const std::string& v, Settings& s) -> base::Status {
         if (v.rfind("https://", 0) != 0 && v.rfind("http://", 0) != 0) {
           return base::Error{"expected an http:// or https:// address"};
         }
         s.inviteBaseUrl = v;
         return base::Ok();
       }},
      {"ranking_tables", "comma-separated ranking table ids",
       [](const std::string& v, Settings& s) -> base::Status {
         // Collected aside, so that a bad id leaves the earlier list as it was. "a, b" gives "a"
         // and "b", while "a,,b" is refused for its empty middle id.
         std::vector<std::string> tables;
         std::stringstream in(v);
         std::string item;
         while (std::getline(in, item, ',')) {
           item = trim(item);
           if (item.empty() || item.size() > 64) {
             return base::Error{"expected ids of 1 to 64 characters separated by commas"};
           }
           tables.push_back(item);
         }
         // An empty value yields no item at all, so the check inside the loop does not see it.
         if (tables.empty()) return base::Error{"expected at least one table id"};
         s.rankingTables = tables;
         return base::Ok();
       }},
      {"title_id", "title id that logins must name (empty: any)",
       [](const std::string& v, Settings& s) -> base::Status {
         s.titleId = v;
         return base::Ok();
       }},
      {"log_level", "debug, info, warn or error",
       [](const std::string& v, Settings& s) -> base::Status {
         if (v != "debug" && v != "info" && v != "warn" && v != "error") {
           return base::Error{"expected debug, info, warn or error"};
         }
         s.logLevel = v;
         return base::Ok();
       }},
      {"port_file", "file to write the bound port to",
       [](const std::string& v, Settings& s) -> base::Status {
         s.portFile = v;
         return base::Ok();
       }},
  };
  return table;
}

const Entry* findEntry(const std::string& name) {
  for (const auto& e : entries()) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

base::Status apply(const std::string& name, const std::string& value, const std::string& where,
                   Settings& s) {
  const Entry* e = findEntry(name);
  if (!e) return base::Error{where + ": unknown setting '" + name + "'"};
  auto applied = e->apply(value, s);
  if (!applied) {
    // A secret's value never goes into a message.
    std::string shown = e->secret ? "" : " '" + value + "'";
    return base::Error{where + ": bad value" + shown + " for " + name + ": " +
                       applied.error().message};
  }
  return base::Ok();
}

std::string flagToName(std::string flag) {
  for (auto& c : flag) {
    // "rate-limit" becomes "rate_limit"; the spelling with underscores passes through unchanged,
    // so both work as flags.
    if (c == '-') c = '_';
  }
  return flag;
}

}  // namespace

int effectiveWorkers(const Settings& settings) {
  if (settings.workers > 0) return settings.workers;
  // On SQLite a worker waiting for the one writer holds no connection, and the more writes
  // wait together, the more share one disk sync.
  if (settings.storage.rfind("sqlite:", 0) == 0) return 64;
  return std::max(4, availableCores());
}

int availableCores() {
  // The cores this process may run on (taskset, a container's CPU set), not the machine's.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // When the call fails, as it does if the kernel's CPU mask is larger than cpu_set_t, the count
  // of hardware threads stands in. That count may be 0 when unknown, hence the floor of 1.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed);
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

EnvLookup processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

base::Expected<Settings> loadSettings(const std::vector<std::string>& args, const EnvLookup& env) {
  Settings s;
  std::vector<std::pair<std::string, std::string>> flags;
  // A --config flag replaces this path, so just one settings file is read.
  std::optional<std::string> configFile = env("TUGRA_SERVER_CONFIG");
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) return base::Error{"unexpected argument '" + arg + "'"};
    std::string name = arg.substr(2);
    std::string value;
    // The first equals sign splits, so "--storage=sqlite:a=b.db" keeps "a=b.db" whole. Without one
    // the next argument is the value, even if it starts with dashes.
    auto eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else {
      if (i + 1 >= args.size()) return base::Error{"flag --" + name + " needs a value"};
      value = args[++i];
    }
    name = flagToName(name);
    if (name == "config") {
      configFile = value;
    } else {
      flags.emplace_back(name, value);
    }
  }

  if (configFile) {
    std::ifstream in(*configFile);
    if (!in) return base::Error{"cannot read the settings file '" + *configFile + "'"};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      line = trim(line);
      // A comment takes a whole line; a "#" after a value is part of that value.
      if (line.empty() || line[0] == '#') continue;
      auto eq = line.find('=');
      const std::string where = *configFile + ":" + std::to_string(number);
      if (eq == std::string::npos) return base::Error{where + ": expected NAME = VALUE"};
      auto applied = apply(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), where, s);
      if (!applied) return applied.error();
    }
  }

  for (const auto& e : entries()) {
    std::string var = "TUGRA_SERVER_";
    for (const char* c = e.name; *c; ++c) var += static_cast<char>(std::toupper(*c));
    // "rate_limit" is looked up as TUGRA_SERVER_RATE_LIMIT. A variable that is set but empty still
    // counts as a value and can be refused, for example for a number.
    if (auto value = env(var)) {
      auto applied = apply(e.name, *value, "environment " + var, s);
      if (!applied) return applied.error();
    }
  }

  // Applied in the order given, so of a repeated flag the last one holds.
  for (const auto& [name, value] : flags) {
    auto applied = apply(name, value, "flag --" + name, s);
    if (!applied) return applied.error();
  }
  return s;
}

std::string settingsHelp() {
  std::string text;
  for (const auto& e : entries()) {
    std::string flag = e.name;
    for (auto& c : flag) {
      if (c == '_') c = '-';
    }
    text += "  --" + flag + " VALUE  " + e.help + "\n";
  }
  return text;
}

}  // namespace server
