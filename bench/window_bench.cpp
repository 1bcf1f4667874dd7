// Frames per second of the game scene in a real window (1280x720), shadows off and on.
// Needs an X server: run under Xvfb, e.g. `xvfb-run -s "-screen 0 1280x720x24" window_bench`.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/GameApp.h"
#include "engine/platform/PrefStore.h"
#include "support/TempDir.h"

namespace {

void RunWindowed(benchmark::State& state, bool shadows) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb");
    return;
  }
  const testing_support::TempDir folder("st-bench-win");
  const std::string& dir = folder.path();
  eng::PrefStore::Open(dir + "/prefs.db")->SetInt("shadow", shadows ? 1 : 0);
  app::Options o;
  o.dataDir = dir;
  o.seed = 1;
  {
    app::GameApp game;
    std::string error;
    if (!game.Init(o, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    game.Step(4.0);  // past the loading screen, lights and shadows applied
    for (auto _ : state) game.Frame(app::GameApp::kFixedFrame);
    state.SetItemsProcessed(state.iterations());  // items/s = frames per second
  }
}

void BM_WindowedFrameShadowsOff(benchmark::State& s) { RunWindowed(s, false); }
void BM_WindowedFrameShadowsOn(benchmark::State& s) { RunWindowed(s, true); }
BENCHMARK(BM_WindowedFrameShadowsOff)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WindowedFrameShadowsOn)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
