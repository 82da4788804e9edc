#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "app/AppServices.h"
#include "app/Coordinates.h"
#include "app/ProgramLog.h"
#include "app/Renderer.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StoreDump.h"
#include "engine/GameContext.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "flow/Scenes.h"
#include "platform/Clock.h"
#include "platform/SandboxAdsKit.h"
#include "platform/SqliteKeyValueStore.h"
#include "shell/SandboxKitPanels.h"

namespace app {

namespace {

// Set by SIGINT and SIGTERM in headless runs (windowed runs get SDL_QUIT instead); the
// loop then quits as a player would.
volatile std::sig_atomic_t quitSignal = 0;

// How long a quitting game waits for its online calls to answer.
constexpr std::chrono::seconds kOnlineDrain{5};

extern "C" void OnQuitSignal(int) { quitSignal = 1; }

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct WindowFree {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// The SDL libraries first, then the services: each is closed after what relies on it (the
// game keeps references to the services).
struct Session {
  std::unique_ptr<SdlLibraries> libraries;
  std::unique_ptr<AppServices> services;
  std::unique_ptr<engine::Game> game;
};

// Starts SDL with sdlFlags, the services and the game on its first scene.
base::Expected<Session> OpenSession(const Options& options, ProgramLog& log,
                                    std::uint32_t sdlFlags) {
  auto libraries = SdlLibraries::Start(sdlFlags);
  if (!libraries) return libraries.error();
  base::Expected<AppServices::Config> config = AppServices::ConfigFor(options, log.warnings());
  if (!config) return config.error();
  log.UseFolder(config->dataFolder, options.headless);
  log.SetVirtualNow(config->clockStartUnixSeconds);
  auto services = AppServices::Open(std::move(config).value());
  if (!services) return services.error();
  Session session;
  session.libraries = std::move(libraries).value();
  session.services = std::move(services).value();
  session.game = std::make_unique<engine::Game>();
  session.game->log().SetSink(log.sink());
  // Scripted runs repeat exactly with the same seed; a player gets a fresh one each start.
  const std::uint32_t seed =
      options.seed.value_or(options.headless ? 1u : static_cast<std::uint32_t>(std::time(nullptr)));
  session.game->random().InitState(seed);
  if (base::Status registered = flow::RegisterScenes(*session.game, session.services->services());
      !registered) {
    return base::Error{"cannot register the scenes: " + registered.error().message};
  }
  if (base::Status loaded = session.game->LoadScene(flow::kFirstScene); !loaded) {
    return base::Error{"cannot open the first scene: " + loaded.error().message};
  }
  return session;
}

int Finish(Session& session, const Options& options, const ProgramLog& log, int code) {
  if (base::Status quit = QuitAsPlayer(*session.game, session.services->store()); !quit) {
    log.Fail(quit.error().message);
    code = kExitFailure;
  }
  {
    // The quit's cloud upload answers after the game has quit; what it writes (the version
    // this device saved) is kept with a second durable commit.
    engine::GameScope current(*session.game);
    if (const std::size_t left = session.services->DrainOnline(kOnlineDrain); left > 0) {
      log.logger().Warning(std::to_string(left) + " online call(s) still open at exit: given up");
    }
    if (base::Status kept = session.services->store().FlushDurable(); !kept) {
      log.Fail("the save could not be written at exit: " + kept.error().message);
      code = kExitFailure;
    }
  }
  if (options.dumpStore) {
    std::cout << StoreToJson(session.services->store().Entries()) << std::flush;
  }
  return code;
}

// The software canvas the game is drawn on, headless or in the window, and its renderer;
// the renderer goes first, while the canvas it draws on still exists.
struct Drawing {
  std::unique_ptr<SoftwareCanvas> canvas;
  std::unique_ptr<Renderer> renderer;
};

base::Expected<Drawing> OpenDrawing(const Options& options, const ProgramLog& log) {
  auto canvas = SoftwareCanvas::Create();
  if (!canvas) return canvas.error();
  auto renderer = Renderer::Create(
      (*canvas)->renderer(),
      {ChooseArtDir(options.artDir), ChooseFontPath(options.font), log.warnings()});
  if (!renderer) return renderer.error();
  return Drawing{std::move(canvas).value(), std::move(renderer).value()};
}

std::string Describe(const FrameStats& stats) {
  return std::to_string(stats.images) + " images, " + std::to_string(stats.labels) + " labels, " +
         std::to_string(stats.fallbacks) + " fallbacks drawn";
}

int RunHeadless(const Options& options) {
  ProgramLog log;
  std::optional<Script> script;
  if (options.script) {
    auto loaded = LoadScript(*options.script);
    if (!loaded) {
      log.Fail(loaded.error().message);
      return kExitUsage;
    }
    script = std::move(loaded).value();
  }
  auto opened = OpenSession(options, log, 0);
  if (!opened) {
    log.Fail(opened.error().message);
    return kExitFailure;
  }
  Session session = std::move(opened).value();
  engine::Game& game = *session.game;
  AppServices& services = *session.services;
  auto drawing = OpenDrawing(options, log);
  if (!drawing) {
    log.Fail(drawing.error().message);
    return Finish(session, options, log, kExitFailure);
  }
  SoftwareCanvas& canvas = *drawing->canvas;
  Renderer& renderer = *drawing->renderer;
  engine::ui::LayoutCache layouts(renderer);
  engine::ui::PointerInput pointer(game, layouts);
  quitSignal = 0;
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
  const std::int64_t clockStart = services.manualClock()->NowUnixMicros();
  engine::Micros lastFrame = game.clocks().unscaledTime;
  const auto afterFrame = [&] {
    // Wall-clock time, the log's stamps and the ads' watch time follow the virtual clock.
    const engine::Micros now = game.clocks().unscaledTime;
    services.manualClock()->Set(clockStart + now);
    log.SetVirtualNow((clockStart + now) / engine::kMicrosPerSecond);
    services.AfterFrame(now - lastFrame);
    lastFrame = now;
  };
  const auto shoot = [&](const std::filesystem::path& file) -> base::Status {
    const FrameStats stats = renderer.Draw(layouts.Current(game), pointer.held());
    if (base::Status saved = canvas.SavePng(file); !saved) return saved;
    log.logger().Info("screenshot " + file.string() + ": " + Describe(stats));
    return base::Ok();
  };
  ScriptRunner runner(
      game, pointer,
      {afterFrame, [&] { return quitSignal != 0 || services.quitRequested(); }, shoot, log.sink()});
  const RunReport report = runner.Run(script.value_or(Script{}), options.untilSeconds);
  int code = report.failedSteps > 0 ? kExitScriptStep : kExitOk;
  if (options.screenshot) {
    if (base::Status saved = shoot(*options.screenshot); !saved) {
      log.Fail(saved.error().message);
      code = kExitFailure;
    }
  }
  return Finish(session, options, log, code);
}

// The window shows the picture the game draws in software (the same canvas as headless
// runs), scaled to fit. SDL's window surface presents it without a GPU: SDL would otherwise
// load a GL driver, a software one where there is no GPU, only to copy this picture. Setting
// SDL_FRAMEBUFFER_ACCELERATION in the environment lets SDL choose again.
struct Display {
  std::unique_ptr<SDL_Window, WindowFree> window;
  int refreshRate = 60;  // frames per second of the window's display
};

base::Expected<Display> OpenDisplay(const engine::Logger& log) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");        // touches arrive once, as finger events
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the environment's setting wins
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return base::Error{"no display (" + why + ") and no offscreen driver: " + SDL_GetError()};
    }
    log.Warning("no display (" + why + "): drawing offscreen");
  } else if (const std::string driver = SDL_GetCurrentVideoDriver();
             driver == "offscreen" || driver == "dummy") {
    log.Warning("no display: drawing offscreen (the " + driver + " video driver)");
  }
  Display display;
  display.window.reset(SDL_CreateWindow("투그라", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kDesignWidth / 2, kDesignHeight / 2,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!display.window) return base::Error{std::string("cannot open the window: ") + SDL_GetError()};
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(display.window.get(), &mode) == 0 && mode.refresh_rate > 0) {
    display.refreshRate = mode.refresh_rate;
  }
  return display;
}

