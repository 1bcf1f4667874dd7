#include "game/checkout/CreateDollar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/checkout/Dollar.h"

namespace game {

namespace {
constexpr float kSpread = 0.1f;  // the pile spreads this far sideways
constexpr float kRise = 0.001f;  // each note lies this much higher than the one before
}  // namespace

Dollar* CreateDollar::Create(const Dollar* _dolar) {
  if (!_dolar || !createPos || !targetPos) return nullptr;
  eng::GameObject* copy =
      world().Instantiate(*_dolar->gameObject(), createPos->position(), eng::Identity());
  copy->SetActive(true);
  auto* note = copy->GetComponent<Dollar>();
  if (!note) return nullptr;
  dolarObjects.emplace_back(note);
  const eng::Vec3 s = world().random.InsideUnitSphere();
  const eng::Vec3 t = targetPos->position();
  const float n = static_cast<float>(dolarObjects.size());
  note->Move({t.x + kSpread * s.x, t.y + kRise * n, t.z + kSpread * s.z}, speed, false);
  return note;
}

Dollar* CreateDollar::BackDolar() {
  while (!dolarObjects.empty() && !dolarObjects.back()) dolarObjects.pop_back();
  if (dolarObjects.empty()) return nullptr;
  Dollar* note = dolarObjects.back().get();
  if (createPos) note->Move(createPos->position(), speed, true);
  dolarObjects.pop_back();
  return note;
}

void CreateDollar::RemoveDolars() {
  std::vector<eng::Ref<Dollar>> notes = std::move(dolarObjects);
  dolarObjects.clear();
  for (const eng::Ref<Dollar>& d : notes)
    if (d) world().DestroyImmediate(d->gameObject());
}

}  // namespace game
