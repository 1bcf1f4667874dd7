// The engine's callback lists at the sizes a full shop gives them: one listener per product.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Multicast.h"

namespace {

struct Listener {
  int calls = 0;
  void OnEvent() { ++calls; }
};

// Every listener subscribes, then all leave in the order they came, as a scene's objects do
// at start and at exit; items/s is listeners added and removed.
void BM_MulticastAddRemove(benchmark::State& state) {
  std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    eng::Multicast<> m;
    for (auto& l : listeners) m.Add(&l, &Listener::OnEvent);
    for (auto& l : listeners) m.Remove(&l, &Listener::OnEvent);
    benchmark::DoNotOptimize(m.empty());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MulticastAddRemove)->Arg(20)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

// One raise over every listener; items/s is listeners called.
void BM_MulticastInvoke(benchmark::State& state) {
  std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
  eng::Multicast<> m;
  for (auto& l : listeners) m.Add(&l, &Listener::OnEvent);
  for (auto _ : state) m.Invoke();
  benchmark::DoNotOptimize(listeners.front().calls);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MulticastInvoke)->Arg(20)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
