#pragma once

// Only the service clients' .cpp files include this: it brings nlohmann_json.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/HttpClient.h"
#include "platform/RemoteCall.h"
#include "platform/RemoteValues.h"

namespace platform::remote_json {

using json = nlohmann::json;

// The answer's body as one JSON object, or nothing.
inline std::optional<json> ParseObject(std::string_view body) {
  json parsed = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

// The body of a request. A text that is not UTF-8 is sent with U+FFFD in place of its bad
// bytes rather than thrown about.
inline std::string Dump(const json& body) {
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The reading of an answer whose data carries nothing the caller keeps.
inline Remote<base::Done> Nothing(const json&) { return base::Done{}; }

inline RemoteError Malformed(long status, std::string why) {
  return RemoteError{RemoteError::Kind::Malformed, status, {}, std::move(why)};
}

// A whole number of the object's field in [min, max]: a JSON number or a text holding one.
inline std::int64_t Whole(const json& object, std::string_view key, std::int64_t min,
                          std::int64_t max, std::int64_t fallback = 0) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    return value < min || value > max ? fallback : value;
  }
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    return max < 0 || value > static_cast<std::uint64_t>(max) ? fallback
                                                              : static_cast<std::int64_t>(value);
  }
  if (it->is_number_float()) return RemoteWhole(it->get<double>(), min, max, fallback);
  if (it->is_string()) return RemoteWhole(it->get_ref<const std::string&>(), min, max, fallback);
  return fallback;
}

// The field as text, as it came (empty when absent or not a text); callers clean what they
// show with RemoteText.
inline std::string Text(const json& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
  if (it->is_number_unsigned()) return std::to_string(it->get<std::uint64_t>());
  return {};
}

// A refusal of the service: its status, and the error's name and words where the body gives
// them (the name under "error", the words under messageField).
inline RemoteError Refusal(long status, const std::optional<json>& body,
                           std::string_view messageField) {
  RemoteError refused{RemoteError::Kind::Refused, status, "HTTP" + std::to_string(status),
                      "the service answered " + std::to_string(status)};
  if (body) {
    if (std::string name = Text(*body, "error"); !name.empty()) refused.name = RemoteText(name, 64);
    if (std::string words = Text(*body, messageField); !words.empty()) {
      refused.message = RemoteText(words, 200);
    }
  }
  return refused;
}

// Hands what unwrap makes of a successful answer to read, which makes the caller's value.
template <class T, class Unwrap, class Read>
RemoteCallback<HttpClient::Answer> Reading(RemoteCallback<T> done, Unwrap unwrap, Read read) {
  return [done = std::move(done), unwrap = std::move(unwrap),
          read = std::move(read)](Remote<HttpClient::Answer> answer) {
    if (!answer) {
      done(answer.error());
      return;
    }
    Remote<json> data = unwrap(*answer);
    if (!data) {
      done(data.error());
      return;
    }
    done(read(*data));
  };
}

}  // namespace platform::remote_json
