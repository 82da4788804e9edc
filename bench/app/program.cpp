// The built program as a player runs it, measured from outside: its memory (resident size
// over the run, and the peak from the kernel's account) and its CPU time.
//
//   bench_app_program --benchmark_filter=Headless   40 minutes of home taps, headless
//   bench_app_program --benchmark_filter=Window     the window: 10 minutes of taps, and
//                                                   30 s idle on the home screen
//
// The window runs need an X server and xdotool to click into it (DISPLAY=:91 after
// `Xvfb :91 -screen 0 800x1400x24 &`); without them they are skipped.
// TUGRA_BENCH_WINDOW_SECONDS shortens the ten minutes for a quick look.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMiB = 1024.0 * 1024.0;
// The home rate: one throw every 0.2 s.
constexpr double kTapEvery = 0.2;

std::filesystem::path Scratch(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tugra-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Resident size of a running process from /proc, in bytes (0 once it is gone).
double ResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
  }
  return 0.0;
}

// User plus system CPU seconds of a running process.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0.0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14 || index == 15) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Child {
  pid_t pid = -1;
  Clock::time_point started;
};

std::optional<Child> Spawn(const std::vector<std::string>& argv,
                           const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The game's own log would only slow the run down.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Child child;
  const int failed = posix_spawnp(&child.pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  child.started = Clock::now();
  return child;
}

struct Finished {
  int status = 0;
  double peakBytes = 0.0;  // the kernel's high-water mark of the resident size
  double cpuSeconds = 0.0;
};

Finished Reap(const Child& child) {
  Finished done;
  rusage usage{};
  wait4(child.pid, &done.status, 0, &usage);
  done.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  done.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return done;
}

// Still running: not exited, and not reaped (Reap collects it later).
bool Running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Resident sizes sampled until the child ends or the time is up.
struct Samples {
  std::vector<std::pair<double, double>> points;  // (seconds since start, bytes)

  void Take(const Child& child) {
    const double at = std::chrono::duration<double>(Clock::now() - child.started).count();
    if (const double bytes = ResidentBytes(child.pid); bytes > 0.0) points.emplace_back(at, bytes);
  }
  // The resident size at a fraction of the sampled span.
  double At(double fraction) const {
    if (points.empty()) return 0.0;
    const double end = points.back().first * fraction;
    for (const auto& [at, bytes] : points) {
      if (at >= end) return bytes;
    }
    return points.back().second;
  }
};

void Report(benchmark::State& state, const Samples& samples, const Finished& done) {
  state.counters["peak_MB"] = done.peakBytes / kMiB;
  state.counters["rss_25pct_MB"] = samples.At(0.25) / kMiB;
  state.counters["rss_50pct_MB"] = samples.At(0.5) / kMiB;
  state.counters["rss_75pct_MB"] = samples.At(0.75) / kMiB;
  state.counters["rss_end_MB"] = samples.At(1.0) / kMiB;
  state.counters["cpu_s"] = done.cpuSeconds;
}

// A returning player's session: start, then a tap on the body at the home rate; once a
// second a tap where the lucky-box window's close button sits, so a box hit in flight is
// closed again and the training goes on.
std::string TapScript(double minutes) {
  std::string script = "wait 8\ntap 360 640\nwait 3\n";
  const int taps = static_cast<int>(minutes * 60.0 / kTapEvery);
  for (int i = 0; i < taps; ++i) {
    script += i % 5 == 4 ? "tap 360 930\n" : "tap 360 500\n";
    script += "wait 0.2\n";
  }
  return script;
}

void BM_HeadlessFortyMinutesOfTaps(benchmark::State& state) {
  const std::filesystem::path script = Scratch("taps.txt");
  std::ofstream(script) << TapScript(40.0);
  for (auto _ : state) {
    std::filesystem::remove_all(Scratch("save"));
    const auto child = Spawn({TUGRA_APP_BINARY, "--headless", "--save", Scratch("save").string(),
                              "--script", script.string()},
                             {"SDL_AUDIODRIVER=dummy"});
    if (!child) {
      state.SkipWithError("cannot start the program");
      return;
    }
    Samples samples;
    while (Running(child->pid)) {
      samples.Take(*child);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const Finished done = Reap(*child);
    if (!WIFEXITED(done.status) || WEXITSTATUS(done.status) != 0) {
      state.SkipWithError("the program failed");
      return;
    }
    Report(state, samples, done);
    state.counters["game_minutes"] = 40.0;
  }
}
BENCHMARK(BM_HeadlessFortyMinutesOfTaps)->Iterations(1)->Unit(benchmark::kSecond);

// The first window of the process, found by xdotool once it is mapped.
std::optional<std::string> WindowOf(pid_t pid) {
  const std::string command = "xdotool search --sync --pid " + std::to_string(pid) + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return std::nullopt;
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, out) != nullptr;
  pclose(out);
  std::string id(line);
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  if (!read || id.empty()) return std::nullopt;
  return id;
}

// xdotool clicking at a point of the window (in window pixels), `times` times `delayMs` apart.
std::optional<Child> Click(const std::string& window, int x, int y, int times, int delayMs) {
  return Spawn(
      {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
       "--repeat", std::to_string(times), "--delay", std::to_string(delayMs), "1"},
      {});
}

struct Window {
  Child game;
  std::string id;
};

// The window on the X server of $DISPLAY, clicked through the loading screen to the home
// screen by xdotool, as a player's mouse would. Empty when there is no display to use.
std::optional<Window> OpenWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X server ($DISPLAY) and xdotool");
    return std::nullopt;
  }
  std::filesystem::remove_all(Scratch("window-save"));
  auto child = Spawn({TUGRA_APP_BINARY, "--save", Scratch("window-save").string()},
                     {"SDL_AUDIODRIVER=dummy"});
  if (!child) {
    state.SkipWithError("cannot start the program");
    return std::nullopt;
  }
  const std::optional<std::string> id = WindowOf(child->pid);
  // The window is half the design size, 360x640; the bars are full after about 7 s.
  std::this_thread::sleep_for(std::chrono::seconds(9));
  const std::optional<Child> click = id ? Click(*id, 180, 320, 1, 0) : std::nullopt;
  if (!click || Reap(*click).status != 0) {
    state.SkipWithError("cannot click into the window (is xdotool installed?)");
    kill(child->pid, SIGTERM);
    Reap(*child);
    return std::nullopt;
  }
  std::this_thread::sleep_for(std::chrono::seconds(4));  // the main scene's start-up
  return Window{*child, *id};
}

