// What a crowd of people costs per frame: posing 100 jointed characters, alone and within a
// whole frame (their animation controllers and behaviour too, and the physics world's sync of
// what moved).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/customers/CharacterTemplates.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Animator.h"
#include "engine/scene/MeshRenderer.h"
#include "game/customers/AI_Character.h"
#include "game/customers/CharacterDress.h"
#include "game/customers/CharacterRig.h"

namespace {

constexpr int kPeople = 100;

// 100 people of every template in turn, dressed, half of them walking, one in ten reaching
// for a product or holding out money.
struct Crowd {
  eng::World world{1};
  std::unique_ptr<eng::PhysicsWorld> physics = eng::PhysicsWorld::Create(world);
  std::vector<game::CharacterRig*> rigs;
  double renderers = 0.;  // drawn mesh renderers per person, dressed
  Crowd() {
    const auto templates = content::RegisterCharacterTemplates(world);
    for (int i = 0; i < kPeople; ++i) {
      const auto& t = *templates[static_cast<std::size_t>(i) % templates.size()]->gameObject();
      eng::GameObject* g = world.Instantiate(
          t, {static_cast<float>(i % 10), 0.f, static_cast<float>(i) * 0.1f}, eng::Identity());
      g->GetComponent<game::CharacterDress>()->SetCombine(i);
      auto* anim = g->GetComponent<eng::Animator>();
      if (i % 2 == 0) {
        g->GetComponent<game::AI_Character>()->SetEnabled(false);  // keeps the speed set here
        anim->SetFloat("Speed", 1.3f);
      }
      if (i % 10 == 1) anim->SetTrigger("TakeProduct");
      if (i % 10 == 3) anim->SetTrigger("GiveMoney");
      rigs.push_back(g->GetComponent<game::CharacterRig>());
    }
    world.Frame(1.f / 60.f);
    std::vector<eng::MeshRenderer*> drawn;
    for (game::CharacterRig* rig : rigs) rig->gameObject()->GetComponentsInChildren(drawn);
    renderers = static_cast<double>(drawn.size()) / kPeople;
  }
};

// The rigs alone: items/s is characters posed per second.
void BM_PoseHundredPeople(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state)
    for (game::CharacterRig* rig : crowd.rigs) rig->LateUpdate();
  state.SetItemsProcessed(state.iterations() * kPeople);
}
BENCHMARK(BM_PoseHundredPeople)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the crowd: controllers, behaviour, rigs, the physics sync.
void BM_FrameOfHundredPeople(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) crowd.world.Frame(1.f / 60.f);
  state.SetItemsProcessed(state.iterations());
  state.counters["renderersPerPerson"] = crowd.renderers;
}
BENCHMARK(BM_FrameOfHundredPeople)->Unit(benchmark::kMicrosecond);

}  // namespace
