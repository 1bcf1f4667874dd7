// Per-frame cost of the game scene headless with people about: the street alone (shop
// closed), a normal open shop (four customers at most) and a crowd of a hundred customers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "content/shop/ShopParts.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "game/customers/AI_Character.h"
#include "game/customers/AI_Controller.h"
#include "support/SaveFiles.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// The nine racks of the starting room, every shelf full: shoes on the walls, socks on the
// island.
void WriteStockedShop(const std::string& saveFolder) {
  const game::MyProduct sneaker = testing_support::ProductRecord(1, "Canvas Sneaker", 0.f);
  const game::MyProduct socks = testing_support::ProductRecord(11, "Cotton Socks", 0.f);
  std::vector<game::StandData> racks;
  const std::vector<content::shop::RackZonePlace> zones = content::shop::RackZonePlaces();
  for (int i = 0; i < content::shop::kRackZonesInRoom; ++i) {
    const auto& z = zones[static_cast<std::size_t>(i)];
    const bool island = i >= 3 && i < 7;
    const game::MyProduct& p = island ? socks : sneaker;
    std::vector<std::vector<game::MyProduct>> shelves(4, std::vector<game::MyProduct>(40, p));
    racks.push_back(testing_support::RackRecord(island ? 2 : 1, i, {z.x, 0.f, z.z}, shelves,
                                                content::shop::Yaw(z.yaw)));
  }
  testing_support::WriteRackFile(saveFolder, racks);
}

int People(eng::World& w) {
  int n = 0;
  for (const game::AI_Character* c : w.FindObjectsOfType<game::AI_Character>())
    n += c->gameObject()->pendingDestroy() ? 0 : 1;
  return n;
}

// One frame at 1/60 s with `customers` let in at most (0: the shop stays closed). A hundred
// are let in at once, one every fifth of a second from the street's end; the figure is taken
// over the next 20 s of their shopping. Four come as the spawner sends them, measured after a
// minute of trade.
void BM_CustomersFrame(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  TempDir dir("st-bench-customers");
  WriteStockedShop(dir.path() + "/Resources/Saves/");
  app::GameApp game;
  app::Options o;
  o.headless = true;
  o.dataDir = dir.path();
  o.seed = 7;
  std::string error;
  if (!game.Init(o, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  game.Step(4.0);
  game::AI_Controller* ai = game::AI_Controller::Instance();
  eng::World& world = game.world();
  if (customers > 0) {
    ai->isShopOpen = true;
    ai->shopInCounter.maxAI = customers;
    auto* nav = world.service<eng::NavSurface>();
    if (nav && nav->settings.maxAgents < customers + 32) {
      nav->settings.maxAgents = customers + 32;
      nav->Rebuild();
    }
  }
  if (customers > 4) {
    for (int i = 0; i < customers; ++i) {
      ai->CreateAI(0);
      game.Step(0.2);
    }
  } else {
    game.Step(60.0);
  }
  long people = 0;
  for (auto _ : state) {
    game.Frame(app::GameApp::kFixedFrame);
    state.PauseTiming();
    people += People(world);
    state.ResumeTiming();
  }
  state.counters["people"] = static_cast<double>(people) / static_cast<double>(state.iterations());
  state.counters["inside"] = ai->shopInCounter.totalAI;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CustomersFrame)
    ->Arg(0)
    ->Arg(4)
    ->Arg(100)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
