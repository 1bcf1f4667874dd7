#pragma once
#include "game/core/GameManager.h"

namespace game {

// The game's Info record when a GameManager is in the scene; none in a bare test world, where
// the callers keep their own defaults rather than making a manager as a side effect.
inline const Info* SharedInfo(const eng::World& world) {
  if (GameManager::HasInstance() || world.FindObjectOfType<GameManager>())
    return &GameManager::Instance()->info;
  return nullptr;
}

}  // namespace game