bool SameColourMasks(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
  return a.BytesPerPixel == 4 && b.BytesPerPixel == 4 && a.Rmask == b.Rmask && a.Gmask == b.Gmask &&
         a.Bmask == b.Bmask;
}

// Copies the frame into the window, as large as fits, centred, with black bars.
base::Status Present(SDL_Window* window, SDL_Surface* frame) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return base::Error{std::string("no window surface: ") + SDL_GetError()};
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  const Letterbox box = FitDesign(target->w, target->h);
  SDL_Rect where{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                 static_cast<int>(std::lround(box.width)),
                 static_cast<int>(std::lround(box.height))};
  if (where.w > 0 && where.h > 0) {
    if (where.w == frame->w && where.h == frame->h) {
      SDL_BlitSurface(frame, nullptr, target, &where);
    } else {
      // The smooth stretch needs one pixel format. The frame is opaque, so a view of its
      // pixels in the window's format serves when the colour channels sit alike.
      std::unique_ptr<SDL_Surface, SurfaceFree> alike;
      SDL_Surface* source = frame;
      if (frame->format->format != target->format->format) {
        alike.reset(SameColourMasks(*frame->format, *target->format)
                        ? SDL_CreateRGBSurfaceWithFormatFrom(frame->pixels, frame->w, frame->h, 32,
                                                             frame->pitch, target->format->format)
                        : SDL_ConvertSurface(frame, target->format, 0));
        source = alike.get();
      }
      if (!source || SDL_SoftStretchLinear(source, nullptr, target, &where) != 0) {
        SDL_BlitScaled(frame, nullptr, target, &where);
      }
    }
  }
  if (SDL_UpdateWindowSurface(window) != 0) {
    return base::Error{std::string("cannot show the frame: ") + SDL_GetError()};
  }
  return base::Ok();
}

