// Reads and writes of the save store as the game makes them (after every tap), and the
// flush that follows an important change.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"

namespace {

constexpr int kKeys = 200;  // about the number of keys of a real save

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("Arti_Key_" + std::to_string(i));
  return keys;
}

class TempSave {
 public:
  TempSave() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tugra-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~TempSave() {
    store_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  // The store, or nullptr after reporting why it could not be opened.
  platform::SqliteKeyValueStore* Open(benchmark::State& state) {
    if (folder_.empty()) {
      state.SkipWithError("cannot make a temp folder");
      return nullptr;
    }
    auto opened = platform::SqliteKeyValueStore::Open(folder_ / "save.db");
    if (!opened) {
      state.SkipWithError(opened.error().message.c_str());
      return nullptr;
    }
    store_ = std::move(opened).value();
    return store_.get();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<platform::SqliteKeyValueStore> store_;
};

void Fill(platform::KeyValueStore& store, const std::vector<std::string>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i % 2) {
      store.SetInt(keys[i], static_cast<int>(i));
    } else {
      store.SetString(keys[i], std::to_string(i * 1000003));
    }
  }
}

void GetMixed(benchmark::State& state, platform::KeyValueStore& store) {
  const std::vector<std::string> keys = Keys();
  Fill(store, keys);
  size_t i = 0;
  for (auto _ : state) {
    const std::string& key = keys[i++ % keys.size()];
    if (i % 2) {
      benchmark::DoNotOptimize(store.GetString(key, "0"));
    } else {
      benchmark::DoNotOptimize(store.GetInt(key, 0));
    }
  }
}

void SetMixed(benchmark::State& state, platform::KeyValueStore& store) {
  const std::vector<std::string> keys = Keys();
  Fill(store, keys);
  std::int32_t value = 0;
  for (auto _ : state) {
    const std::string& key = keys[value % keys.size()];
    store.SetInt(key, ++value);
    store.SetString(key, "12345678901234567890");
  }
}

void BM_MemoryGet(benchmark::State& state) {
  platform::MemoryKeyValueStore store;
  GetMixed(state, store);
}
BENCHMARK(BM_MemoryGet);

void BM_SqliteGet(benchmark::State& state) {
  TempSave save;
  if (auto* store = save.Open(state)) GetMixed(state, *store);
}
BENCHMARK(BM_SqliteGet);

// Two writes per iteration.
void BM_MemorySet(benchmark::State& state) {
  platform::MemoryKeyValueStore store;
  SetMixed(state, store);
}
BENCHMARK(BM_MemorySet);

void BM_SqliteSet(benchmark::State& state) {
  TempSave save;
  if (auto* store = save.Open(state)) SetMixed(state, *store);
}
BENCHMARK(BM_SqliteSet);

// One durable flush (fsync included) of `state.range(0)` changed keys.
void BM_SqliteFlush(benchmark::State& state) {
  TempSave save;
  auto* store = save.Open(state);
  if (!store) return;
  const std::vector<std::string> keys = Keys();
  Fill(*store, keys);
  if (!store->Flush()) state.SkipWithError("first flush failed");
  std::int32_t generation = 0;
  for (auto _ : state) {
    ++generation;
    for (int i = 0; i < state.range(0); ++i) store->SetInt(keys[i], generation);
    if (!store->Flush()) {
      state.SkipWithError("flush failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SqliteFlush)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The cloud snapshot rewritten and flushed (a few MiB).
void BM_SqliteFlushSnapshot(benchmark::State& state) {
  TempSave save;
  auto* store = save.Open(state);
  if (!store) return;
  std::string snapshot(4 << 20, 'A');
  size_t changed = 0;
  for (auto _ : state) {
    snapshot[changed++ % snapshot.size()]++;
    store->SetString("GAME_DATA_MATT", snapshot);
    if (!store->Flush()) {
      state.SkipWithError("flush failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(snapshot.size()));
}
BENCHMARK(BM_SqliteFlushSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace
