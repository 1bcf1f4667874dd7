#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using eng::Vec3;

// A shop of about sixty static boxes (floor, walls, racks), the player's capsule and ten
// simulated delivery boxes.
struct Shop {
  eng::World world;
  std::unique_ptr<eng::PhysicsWorld> physics = eng::PhysicsWorld::Create(world);
  eng::Rigidbody* player = nullptr;
  std::vector<eng::Rigidbody*> boxes;

  eng::GameObject* Box(const Vec3& pos, const Vec3& size) {
    eng::GameObject* g = world.CreateObject("box");
    g->SetPosition(pos);
    g->AddComponent<eng::BoxCollider>(size);
    return g;
  }

  Shop() {
    Box({0.f, -0.5f, 0.f}, {20.f, 1.f, 14.f});
    Box({-10.f, 1.5f, 0.f}, {0.2f, 3.f, 14.f});
    Box({10.f, 1.5f, 0.f}, {0.2f, 3.f, 14.f});
    Box({0.f, 1.5f, -7.f}, {20.f, 3.f, 0.2f});
    Box({0.f, 1.5f, 7.f}, {20.f, 3.f, 0.2f});
    // Racks: a frame and two shelves each.
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 4; ++j) {
        const Vec3 at{-7.f + 3.5f * static_cast<float>(i), 0.f,
                      -4.5f + 3.f * static_cast<float>(j)};
        eng::GameObject* rack = Box(at + Vec3(0.f, 1.f, 0.f), {1.6f, 2.f, 0.1f});
        Box(at + Vec3(0.f, 0.6f, 0.25f), {1.6f, 0.05f, 0.5f})->SetParent(rack);
        Box(at + Vec3(0.f, 1.3f, 0.25f), {1.6f, 0.05f, 0.5f})->SetParent(rack);
      }
    eng::GameObject* p = world.CreateObject("player");
    p->SetPosition({0.f, 1.f, 5.5f});
    player = p->AddComponent<eng::Rigidbody>();
    player->SetFreezeRotation(true);
    p->AddComponent<eng::CapsuleCollider>(0.4f, 2.f)->SetFriction(0.f);
    for (int i = 0; i < 10; ++i) {
      eng::GameObject* b =
          Box({-4.f + 0.9f * static_cast<float>(i), 0.5f + 0.3f * static_cast<float>(i % 3), 6.f},
              Vec3(0.5f));
      boxes.push_back(b->AddComponent<eng::Rigidbody>());
    }
    for (int i = 0; i < 150; ++i) physics->Simulate(0.02f);  // let the boxes settle
  }
};

void StepShop(benchmark::State& state, bool keepAwake) {
  Shop shop;
  float t = 0.f;
  for (auto _ : state) {
    t += 0.02f;
    shop.player->SetVelocity({5.f * std::cos(t), 0.f, 5.f * std::sin(t)});
    if (keepAwake)
      for (auto* b : shop.boxes) b->WakeUp();
    shop.physics->Simulate(0.02f);
  }
  state.counters["colliders"] = static_cast<double>(shop.physics->colliderCount());
}

// One fixed step with the player walking and the boxes at rest (asleep).
void BM_PhysicsStep(benchmark::State& state) { StepShop(state, false); }
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same with every box kept awake: the stress case of boxes being knocked about.
void BM_PhysicsStepBoxesAwake(benchmark::State& state) { StepShop(state, true); }
BENCHMARK(BM_PhysicsStepBoxesAwake)->Unit(benchmark::kMicrosecond);

// 100 pointing rays across the shop, 20 units long; with and without the check for
// transforms moved by game code before each query.
void BM_Raycast100(benchmark::State& state) {
  Shop shop;
  shop.physics->autoSyncTransforms = state.range(0) != 0;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-9.f, 9.f), z(-6.f, 6.f), d(-1.f, 1.f);
  struct Ray {
    Vec3 origin, dir;
  };
  std::vector<Ray> rays;
  rays.reserve(100);
  for (int i = 0; i < 100; ++i)
    rays.push_back({{x(rng), 1.6f, z(rng)}, {d(rng), d(rng) * 0.5f, d(rng)}});
  int hits = 0;
  for (auto _ : state)
    for (const Ray& r : rays) hits += shop.physics->Raycast(r.origin, r.dir, 20.f).has_value();
  benchmark::DoNotOptimize(hits);
  state.counters["hit%"] = 100.0 * hits / (static_cast<double>(state.iterations()) * 100.0);
}
BENCHMARK(BM_Raycast100)->Arg(1)->Arg(0)->ArgName("autoSync")->Unit(benchmark::kMicrosecond);

