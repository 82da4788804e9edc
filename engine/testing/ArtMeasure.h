#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Components.h"
#include "engine/ui/Layout.h"

namespace engine::testing {

// A measure without a renderer, the same on every machine: sprite sizes come from the art
// files themselves (the root width and height of an SVG, the header of a PNG), found as the
// renderer finds them (NAME.svg, then NAME.png); texts get a fixed estimate of the game's
// font (ASCII half a font size wide, other characters nearly a whole one, lines 1.2 font
// sizes apart). Taps aimed with it land where the game draws its art.
class ArtMeasure final : public ui::Measure {
 public:
  explicit ArtMeasure(std::filesystem::path artFolder) : folder_(std::move(artFolder)) {}

  std::optional<Vec2> SpriteSize(std::string_view sprite) override;
  Vec2 TextSize(std::string_view text, int pixelSize) override;

 private:
  std::optional<Vec2> Read(std::string_view sprite) const;

  std::filesystem::path folder_;
  std::unordered_map<std::string, std::optional<Vec2>> sizes_;  // one entry per sprite name
};

// The size an SVG document declares on its root element, or nullopt.
std::optional<Vec2> SvgSize(std::string_view document);
// The size in a PNG file's header, or nullopt.
std::optional<Vec2> PngSize(std::string_view bytes);

}  // namespace engine::testing
