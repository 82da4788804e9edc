// The cost of one payment from the coin to the committed save: the purse reads the balance,
// writes the new one and announces it, and the end of the tick commits it, on a save on disk
// (an SQLite WAL commit without a sync) and, for comparison, on the memory store.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "core/BestResultReporter.h"
#include "core/PlayerPrefsManager.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tugra-payment-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void PayAndCommit(benchmark::State& state, platform::KeyValueStore& store) {
  core::NoBestResultReporter ranking;
  core::PlayerPrefsManager prefs(store, ranking);
  // A header listening, as in the game.
  double shown = 0.0;
  const auto alive = std::make_shared<int>(0);
  prefs.purse().Listen(alive, [&shown](core::Currency, double balance) { shown = balance; });
  store.SetString("gold", "123456789012");
  if (!prefs.Commit()) state.SkipWithError("the first commit failed");
  for (auto _ : state) {
    if (!prefs.purse().Pay(core::Currency::Gold, 1234.0)) state.SkipWithError("no payment");
    if (!prefs.Commit()) state.SkipWithError("no commit");
  }
  benchmark::DoNotOptimize(shown);
}

void BM_PaymentToCommittedSave(benchmark::State& state) {
  TempFolder folder;
  auto store = platform::SqliteKeyValueStore::Open(folder.path() / "save.db");
  if (!store) {
    state.SkipWithError(store.error().message.c_str());
    return;
  }
  PayAndCommit(state, **store);
}
BENCHMARK(BM_PaymentToCommittedSave)->Unit(benchmark::kMicrosecond);

void BM_PaymentToCommittedMemoryStore(benchmark::State& state) {
  platform::MemoryKeyValueStore store;
  PayAndCommit(state, store);
}
BENCHMARK(BM_PaymentToCommittedMemoryStore)->Unit(benchmark::kMicrosecond);

}  // namespace