// What a carried rack asks every step: everything its box overlaps.
void BM_OverlapBox(benchmark::State& state) {
  Shop shop;
  std::size_t n = 0;
  for (auto _ : state) n += shop.physics->OverlapBox({0.f, 1.f, -1.5f}, {0.9f, 1.f, 0.4f}).size();
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_OverlapBox)->Unit(benchmark::kMicrosecond);

// A shop of `racks` racks as the game builds them: each a frame of six parts and four shelves
// of five products, every product a small object with its box on a child, all static; the
// player walks (a kinematic capsule moved by game code) and everything else stands still.
// One frame: the pointing ray's sync before its query, then one physics step.
struct RackShop {
  eng::World world;
  std::unique_ptr<eng::PhysicsWorld> physics = eng::PhysicsWorld::Create(world);
  eng::GameObject* player = nullptr;

  explicit RackShop(int racks) {
    world.CreateObject("floor")->AddComponent<eng::BoxCollider>(Vec3(200.f, 0.1f, 200.f));
    for (int i = 0; i < racks; ++i) {
      eng::GameObject* rack = world.CreateObject("rack");
      const int column = i % 20, row = i / 20;
      rack->SetPosition({2.f * static_cast<float>(column), 0.f, 2.f * static_cast<float>(row)});
      auto part = [&](eng::GameObject* parent, const Vec3& at, const Vec3& size) {
        eng::GameObject* p = world.CreateObject("part", parent);
        p->SetPosition(parent->TransformPoint(at));
        p->AddComponent<eng::BoxCollider>(size);
        return p;
      };
      part(rack, {-0.8f, 1.f, 0.f}, {0.05f, 2.f, 0.5f});
      part(rack, {0.8f, 1.f, 0.f}, {0.05f, 2.f, 0.5f});
      part(rack, {0.f, 1.f, 0.22f}, {1.6f, 2.f, 0.04f});
      part(rack, {0.f, 2.f, 0.f}, {1.6f, 0.04f, 0.5f});
      part(rack, {0.f, 0.05f, 0.f}, {1.6f, 0.1f, 0.5f});
      part(rack, {0.f, 1.f, -0.24f}, {1.6f, 0.2f, 0.02f});
      for (int s = 0; s < 4; ++s) {
        eng::GameObject* shelf =
            part(rack, {0.f, 0.4f + 0.45f * static_cast<float>(s), 0.f}, {1.6f, 0.03f, 0.5f});
        for (int k = 0; k < 5; ++k) {
          eng::GameObject* product = world.CreateObject("product", shelf);
          product->SetPosition(
              shelf->TransformPoint({-0.6f + 0.3f * static_cast<float>(k), 0.1f, 0.f}));
          part(product, {0.f, 0.f, 0.f}, {0.2f, 0.15f, 0.2f});
        }
      }
    }
    player = world.CreateObject("player");
    player->SetPosition({0.f, 1.f, -3.f});
    player->AddComponent<eng::Rigidbody>()->SetKinematic(true);
    player->AddComponent<eng::CapsuleCollider>(0.4f, 2.f);
    // Bullet's broadphase takes a few hundred steps to settle what stands still.
    for (int i = 0; i < 300; ++i) physics->Simulate(0.02f);
  }
  void Frame(float t, bool walking);
};

// Kept out of line so that an instruction count can be taken of it alone
// (valgrind --tool=callgrind --toggle-collect='*RackShop::Frame*').
[[gnu::noinline]] void RackShop::Frame(float t, bool walking) {
  if (walking) player->SetPosition({std::cos(t), 1.f, -3.f + std::sin(t)});
  physics->SyncTransforms();
  physics->Simulate(0.02f);
}

void RackShopFrames(benchmark::State& state, bool walking) {
  RackShop shop(static_cast<int>(state.range(0)));
  float t = 0.f;
  for (auto _ : state) {
    t += 0.02f;
    shop.Frame(t, walking);
  }
  state.counters["colliders"] = static_cast<double>(shop.physics->colliderCount());
}

// Nothing moves: the frame should cost next to nothing however many racks stand.
void BM_IdleRackShopFrame(benchmark::State& state) { RackShopFrames(state, false); }
BENCHMARK(BM_IdleRackShopFrame)->Arg(20)->Arg(200)->ArgName("racks")->Unit(benchmark::kMicrosecond);

// Only the player moves.
void BM_WalkingRackShopFrame(benchmark::State& state) { RackShopFrames(state, true); }
BENCHMARK(BM_WalkingRackShopFrame)
    ->Arg(20)
    ->Arg(200)
    ->ArgName("racks")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
