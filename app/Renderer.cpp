/*
 * Turns a finished layout into SDL drawing calls, and answers the size questions that layout asks
 * beforehand. A frame runs from building the layout, through each item's sprite or text cache, to
 * a texture copy or coloured triangles on the SDL renderer. Measuring and drawing share the caches
 * in one state object, so a picture or text is normally decoded once and reused. Sprites stay
 * cached for the renderer's lifetime, while fonts, text textures and measured sizes are bounded.
 * The SDL renderer is borrowed: it and the SDL libraries must outlive the textures and fonts held
 * here. The rest starts and stops those libraries, offers an off-screen canvas, and reads and
 * writes PNG pictures.
 */
#include "app/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/Coordinates.h"

#ifndef TUGRA_DATA_DIR
// Used when the build defines no data folder; being relative, it is resolved against the working
// directory.
#define TUGRA_DATA_DIR "data"
#endif

namespace app {

namespace {

using engine::ui::DrawItem;
using engine::ui::Layout;
using engine::ui::Quad;
using engine::ui::ScreenRect;

// Deleters for the owning handles below. unique_ptr does not call them on null, so the result of a
// failed SDL call can be wrapped at once and tested afterwards.
struct TextureFree {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontFree {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct RendererFree {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using Texture = std::unique_ptr<SDL_Texture, TextureFree>;
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
using Font = std::unique_ptr<TTF_Font, FontFree>;

// SVG art is rasterised at the first of these scales that is at least the one on screen,
// so a pulsing animation reuses a few rasters instead of making one per frame.
constexpr std::array<float, 8> kRasterScales{0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
// Texts not drawn for this many frames are dropped from the cache.
constexpr std::uint64_t kTextKeepFrames = 120;
// A second bound beside age. It is applied at the end of a frame, so a single frame may exceed it
// while drawing.
constexpr std::size_t kMaxCachedTexts = 4096;
// Font sizes open at once; a pulsing label would otherwise open one per size it passes.
constexpr std::size_t kMaxFonts = 24;

// Maps 0..1 to 0..255 with rounding, so 0.5 becomes 128. Values outside are clamped, but NaN and
// both infinities give 0, as lround has no usable result for them.
std::uint8_t Channel(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Lets through a single file name only, as the name is appended to the art folder: separators, NUL
// and ".." are refused. The ".." test is broad, so "a..b" is refused too.
bool ValidSpriteName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  return name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The length is tested first because the subtraction would wrap around for a text shorter than
  // the suffix. The comparison is case-sensitive.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// One entry per requested name, kept even when loading failed. A sprite that is not missing can
// still have no raster, if its texture could not be created.
struct Sprite {
  bool missing = false;
  bool svg = false;
  std::string bytes;  // the SVG source, kept to rasterise other sizes
  engine::Vec2 natural;
  std::map<float, Texture> rasters;  // by raster scale
  bool opaque = false;  // no transparent pixel: drawn at full opacity it needs no blending
};

bool IsOpaque(SDL_Surface* surface) {
  if (!surface->format->Amask) return true;
  Surface argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  // Without a readable copy the answer is "not opaque": that costs only blending, while a wrong
  // "opaque" would show transparent pixels as solid.
  if (!argb) return false;
  for (int y = 0; y < argb->h; ++y) {
    // Rows are found through the pitch, since a surface may pad each row beyond its width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      // In ARGB8888 the alpha is the top byte of the 32-bit value: 0x80FFFFFF shifts down to 0x80,
      // so that pixel is not opaque.
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

// A text at one pixel size. Its pictures are white and get their colour when copied, so a change
// of colour needs no new entry.
struct CachedText {
  engine::Vec2 size;
  std::array<Texture, 3> textures;  // by line alignment: left, centre, right
  // The frame that last asked for this text; EvictTexts compares it with the current frame.
  std::uint64_t lastUsed = 0;
};

// The column of the alignment, as an index into CachedText::textures. Vertical placement does not
// matter here, because it changes no pixel of the text's picture.
int LineAlignIndex(engine::TextAlign align) {
  using engine::TextAlign;
  switch (align) {
    case TextAlign::TopLeft:
    case TextAlign::Left:
    case TextAlign::BottomLeft:
      return 0;
    case TextAlign::TopRight:
    case TextAlign::Right:
    case TextAlign::BottomRight:
      return 2;
    default:
      return 1;
  }
}

// The size comes first and holds no separator, so two pairs cannot collide: size 12 with "3a" and
// size 123 with "a" differ in where the separator stands.
std::string TextKey(std::string_view text, int pixelSize) {
  std::string key = std::to_string(pixelSize);
  key += '\x1f';
  key += text;
  return key;
}

// The screen point of a local point of the quad.
SDL_FPoint ToScreen(const Quad& quad, float lx, float ly) {
  const engine::Vec2 p = quad.ToScreen(lx, ly);
  return {p.x, p.y};
}

// Sizes by key in two generations: lookups promote, and when the newer one is full the older
// is dropped, so the most recent texts stay and the memory is bounded.
class SizeCache {
 public:
  std::optional<engine::Vec2> Find(const std::string& key) {
    if (auto it = current_.find(key); it != current_.end()) return it->second;
    auto it = previous_.find(key);
    if (it == previous_.end()) return std::nullopt;
    // Copied before Put, which may replace previous_ and so destroy the entry that the iterator
    // points to.
    const engine::Vec2 size = it->second;
    Put(key, size);
    return size;
  }
  void Put(const std::string& key, engine::Vec2 size) {
    // At the limit the newer generation becomes the older one, and the former older one is freed.
    // Together they hold at most twice kMaxMeasuredTexts entries.
    if (current_.size() >= Renderer::kMaxMeasuredTexts) {
      previous_ = std::move(current_);
      current_.clear();
    }
    current_[key] = size;
  }
  // A promoted text stays in the older generation as well, so it is counted twice until that
  // generation is dropped.
  std::size_t size() const { return current_.size() + previous_.size(); }

 private:
  std::unordered_map<std::string, engine::Vec2> current_;
  std::unordered_map<std::string, engine::Vec2> previous_;
};

}  // namespace

// The explicit option wins, then the environment, then the built-in default. An environment
// variable set to nothing counts as unset. Nothing checks here that the file exists;
// Renderer::Create tries to open it.
std::filesystem::path ChooseFontPath(const std::optional<std::filesystem::path>& option) {
  if (option) return *option;
  if (const char* env = std::getenv("TUGRA_FONT"); env && *env) return env;
  return kDefaultFont;
}

// Follows the same precedence as the font; the default is the "art" folder inside the data folder.
std::filesystem::path ChooseArtDir(const std::optional<std::filesystem::path>& option) {
  if (option) return *option;
  if (const char* env = std::getenv("TUGRA_ART_DIR"); env && *env) return env;
  return std::filesystem::path(TUGRA_DATA_DIR) / "art";
}

// All that drawing needs between frames. References into the sprite and text maps stay valid while
// other entries are added, which is why Load and Text can hand them out.
struct Renderer::State {
  // Borrowed from the caller of Create and not destroyed here.
  SDL_Renderer* sdl = nullptr;
  RenderConfig config;
  bool fontOk = false;
  struct OpenFont {
    Font font;
    std::uint64_t lastUsed = 0;
  };
  std::map<int, OpenFont> fonts;
  // Counts font requests rather than frames, so that uses within one frame can also be ordered
  // when a font has to close.
  std::uint64_t fontUses = 0;
  std::unordered_map<std::string, Sprite> sprites;
  std::unordered_map<std::string, CachedText> texts;  // by TextKey; only drawing fills it
  SizeCache measured;                                 // by TextKey
  std::uint64_t frame = 0;
  FrameStats stats;

  void Warn(const std::string& text) const {
    if (config.warn) config.warn(text);
  }

  // Returns the open font of this size, opening it if needed, or null. The pointer is borrowed and
  // lasts only until a request for another size closes this one, so use it before asking again.
  TTF_Font* FontAt(int pixelSize) {
    if (!fontOk) return nullptr;
    ++fontUses;
    auto it = fonts.find(pixelSize);
    if (it != fonts.end()) {
      it->second.lastUsed = fontUses;
      return it->second.font.get();
    }
    Font font(TTF_OpenFont(config.fontPath.c_str(), pixelSize));
    // A failed size is not remembered, so the next request tries to open it again.
    if (!font) return nullptr;
    // Room is made before the new font goes in, so the new font cannot be the one chosen for
    // closing and the count stays within kMaxFonts.
    if (fonts.size() >= kMaxFonts) {
      // Rendered texts keep their textures; only the least recently used size closes.
      fonts.erase(std::min_element(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) {
        return a.second.lastUsed < b.second.lastUsed;
      }));
    }
    return fonts.emplace(pixelSize, OpenFont{std::move(font), fontUses}).first->second.font.get();
  }

  // The size the text is drawn at: measured by rendering it once, as the wrapped renderer
  // is what draws newlines, and remembered without its picture.
  engine::Vec2 MeasureText(std::string_view text, int pixelSize) {
    const std::string key = TextKey(text, pixelSize);
    // A text that has been drawn already carries its size, so the drawing cache is asked first and
    // nothing is stored twice.
    if (auto it = texts.find(key); it != texts.end()) return it->second.size;
    if (std::optional<engine::Vec2> known = measured.Find(key)) return *known;
    TTF_Font* font = FontAt(pixelSize);
    // Failures give a zero size and are not stored, so a later call measures again.
    if (!font) return {};
    // The alignment is a setting of the shared font object and stays from the last use, so each
    // rendering sets it first.
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    // The view need not end in a NUL, hence the copy for the C call. A wrap width of 0 breaks
    // lines only at newlines.
    Surface surface(TTF_RenderUTF8_Blended_Wrapped(font, std::string(text).c_str(),
                                                   SDL_Color{255, 255, 255, 255}, 0));
    if (!surface) return {};
    const engine::Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    measured.Put(key, size);
    return size;
  }

  // Returns the cached sprite, reading its file on the first request. The outcome is kept either
  // way, so a missing file is neither searched for nor reported again on later frames.
  Sprite& Load(std::string_view name) {
    auto it = sprites.find(std::string(name));
    if (it != sprites.end()) return it->second;
    // Inserted before the checks, so every early return below leaves the failure in the cache.
    Sprite& sprite = sprites[std::string(name)];
    if (!ValidSpriteName(name)) {
      sprite.missing = true;
      Warn("art \"" + std::string(name) +
           "\" is not a valid sprite name; drawing a fallback colour");
      return sprite;
    }
    std::vector<std::filesystem::path> candidates;
    // A name with an extension means exactly that file. Otherwise "coin" tries coin.svg and then
    // coin.png.
    if (EndsWith(name, ".svg") || EndsWith(name, ".png")) {
      candidates.push_back(config.artDir / std::string(name));
    } else {
      candidates.push_back(config.artDir / (std::string(name) + ".svg"));
      candidates.push_back(config.artDir / (std::string(name) + ".png"));
    }
    // The first file that opens decides: if it cannot be decoded the sprite is missing, even when
    // another candidate exists.
    for (const auto& path : candidates) {
      std::ifstream in(path, std::ios::binary);
      if (!in) continue;
      sprite.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      sprite.svg = path.extension() == ".svg";
      // The stream reads sprite.bytes in place without copying, so the bytes must stay unchanged
      // until decoding ends. IMG_Load_RW closes the stream itself because of its second argument.
      SDL_RWops* rw =
          SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
      Surface surface(rw ? IMG_Load_RW(rw, 1) : nullptr);
      if (!surface || surface->w <= 0 || surface->h <= 0) {
        sprite.missing = true;
        Warn("art file " + path.string() + " could not be read (" + IMG_GetError() +
             "); drawing a fallback colour");
        return sprite;
      }
      sprite.natural = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
      sprite.opaque = IsOpaque(surface.get());
      // Only SVG is rasterised again for other sizes; a PNG needs its encoded bytes no more.
      if (!sprite.svg) sprite.bytes.clear();
      Texture texture(SDL_CreateTextureFromSurface(sdl, surface.get()));
      // If this fails the sprite still counts as found and keeps its size, but drawing it falls
      // back to a plain colour.
      if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        sprite.rasters.emplace(1.0f, std::move(texture));
      }
      return sprite;
    }
    sprite.missing = true;
    Warn("art file not found: " + candidates.front().string() +
         (candidates.size() > 1 ? " (nor " + candidates.back().filename().string() + ")" : "") +
         "; drawing a fallback colour");
    return sprite;
  }

  // The texture of the sprite for a size on screen.
  SDL_Texture* Raster(Sprite& sprite, float width, float height) {
    float wanted = 1.0f;
    if (sprite.svg && sprite.natural.x > 0.0f && sprite.natural.y > 0.0f) {
      // The larger ratio decides, so neither side is enlarged. Art of 100x50 shown at 120x40 needs
      // 1.2, takes the step 1.5 and is rasterised at 150x75. Beyond the last step, scale 4 is
      // stretched.
      const float need = std::max(width / sprite.natural.x, height / sprite.natural.y);
      wanted = kRasterScales.back();
      for (float step : kRasterScales) {
        if (step >= need) {
          wanted = step;
          break;
        }
      }
    }
    // Float keys compare exactly here because they are copied from the fixed table or are the
    // literal 1.
    auto it = sprite.rasters.find(wanted);
    if (it != sprite.rasters.end()) return it->second.get();
    // Tiny art at a small scale could round to 0 pixels, which is no valid size.
    const int w = std::max(1, static_cast<int>(std::lround(sprite.natural.x * wanted)));
    const int h = std::max(1, static_cast<int>(std::lround(sprite.natural.y * wanted)));
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
    Surface surface(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
    // Unlike the IMG_Load_RW call in Load, the sized SVG loader leaves the stream open, so it is
    // closed here.
    if (rw) SDL_RWclose(rw);
    Texture texture(surface ? SDL_CreateTextureFromSurface(sdl, surface.get()) : nullptr);
    if (!texture) {
      // Fall back to the raster at scale 1 (always made when the sprite loaded).
      auto base = sprite.rasters.find(1.0f);
      return base == sprite.rasters.end() ? nullptr : base->second.get();
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return sprite.rasters.emplace(wanted, std::move(texture)).first->second.get();
  }

  // Finds or renders the text and marks it as used in this frame. Null means no font or a failed
  // rendering, and nothing is cached then. The pointer holds until EvictTexts removes the entry.
  CachedText* Text(std::string_view text, int pixelSize) {
    std::string key = TextKey(text, pixelSize);
    auto it = texts.find(key);
    if (it == texts.end()) {
      TTF_Font* font = FontAt(pixelSize);
      if (!font) return nullptr;
      int w = 0;
      int h = 0;
      // Measure by rendering once: the wrapped renderer is what draws newlines.
      TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
      Surface surface(TTF_RenderUTF8_Blended_Wrapped(font, std::string(text).c_str(),
                                                     SDL_Color{255, 255, 255, 255}, 0));
      if (!surface) return nullptr;
      w = surface->w;
      h = surface->h;
      CachedText entry;
      entry.size = {static_cast<float>(w), static_cast<float>(h)};
      // The surface rendered for measuring is already the centred picture, so it is kept rather
      // than rendered again.
      entry.textures[1].reset(SDL_CreateTextureFromSurface(sdl, surface.get()));
      if (entry.textures[1]) SDL_SetTextureBlendMode(entry.textures[1].get(), SDL_BLENDMODE_BLEND);
      it = texts.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
  }

  // Returns the picture for the label's line alignment and renders it on first need. Keeping the
  // pictures apart lets labels with equal text but different alignment share an entry without
  // redrawing each other's.
  SDL_Texture* TextTexture(CachedText& entry, std::string_view text, int pixelSize,
                           engine::TextAlign align) {
    const int index = LineAlignIndex(align);
    if (!entry.textures[index]) {
      // The entry may have outlived its font, so the font is asked for again and possibly
      // reopened.
      TTF_Font* font = FontAt(pixelSize);
      if (!font) return nullptr;
      TTF_SetFontWrappedAlign(font, index == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                    : index == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_CENTER);
      Surface surface(TTF_RenderUTF8_Blended_Wrapped(font, std::string(text).c_str(),
                                                     SDL_Color{255, 255, 255, 255}, 0));
      if (!surface) return nullptr;
      entry.textures[index].reset(SDL_CreateTextureFromSurface(sdl, surface.get()));
      if (entry.textures[index]) {
        SDL_SetTextureBlendMode(entry.textures[index].get(), SDL_BLENDMODE_BLEND);
      }
    }
    return entry.textures[index].get();
  }

  // Runs after drawing, when no pointer into the cache is in use. A text last drawn in frame 10
  // survives frame 130 and goes in frame 131.
  void EvictTexts() {
    for (auto it = texts.begin(); it != texts.end();) {
      const bool stale = frame - it->second.lastUsed > kTextKeepFrames;
      // While the cache is over its limit, entries go in map order whatever their age, even those
      // just drawn; they are simply rendered again when next needed.
      it = stale || texts.size() > kMaxCachedTexts ? texts.erase(it) : std::next(it);
    }
  }

  // Without a rectangle clipping is switched off. Edges round outwards so that partly covered
  // pixels stay visible: x from 10.4 to 20.2 becomes 10 with a width of 11.
  void SetClip(const std::optional<ScreenRect>& clip) {
    if (!clip) {
      SDL_RenderSetClipRect(sdl, nullptr);
      return;
    }
    const int x0 = static_cast<int>(std::floor(clip->x0));
    const int y0 = static_cast<int>(std::floor(clip->y0));
    const SDL_Rect rect{x0, y0, static_cast<int>(std::ceil(clip->x1)) - x0,
                        static_cast<int>(std::ceil(clip->y1)) - y0};
    SDL_RenderSetClipRect(sdl, &rect);
  }

  // Copies the part [u0,u1]x[v0,v1] of the texture (0..1) onto the same part of the quad.
  void CopyPart(SDL_Texture* texture, const Quad& quad, float u0, float u1, float v0, float v1) {
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // The source is in whole texels and at least one wide and high, so a very small fill still has
    // something to copy. With u from 0 to 0.25, a 200-pixel texture gives its first 50 columns.
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)),
                       static_cast<int>(std::lround(v0 * th)),
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                       std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    float lx0 = quad.minX + u0 * quad.width();
    float lx1 = quad.minX + u1 * quad.width();
    float ly0 = quad.minY + v0 * quad.height();
    float ly1 = quad.minY + v1 * quad.height();
    // Local coordinates are relative to the pivot, so a flip negates the range and swaps its ends:
    // -10..30 becomes -30..10. The swap keeps the width positive.
    if (quad.flipX) std::tie(lx0, lx1) = std::pair(-lx1, -lx0);
    if (quad.flipY) std::tie(ly0, ly1) = std::pair(-ly1, -ly0);
    const SDL_FRect dst{quad.pivot.x + lx0, quad.pivot.y + ly0, lx1 - lx0, ly1 - ly0};
    if (quad.angle == 0.0f && !quad.flipX && !quad.flipY) {
      SDL_RenderCopyF(sdl, texture, &src, &dst);
      return;
    }
    // SDL turns the copy about a point given from the target's top left corner. The pivot is local
    // 0,0, so it lies at minus that corner: for lx0 = -10 it is 10 to the right.
    const SDL_FPoint centre{-lx0, -ly0};
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(sdl, texture, &src, &dst, quad.angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
  }

  // A pie of the quad from twelve o'clock clockwise through amount of a full turn, as a
  // triangle fan (textured, or plain when texture is null).
  void DrawRadial(SDL_Texture* texture, const Quad& quad, float amount, SDL_Color colour) {
    const float hw = quad.width() / 2.0f;
    const float hh = quad.height() / 2.0f;
    const float cx = quad.minX + hw;
    const float cy = quad.minY + hh;
    const float end = amount * 2.0f * std::numbers::pi_v<float>;
    // The angle from twelve o'clock to the top right corner; the other three follow by symmetry. A
    // square has them at 45, 135, 225 and 315 degrees.
    const float corner = std::atan2(hw, hh);
    const std::array<float, 4> corners{corner, std::numbers::pi_v<float> - corner,
                                       std::numbers::pi_v<float> + corner,
                                       2.0f * std::numbers::pi_v<float> - corner};
    // Follows a ray from the middle to the nearest side. Angles run clockwise from the top with y
    // pointing down, hence sin for x and minus cos for y. A ray parallel to a side gets a huge
    // distance for it instead of a division by almost zero.
    const auto edgePoint = [&](float theta) {
      const float dx = std::sin(theta);
      const float dy = -std::cos(theta);
      const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
      const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
      const float t = std::min(tx, ty);
      return std::pair(cx + dx * t, cy + dy * t);
    };
    std::vector<std::pair<float, float>> rim{edgePoint(0.0f)};
    // Corners passed on the way must be rim points, or a straight edge would cut them off. A
    // quarter of a square gives top middle, top right corner and right middle, so two triangles.
    for (float c : corners) {
      if (c < end) rim.push_back(edgePoint(c));
    }
    rim.push_back(edgePoint(end));
    const auto vertex = [&](float lx, float ly) {
      SDL_Vertex v;
      // Only the position goes through the quad's transform. The texture coordinates below use the
      // local point, so the picture turns and flips with the quad.
      v.position = ToScreen(quad, lx, ly);
      v.color = colour;
      // SDL refuses texture coordinates even a rounding error outside 0..1.
      v.tex_coord = {std::clamp((lx - quad.minX) / quad.width(), 0.0f, 1.0f),
                     std::clamp((ly - quad.minY) / quad.height(), 0.0f, 1.0f)};
      return v;
    };
    std::vector<SDL_Vertex> vertices;
    // Each pair of neighbouring rim points forms its own triangle with the middle, because SDL
    // expects a plain triangle list when no indices are given.
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
      vertices.push_back(vertex(cx, cy));
      vertices.push_back(vertex(rim[i].first, rim[i].second));
      vertices.push_back(vertex(rim[i + 1].first, rim[i + 1].second));
    }
    SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr,
                       0);
  }

  // Fills with two triangles, 0-1-2 and 0-2-3, sharing a diagonal. The corners are transformed one
  // by one, so a rotated quad works, which a plain SDL rectangle could not do.
  void FillQuad(const Quad& quad, SDL_Color colour) {
    const std::array<SDL_FPoint, 4> corners{
        ToScreen(quad, quad.minX, quad.minY), ToScreen(quad, quad.maxX, quad.minY),
        ToScreen(quad, quad.maxX, quad.maxY), ToScreen(quad, quad.minX, quad.maxY)};
    std::array<SDL_Vertex, 6> vertices{};
    const std::array<int, 6> order{0, 1, 2, 0, 2, 3};
    for (std::size_t i = 0; i < order.size(); ++i) {
      vertices[i].position = corners[static_cast<std::size_t>(order[i])];
      vertices[i].color = colour;
    }
    SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr,
                       0);
  }

  void DrawImage(const DrawItem& item, bool pressed) {
    // The component is used without a null check: an image item's node must still hold its Image,
    // so a layout must not outlive changes to its nodes.
    const engine::Image& image = *item.node->GetComponent<engine::Image>();
    const float shade = pressed ? kPressedShade : 1.0f;
    // A fill amount that is not finite counts as full.
    const float amount =
        std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (amount <= 0.0f) return;
    Sprite& sprite = Load(image.sprite);
    // Fallback art still follows the image's own colour and alpha, so tints and fades remain
    // visible.
    const engine::Colour tint =
        item.missingArt || sprite.missing
            ? engine::Colour{kFallbackColour.r * image.colour.r, kFallbackColour.g * image.colour.g,
                             kFallbackColour.b * image.colour.b, image.colour.a}
            : image.colour;
    // The pressed shade touches only the colour channels; opacity comes from the image's alpha
    // times the item's.
    const SDL_Color colour{Channel(tint.r * shade), Channel(tint.g * shade),
                           Channel(tint.b * shade), Channel(tint.a * item.alpha)};
    // Fully transparent images stop here, before any raster is made or counted.
    if (colour.a == 0) return;
    // The raster is chosen for the whole quad even when only part is shown, so a growing bar keeps
    // the same texture.
    SDL_Texture* texture =
        sprite.missing ? nullptr : Raster(sprite, item.quad.width(), item.quad.height());
    ++(texture ? stats.images : stats.fallbacks);
    // A full radial fill is the whole picture, so it takes the ordinary copy below.
    if (image.fillMethod == engine::FillMethod::Radial && amount < 1.0f) {
      DrawRadial(texture, item.quad, amount, colour);
      return;
    }
    float u1 = 1.0f;
    float v0 = 0.0f;
    // An amount of 0.25 copies u from 0 to 0.25 when horizontal, and v from 0.75 to 1 when
    // vertical, as v grows downwards.
    if (image.fillMethod == engine::FillMethod::Horizontal) u1 = amount;  // fills from the left
    if (image.fillMethod == engine::FillMethod::Vertical) v0 = 1.0f - amount;  // from the bottom
    if (!texture) {
      // Only the bounds shrink; pivot, angle and flips are kept, so the part sits where the
      // textured copy would put it.
      Quad part = item.quad;
      part.maxX = part.minX + u1 * item.quad.width();
      part.minY = item.quad.minY + v0 * item.quad.height();
      FillQuad(part, colour);
      return;
    }
    // Colour and alpha are settings of the texture, which every item with this sprite and scale
    // shares, so they are set before each copy.
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    // A full-screen background is the largest copy of a frame; unblended it is a plain copy.
    SDL_SetTextureBlendMode(
        texture, sprite.opaque && colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    CopyPart(texture, item.quad, 0.0f, u1, v0, 1.0f);
  }

  // Draws the cached white picture stretched to the item's quad and tinted. The steps that can
  // fail return before the counter, so stats.labels counts only labels that were copied.
  void DrawLabel(const DrawItem& item, bool pressed) {
    const engine::TextLabel& label = *item.node->GetComponent<engine::TextLabel>();
    CachedText* entry = Text(label.text, item.pixelSize);
    if (!entry) return;
    SDL_Texture* texture = TextTexture(*entry, label.text, item.pixelSize, label.alignment);
    if (!texture) return;
    const float shade = pressed ? kPressedShade : 1.0f;
    const std::uint8_t alpha = Channel(label.colour.a * item.alpha);
    if (alpha == 0) return;
    SDL_SetTextureColorMod(texture, Channel(label.colour.r * shade),
                           Channel(label.colour.g * shade), Channel(label.colour.b * shade));
    SDL_SetTextureAlphaMod(texture, alpha);
    CopyPart(texture, item.quad, 0.0f, 1.0f, 0.0f, 1.0f);
    ++stats.labels;
  }
};

Renderer::Renderer(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here, where State is complete, as destroying the unique_ptr requires. It frees textures,
// so it must run while the SDL renderer still exists.
Renderer::~Renderer() = default;

// Fails only without a renderer or an initialised SDL_ttf. A bad font is just a warning: images
// still draw, and texts measure as zero and are skipped.
base::Expected<std::unique_ptr<Renderer>> Renderer::Create(SDL_Renderer* renderer,
                                                           RenderConfig config) {
  if (!renderer) return base::Error{"no SDL renderer to draw with"};
  if (!TTF_WasInit()) return base::Error{"SDL_ttf is not initialised"};
  auto state = std::make_unique<State>();
  state->sdl = renderer;
  state->config = std::move(config);
  // Opened only to learn whether the font can be read, and closed on return; FontAt opens the
  // sizes in use.
  Font probe(TTF_OpenFont(state->config.fontPath.c_str(), 16));
  state->fontOk = probe != nullptr;
  if (!state->fontOk) {
    state->Warn("font not found or unreadable: " + state->config.fontPath.string() + " (" +
                TTF_GetError() + "); texts will not be drawn (set TUGRA_FONT or --font)");
  }
  // Untextured triangles take their blending from the renderer, so translucent fallback colours
  // depend on this setting.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return std::unique_ptr<Renderer>(new Renderer(std::move(state)));
}

bool Renderer::hasFont() const { return state_->fontOk; }

// Loads the art on first request, so a missing file may be reported while measuring, before
// anything is drawn. The size is that at scale 1, not of the raster in use.
std::optional<engine::Vec2> Renderer::SpriteSize(std::string_view sprite) {
  const Sprite& loaded = state_->Load(sprite);
  if (loaded.missing) return std::nullopt;
  return loaded.natural;
}

engine::Vec2 Renderer::TextSize(std::string_view text, int pixelSize) {
  return state_->MeasureText(text, pixelSize);
}

Renderer::CacheSizes Renderer::cacheSizes() const {
  return {state_->texts.size(), state_->measured.size(), state_->fonts.size(),
          state_->sprites.size()};
}

FrameStats Renderer::Draw(engine::Game& game, const std::unordered_set<engine::NodeId>& held) {
  // The renderer passes itself as the measure, so the layout gets its sizes from the same caches
  // and fonts that then draw it.
  return Draw(engine::ui::BuildLayout(game, *this), held);
}

// Clears the target and paints the items in layout order, later ones on top. Presenting or saving
// the frame is left to the caller.
FrameStats Renderer::Draw(const Layout& layout, const std::unordered_set<engine::NodeId>& held) {
  State& s = *state_;
  // Advanced before drawing, so texts used now carry the current number when EvictTexts runs.
  ++s.frame;
  s.stats = {};
  // Drops any clip left by earlier drawing, so that SDL agrees with the local clip, which starts
  // empty.
  SDL_RenderSetClipRect(s.sdl, nullptr);
  SDL_SetRenderDrawColor(s.sdl, Channel(layout.background.r), Channel(layout.background.g),
                         Channel(layout.background.b), 255);
  SDL_RenderClear(s.sdl);
  std::optional<ScreenRect> clip;
  for (const DrawItem& item : layout.items) {
    // Nothing of such an item can show, and SDL is spared an empty rectangle.
    if (item.clip && item.clip->Empty()) continue;
    // SDL is told only when the clip differs from the last one set. The first test settles
    // presence, so item.clip has a value wherever its edges are read.
    if (item.clip.has_value() != clip.has_value() ||
        (clip && (clip->x0 != item.clip->x0 || clip->y0 != item.clip->y0 ||
                  clip->x1 != item.clip->x1 || clip->y1 != item.clip->y1))) {
      clip = item.clip;
      s.SetClip(clip);
    }
    const bool pressed = held.count(item.node->id()) > 0;
    if (item.kind == DrawItem::Kind::Image) {
      s.DrawImage(item, pressed);
    } else {
      s.DrawLabel(item, pressed);
    }
  }
  // Leaves the renderer unclipped for whatever the caller draws next.
  SDL_RenderSetClipRect(s.sdl, nullptr);
  s.EvictTexts();
  return s.stats;
}

// SdlLibraries ------------------------------------------------------------------------------

base::Expected<std::unique_ptr<SdlLibraries>> SdlLibraries::Start(std::uint32_t sdlFlags) {
  if (SDL_Init(sdlFlags) != 0)
    return base::Error{std::string("SDL_Init failed: ") + SDL_GetError()};
  if (TTF_Init() != 0) {
    // No object exists yet to clean up, so the SDL start is undone by hand.
    SDL_Quit();
    return base::Error{std::string("TTF_Init failed: ") + TTF_GetError()};
  }
  IMG_Init(IMG_INIT_PNG);
  return std::unique_ptr<SdlLibraries>(new SdlLibraries());
}

// Stops the libraries in reverse order of starting. Every font, texture and surface must be
// released before this.
SdlLibraries::~SdlLibraries() {
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
}

// SoftwareCanvas ----------------------------------------------------------------------------

struct SoftwareCanvas::State {
  // The renderer draws into this surface, so the surface is declared first and thereby destroyed
  // last.
  Surface surface;
  std::unique_ptr<SDL_Renderer, RendererFree> renderer;
};

SoftwareCanvas::SoftwareCanvas(std::unique_ptr<State> state) : state_(std::move(state)) {}
SoftwareCanvas::~SoftwareCanvas() {
  // Ends the renderer explicitly before the surface it draws into.
  if (state_) state_->renderer.reset();
}

// Makes a canvas of the design size in memory, with no window needed.
base::Expected<std::unique_ptr<SoftwareCanvas>> SoftwareCanvas::Create() {
  auto state = std::make_unique<State>();
  state->surface.reset(
      SDL_CreateRGBSurfaceWithFormat(0, kDesignWidth, kDesignHeight, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!state->surface) return base::Error{std::string("cannot make a frame: ") + SDL_GetError()};
  state->renderer.reset(SDL_CreateSoftwareRenderer(state->surface.get()));
  if (!state->renderer) return base::Error{std::string("no software renderer: ") + SDL_GetError()};
  return std::unique_ptr<SoftwareCanvas>(new SoftwareCanvas(std::move(state)));
}

// Both pointers are borrowed and last as long as the canvas.
SDL_Renderer* SoftwareCanvas::renderer() const { return state_->renderer.get(); }
SDL_Surface* SoftwareCanvas::surface() const { return state_->surface.get(); }

// Reads one pixel of the canvas; a point outside gives a default Rgba instead of an error.
Rgba SoftwareCanvas::PixelAt(int x, int y) const {
  SDL_Surface* surface = state_->surface.get();
  if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {};
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
  std::uint32_t value = 0;
  // Create asks for 32 bits per pixel, hence 4 bytes. Copying them avoids reading the byte buffer
  // through a pointer of another type.
  std::memcpy(&value, row + x * 4, 4);
  Rgba out;
  SDL_GetRGBA(value, surface->format, &out.r, &out.g, &out.b, &out.a);
  return out;
}

base::Status SoftwareCanvas::SavePng(const std::filesystem::path& file) const {
  if (IMG_SavePNG(state_->surface.get(), file.c_str()) != 0) {
    return base::Error{"cannot write the screenshot " + file.string() + ": " + IMG_GetError()};
  }
  return base::Ok();
}

// Returns the pixels row by row without padding: at width 3, the pixel x=1, y=2 is at index 7.
base::Expected<Picture> LoadPng(const std::filesystem::path& file) {
  Surface loaded(IMG_Load(file.c_str()));
  if (!loaded) return base::Error{"cannot read " + file.string() + ": " + IMG_GetError()};
  // Files may be paletted or have 24-bit pixels; one fixed format lets the loop below read 4 bytes
  // for each.
  Surface surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!surface) return base::Error{"cannot convert " + file.string() + ": " + SDL_GetError()};
  Picture picture;
  picture.width = surface->w;
  picture.height = surface->h;
  picture.pixels.resize(static_cast<std::size_t>(surface->w) *
                        static_cast<std::size_t>(surface->h));
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      std::uint32_t value = 0;
      std::memcpy(&value, row + x * 4, 4);
      Rgba& out = picture.pixels[static_cast<std::size_t>(y * surface->w + x)];
      SDL_GetRGBA(value, surface->format, &out.r, &out.g, &out.b, &out.a);
    }
  }
  return picture;
}

// Reads the frame back from the renderer, so call it after drawing and before presenting; the
// contents of a window's back buffer are not dependable afterwards.
base::Status SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
    return base::Error{std::string("cannot read the frame: ") + SDL_GetError()};
  }
  // With a render target set, the pixels come from that texture, so its size replaces the
  // output's.
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  }
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return base::Error{std::string("cannot read the frame: ") + SDL_GetError()};
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                           surface->pitch) != 0) {
    return base::Error{std::string("cannot read the frame: ") + SDL_GetError()};
  }
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    return base::Error{"cannot write the screenshot " + file.string() + ": " + IMG_GetError()};
  }
  return base::Ok();
}

}  // namespace app
