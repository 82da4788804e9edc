// One server process pinned to two cores (taskset -c 0,1), the size of a small deployment:
// the tail of SQLite writes under 8 and 64 writing connections, and top-100 leaderboard
// reads side by side with nginx serving an answer of the same size from a file on the same
// two cores, in the same run. The load generator runs on the other cores of the machine.
// TUGRA_BENCH_SECONDS sets the length of each measured phase (default 3).

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "bench/server/BenchServer.h"
#include "bench/server/LoadGenerator.h"
#include "server/SqlConnection.h"
#include "server/Storage.h"
#include "server/testkit/HttpClient.h"
#include "server/testkit/Process.h"

namespace {

using json = nlohmann::json;
using server::testkit::HttpClient;

// The same two cores twice: this list keeps the load generator off them, kPinned puts the servers
// on them. Change both together, along with nginx's worker_processes 2.
const std::vector<int> kServerCores = {0, 1};
const std::vector<std::string> kPinned = {"taskset", "-c", "0,1"};
// The number of players pinnedServer signs in, so no benchmark may use more connections than this:
// the tickets are indexed by connection.
constexpr int kMostConnections = 64;

std::chrono::milliseconds phase() {
  const char* seconds = std::getenv("TUGRA_BENCH_SECONDS");
  // Zero, a negative number or text that isn't a number gives one second: "0" becomes max(1, 0) *
  // 1000 = 1000 ms.
  return std::chrono::milliseconds(seconds ? std::max(1, std::atoi(seconds)) * 1000 : 3000);
}

// Builds the raw text of one request, ready for runLoad to send repeatedly. Without a body both
// content headers are left out, as for the nginx GET.
std::string request(const std::string& method, const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& headers,
                    const std::string& body) {
  std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
  if (!body.empty()) {
    text +=
        "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  }
  // Each header already ends in CRLF, so this one makes the empty line that ends the header block.
  return text + "\r\n" + body;
}

// The game server on SQLite with a seeded board, pinned, and one signed-in player per
// connection. Request logging is off, as nginx's access log is below.
struct PinnedServer {
  server::testkit::TempDir dir;
  std::unique_ptr<server::testkit::ServerProcess> process;
  std::vector<std::string> tickets;
  std::string failure;
};

PinnedServer& pinnedServer() {
  static PinnedServer s;
  // A set process or failure means the setup already ran, so a failed setup isn't tried again and
  // both benchmarks share one seeded server.
  if (s.process || !s.failure.empty()) return s;
  const std::string file = (s.dir.path() / "bench.db").string();
  {
    auto storage = server::openStorage("sqlite:" + file, 1);  // creates the schema
    if (!storage) {
      s.failure = storage.error().message;
      return s;
    }
  }
  auto conn = server::openSqlite(file);
  if (!conn) {
    s.failure = conn.error().message;
    return s;
  }
  auto seeded = bench::seedPlayers(**conn, bench::seededPlayers(100000));
  if (!seeded) {
    s.failure = seeded.error().message;
    return s;
  }
  s.process = std::make_unique<server::testkit::ServerProcess>("sqlite:" + file, s.dir.path(),
                                                               bench::loadServerFlags(), kPinned);
  if (!s.process->start()) {
    s.failure = s.process->error();
    return s;
  }
  s.tickets = bench::signInPlayers(s.process->port(), kMostConnections, "writer");
  return s;
}

void report(benchmark::State& state, const std::string& prefix, const bench::LoadFigures& f) {
  state.counters[prefix + "req_per_s"] = f.perSecond();
  state.counters[prefix + "p50_ms"] = f.p50Ms;
  state.counters[prefix + "p99_ms"] = f.p99Ms;
  state.counters[prefix + "failed"] = static_cast<double>(f.failed);
}

// Every connection writes ten keys of its own player's user data again and again.
void BM_SqliteWriteTail(benchmark::State& state) {
  PinnedServer& s = pinnedServer();
  if (!s.failure.empty()) {
    state.SkipWithError(s.failure.c_str());
    return;
  }
  const auto connections = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> requests;
  for (std::size_t i = 0; i < connections; ++i) {
    json data = json::object();
    for (const char* key :
         {"ACC", "ATK", "BACK_GND", "CRC", "CRD", "HP", "HP_REC", "MATT", "UNIFORM", "userName"}) {
      data[key] = std::string(key) + "-" + std::to_string(i);
    }
    requests.push_back(request("POST", "/Client/UpdateUserData",
                               {{"X-Authorization", s.tickets[i]}},
                               json{{"Data", data}, {"Permission", "Public"}}.dump()));
  }
  const auto cores = bench::otherCores(kServerCores);
  for (auto _ : state) {
    // A 300 ms warm-up whose figures are dropped; the next run is the measured one.
    bench::runLoad(s.process->port(), requests, std::chrono::milliseconds(300), cores);
    auto figures = bench::runLoad(s.process->port(), requests, phase(), cores);
    state.SetIterationTime(figures.seconds);
    report(state, "", figures);
  }
}

// Returns the first executable match in PATH order, or an empty string. The sbin folders are added
// because nginx is often installed there while a normal user's PATH lacks them.
std::string findProgram(const std::string& name) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  path += ":/usr/sbin:/usr/local/sbin:/sbin";
  for (std::size_t from = 0; from <= path.size();) {
    // Without a further colon find returns npos, which min turns into the length, so the last
    // entry is tried too; from then becomes length + 1 and the loop ends.
    const auto colon = std::min(path.find(':', from), path.size());
    const auto candidate = path.substr(from, colon - from) + "/" + name;
    // An empty entry, such as the one a missing PATH leaves before the first colon, is skipped; it
    // would otherwise look in the root folder.
    if (colon > from && access(candidate.c_str(), X_OK) == 0) return candidate;
    from = colon + 1;
  }
  return "";
}

// nginx pinned to the same cores, one worker per core, serving body as a file.
struct PinnedNginx {
  server::testkit::TempDir dir;
  std::unique_ptr<server::testkit::ChildProcess> process;
  std::uint16_t port = 0;
  std::string failure;