double WindowSeconds() {
  const char* text = std::getenv("TUGRA_BENCH_WINDOW_SECONDS");
  return text ? std::max(10.0, std::atof(text)) : 600.0;
}

void BM_WindowTenMinutesOfTaps(benchmark::State& state) {
  for (auto _ : state) {
    const auto window = OpenWindow(state);
    if (!window) return;
    const Child& game = window->game;
    const double seconds = WindowSeconds();
    // Clicks on the body at the home rate, from one xdotool beside the game.
    const auto clicker = Click(window->id, 180, 250, static_cast<int>(seconds / kTapEvery),
                               static_cast<int>(kTapEvery * 1000));
    Samples samples;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until && Running(game.pid)) {
      samples.Take(game);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (clicker) {
      kill(clicker->pid, SIGTERM);
      Reap(*clicker);
    }
    kill(game.pid, SIGTERM);
    const Finished done = Reap(game);
    Report(state, samples, done);
    state.counters["window_seconds"] = seconds;
  }
}
BENCHMARK(BM_WindowTenMinutesOfTaps)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WindowIdleOnTheHomeScreen(benchmark::State& state) {
  for (auto _ : state) {
    const auto window = OpenWindow(state);
    if (!window) return;
    const pid_t pid = window->game.pid;
    std::this_thread::sleep_for(std::chrono::seconds(5));  // the last coins land and pay
    constexpr double kSeconds = 30.0;
    const double before = CpuSeconds(pid);
    const auto from = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    const double used = CpuSeconds(pid) - before;
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    const double resident = ResidentBytes(pid);
    kill(pid, SIGTERM);
    const Finished done = Reap(window->game);
    state.counters["cpu_share_of_a_core_pct"] = 100.0 * used / wall;
    state.counters["rss_MB"] = resident / kMiB;
    state.counters["peak_MB"] = done.peakBytes / kMiB;
  }
}
BENCHMARK(BM_WindowIdleOnTheHomeScreen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
