#pragma once

// Only the handler .cpp files include this: nlohmann_json stays out of the wider build.

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace server {

using json = nlohmann::json;

// Reads typed fields of a request object and remembers the first problem, worded for the
// caller ("Price must be a whole number from 0 to 2147483647").
class Fields {
 public:
  explicit Fields(const json& object) : object_(object) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool has(const char* name) const { return object_.contains(name) && !object_.at(name).is_null(); }

  std::optional<std::string> text(const char* name, bool required, std::size_t minLen,
                                  std::size_t maxLen) {
    const json* v = find(name, required);
    if (!v) return std::nullopt;
    if (!v->is_string()) return problem(name, "must be a text");
    const auto& s = v->get_ref<const std::string&>();
    if (s.size() < minLen || s.size() > maxLen) {
      return problem(name, "must be " + std::to_string(minLen) + " to " + std::to_string(maxLen) +
                               " characters long");
    }
    for (unsigned char c : s) {
      if (c < 0x20) return problem(name, "must not hold control characters");
    }
    return s;
  }

  std::optional<std::int64_t> integer(const char* name, bool required, std::int64_t low,
                                      std::int64_t high) {
    const json* v = find(name, required);
    if (!v) return std::nullopt;
    // Some clients send counts as quoted numbers: accept a text of digits as well.
    std::optional<std::int64_t> value;
    if (v->is_number_integer()) {
      if (v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX) {
        value = std::nullopt;
      } else {
        value = v->get<std::int64_t>();
      }
    } else if (v->is_string()) {
      value = quotedInteger(v->get_ref<const std::string&>());
    }
    if (!value || *value < low || *value > high) {
      return problem(name, "must be a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high));
    }
    return value;
  }

  std::optional<bool> boolean(const char* name, bool required) {
    const json* v = find(name, required);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) return problem(name, "must be true or false");
    return v->get<bool>();
  }

  const json* object(const char* name, bool required) {
    const json* v = find(name, required);
    if (v && !v->is_object()) {
      problem(name, "must be an object");
      return nullptr;
    }
    return v;
  }

  const json* array(const char* name, bool required, std::size_t maxItems) {
    const json* v = find(name, required);
    if (!v) return nullptr;
    if (!v->is_array()) {
      problem(name, "must be a list");
      return nullptr;
    }
    if (v->size() > maxItems) {
      problem(name, "may hold at most " + std::to_string(maxItems) + " entries");
      return nullptr;
    }
    return v;
  }

  void fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

 private:
  // A whole number written as text: an optional minus and digits, the full 64-bit range.
  static std::optional<std::int64_t> quotedInteger(const std::string& s) {
    const std::size_t digitsFrom = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (s.size() == digitsFrom) return std::nullopt;
    for (std::size_t i = digitsFrom; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
  }

  const json* find(const char* name, bool required) {
    auto it = object_.find(name);
    if (it == object_.end() || it->is_null()) {
      if (required) fail(std::string(name) + " is required");
      return nullptr;
    }
    return &*it;
  }

  std::nullopt_t problem(const char* name, const std::string& what) {
    fail(std::string(name) + " " + what);
    return std::nullopt;
  }

  const json& object_;
  std::string error_;
};

// Whether a text of the value, object keys included, holds U+0000. PostgreSQL cannot store
// it, so neither back end is given one: what is confirmed always reads back as it was sent.
inline bool holdsNul(const json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>().find('\0') != std::string::npos;
  if (!value.is_structured()) return false;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (value.is_object() && it.key().find('\0') != std::string::npos) return true;
    if (holdsNul(*it)) return true;
  }
  return false;
}

// Parses a request body that must be one JSON object and nothing after it; an empty body
// reads as {}. The error is a phrase for the caller ("the body is not valid JSON").
inline std::optional<json> parseObject(const std::string& body, std::string& error) {
  if (body.empty()) return json::object();
  // The parser stops at a NUL byte as if the input ended there; JSON never holds one.
  if (body.find('\0') != std::string::npos) {
    error = "the body is not valid JSON: it holds a NUL byte";
    return std::nullopt;
  }
  // Our calls nest a few levels at most; a deeper body is refused before parsing.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > 32) {
        error = "the body nests deeper than 32 levels";
        return std::nullopt;
      }
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  json parsed = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    error = "the body is not valid JSON";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    error = "the body must be a JSON object";
    return std::nullopt;
  }
  if (holdsNul(parsed)) {
    error = "texts must not hold the NUL character (\\u0000)";
    return std::nullopt;
  }
  return parsed;
}

// The dump that never throws on bad UTF-8 from storage: such bytes become U+FFFD.
inline std::string dumpJson(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace server
