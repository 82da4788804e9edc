#include "app/App.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <system_error>

#include "app/AppServices.h"
#include "app/Coordinates.h"
#include "app/PointerInput.h"
#include "app/ProgramLog.h"
#include "app/Renderer.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StoreDump.h"
#include "flow/Scenes.h"
#include "platform/Clock.h"
#include "platform/SqliteKeyValueStore.h"

namespace app {

namespace {

// Set by SIGINT and SIGTERM in headless runs (windowed runs get SDL_QUIT instead); the
// loop then quits as a player would.
volatile std::sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int) { quitSignal = 1; }

struct TextureFree {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererFree {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct WindowFree {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// The services first: the game keeps references to them, so it must go before they do.
struct Session {
  std::unique_ptr<AppServices> services;
  std::unique_ptr<engine::Game> game;
};

base::Expected<Session> OpenSession(const Options& options, ProgramLog& log) {
  base::Expected<AppServices::Config> config = AppServices::ConfigFor(options, log.warnings());
  if (!config) return config.error();
  log.UseFolder(config->dataFolder, options.headless);
  log.SetVirtualNow(config->clockStartUnixSeconds);
  auto services = AppServices::Open(std::move(config).value());
  if (!services) return services.error();
  Session session;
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
  if (options.dumpStore) {
    std::cout << StoreToJson(session.services->store().Entries()) << std::flush;
  }
  return code;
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
  auto libraries = SdlLibraries::Start(0);
  if (!libraries) {
    log.Fail(libraries.error().message);
    return kExitFailure;
  }
  auto opened = OpenSession(options, log);
  if (!opened) {
    log.Fail(opened.error().message);
    return kExitFailure;
  }
  Session session = std::move(opened).value();
  engine::Game& game = *session.game;
  AppServices& services = *session.services;
  auto canvas = SoftwareCanvas::Create();
  if (!canvas) {
    log.Fail(canvas.error().message);
    return Finish(session, options, log, kExitFailure);
  }
  auto renderer = Renderer::Create(
      (*canvas)->renderer(),
      {ChooseArtDir(options.artDir), ChooseFontPath(options.font), log.warnings()});
  if (!renderer) {
    log.Fail(renderer.error().message);
    return Finish(session, options, log, kExitFailure);
  }
  PointerInput pointer(game, **renderer);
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
    const FrameStats stats = (*renderer)->Draw(game, pointer.held());
    if (base::Status saved = (*canvas)->SavePng(file); !saved) return saved;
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

struct Display {
  std::unique_ptr<SDL_Window, WindowFree> window;
  std::unique_ptr<SDL_Renderer, RendererFree> renderer;
  std::unique_ptr<SDL_Texture, TextureFree> frame;
  bool vsync = false;
};

base::Expected<Display> OpenDisplay(const engine::Logger& log) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as finger events
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return base::Error{"no display (" + why + ") and no offscreen driver: " + SDL_GetError()};
    }
    log.Warning("no display (" + why + "): drawing offscreen with the software renderer");
  } else if (const std::string driver = SDL_GetCurrentVideoDriver();
             driver == "offscreen" || driver == "dummy") {
    // SDL fell back by itself: draw in software, as the offscreen driver has no GPU.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    log.Warning("no display: drawing offscreen (the " + driver + " video driver)");
  }
  Display display;
  display.window.reset(SDL_CreateWindow("투그라", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kDesignWidth / 2, kDesignHeight / 2,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!display.window) return base::Error{std::string("cannot open the window: ") + SDL_GetError()};
  display.renderer.reset(SDL_CreateRenderer(
      display.window.get(), -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  if (!display.renderer) {
    display.renderer.reset(SDL_CreateRenderer(display.window.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!display.renderer) return base::Error{std::string("no renderer: ") + SDL_GetError()};
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(display.renderer.get(), &info);
  display.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  display.frame.reset(SDL_CreateTexture(display.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, kDesignWidth, kDesignHeight));
  if (!display.frame) return base::Error{std::string("no frame texture: ") + SDL_GetError()};
  return display;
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

int RunWindowed(const Options& options) {
  ProgramLog log;
  if (options.script) {
    // A window plays no scripts: their timing is virtual time's.
    log.Fail("--script needs --headless");
    return kExitUsage;
  }
  auto libraries = SdlLibraries::Start(SDL_INIT_EVENTS);
  if (!libraries) {
    log.Fail(libraries.error().message);
    return kExitFailure;
  }
  auto opened = OpenSession(options, log);
  if (!opened) {
    log.Fail(opened.error().message);
    return kExitFailure;
  }
  Session session = std::move(opened).value();
  engine::Game& game = *session.game;
  AppServices& services = *session.services;
  auto display = OpenDisplay(log.logger());
  if (!display) {
    log.Fail(display.error().message);
    return Finish(session, options, log, kExitFailure);
  }
  SDL_Renderer* sdl = display->renderer.get();
  auto renderer = Renderer::Create(
      sdl, {ChooseArtDir(options.artDir), ChooseFontPath(options.font), log.warnings()});
  if (!renderer) {
    log.Fail(renderer.error().message);
    return Finish(session, options, log, kExitFailure);
  }
  PointerInput pointer(game, **renderer);
  bool fingerDown = false;
  SDL_FingerID finger = 0;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  bool screenNeverSleeps = !game.screenNeverSleeps;  // so the first frame applies it
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) game.Focus(true);
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) game.Focus(false);
          if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) game.Pause(true);
          if (event.window.event == SDL_WINDOWEVENT_RESTORED) game.Pause(false);
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          game.Pause(true);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          game.Pause(false);
          break;
        case SDL_KEYDOWN:
          if (!event.key.repeat &&
              (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            game.QueueBackKey();
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT) {
            if (auto p = MouseToScreen(display->window.get(), event.button.x, event.button.y)) {
              pointer.Down(*p);
            }
          }
          break;
        case SDL_MOUSEMOTION:
          if (event.motion.state & SDL_BUTTON_LMASK) {
            if (auto p = MouseToScreen(display->window.get(), event.motion.x, event.motion.y)) {
              pointer.Move(*p);
            }
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT) {
            // Let go on a bar: the press ends without a click.
            pointer.Up(MouseToScreen(display->window.get(), event.button.x, event.button.y)
                           .value_or(engine::Vec2{-1.0f, -1.0f}));
          }
          break;
        case SDL_FINGERDOWN:
          if (!fingerDown) {
            if (auto p = FingerToScreen(display->window.get(), event.tfinger.x, event.tfinger.y)) {
              fingerDown = true;
              finger = event.tfinger.fingerId;
              pointer.Down(*p);
            }
          }
          break;
        case SDL_FINGERMOTION:
          if (fingerDown && finger == event.tfinger.fingerId) {
            if (auto p = FingerToScreen(display->window.get(), event.tfinger.x, event.tfinger.y)) {
              pointer.Move(*p);
            }
          }
          break;
        case SDL_FINGERUP:
          if (fingerDown && finger == event.tfinger.fingerId) {
            fingerDown = false;
            pointer.Up(FingerToScreen(display->window.get(), event.tfinger.x, event.tfinger.y)
                           .value_or(engine::Vec2{-1.0f, -1.0f}));
          }
          break;
        default:
          break;
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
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

    SDL_SetRenderTarget(sdl, display->frame.get());
    (*renderer)->Draw(game, pointer.held());
    SDL_SetRenderTarget(sdl, nullptr);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(sdl, &outW, &outH);
    const Letterbox box = FitDesign(outW, outH);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    const SDL_FRect where{box.x, box.y, box.width, box.height};
    SDL_RenderCopyF(sdl, display->frame.get(), nullptr, &where);
    SDL_RenderPresent(sdl);
    if (!display->vsync) {
      // No vsync (the offscreen driver): hold the frame rate the game asks for.
      const Uint64 frameTicks = frequency / static_cast<Uint64>(game.targetFrameRate());
      const Uint64 spent = SDL_GetPerformanceCounter() - now;
      if (spent < frameTicks)
        SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / frequency));
    }
  }
  int code = kExitOk;
  if (options.screenshot) {
    SDL_SetRenderTarget(sdl, display->frame.get());
    (*renderer)->Draw(game, pointer.held());
    if (base::Status saved = SaveRendererPng(sdl, *options.screenshot); !saved) {
      log.Fail(saved.error().message);
      code = kExitFailure;
    }
    SDL_SetRenderTarget(sdl, nullptr);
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
