/*
 * Finds the size of a sprite from the first bytes of its art file and estimates the size of a text
 * by counting its characters. A sprite name passes a name check, becomes one or two candidate
 * files, and the first that yields bytes goes to the SVG or PNG parser, picked by extension. The
 * outcome is kept per name, failures included, so the disk is visited once for each name. Failure
 * is nullopt all the way, with no reason attached.
 */
#include "engine/testing/ArtMeasure.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine::testing {

namespace {

// Art headers sit in the first bytes; nothing more is read.
constexpr std::size_t kHeaderBytes = 4096;

// Reads a positive, finite number from an attribute of one tag. The name must follow white space
// and be followed directly by = and a quote, so a search for width skips the one inside
// stroke-width.
std::optional<float> Attribute(std::string_view element, std::string_view name) {
  std::size_t at = 0;
  while ((at = element.find(name, at)) != std::string_view::npos) {
    const bool starts = at > 0 && (element[at - 1] == ' ' || element[at - 1] == '\n' ||
                                   element[at - 1] == '\t' || element[at - 1] == '\r');
    const std::size_t eq = at + name.size();
    // Moves on before the checks, so each continue searches past this occurrence and the loop
    // ends.
    at = eq;
    if (!starts || eq + 1 >= element.size() || element[eq] != '=') continue;
    const char quote = element[eq + 1];
    if (quote != '"' && quote != '\'') continue;
    const std::size_t end = element.find(quote, eq + 2);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view value = element.substr(eq + 2, end - eq - 2);
    if (value.ends_with("px")) value.remove_suffix(2);
    float number = 0.0f;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be a number: 64px was cut to 64 and passes, while 100% leaves the %
    // unread and gives nullopt.
    if (ec != std::errc{} || ptr != value.data() + value.size() || !std::isfinite(number) ||
        number <= 0.0f) {
      return std::nullopt;
    }
    return number;
  }
  return std::nullopt;
}

// Reading a short file sets the stream's fail state, but gcount still tells how many bytes
// arrived. An empty result stands for both an unopened file and an empty one.
std::string ReadHead(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string bytes(kHeaderBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// A sprite is a plain file name inside the art folder, so separators, double dots and embedded
// zero bytes are refused before any path is built.
bool ValidSpriteName(std::string_view name) {
  return !name.empty() && name.find("..") == std::string_view::npos &&
         name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

// Needs both width and height on the tag; a viewBox is not consulted. The tag must also close
// within the text given, which for Read is the first 4096 bytes.
std::optional<Vec2> SvgSize(std::string_view document) {
  const std::size_t open = document.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = document.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view element = document.substr(open, close - open);
  const std::optional<float> w = Attribute(element, "width");
  const std::optional<float> h = Attribute(element, "height");
  if (!w || !h) return std::nullopt;
  return Vec2{*w, *h};
}

std::optional<Vec2> PngSize(std::string_view bytes) {
  constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  // The header chunk follows the 8-byte signature: length at 8, type at 12, width at 16, height at
  // 20. Hence 24 bytes are enough.
  if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  // Big-endian, so bytes 00 00 01 2C give 300. The cast to unsigned char stops bytes from 0x80 up
  // being sign-extended over the higher bits.
  const auto word = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const std::uint32_t w = word(16);
  const std::uint32_t h = word(20);
  if (w == 0 || h == 0) return std::nullopt;
  return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Vec2> ArtMeasure::Read(std::string_view sprite) const {
  if (!ValidSpriteName(sprite)) return std::nullopt;
  const std::string name(sprite);
  std::vector<std::filesystem::path> candidates;
  if (name.ends_with(".svg") || name.ends_with(".png")) {
    candidates.push_back(folder_ / name);
  } else {
    candidates.push_back(folder_ / (name + ".svg"));
    candidates.push_back(folder_ / (name + ".png"));
  }
  for (const std::filesystem::path& file : candidates) {
    const std::string head = ReadHead(file);
    if (head.empty()) continue;
    // The first file found decides, as in the renderer: a broken one is missing art.
    return file.extension() == ".svg" ? SvgSize(head) : PngSize(head);
  }
  return std::nullopt;
}

// Misses are stored as nullopt too, so art added or changed on disk later goes unnoticed by this
// object.
std::optional<Vec2> ArtMeasure::SpriteSize(std::string_view sprite) {
  const auto it = sizes_.find(std::string(sprite));
  if (it != sizes_.end()) return it->second;
  const std::optional<Vec2> size = Read(sprite);
  sizes_.emplace(std::string(sprite), size);
  return size;
}

// At size 24, "Hi" is 2 x 12 = 24 wide and 28.8, rounded to 29, high. UTF-8 continuation bytes add
// nothing, so a two-byte letter counts once, by its lead byte. A trailing line break still adds a
// line.
Vec2 ArtMeasure::TextSize(std::string_view text, int pixelSize) {
  if (pixelSize <= 0 || text.empty()) return {};
  const float size = static_cast<float>(pixelSize);
  float widest = 0.0f;
  float line = 0.0f;
  int lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      widest = std::max(widest, line);
      line = 0.0f;
      ++lines;
    } else if (byte < 0x80) {
      line += 0.5f * size;
    } else if ((byte & 0xC0) != 0x80) {
      line += 0.95f * size;  // the lead byte of a wide character
    }
  }
  widest = std::max(widest, line);
  return {std::round(widest), std::round(1.2f * size * static_cast<float>(lines))};
}

}  // namespace engine::testing
