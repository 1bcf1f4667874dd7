// What the renderer's rule for walls and rack backs costs on the CPU per frame: a building with
// a door and a window, 200 racks (each with a back that hides), 3,500 products, one view from
// inside toward the street. Reports the share of products left out.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/Enclosure.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"

namespace {

using eng::Vec3;

struct Street {
  eng::World world;
  std::vector<Vec3> products;

  Street() {
    eng::Enclosure* e = world.CreateObject("Walls")->AddComponent<eng::Enclosure>();
    e->outer.Encapsulate(Vec3(-5.1f, -0.2f, -8.1f));
    e->outer.Encapsulate(Vec3(15.1f, 3.5f, 0.1f));
    e->inner.Encapsulate(Vec3(-4.9f, 0.f, -7.9f));
    e->inner.Encapsulate(Vec3(14.9f, 3.2f, -0.1f));
    e->openings.push_back({{0.f, 1.1f, 0.f}, {0.8f, 0.f, 0.f}, {0.f, 1.1f, 0.f}});
    e->openings.push_back({{-2.8f, 1.65f, 0.f}, {1.4f, 0.f, 0.f}, {0.f, 1.2f, 0.f}});
    const auto panel = std::make_shared<const eng::Mesh>(eng::MeshKit::Box({1.6f, 1.8f, 0.02f}));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> jitter(-0.1f, 0.1f);
    for (int i = 0; i < 200; ++i) {
      // Inside first, then rows on the road and the far pavement facing the shop.
      const bool inside = i < 20;
      const int insideRow = i / 10, outsideRow = (i - 20) / 18;
      const Vec3 at = inside ? Vec3(-4.f + 2.f * static_cast<float>(i % 10), 0.f,
                                    -6.f + 3.f * static_cast<float>(insideRow))
                             : Vec3(-26.f + 3.4f * static_cast<float>((i - 20) % 18), 0.f,
                                    6.f + 2.5f * static_cast<float>(outsideRow));
      eng::GameObject* g = world.CreateObject("Rack");
      g->SetLocalPosition(at);
      g->SetLocalRotation(eng::EulerDeg(0, inside ? 0.f : 180.f));
      g->AddComponent<eng::MeshRenderer>(panel);
      auto* o = g->AddComponent<eng::Occluder>();
      o->center = {0.f, 0.9f, 0.2f};
      o->halfRight = {0.8f, 0.f, 0.f};
      o->halfUp = {0.f, 0.9f, 0.f};
      for (int k = 0; k < 17; ++k) {
        const int row = k / 4;
        products.push_back(at + Vec3(-0.6f + 0.4f * static_cast<float>(k % 4) + jitter(rng),
                                     0.3f + 0.4f * static_cast<float>(row), 0.f));
      }
    }
  }
};

void BM_WallsAndRackBacks(benchmark::State& state) {
  Street s;
  const Vec3 eye(2.6f, 1.6f, -5.6f);
  const eng::Mat4 vp = glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.05f, 200.f) *
                       glm::lookAt(eye, eye + Vec3(-0.42f, -0.1f, 0.9f), eng::kUp);
  std::size_t hidden = 0;
  for (auto _ : state) {
    eng::RoomVisibility v;
    v.Prepare(s.world, eye, vp);
    hidden = 0;
    for (const Vec3& p : s.products) hidden += v.Hidden(p, Vec3(0.12f)) ? 1 : 0;
    benchmark::DoNotOptimize(hidden);
  }
  state.counters["left_out"] = static_cast<double>(hidden) / static_cast<double>(s.products.size());
  state.counters["products"] = static_cast<double>(s.products.size());
}
BENCHMARK(BM_WallsAndRackBacks)->Unit(benchmark::kMicrosecond);

}  // namespace
