// What the engine's frame costs per component, with the components deep in a tree as a shop's
// racks hold them (shop / rack / shelf / slot / product / part), and what switching a rack off
// and on costs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"

namespace {

constexpr int kShelves = 3;
constexpr int kSlots = 6;
constexpr int kParts = 2;

// Does next to nothing, so that the frame's own bookkeeping is what is measured.
struct Ticker : eng::ComponentT<Ticker> {
  static constexpr const char* kTypeName = "Ticker";
  int ticks = 0;
  void FixedUpdate() override { ++ticks; }
  void Update() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
};

// `racks` racks of kShelves shelves of kSlots products, each product with kParts parts; every
// product and part has a Ticker.
struct Shop {
  eng::World world{1};
  eng::GameObject* firstRack = nullptr;
  int components = 0;
  explicit Shop(int racks) {
    eng::World::ConstructionScope scope(world);
    eng::GameObject* shop = world.CreateObject("Shop");
    for (int r = 0; r < racks; ++r) {
      eng::GameObject* rack = world.CreateObject("Rack", shop);
      if (!firstRack) firstRack = rack;
      for (int s = 0; s < kShelves; ++s) {
        eng::GameObject* shelf = world.CreateObject("Shelf", rack);
        for (int p = 0; p < kSlots; ++p) {
          eng::GameObject* product =
              world.CreateObject("Product", world.CreateObject("Slot", shelf));
          product->AddComponent<Ticker>();
          for (int k = 0; k < kParts; ++k)
            world.CreateObject("Part", product)->AddComponent<Ticker>();
          components += 1 + kParts;
        }
      }
    }
  }
};

// One frame at 1/60 s; items/s is components visited per second.
void BM_WorldFrameDeepTree(benchmark::State& state) {
  Shop shop(static_cast<int>(state.range(0)));
  shop.world.Step(0.5);
  for (auto _ : state) shop.world.Frame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * shop.components);
  state.counters["components"] = shop.components;
}
BENCHMARK(BM_WorldFrameDeepTree)
    ->Arg(20)
    ->Arg(200)
    ->ArgName("racks")
    ->Unit(benchmark::kMicrosecond);

// One rack switched off and on again: each of its components hears OnDisable and OnEnable.
void BM_ToggleRack(benchmark::State& state) {
  Shop shop(static_cast<int>(state.range(0)));
  shop.world.Step(0.5);
  for (auto _ : state) {
    shop.firstRack->SetActive(false);
    shop.firstRack->SetActive(true);
  }
}
BENCHMARK(BM_ToggleRack)->Arg(20)->Arg(200)->ArgName("racks")->Unit(benchmark::kMicrosecond);

}  // namespace