std::optional<engine::Vec2> MouseToScreen(SDL_Window* window, int x, int y) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, w, h);
}

std::optional<engine::Vec2> FingerToScreen(SDL_Window* window, float x, float y) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return WindowToScreen({x * static_cast<float>(w), y * static_cast<float>(h)}, w, h);
}

// The held buttons change the look of a frame as much as the scene does.
std::uint64_t HeldDigest(const std::unordered_set<engine::NodeId>& held) {
  std::uint64_t digest = 0;
  for (engine::NodeId id : held) digest += (id + 1) * 0x9E3779B97F4A7C15ull;  // any order
  return digest;
}

// Mouse and finger events to the pointer input, window events to the game.
class WindowInput {
 public:
  WindowInput(engine::Game& game, engine::ui::PointerInput& pointer, SDL_Window* window)
      : game_(game), pointer_(pointer), window_(window) {}

  // False when the player closed the window.
  bool Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        Window(event.window.event);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        game_.Pause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        game_.Pause(false);
        break;
      case SDL_KEYDOWN:
        if (!event.key.repeat &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
          game_.QueueBackKey();
        }
        // Typing goes to the text input the last tap reached (a coupon code, say).
        if (event.key.keysym.sym == SDLK_BACKSPACE) game_.QueueErase();
        if (!event.key.repeat &&
            (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
          game_.QueueSubmit();
        }
        break;
      case SDL_TEXTINPUT:
        game_.QueueText(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        if (auto p = MouseToScreen(window_, event.button.x, event.button.y)) pointer_.Down(*p);
        break;
      case SDL_MOUSEMOTION:
        if (!(event.motion.state & SDL_BUTTON_LMASK)) break;
        if (auto p = MouseToScreen(window_, event.motion.x, event.motion.y)) pointer_.Move(*p);
        break;
      case SDL_MOUSEBUTTONUP:
        // Let go on a bar: the press ends without a click.
        if (event.button.button != SDL_BUTTON_LEFT) break;
        pointer_.Up(MouseToScreen(window_, event.button.x, event.button.y)
                        .value_or(engine::Vec2{-1.0f, -1.0f}));
        break;
      case SDL_FINGERDOWN:
        if (fingerDown_) break;
        if (auto p = FingerToScreen(window_, event.tfinger.x, event.tfinger.y)) {
          fingerDown_ = true;
          finger_ = event.tfinger.fingerId;
          pointer_.Down(*p);
        }
        break;
      case SDL_FINGERMOTION:
        if (!fingerDown_ || finger_ != event.tfinger.fingerId) break;
        if (auto p = FingerToScreen(window_, event.tfinger.x, event.tfinger.y)) pointer_.Move(*p);
        break;
      case SDL_FINGERUP:
        if (!fingerDown_ || finger_ != event.tfinger.fingerId) break;
        fingerDown_ = false;
        pointer_.Up(FingerToScreen(window_, event.tfinger.x, event.tfinger.y)
                        .value_or(engine::Vec2{-1.0f, -1.0f}));
        break;
      default:
        break;
    }
    return true;
  }

  // True once after the window was uncovered or resized: the frame must be shown again.
  bool TakeExposed() { return std::exchange(exposed_, false); }

 private:
  void Window(std::uint8_t what) {
    if (what == SDL_WINDOWEVENT_FOCUS_GAINED) game_.Focus(true);
    if (what == SDL_WINDOWEVENT_FOCUS_LOST) game_.Focus(false);
    if (what == SDL_WINDOWEVENT_MINIMIZED) game_.Pause(true);
    if (what == SDL_WINDOWEVENT_RESTORED) game_.Pause(false);
    if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED ||
        what == SDL_WINDOWEVENT_RESTORED) {
      exposed_ = true;
    }
  }

  engine::Game& game_;
  engine::ui::PointerInput& pointer_;
  SDL_Window* window_;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  bool exposed_ = true;
};

