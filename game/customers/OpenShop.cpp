/*
 * Closes the shop on a tap within rayDistance: ShopSign's Switch clears the open flag and swaps
 * the signs.
 */
#include "game/customers/OpenShop.h"

#include "engine/core/GameObject.h"

namespace game {

void OpenShop::OnClick(float distance) {
  if (distance > rayDistance) return;
  Switch(false, closeObject.get());
}

}  // namespace game
