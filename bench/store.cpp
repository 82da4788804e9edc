// Reads and writes of the save store as the game makes them (after every tap), the two
// kinds of commit, and what a start costs on a large save: the open with its checks, and the
// daily backup.

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/MemoryKeyValueStore.h"
#include "platform/SaveBackups.h"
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
  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path File() const { return folder_ / "save.db"; }
  void Close() { store_.reset(); }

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

// One commit of `state.range(0)` changed keys, as a tick that paid something makes it
// (Flush: into the log, not synced) or as a purchase, a pause or a quit makes it
// (FlushDurable: synced).
template <bool kDurable>
void SqliteCommit(benchmark::State& state) {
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
    if (!(kDurable ? store->FlushDurable() : store->Flush())) {
      state.SkipWithError("flush failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SqliteFlush(benchmark::State& state) { SqliteCommit<false>(state); }
BENCHMARK(BM_SqliteFlush)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SqliteFlushDurable(benchmark::State& state) { SqliteCommit<true>(state); }
BENCHMARK(BM_SqliteFlushDurable)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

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

// A closed save of about 4 MiB: state.range(0) 0 is the game's shape (a few hundred keys,
// most of the bytes in the cloud snapshot and the record lists), 1 the worst shape for the
// index check (the same bytes in 40,000 small keys).
bool MakeLargeSave(TempSave& save, benchmark::State& state) {
  auto* store = save.Open(state);
  if (!store) return false;
  if (state.range(0) == 0) {
    Fill(*store, Keys());
    store->SetString("GAME_DATA_MATT", std::string(3 << 20, 'A'));
    for (int i = 0; i < 8; ++i) {
      store->SetString("questInfo" + std::to_string(i), std::string(128 << 10, 'Q'));
    }
  } else {
    for (int i = 0; i < 40000; ++i) {
      store->SetString("key_" + std::to_string(i),
                       std::string(80, static_cast<char>('a' + i % 26)));
    }
  }
  if (!store->Flush()) {
    state.SkipWithError("flush failed");
    return false;
  }
  save.Close();
  state.counters["MiB"] = static_cast<double>(std::filesystem::file_size(save.File())) / (1 << 20);
  return true;
}

// The whole open at a start: lock, header, integrity check, every value read, WAL set up and
// the write proof.
void BM_SqliteOpenLargeSave(benchmark::State& state) {
  TempSave save;
  if (!MakeLargeSave(save, state)) return;
  for (auto _ : state) {
    if (!save.Open(state)) break;
    save.Close();
  }
}
BENCHMARK(BM_SqliteOpenLargeSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The check alone: the integrity check the open runs, against the quick check that misses a
// key damaged in its row or its index.
void SqliteCheck(benchmark::State& state, const char* pragma) {
  TempSave save;
  if (!MakeLargeSave(save, state)) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(save.File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot open the save");
    sqlite3_close(db);
    return;
  }
  for (auto _ : state) {
    if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
  }
  sqlite3_close(db);
}

void BM_SqliteIntegrityCheck(benchmark::State& state) {
  SqliteCheck(state, "PRAGMA integrity_check(1)");
}
BENCHMARK(BM_SqliteIntegrityCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SqliteQuickCheck(benchmark::State& state) { SqliteCheck(state, "PRAGMA quick_check(1)"); }
BENCHMARK(BM_SqliteQuickCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The daily backup of a start: SQLite's backup of the open save into a new file, synced.
void BM_SqliteBackupLargeSave(benchmark::State& state) {
  TempSave save;
  if (!MakeLargeSave(save, state)) return;
  auto* store = save.Open(state);
  if (!store) return;
  std::int64_t day = 0;
  for (auto _ : state) {
    auto made = platform::BackUp(*store, 1735689600 + day++ * 86400);
    if (!made) {
      state.SkipWithError(made.error().message.c_str());
      break;
    }
    state.PauseTiming();
    std::filesystem::remove(*made);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SqliteBackupLargeSave)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
