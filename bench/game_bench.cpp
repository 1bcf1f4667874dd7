// Per-frame cost of the game scene played headless, and the cost of the game's save paths.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/GameApp.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "game/ai/NavMeshUpdate.h"
#include "game/data/Data.h"
#include "game/data/SaveSystem.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// The game headless in its own folder, past the loading screen; none (and the benchmark
// skipped) when it cannot start.
struct HeadlessGame {
  TempDir dir;
  app::GameApp game;
  bool ok = false;
  HeadlessGame(benchmark::State& state, const char* name) : dir(name) {
    app::Options o;
    o.headless = true;
    o.dataDir = dir.path();
    o.seed = 1;
    std::string error;
    ok = game.Init(o, &error);
    if (!ok) {
      state.SkipWithError(error.c_str());
      return;
    }
    game.Step(4.0);
  }
};

// One frame of the game scene at 1/60 s; items/s is frames per second.
void BM_HeadlessGameFrame(benchmark::State& state) {
  HeadlessGame g(state, "st-bench-frame");
  if (!g.ok) return;
  for (auto _ : state) g.game.Frame(app::GameApp::kFixedFrame);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessGameFrame)->Unit(benchmark::kMicrosecond);

// Rebuilding the customers' walkable surface over the shop and its pavement, as after a rack
// is put down.
void BM_GameSceneNavRebuild(benchmark::State& state) {
  HeadlessGame g(state, "st-bench-nav");
  if (!g.ok) return;
  auto* update = g.game.world().FindObjectOfType<game::NavMeshUpdate>();
  if (!update) {
    state.SkipWithError("no NavMeshUpdate in the game scene");
    return;
  }
  for (auto _ : state) update->UpdateNavMesh();
}
BENCHMARK(BM_GameSceneNavRebuild)->Unit(benchmark::kMillisecond);

// One stored-value write through the game's handle (durable when it returns).
void BM_StoredValueWrite(benchmark::State& state) {
  const TempDir dir("st-bench-pref");
  auto prefs = eng::PrefStore::Open(dir.path() + "/prefs.db");
  eng::World world;
  world.prefs = prefs.get();
  game::Data money(game::DataNames::money);
  float v = 0;
  for (auto _ : state) money.SetValueF(v += 1.f);
}
BENCHMARK(BM_StoredValueWrite)->Unit(benchmark::kMicrosecond);

struct Line {
  int standId = 3;
  int keyId = 0;
  float x = 1.25f, y = 0.f, z = -4.5f;
  std::string name = "Shoe wall rack";
  template <class V>
  void Fields(V& v) {
    v("standId", standId);
    v("keyId", keyId);
    v("x", x);
    v("y", y);
    v("z", z);
    v("name", name);
  }
};

// The game's writer on the rack file, in a save folder of its own.
struct RackFileWriter {
  TempDir dir{"st-bench-save"};
  eng::World world;
  std::optional<game::SaveSystem> save;
  RackFileWriter() {
    world.dataFolder = dir.path();
    game::SaveSystem::CreateFolder();
    game::SaveSystem::CreateEmptyFile(game::JsonFileNames::dataController);
    save.emplace().SetFile(game::JsonFileNames::dataController);
  }
};

// Saving a 100-line file whose content changed since the last save.
void BM_Save100Lines(benchmark::State& state) {
  RackFileWriter w;
  std::vector<Line> lines(100);
  for (int i = 0; i < 100; ++i) lines[static_cast<std::size_t>(i)].keyId = i;
  int n = 0;
  for (auto _ : state) {
    lines[0].standId = ++n;  // a real change, so every save writes
    w.save->SaveData(lines);
  }
}
BENCHMARK(BM_Save100Lines)->Unit(benchmark::kMicrosecond);

// The same save when nothing changed: what an owner that saves every frame costs.
void BM_Save100LinesUnchanged(benchmark::State& state) {
  RackFileWriter w;
  std::vector<Line> lines(100);
  w.save->SaveData(lines);
  for (auto _ : state) w.save->SaveData(lines);
}
BENCHMARK(BM_Save100LinesUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
