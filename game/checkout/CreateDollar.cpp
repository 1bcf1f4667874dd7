/*
 * Treats the notes on the counter as a stack: Create copies a template and pushes the copy,
 * BackDollar pops the newest, and RemoveDollars empties the pile. The list holds Refs, so a note
 * destroyed elsewhere reads as null and is passed over.
 */
#include "game/checkout/CreateDollar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/checkout/Dollar.h"

namespace game {

namespace {
constexpr float kSpread = 0.1f;  // the pile spreads this far sideways
constexpr float kRise = 0.001f;  // each note lies this much higher than the one before
}  // namespace

Dollar* CreateDollar::Create(const Dollar* dollar) {
  if (!dollar || !createPos || !targetPos) return nullptr;
  eng::GameObject* copy =
      world().Instantiate(*dollar->gameObject(), createPos->position(), eng::Identity());
  copy->SetActive(true);
  auto* note = copy->GetComponent<Dollar>();
  if (!note) return nullptr;
  dollarObjects.emplace_back(note);
  const eng::Vec3 s = world().random.InsideUnitSphere();
  const eng::Vec3 t = targetPos->position();
  // The new note is already counted, so the first lies 0.001 above the target and the fifth 0.005.
  const float n = static_cast<float>(dollarObjects.size());
  note->Move({t.x + kSpread * s.x, t.y + kRise * n, t.z + kSpread * s.z}, speed, false);
  return note;
}

Dollar* CreateDollar::BackDollar() {
  while (!dollarObjects.empty() && !dollarObjects.back()) dollarObjects.pop_back();
  if (dollarObjects.empty()) return nullptr;
  Dollar* note = dollarObjects.back().get();
  if (createPos) note->Move(createPos->position(), speed, true);
  // The note leaves the list while still gliding, so another call takes the one below it; the
  // caller can still read its value through the returned pointer.
  dollarObjects.pop_back();
  return note;
}

void CreateDollar::RemoveDollars() {
  // Moving the list out first means the pile already counts as empty while its notes are being
  // destroyed.
  std::vector<eng::Ref<Dollar>> notes = std::move(dollarObjects);
  dollarObjects.clear();
  for (const eng::Ref<Dollar>& d : notes)
    if (d) world().DestroyImmediate(d->gameObject());
}

}  // namespace game
