#include "game/player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/scene/VirtualCamera.h"
#include "game/player/Movement.h"

namespace game {

void Player::RemapRefs(const eng::CloneMap& m) {
  carryParent = m(carryParent);
  boxCarryPosition = m(boxCarryPosition);
  movement = m(movement);
  myCamera = m(myCamera);
}

}  // namespace game
