/*
 * Turns the text of a play script into a list of commands for a runner to play. LoadScript reads a
 * file and hands its text to ParseScript, which cuts it into lines, drops comments and blank lines
 * and passes what is left to ParseLine. ParseLine picks the command by the first word and fills in
 * just the fields that command uses. An error gathers its context on the way up: ParseLine gives
 * the reason, ParseScript adds the line number and the line itself, and LoadScript puts the file
 * name in front.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/Coordinates.h"
#include "app/Options.h"
#include "platform/PrintableText.h"

namespace app {

namespace {

// Scripts are typed by hand; anything this long is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;
// How much of a bad line, or of one word of it, a message shows.
constexpr std::size_t kShownLineBytes = 80;
constexpr std::size_t kShownWordBytes = 40;

// A piece of the script as a message shows it: quoted, on one line, without the control
// characters that would reach the terminal, and cut when long.
std::string Shown(std::string_view text, std::size_t maxBytes = kShownWordBytes) {
  return "\"" + platform::Printable(text, maxBytes) + "\"";
}

// Strips '\r' as well as blanks, so a file with CRLF line ends parses like one with LF. The result
// is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A comment starts at a '#' at the start of the line or after a blank.
std::string_view StripComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // "click Slot#2" keeps its '#', as a letter stands before it, while "click Slot #2" is cut to
    // "click Slot ".
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

// A run of blanks counts as one separator, so "tap  10   20" gives three words and none of them is
// empty. The words are views into text.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    // Blanks at the end of the text leave i equal to start, and no word is added.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool ParseNumber(std::string_view text, double& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use, so the end check is what refuses
  // "1.5s". It also accepts "inf" and "nan", which isfinite turns away; a NaN would slip through
  // the range checks of the callers, since its comparisons are false.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

base::Expected<engine::Vec2> ParsePoint(std::string_view x, std::string_view y) {
  double px = 0.0;
  double py = 0.0;
  if (!ParseNumber(x, px) || !ParseNumber(y, py)) {
    return base::Error{Shown(std::string(x) + " " + std::string(y)) + " is not a screen point"};
  }
  // The upper edges are exclusive: x equal to kDesignWidth is already off the screen, while 0 is
  // on it.
  if (px < 0.0 || py < 0.0 || px >= kDesignWidth || py >= kDesignHeight) {
    return base::Error{"the point (" + platform::Printable(x, kShownWordBytes) + ", " +
                       platform::Printable(y, kShownWordBytes) + ") is off the " +
                       std::to_string(kDesignWidth) + "x" + std::to_string(kDesignHeight) +
                       " screen"};
  }
  return engine::Vec2{static_cast<float>(px), static_cast<float>(py)};
}

// The body must be trimmed and not empty, which ParseScript sees to. Otherwise words.front() would
// have nothing to return, and body.substr(verb.size()) would not start right after the verb.
base::Expected<ScriptCommand> ParseLine(std::string_view body) {
  const std::vector<std::string_view> words = Words(body);
  const std::string_view verb = words.front();
  const std::size_t argc = words.size() - 1;
  // Extra words are refused just like missing ones, so "back now" is an error rather than a plain
  // "back".
  const auto arity = [&](std::size_t wanted, std::string_view shape) -> base::Status {
    if (argc != wanted) return base::Error{"expected \"" + std::string(shape) + "\""};
    return base::Ok();
  };
  ScriptCommand command;
  if (verb == "wait") {
    if (auto ok = arity(1, "wait SECONDS"); !ok) return ok.error();
    // The number is parsed straight into the command. That is harmless when the check fails,
    // because the command is then dropped and the error returned in its place.
    if (!ParseNumber(words[1], command.seconds) || command.seconds < 0.0 ||
        command.seconds > kMaxWaitSeconds) {
      return base::Error{Shown(words[1]) + " is not a number of seconds from 0 to " +
                         std::to_string(static_cast<long>(kMaxWaitSeconds))};
    }
    command.kind = ScriptCommand::Kind::Wait;
    return command;
  }
  // Whether an object of that name exists is not known here; ScriptRunner looks it up when the
  // command is played.
  if (verb == "click" || verb == "press" || verb == "release") {
    // The rest of the line is the name, so names with blanks work too.
    const std::string_view rest = Trim(body.substr(verb.size()));
    if (rest.empty()) return base::Error{"expected " + Shown(std::string(verb) + " NAME")};
    command.kind = verb == "click"   ? ScriptCommand::Kind::Click
                   : verb == "press" ? ScriptCommand::Kind::Press
                                     : ScriptCommand::Kind::Release;
    command.target = std::string(rest);
    return command;
  }
  if (verb == "tap") {
    if (auto ok = arity(2, "tap X Y"); !ok) return ok.error();
    auto point = ParsePoint(words[1], words[2]);
    if (!point) return point.error();
    command.kind = ScriptCommand::Kind::Tap;
    command.point = *point;
    return command;
  }
  if (verb == "drag") {
    if (auto ok = arity(4, "drag X1 Y1 X2 Y2"); !ok) return ok.error();
    auto from = ParsePoint(words[1], words[2]);
    if (!from) return from.error();
    auto to = ParsePoint(words[3], words[4]);
    if (!to) return to.error();
    command.kind = ScriptCommand::Kind::Drag;
    command.point = *from;
    command.to = *to;
    return command;
  }
  if (verb == "back") {
    if (auto ok = arity(0, "back"); !ok) return ok.error();
    command.kind = ScriptCommand::Kind::Back;
    return command;
  }
  if (verb == "screenshot") {
    const std::string_view rest = Trim(body.substr(verb.size()));
    // As with names, the whole rest of the line is the file, so a path may hold blanks.
    if (rest.empty()) return base::Error{"expected \"screenshot FILE\""};
    command.kind = ScriptCommand::Kind::Screenshot;
    command.file = std::filesystem::path(std::string(rest));
    return command;
  }
  return base::Error{"unknown command " + Shown(verb) +
                     " (wait, click, press, release, tap, drag, back, screenshot)"};
}

}  // namespace

// The words match the verbs ParseLine accepts, so a report from ScriptRunner names a command as
// the script spells it.
std::string_view CommandName(ScriptCommand::Kind kind) {
  switch (kind) {
    case ScriptCommand::Kind::Wait:
      return "wait";
    case ScriptCommand::Kind::Click:
      return "click";
    case ScriptCommand::Kind::Press:
      return "press";
    case ScriptCommand::Kind::Release:
      return "release";
    case ScriptCommand::Kind::Tap:
      return "tap";
    case ScriptCommand::Kind::Drag:
      return "drag";
    case ScriptCommand::Kind::Back:
      return "back";
    case ScriptCommand::Kind::Screenshot:
      return "screenshot";
  }
  // Reached just for a value outside the enum. With no default in the switch, a compiler can warn
  // when a new kind has no case.
  return "?";
}

base::Expected<Script> ParseScript(std::string_view text) {
  Script script;
  int lineNumber = 0;
  double waited = 0.0;
  // The lineNumber test lets an empty text through once, as one blank line, and the result is a
  // script without commands. A final newline adds no line: after "back\n" the text is empty and
  // the loop ends.
  while (!text.empty() || lineNumber == 0) {
    ++lineNumber;
    const std::size_t newline = text.find('\n');
    const std::string_view raw = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    // Tested on the raw line, so a NUL inside a comment is refused too.
    if (raw.find('\0') != std::string_view::npos) {
      return base::Error{"script line " + std::to_string(lineNumber) + ": contains a NUL byte"};
    }
    const std::string_view body = Trim(StripComment(raw));
    if (body.empty()) continue;
    base::Expected<ScriptCommand> command = ParseLine(body);
    if (!command) {
      return base::Error{"script line " + std::to_string(lineNumber) + ": " +
                         command.error().message + " (the line: " + Shown(body, kShownLineBytes) +
                         ")"};
    }
    ScriptCommand parsed = std::move(command).value();
    // No run lasts longer than the longest --until, so no script may wait longer either.
    waited += parsed.seconds;
    // ParseLine limits a single wait; this limits their sum. The other commands leave seconds at 0
    // and add nothing.
    if (waited > kMaxRunSeconds) {
      return base::Error{
          "script line " + std::to_string(lineNumber) + ": the waits add up to more than " +
          std::to_string(static_cast<long>(kMaxRunSeconds)) + " seconds, the longest run there is"};
    }
    // Counted from 1 with blank and comment lines included, so the number matches what a text
    // editor shows.
    parsed.line = lineNumber;
    script.commands.push_back(std::move(parsed));
  }
  return script;
}

base::Expected<Script> LoadScript(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error)
    return base::Error{"cannot read the script '" + file.string() + "': " + error.message()};
  // The size is checked before the file is opened, so a huge file is refused without being read
  // into memory. A file of exactly 1048576 bytes still passes.
  if (size > kMaxScriptBytes) {
    return base::Error{"the script '" + file.string() + "' is larger than 1 MiB"};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return base::Error{"cannot open the script '" + file.string() + "'"};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  base::Expected<Script> script = ParseScript(text);
  if (!script) return base::Error{file.string() + ": " + script.error().message};
  return script;
}

}  // namespace app
