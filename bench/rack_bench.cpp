// What racks cost while they stand: disk bytes written to the save folder per minute of play
// (idle, and with one rack being moved), the per-frame cost of their position checks, and what
// making one from its template costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/shelves/RackTemplates.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/data/SaveSystem.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Rack.h"
#include "support/SaveFiles.h"
#include "support/TempDir.h"

namespace {

constexpr int kRacks = 20;
constexpr int kFramesPerMinute = 60 * 60;

// A shop with kRacks racks loaded from the rack file, three shelves of each holding socks.
class Shop {
 public:
  Shop() {
    prefs_ = eng::PrefStore::Open(dir_.path() + "/prefs.db");
    world = std::make_unique<eng::World>(1);
    world->prefs = prefs_.get();
    world->dataFolder = dir_.path();

    auto sock = std::make_unique<eng::GameObject>("Sock_Blue");
    auto* pb = sock->AddComponent<game::Sock>();
    pb->product = testing_support::ProductRecord(1, "Sock_Blue", 5.f);
    world->registry.AddTemplate("Products/Socks/Sock_Blue", std::move(sock));

    std::vector<game::StandData> records;
    const std::vector<game::MyProduct> row(4, pb->product);
    records.reserve(kRacks);
    for (int i = 0; i < kRacks; ++i) {
      const int column = i % 5, rowIndex = i / 5;
      records.push_back(testing_support::RackRecord(
          2, i, {static_cast<float>(column) * 2.f, 0.f, -static_cast<float>(rowIndex) * 2.f},
          {row, row, row, {}}));
    }
    testing_support::WriteRackFile(game::SaveSystem::Folder(), records);

    eng::World::ConstructionScope scope(*world);
    world->CreateObject("GameActions")->AddComponent<game::GameActions>();
    world->CreateObject("GameManager")->AddComponent<game::GameManager>();
    world->CreateObject("UIManager")->AddComponent<game::UIManager>();
    dc = world->CreateObject("DataController")->AddComponent<game::DataController>();
    dc->productDatasAll.productDatas = {game::ProductDatas{"Socks", {}}};
    dc->racks = content::RegisterRackTemplates(*world);
  }
  ~Shop() {
    world.reset();
    prefs_.reset();
  }

  // Bytes written to the save folder so far (the rack file and the price list are its only
  // writers here), counted per completed write.
  struct Written {
    long long bytes = 0;
    int writes = 0;
  };
  void Track(Written& w) {
    Count(dc->saveSystem.get(), rackWrites_, w);
    Count(dc->productPriceData.saveSystem.get(), priceWrites_, w);
  }

  std::unique_ptr<eng::World> world;
  game::DataController* dc = nullptr;

 private:
  static void Count(const game::SaveSystem* s, int& seen, Written& w) {
    if (!s || s->writeCount() == seen) return;
    std::error_code ec;
    const auto size = std::filesystem::file_size(s->path(), ec);
    w.bytes += ec ? 0 : static_cast<long long>(size) * (s->writeCount() - seen);
    w.writes += s->writeCount() - seen;
    seen = s->writeCount();
  }
  testing_support::TempDir dir_{"rack-bench"};
  std::unique_ptr<eng::PrefStore> prefs_;
  int rackWrites_ = 0;
  int priceWrites_ = 0;
};

// One simulated minute at 60 frames per second per iteration; `moving` racks slide a little
// every frame, as when one is carried.
void PlayMinutes(benchmark::State& state, int moving) {
  Shop shop;
  if (shop.dc->insideShopRack.size() != kRacks) {
    state.SkipWithError("the racks did not load");
    return;
  }
  shop.world->Step(1.0);  // settle
  Shop::Written before;
  shop.Track(before);
  Shop::Written w = before;
  for (auto _ : state) {
    for (int f = 0; f < kFramesPerMinute; ++f) {
      for (int m = 0; m < moving; ++m) {
        eng::GameObject* g = shop.dc->insideShopRack[static_cast<std::size_t>(m)]->gameObject();
        g->SetPosition(g->position() + eng::Vec3(0.001f, 0.f, 0.f));
      }
      shop.world->Frame(1.f / 60);
      shop.Track(w);
    }
  }
  const double minutes = static_cast<double>(state.iterations());
  state.counters["bytes_per_minute"] = static_cast<double>(w.bytes - before.bytes) / minutes;
  state.counters["writes_per_minute"] = static_cast<double>(w.writes - before.writes) / minutes;
}

void BM_IdleRacksMinute(benchmark::State& state) { PlayMinutes(state, 0); }
BENCHMARK(BM_IdleRacksMinute)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OneRackMovingMinute(benchmark::State& state) { PlayMinutes(state, 1); }
BENCHMARK(BM_OneRackMovingMinute)->Unit(benchmark::kMillisecond)->Iterations(2);

// The racks' share of one idle frame: every rack checks whether it moved.
void BM_IdleRackUpdates(benchmark::State& state) {
  Shop shop;
  shop.world->Step(1.0);
  const std::vector<game::Rack*> racks(shop.dc->insideShopRack.begin(),
                                       shop.dc->insideShopRack.end());
  for (auto _ : state)
    for (game::Rack* r : racks) r->Update();
  state.counters["racks"] = static_cast<double>(racks.size());
}
BENCHMARK(BM_IdleRackUpdates)->Unit(benchmark::kNanosecond);

// For comparison: what the same frame costs when every rack hands its record to the save, as
// a rack that saves every frame would (the save system then finds the content unchanged and
// skips the disk, but the whole file is still serialised 20 times).
void BM_SaveEveryFrameInstead(benchmark::State& state) {
  Shop shop;
  shop.world->Step(1.0);
  const std::vector<game::Rack*> racks(shop.dc->insideShopRack.begin(),
                                       shop.dc->insideShopRack.end());
  for (auto _ : state)
    for (game::Rack* r : racks) shop.dc->Save(r->standData);
  state.counters["racks"] = static_cast<double>(racks.size());
}
BENCHMARK(BM_SaveEveryFrameInstead)->Unit(benchmark::kMicrosecond);

// Making one rack from its template: the copy of the tree with its references pointed into the
// copy, then its wake (removal is not counted).
void BM_InstantiateRack(benchmark::State& state) {
  Shop shop;
  shop.world->Step(1.0);
  const eng::GameObject* tmpl = shop.world->registry.Template(content::RackTemplatePath(2));
  if (!tmpl) {
    state.SkipWithError("no rack template");
    return;
  }
  for (auto _ : state) {
    eng::GameObject* made = shop.world->Instantiate(*tmpl);
    state.PauseTiming();
    shop.world->DestroyImmediate(made);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateRack)->Unit(benchmark::kMicrosecond);

// The copy alone: under an inactive parent nothing wakes.
void BM_CopyRack(benchmark::State& state) {
  Shop shop;
  const eng::GameObject* tmpl = shop.world->registry.Template(content::RackTemplatePath(2));
  if (!tmpl) {
    state.SkipWithError("no rack template");
    return;
  }
  eng::GameObject* holder = shop.world->CreateObject("Holder");
  holder->SetActive(false);
  for (auto _ : state) {
    eng::GameObject* made = shop.world->Instantiate(*tmpl, holder);
    state.PauseTiming();
    shop.world->DestroyImmediate(made);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyRack)->Unit(benchmark::kMicrosecond);

}  // namespace
