/*
 * Times three navigation jobs on one fixed shop: rebuilding the navigation surface, finding one
 * path and advancing a crowd. Every benchmark makes its own Floor outside the timed loop, so no
 * run sees another's agents or settings. The order is colliders first, then Rebuild, then path
 * requests or crowd frames.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"

namespace {

using eng::Vec3;

// A 20 by 14 shop floor inside four walls with 25 racks standing on it.
struct Floor {
  eng::World world;
  // Declared after world, because it is created from it and has to be destroyed before it.
  std::unique_ptr<eng::NavSurface> nav = eng::NavSurface::Create(world);
  std::vector<eng::GameObject*> racks;

  void Box(const Vec3& pos, const Vec3& size) {
    eng::GameObject* g = world.CreateObject("box");
    g->SetPosition(pos);
    g->AddComponent<eng::BoxCollider>(size);
  }

  Floor() {
    Box({0.f, -0.5f, 0.f}, {20.f, 1.f, 14.f});
    Box({-10.f, 1.5f, 0.f}, {0.2f, 3.f, 14.f});
    Box({10.f, 1.5f, 0.f}, {0.2f, 3.f, 14.f});
    Box({0.f, 1.5f, -7.f}, {20.f, 3.f, 0.2f});
    Box({0.f, 1.5f, 7.f}, {20.f, 3.f, 0.2f});
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) {
        eng::GameObject* g = world.CreateObject("rack");
        g->SetPosition(
            {-7.f + 3.5f * static_cast<float>(i), 1.f, -5.f + 2.5f * static_cast<float>(j)});
        g->AddComponent<eng::BoxCollider>(Vec3(1.6f, 2.f, 0.6f));
        racks.push_back(g);
      }
  }
};

// The rebuild that follows placing a rack.
void BM_NavRebuild(benchmark::State& state) {
  Floor f;
  // The argument is in centimetres, so 10 gives cells of 0.1 and 20 gives 0.2.
  f.nav->settings.cellSize = static_cast<float>(state.range(0)) / 100.f;
  bool ok = true;
  // Rebuild stands left of the && so that it still runs after a failure; the other way round, one
  // failure would leave the loop timing nothing.
  for (auto _ : state) ok = f.nav->Rebuild() && ok;
  if (!ok) state.SkipWithError("rebuild failed");
  state.counters["polys"] = static_cast<double>(f.nav->polygonCount());
}
BENCHMARK(BM_NavRebuild)->Arg(10)->Arg(20)->ArgName("cell_cm")->Unit(benchmark::kMillisecond);

// One path request from the door to the far corner, through the racks.
void BM_FindPath(benchmark::State& state) {
  Floor f;
  f.nav->Rebuild();
  std::vector<Vec3> corners;
  for (auto _ : state)
    benchmark::DoNotOptimize(f.nav->FindPath({-9.f, 0.f, 6.f}, {9.f, 0.f, -6.f}, corners));
  state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

// One frame of the crowd with a shop full of customers walking between racks.
void BM_CrowdFrame(benchmark::State& state) {
  Floor f;
  f.nav->Rebuild();
  std::vector<eng::NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    eng::GameObject* g = f.world.CreateObject("customer");
    g->SetPosition({-8.5f + 0.8f * static_cast<float>(i), 0.f, 6.f});
    agents.push_back(g->AddComponent<eng::NavMeshAgent>());
  }
  int frame = 0;
  for (auto _ : state) {
    // True on frames 0, 240, 480 and so on, every four simulated seconds. frame is already one
    // higher inside, so frame / 240 is 0 in the first round and 1 in the second, which sends each
    // agent to the opposite side each time.
    if (frame++ % 240 == 0)
      for (std::size_t i = 0; i < agents.size(); ++i)
        agents[i]->SetDestination({(frame / 240 + static_cast<int>(i)) % 2 ? 8.5f : -8.5f, 0.f,
                                   -6.f + static_cast<float>(i % 6) * 2.f});
    // The world's own Frame is not run here, so the time step is set by hand before the crowd
    // advances.
    f.world.time.deltaTime = 1.f / 60.f;
    f.nav->BeginFrame(f.world);
  }
}
BENCHMARK(BM_CrowdFrame)->Arg(5)->Arg(20)->ArgName("agents")->Unit(benchmark::kMicrosecond);

}  // namespace
