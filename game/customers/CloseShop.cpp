#include "game/customers/CloseShop.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"

namespace game {

void CloseShop::OnClick(float distance) {
  if (distance > rayDistance) return;
  // The tutorial waits for the shop's first opening.
  GameManager::Instance()->info.doing = kDoingOpenStore;
  Switch(true, openObject.get());
}

}  // namespace game
