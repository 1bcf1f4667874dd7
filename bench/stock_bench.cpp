// What deliveries cost in the real game scene (headless): a frame with 200 arrived boxes lying
// in the shop and 20 on their way, and the bytes the order book writes per minute of play with
// nothing on its way and with boxes on their way.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/data/SaveSystem.h"
#include "game/stock/Box.h"
#include "game/stock/Order.h"
#include "support/SaveFiles.h"
#include "support/TempDir.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;

// The game with `arrived` sock boxes in the box list, laid out in layers on the shop floor, and
// `onTheWay` in the pending file (each 10 minutes away, so none arrives while measuring).
class Game {
 public:
  Game(int arrived, int onTheWay) {
    const std::string saves = dir_.path() + "/Resources/Saves/";
    std::vector<game::BoxesInfo> boxes;
    // Eight by nine on the free floor right of the counter, stacked up to three high.
    const int perLayer = 72;
    for (int i = 0; i < arrived; ++i) {
      const int layer = i / perLayer, k = i % perLayer, row = k / 8;
      boxes.push_back({"Sock_Box",
                       11,
                       12,
                       {-1.8f + 0.8f * static_cast<float>(k % 8), 0.36f * static_cast<float>(layer),
                        -7.3f + 0.6f * static_cast<float>(row)},
                       "Products/Socks"});
    }
    testing_support::WriteSaveFile(saves, game::JsonFileNames::boxList, boxes);
    std::vector<game::DeliveryInfo> pending(static_cast<std::size_t>(onTheWay),
                                            game::DeliveryInfo(11, 600, "Boxes/Sock_Box"));
    testing_support::WriteSaveFile(saves, game::JsonFileNames::deliveryInfo, pending);

    app::Options o;
    o.automation = true;
    o.dataDir = dir_.path();
    app_ = std::make_unique<app::GameApp>();
    std::string error;
    ok_ = app_->Init(o, &error);
    // Past the loading screen, and long enough for the boxes to settle.
    if (ok_) app_->Step(12.0);
  }

  bool ok() const { return ok_ && order() != nullptr; }
  game::Order* order() const {
    auto* gm = game::GameManager::Instance();
    return gm ? gm->order : nullptr;
  }
  void Frame() { app_->Step(1.0 / 60.0); }

  // Bytes the order book's two files took on disk, counted per completed write.
  struct Written {
    long long bytes = 0;
    int writes = 0;
  };
  void Track(Written& w) {
    Count(order()->saveSystem.get(), pendingWrites_, w);
    Count(order()->boxDataController.saveSystem.get(), listWrites_, w);
  }

 private:
  static void Count(const game::SaveSystem* s, int& seen, Written& w) {
    if (!s || s->writeCount() == seen) return;
    seen = s->writeCount();
    std::error_code ec;
    const auto size = std::filesystem::file_size(s->path(), ec);
    w.bytes += ec ? 0 : static_cast<long long>(size);
    ++w.writes;
  }
  testing_support::TempDir dir_{"st-stock-bench"};
  std::unique_ptr<app::GameApp> app_;
  bool ok_ = false;
  int pendingWrites_ = 0, listWrites_ = 0;
};

void BM_FrameWithBoxes(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!g.ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) g.Frame();
  state.counters["arrived"] = static_cast<double>(g.order()->boxDataController.boxes.size());
  state.counters["onTheWay"] = static_cast<double>(g.order()->boxes.size());
  int sleeping = 0;
  for (const auto& b : g.order()->boxDataController.boxes)
    if (b) sleeping += b->gameObject()->GetComponent<eng::Rigidbody>()->IsSleeping() ? 1 : 0;
  state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_FrameWithBoxes)->Args({0, 0})->Args({200, 20})->Unit(benchmark::kMillisecond);

void BM_WrittenPerMinute(benchmark::State& state) {
  Game g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!g.ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  Game::Written w;
  g.Track(w);
  const Game::Written before = w;
  for (auto _ : state) {
    for (int f = 0; f < kFramesPerMinute; ++f) {
      g.Frame();
      g.Track(w);
    }
  }
  const double minutes = static_cast<double>(state.iterations());
  state.counters["bytes_per_minute"] = static_cast<double>(w.bytes - before.bytes) / minutes;
  state.counters["writes_per_minute"] = static_cast<double>(w.writes - before.writes) / minutes;
}
// Nothing on its way, then 20 boxes on their way, each beside 200 arrived ones (piled three
// high); and one layer of 72 boxes, none on another.
BENCHMARK(BM_WrittenPerMinute)
    ->Args({72, 0})
    ->Args({200, 0})
    ->Args({200, 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
