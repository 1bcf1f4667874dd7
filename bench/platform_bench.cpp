/*
 * Times the storage that settings and saves rely on: a preference write, a preference read and the
 * replacement of a whole text file. Each benchmark works in a TempDir of its own, and preparing it
 * is not timed. A write that fails in a timed loop ends the run with the reported error instead of
 * a time.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/PrefStore.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// One durable write: a transaction and its fsync.
void BM_PrefStoreSetFloat(benchmark::State& state) {
  TempDir dir("platform-bench");
  auto store = eng::PrefStore::Open(dir.path() + "/prefs.db");
  if (!store) {
    state.SkipWithError("cannot open store");
    return;
  }
  float v = 0.0f;
  for (auto _ : state) {
    // A new value each time, so no write repeats the one before; steps of 0.5 stay exact in a
    // float up to 8388608, about 16.7 million writes.
    v += 0.5f;
    if (!store->SetFloat("audio.volume", v)) {
      state.SkipWithError(store->lastError().c_str());
      break;
    }
  }
}
BENCHMARK(BM_PrefStoreSetFloat);

void BM_PrefStoreCachedGetFloat(benchmark::State& state) {
  TempDir dir("platform-bench");
  auto store = eng::PrefStore::Open(dir.path() + "/prefs.db");
  if (!store) {
    state.SkipWithError("cannot open store");
    return;
  }
  // Gives the read 50 other keys to be found among.
  for (int i = 0; i < 50; ++i)
    store->SetInt(std::string("other.key.").append(std::to_string(i)), i);
  store->SetFloat("audio.volume", 0.75f);
  // Built once, so that making the string is not part of the timed read.
  const std::string key = "audio.volume";
  for (auto _ : state) benchmark::DoNotOptimize(store->GetFloat(key));
}
BENCHMARK(BM_PrefStoreCachedGetFloat);

void BM_WriteAtomic100Lines(benchmark::State& state) {
  TempDir dir("platform-bench");
  std::string content;
  for (int i = 0; i < 100; ++i) {
    std::string line = std::string("line ").append(std::to_string(i)).append(": ");
    // Pads to 59 characters, 60 with the newline, whatever the digits of i, so the content is
    // exactly 6000 bytes.
    line.resize(59, 'x');
    content += line + "\n";
  }
  const std::string path = dir.path() + "/save.txt";
  std::string error;
  for (auto _ : state) {
    if (!eng::files::WriteAtomic(path, content, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(content.size()));
}
BENCHMARK(BM_WriteAtomic100Lines);

}  // namespace
