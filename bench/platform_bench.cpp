#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/PrefStore.h"

namespace {

// A fresh folder under /tmp, removed when the benchmark ends.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = "/tmp/platform-bench-XXXXXX";
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// One durable write: a transaction and its fsync.
void BM_PrefStoreSetFloat(benchmark::State& state) {
  ScratchDir dir;
  auto store = eng::PrefStore::Open(dir.path() + "/prefs.db");
  if (!store) {
    state.SkipWithError("cannot open store");
    return;
  }
  float v = 0.0f;
  for (auto _ : state) {
    v += 0.5f;
    if (!store->SetFloat("audio.volume", v)) {
      state.SkipWithError(store->lastError().c_str());
      break;
    }
  }
}
BENCHMARK(BM_PrefStoreSetFloat);

void BM_PrefStoreCachedGetFloat(benchmark::State& state) {
  ScratchDir dir;
  auto store = eng::PrefStore::Open(dir.path() + "/prefs.db");
  if (!store) {
    state.SkipWithError("cannot open store");
    return;
  }
  for (int i = 0; i < 50; ++i)
    store->SetInt(std::string("other.key.").append(std::to_string(i)), i);
  store->SetFloat("audio.volume", 0.75f);
  const std::string key = "audio.volume";
  for (auto _ : state) benchmark::DoNotOptimize(store->GetFloat(key));
}
BENCHMARK(BM_PrefStoreCachedGetFloat);

void BM_WriteAtomic100Lines(benchmark::State& state) {
  ScratchDir dir;
  std::string content;
  for (int i = 0; i < 100; ++i) {
    std::string line = std::string("line ").append(std::to_string(i)).append(": ");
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
