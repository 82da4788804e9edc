#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/Expected.h"
#include "engine/Game.h"
#include "engine/ui/Layout.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace app {

struct RenderConfig {
  std::filesystem::path artDir;
  std::filesystem::path fontPath;
  // Where problems with art and fonts are reported, each once.
  std::function<void(std::string_view)> warn;
};

struct FrameStats {
  int images = 0;
  int labels = 0;
  int fallbacks = 0;  // images drawn in the fallback colour for want of their file
};

// The colour missing art is drawn in, so a gap in data/art is plain to see.
inline constexpr engine::Colour kFallbackColour{1.0f, 0.0f, 1.0f, 1.0f};
// Held buttons are drawn this much darker.
inline constexpr float kPressedShade = 0.7f;

// The default font and the places that override it.
inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
std::filesystem::path ChooseFontPath(const std::optional<std::filesystem::path>& option);
std::filesystem::path ChooseArtDir(const std::optional<std::filesystem::path>& option);

// Draws a game's scene with one SDL renderer into its current target, which must be
// 720x1280. Art is looked up as ARTDIR/NAME.svg, then ARTDIR/NAME.png, rasterised once per
// size step and cached; texts are rendered once and kept while they are shown. Every cache
// is bounded: the art by the art folder, the fonts and the texts by count, and the text
// sizes the layout asks for (with or without drawing) by count.
class Renderer final : public engine::ui::Measure {
 public:
  // Needs SDL_ttf initialised (see SdlLibraries). A missing font is reported through
  // config.warn and the renderer then draws no text.
  static base::Expected<std::unique_ptr<Renderer>> Create(SDL_Renderer* renderer,
                                                          RenderConfig config);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws a layout of the game; held buttons look pressed.
  FrameStats Draw(const engine::ui::Layout& layout,
                  const std::unordered_set<engine::NodeId>& held = {});
  // Lays the game out afresh and draws it.
  FrameStats Draw(engine::Game& game, const std::unordered_set<engine::NodeId>& held = {});

  std::optional<engine::Vec2> SpriteSize(std::string_view sprite) override;
  engine::Vec2 TextSize(std::string_view text, int pixelSize) override;
  bool hasFont() const;
  // Text sizes asked by layouts, drawn or not (hit tests run without drawing): each of two
  // generations holds at most this many before the older one is dropped.
  static constexpr std::size_t kMaxMeasuredTexts = 4096;
  // What the caches hold now, to check that they stay bounded.
  struct CacheSizes {
    std::size_t textures = 0;  // rendered texts
    std::size_t measured = 0;  // text sizes
    std::size_t fonts = 0;
    std::size_t sprites = 0;
  };
  CacheSizes cacheSizes() const;

 private:
  struct State;
  explicit Renderer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// SDL, SDL_image and SDL_ttf for the life of the object. Pass the SDL_Init flags; zero is
// enough for drawing into surfaces.
class SdlLibraries {
 public:
  static base::Expected<std::unique_ptr<SdlLibraries>> Start(std::uint32_t sdlFlags);
  ~SdlLibraries();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;

 private:
  SdlLibraries() = default;
};

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A 720x1280 picture drawn by SDL's software renderer: headless runs, screenshots, tests.
// Its output is the same byte for byte on every run.
class SoftwareCanvas {
 public:
  static base::Expected<std::unique_ptr<SoftwareCanvas>> Create();
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  SDL_Renderer* renderer() const;
  SDL_Surface* surface() const;
  Rgba PixelAt(int x, int y) const;
  base::Status SavePng(const std::filesystem::path& file) const;

 private:
  struct State;
  explicit SoftwareCanvas(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// A picture read from a PNG file, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;
  Rgba At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
base::Expected<Picture> LoadPng(const std::filesystem::path& file);

// Reads back what the renderer's current target shows and writes it as PNG.
base::Status SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file);

}  // namespace app
