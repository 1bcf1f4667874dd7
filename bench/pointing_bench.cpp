// The pointing ray's cost per frame: 50 racks of a few box colliders each stand in view, and
// the one straight ahead reacts to being looked at the way the game's objects do.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/pointing/FrontObjectDetector.h"
#include "game/pointing/Pointing.h"

namespace {

// Restarts its grace timer on every look and opens its highlight once.
class Looked : public eng::ComponentT<Looked>, public game::IOnCross {
 public:
  static constexpr const char* kTypeName = "Looked";
  bool onCross = false;
  void OnCross(float distance) override {
    if (distance > 5) return;
    StopAllCoroutines();
    StartCoroutine(CheckOutCross());
    onCross = true;
  }
  void OutCross() override { onCross = false; }
  eng::Task CheckOutCross() override {
    co_await eng::Wait(0.2);
    OutCross();
  }
};

struct Shop {
  eng::World world{1};
  std::unique_ptr<eng::PhysicsWorld> physics = eng::PhysicsWorld::Create(world);
  game::FrontObjectDetector* detector = nullptr;
  Looked* looked = nullptr;

  Shop() {
    // Ten rows of five racks ahead of the view; each rack is two posts, a back and three shelves.
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 5; ++col) {
        eng::GameObject* rack = world.CreateObject("Rack");
        rack->SetPosition({(col - 2) * 2.2f, 0.f, -2.f - row * 1.6f});
        auto part = [&](eng::Vec3 at, eng::Vec3 size) {
          eng::GameObject* p = world.CreateObject("Part", rack);
          p->SetLocalPosition(at);
          p->AddComponent<eng::BoxCollider>(size);
          return p;
        };
        part({-0.85f, 1.f, 0.f}, {0.06f, 2.f, 0.5f});
        part({0.85f, 1.f, 0.f}, {0.06f, 2.f, 0.5f});
        part({0.f, 1.f, 0.22f}, {1.7f, 2.f, 0.04f});
        for (int s = 0; s < 3; ++s) {
          eng::GameObject* shelf = part({0.f, 0.4f + s * 0.6f, 0.f}, {1.7f, 0.04f, 0.5f});
          if (row == 0 && col == 2 && s == 1) looked = shelf->AddComponent<Looked>();
        }
      }
    eng::GameObject* view = world.CreateObject("FrontCamera");
    view->SetPosition({0.f, 1.f, 0.f});  // level with the middle shelf of the rack ahead
    detector = view->AddComponent<game::FrontObjectDetector>();
    world.Frame(1.f / 60);
  }
  ~Shop() { world.UnloadScene(); }
};

// One frame of the pointing scene; with arg 0 the detector is switched off, so the difference
// of the two is what pointing costs a frame.
void BM_PointingFrame(benchmark::State& state) {
  Shop shop;
  shop.detector->SetEnabled(state.range(0) != 0);
  shop.world.Frame(1.f / 60);
  if (state.range(0) != 0 && !shop.looked->onCross) {
    state.SkipWithError("the ray does not reach the looked-at shelf");
    return;
  }
  for (auto _ : state) shop.world.Frame(1.f / 60);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The ray cast alone, through the same mask and length. Arg 1 is the game's setting, where
// every query first brings the physics world up to date with moved objects; arg 0 skips that,
// which leaves the cost of the ray itself.
void BM_PointingRayCast(benchmark::State& state) {
  Shop shop;
  shop.physics->autoSyncTransforms = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(shop.detector->Cast());
}
BENCHMARK(BM_PointingRayCast)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
