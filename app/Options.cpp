/*
 * Reads the command line into Options and holds the usage text. ParseOptions goes through the
 * arguments once, left to right: it splits a name from its inline value, checks it against the
 * known names and for repeats, then the matching branch fetches and converts the value if the
 * option takes one. The first error found is returned at once. Rules that join two options wait
 * until the loop is done, so the order of options does not matter.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>

namespace app {

namespace {

base::Error Bad(std::string_view option, std::string_view why) {
  return base::Error{std::string(option) + ": " + std::string(why)};
}

base::Expected<double> ParseSeconds(std::string_view option, std::string_view text) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check refuses "5s". It also
  // accepts "nan", which must be refused here because NaN would pass both range comparisons below.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return Bad(option, "\"" + std::string(text) + "\" is not a number of seconds");
  }
  if (value < 0.0 || value > kMaxRunSeconds) {
    return Bad(option, "seconds must be between 0 and " + std::to_string(kMaxRunSeconds));
  }
  return value;
}

template <class Int>
base::Expected<Int> ParseWhole(std::string_view option, std::string_view text) {
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For a uint32_t, "4294967296" ends here, while "-1" gets the message below, as from_chars takes
  // a minus sign only for signed types.
  if (ec == std::errc::result_out_of_range) {
    return Bad(option, "\"" + std::string(text) + "\" is out of range");
  }
  if (ec != std::errc() || end != text.data() + text.size()) {
    return Bad(option, "\"" + std::string(text) + "\" is not a whole number");
  }
  return value;
}

base::Expected<std::filesystem::path> ParsePath(std::string_view option, std::string_view text) {
  // Catches "--save=", where a value is present but empty.
  if (text.empty()) return Bad(option, "needs a non-empty path");
  return std::filesystem::path(std::string(text));
}

}  // namespace

base::Expected<Options> ParseOptions(std::span<const std::string_view> args) {
  Options options;
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> inlineValue;
    // Splits at the first equals sign, so "--save=a=b" has the value "a=b". A short "-h=1" is not
    // split and ends as an unknown option.
    if (const std::size_t eq = name.find('=');
        name.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // A name listed here also needs a branch below, or it would be accepted and ignored.
    static constexpr std::string_view kKnown[] = {
        "--headless",   "--dump-store", "--help", "-h",      "--save", "--script",
        "--screenshot", "--font",       "--art",  "--until", "--seed", "--clock-start"};
    if (std::find(std::begin(kKnown), std::end(kKnown), name) == std::end(kKnown)) {
      return base::Error{"unknown option \"" + std::string(args[i]) + "\" (see --help)"};
    }
    // Only the name is stored, so "--seed=1 --seed 2" is refused. Names count as written: --help
    // and -h are two different ones.
    if (!seen.insert(name).second) return Bad(name, "given more than once");
    const auto flag = [&]() -> base::Status {
      if (inlineValue) return Bad(name, "takes no value");
      return base::Ok();
    };
    // Taking the next argument advances i, so the loop does not read it again as an option; call
    // this once per option. The argument is taken as it stands: "--save --help" names a folder
    // "--help".
    const auto value = [&]() -> base::Expected<std::string_view> {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) return Bad(name, "needs a value");
      return args[++i];
    };
    // Flag branches leave their error here for the check after the chain, while branches with a
    // value return theirs directly.
    base::Status status = base::Ok();
    if (name == "--headless") {
      status = flag();
      options.headless = true;
    } else if (name == "--dump-store") {
      status = flag();
      options.dumpStore = true;
    } else if (name == "--help" || name == "-h") {
      status = flag();
      options.help = true;
    } else if (name == "--save" || name == "--script" || name == "--screenshot" ||
               name == "--font" || name == "--art") {
      auto text = value();
      if (!text) return text.error();
      auto path = ParsePath(name, *text);
      if (!path) return path.error();
      // A new path option needs its own case here, since a name not listed falls through to
      // screenshot.
      auto& slot = name == "--save"     ? options.saveDir
                   : name == "--script" ? options.script
                   : name == "--font"   ? options.font
                   : name == "--art"    ? options.artDir
                                        : options.screenshot;
      slot = std::move(path).value();
    } else if (name == "--until") {
      auto text = value();
      if (!text) return text.error();
      auto seconds = ParseSeconds(name, *text);
      if (!seconds) return seconds.error();
      options.untilSeconds = *seconds;
    } else if (name == "--seed") {
      auto text = value();
      if (!text) return text.error();
      auto seed = ParseWhole<std::uint32_t>(name, *text);
      if (!seed) return seed.error();
      options.seed = *seed;
    } else if (name == "--clock-start") {
      auto text = value();
      if (!text) return text.error();
      auto start = ParseWhole<std::int64_t>(name, *text);
      if (!start) return start.error();
      // Within the years 1970 to 9999, so the microsecond clock cannot overflow.
      if (*start < 0 || *start > 253402300799)
        return Bad(name, "must be between 0 and 253402300799");
      options.clockStart = *start;
    }
    if (!status) return status.error();
  }
  // Checked after the loop, so --clock-start may come before --headless.
  if (options.clockStart && !options.headless) {
    return Bad("--clock-start", "only applies to --headless runs");
  }
  if (options.headless && !options.untilSeconds && !options.script) {
    return Bad("--headless", "needs --until SECONDS or --script FILE to know when to stop");
  }
  return options;
}

std::string UsageText() {
  // This list is kept by hand, so change it together with kKnown and the branches of ParseOptions.
  return "usage: tugra [options]\n"
         "  --headless           no window and no sound; virtual time as fast as possible\n"
         "  --save DIR           keep the save in DIR/save.db (default: the data folder)\n"
         "  --script FILE        play the inputs of FILE (see app/README.md)\n"
         "  --until SECONDS      quit after this much game time\n"
         "  --dump-store         print every saved key as JSON at exit\n"
         "  --screenshot FILE    write the last frame as PNG\n"
         "  --seed N             seed of the game's random generator\n"
         "  --font FILE          the Korean font (default $TUGRA_FONT or NanumGothic)\n"
         "  --art DIR            the art folder (default $TUGRA_ART_DIR or data/art)\n"
         "  --clock-start UNIX   headless: wall-clock time of the first frame\n"
         "exit codes: 0 done, 1 the save or a file failed, 2 bad options or script,\n"
         "            3 a script step could not be played\n";
}

}  // namespace app