int RunWindowed(const Options& options) {
  ProgramLog log;
  if (options.script) {
    // A window plays no scripts: their timing is virtual time's.
    log.Fail("--script needs --headless");
    return kExitUsage;
  }
  auto opened = OpenSession(options, log, SDL_INIT_EVENTS);
  if (!opened) {
    log.Fail(opened.error().message);
    return kExitFailure;
  }
  Session session = std::move(opened).value();
  engine::Game& game = *session.game;
  AppServices& services = *session.services;
  if (platform::SandboxAdsKit* sandbox = services.sandboxAds()) {
    shell::InstallSandboxKitPanels(game, *sandbox, &services.localMobileKit());
  }
  auto display = OpenDisplay(log.logger());
  if (!display) {
    log.Fail(display.error().message);
    return Finish(session, options, log, kExitFailure);
  }
  auto drawing = OpenDrawing(options, log);
  if (!drawing) {
    log.Fail(drawing.error().message);
    return Finish(session, options, log, kExitFailure);
  }
  SoftwareCanvas& canvas = *drawing->canvas;
  Renderer& renderer = *drawing->renderer;
  engine::ui::LayoutCache layouts(renderer);
  engine::ui::PointerInput pointer(game, layouts);
  WindowInput input(game, pointer, display->window.get());

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 presentTicks = frequency / static_cast<Uint64>(display->refreshRate);
  Uint64 last = SDL_GetPerformanceCounter();
  Uint64 nextTick = last;
  Uint64 lastPresent = 0;
  std::uint64_t shown = 0;  // the digest of the frame on screen
  bool shownValid = false;
  bool running = true;
  bool screenNeverSleeps = !game.screenNeverSleeps;  // so the first frame applies it
  while (running) {
    // Sleep until the next frame is due or the player does something.
    SDL_Event event;
    const Uint64 before = SDL_GetPerformanceCounter();
    const Uint64 wait = nextTick > before ? nextTick - before : 0;
    const int waitMs = static_cast<int>((wait * 1000 + frequency - 1) / frequency);
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) == 1 : SDL_PollEvent(&event) == 1;
    while (have && running) {
      running = input.Handle(event);
      have = SDL_PollEvent(&event) == 1;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    if (running && now < nextTick) continue;  // woken early: the input waits for the frame

    const auto delta =
        static_cast<engine::Micros>((now - last) * engine::kMicrosPerSecond / frequency);
    last = now;
    game.Tick(delta);
    services.AfterFrame(delta);
    if (services.quitRequested()) running = false;
    if (options.untilSeconds && game.unscaledTime() >= *options.untilSeconds) running = false;
    if (game.screenNeverSleeps != screenNeverSleeps) {
      screenNeverSleeps = game.screenNeverSleeps;
      screenNeverSleeps ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    const Uint64 frameTicks = frequency / static_cast<Uint64>(game.targetFrameRate());
    nextTick += frameTicks;
    if (nextTick <= now) nextTick = now + frameTicks;  // after a stall: no burst of frames

    // Draw only a frame that looks different, and at most at the display's rate.
    const engine::ui::Layout& layout = layouts.Current(game);
    const std::uint64_t digest = engine::ui::FrameDigest(layout) ^ HeldDigest(pointer.held());
    const bool exposed = input.TakeExposed();
    if ((exposed || !shownValid || shown != digest) && now - lastPresent >= presentTicks) {
      renderer.Draw(layout, pointer.held());
      if (base::Status presented = Present(display->window.get(), canvas.surface()); !presented) {
        log.logger().Warning(presented.error().message);
      }
      shown = digest;
      shownValid = true;
      lastPresent = now;
    } else if (exposed) {
      shownValid = false;  // too soon to show it again: the next frame does
    }
  }
  int code = kExitOk;
  if (options.screenshot) {
    renderer.Draw(layouts.Current(game), pointer.held());
    if (base::Status saved = canvas.SavePng(*options.screenshot); !saved) {
      log.Fail(saved.error().message);
      code = kExitFailure;
    }
  }
  return Finish(session, options, log, code);
}

}  // namespace

base::Status QuitAsPlayer(engine::Game& game, platform::KeyValueStore& store) {
  game.Pause(true);
  game.Quit();
  if (base::Status flushed = store.FlushDurable(); !flushed) {
    return base::Error{"the save could not be written at exit: " + flushed.error().message};
  }
  return base::Ok();
}

int Run(const Options& options) {
  if (options.help) {
    std::cout << UsageText();
    return kExitOk;
  }
  return options.headless ? RunHeadless(options) : RunWindowed(options);
}

}  // namespace app
