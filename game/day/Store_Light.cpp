/*
 * Sets the sun's intensity and switches the lamps when the clock raises nightHandler or
 * dayTimeHandler, listening only while enabled. Those events mark a change of phase, and enabling
 * switches nothing itself, so the lights stay as they are until the next one.
 */
#include "game/day/Store_Light.h"

#include "engine/core/GameObject.h"
#include "game/core/GameActions.h"

namespace game {

void Store_Light::Open() {
  if (directionLight) directionLight->intensity = kNightSun;
  for (const auto& l : lights)
    if (l) l->SetActive(true);
}

void Store_Light::Close() {
  if (directionLight) directionLight->intensity = kDaySun;
  for (const auto& l : lights)
    if (l) l->SetActive(false);
}

void Store_Light::OnEnable() {
  if (GameActions* a = GameActions::Instance()) {
    a->nightHandler.Add(this, &Store_Light::Open);
    a->dayTimeHandler.Add(this, &Store_Light::Close);
  }
}

void Store_Light::OnDisable() {
  if (GameActions* a = GameActions::Instance()) {
    a->nightHandler.Remove(this, &Store_Light::Open);
    a->dayTimeHandler.Remove(this, &Store_Light::Close);
  }
}

}  // namespace game
