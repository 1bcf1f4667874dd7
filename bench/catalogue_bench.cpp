#include <benchmark/benchmark.h>

#include <string>

#include "content/catalogue/CatalogueAssets.h"
#include "engine/core/Picture.h"
#include "engine/core/World.h"

namespace {

// Start-up cost of the shipped catalogue: templates, meshes and the order list. With arg 1
// every icon is asked for too, as a run that shows them all would draw them.
void BM_RegisterCatalogueAssets(benchmark::State& state) {
  const bool drawIcons = state.range(0) != 0;
  int icons = 0;
  for (auto _ : state) {
    eng::World world;
    std::string error;
    if (!content::RegisterCatalogueAssets(world, nullptr, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    icons = 0;
    if (drawIcons)
      world.registry.ForEachAsset<eng::Picture>("Icons",
                                                [&](const std::string&, const eng::Picture& p) {
                                                  benchmark::DoNotOptimize(p.rgba.data());
                                                  ++icons;
                                                });
  }
  state.SetLabel(drawIcons ? std::to_string(icons) + " icons drawn" : "icons left undrawn");
}
BENCHMARK(BM_RegisterCatalogueAssets)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("drawIcons")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