  // Writes the file and the configuration, starts nginx and waits until it answers. The
  // constructor reports through failure, which stays empty on success, so the caller must check it
  // before using port.
  PinnedNginx(const std::string& binary, const std::string& body) {
    const auto& root = dir.path();
    std::filesystem::create_directories(root / "www");
    std::filesystem::create_directories(root / "temp");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // nginx starts.
    std::ofstream(root / "www" / "top100.json") << body;
    // The workers drop root for nobody, who must be able to read the file.
    chmod(root.c_str(), 0755);
    chmod((root / "www").c_str(), 0755);
    port = bench::freeLoopbackPort();
    const std::string r = root.string();
    // daemon off keeps nginx in the foreground, as the child process started here. The temp paths
    // and logs lie in dir, so no system folder has to be writable for them. The empty types block
    // lets default_type apply to the .json file, and the huge keepalive_requests keeps nginx from
    // closing connections during a run.
    std::ofstream(root / "nginx.conf")
        << "daemon off;\nmaster_process on;\nworker_processes 2;\npid " << r << "/nginx.pid;\n"
        << "error_log " << r << "/error.log warn;\n"
        << "events { worker_connections 1024; }\n"
        << "http {\n  access_log off;\n  sendfile on;\n  keepalive_requests 100000000;\n"
        << "  default_type application/json;\n  types {}\n"
        << "  client_body_temp_path " << r << "/temp/body;\n  proxy_temp_path " << r
        << "/temp/proxy;\n  fastcgi_temp_path " << r << "/temp/fastcgi;\n  uwsgi_temp_path " << r
        << "/temp/uwsgi;\n  scgi_temp_path " << r << "/temp/scgi;\n"
        << "  server {\n    listen 127.0.0.1:" << port << ";\n    location / { root " << r
        << "/www; }\n  }\n}\n";
    std::vector<std::string> argv = kPinned;
    // taskset replaces itself with nginx, and the workers inherit its cores.
    argv.insert(argv.end(), {binary, "-p", r, "-e", r + "/error.log", "-c", r + "/nginx.conf"});
    process = std::make_unique<server::testkit::ChildProcess>(argv, r + "/nginx.log");
    // Up to 250 tries with 20 ms pauses, about 5 seconds of waiting; an nginx that exits early,
    // for instance on a bad configuration, ends the wait at once.
    for (int i = 0; i < 250; ++i) {
      if (!process->running()) break;
      HttpClient probe(port, 1);
      if (probe.request("GET", "/top100.json", "").status == 200) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    failure = "nginx did not start; see " + r + "/error.log";
  }
};

// Alternates the two servers over three rounds and keeps the median of each, so that a
// disturbance of the machine falls on both.
void BM_Top100ReadsBesideNginx(benchmark::State& state) {
  // Looked up before pinnedServer, so that a machine without nginx skips without paying for the
  // seeding.
  const std::string nginx = findProgram("nginx");
  if (nginx.empty()) {
    state.SkipWithError("nginx is not installed (apt-get install -y nginx): nothing to compare");
    return;
  }
  PinnedServer& s = pinnedServer();
  if (!s.failure.empty()) {
    state.SkipWithError(s.failure.c_str());
    return;
  }
  const std::string body =
      R"({"StatisticName":"PVP_TIER","StartPosition":0,"MaxResultsCount":100})";
  HttpClient c(s.process->port());
  // One real answer becomes the file nginx serves, so both servers send bodies of the same size.
  const auto answer = c.post("/Client/GetLeaderboard", body, {{"X-Authorization", s.tickets[0]}});
  if (answer.status != 200) {
    state.SkipWithError("the leaderboard read failed");
    return;
  }
  PinnedNginx file(nginx, answer.body);
  if (!file.failure.empty()) {
    state.SkipWithError(file.failure.c_str());
    return;
  }
  std::vector<std::string> ours;
  std::vector<std::string> theirs;
  for (int i = 0; i < kMostConnections; ++i) {
    ours.push_back(
        request("POST", "/Client/GetLeaderboard", {{"X-Authorization", s.tickets[i]}}, body));
    theirs.push_back(request("GET", "/top100.json", {}, ""));
  }
  const auto cores = bench::otherCores(kServerCores);
  if (cores.size() < 2) {
    std::cerr << "note: fewer than 4 cores, so the load generator shares the servers' cores\n";
  }
  for (auto _ : state) {
    std::vector<bench::LoadFigures> tugra;
    std::vector<bench::LoadFigures> static_;
    bench::runLoad(s.process->port(), ours, std::chrono::milliseconds(300), cores);
    bench::runLoad(file.port, theirs, std::chrono::milliseconds(300), cores);
    for (int round = 0; round < 3; ++round) {
      tugra.push_back(bench::runLoad(s.process->port(), ours, phase(), cores));
      static_.push_back(bench::runLoad(file.port, theirs, phase(), cores));
    }
    // Sorts a copy by throughput and takes index 1 of 3. The whole run is returned, so its
    // latencies belong to the same run as its rate.
    auto median = [](std::vector<bench::LoadFigures> runs) {
      std::sort(runs.begin(), runs.end(),
                [](const auto& a, const auto& b) { return a.perSecond() < b.perSecond(); });
      return runs[runs.size() / 2];
    };
    const auto a = median(tugra);
    const auto b = median(static_);
    // The sum of the two median runs only, about 6 seconds at the default phase, though the loop
    // runs longer.
    state.SetIterationTime(a.seconds + b.seconds);
    report(state, "tugra_", a);
    report(state, "nginx_", b);
    // Above 1 means the game server answered more requests per second; 0 stands for an nginx run
    // without answers.
    state.counters["ratio"] = b.perSecond() > 0 ? a.perSecond() / b.perSecond() : 0;
    state.counters["answer_bytes"] = static_cast<double>(answer.body.size());
  }
}

BENCHMARK(BM_SqliteWriteTail)
    ->Arg(8)
    ->Arg(kMostConnections)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Top100ReadsBesideNginx)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
