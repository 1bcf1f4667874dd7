/*
 * Keeps track of the box or furniture in the hands and moves the body to and from a fixed view.
 * The take and drop methods change a pointer and then call UpdateHands, which copies the outcome
 * into the game's shared info. Code that sets those pointers directly must call it too.
 */
#include "game/player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/scene/VirtualCamera.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/JoystickController.h"
#include "game/player/Movement.h"
#include "game/stock/Carry.h"
#include "game/stock/SelectableObject.h"
#include "game/ui/SelectableUI.h"

namespace game {

void Player::UpdateHands() const {
  if (GameManager* gm = GameManager::Instance()) gm->info.isHandFull = isHandFul();
}

void Player::OnSelect(SelectableObject* _selectObject) {
  // Listeners run before the pointer changes, so they still see the hands as they were.
  if (GameActions* actions = GameActions::Instance();
      actions && !actions->takeSelectObjectHandler.empty())
    actions->takeSelectObjectHandler.Invoke();
  selectableObject = _selectObject;
  if (selectableObject) selectableObject->SetParent(boxCarryPosition);
  UpdateHands();
}

void Player::DropSelect() {
  // Raised while selectableObject still points to the box, so listeners can read what is being
  // dropped.
  if (GameActions* actions = GameActions::Instance();
      actions && !actions->dropSelectObjectHandler.empty())
    actions->dropSelectObjectHandler.Invoke();
  selectableObject = nullptr;
  UpdateHands();
}

void Player::OnCarry(Carry* _carry, bool islookAtPlayer) {
  carry = _carry;
  if (carry) carry->SetParent(carryParent, islookAtPlayer);
  if (UIManager* ui = UIManager::Instance(); ui && ui->selectableUI)
    ui->selectableUI->CloseDescription();
  UpdateHands();
}

void Player::DropCarry() {
  carry = nullptr;
  UpdateHands();
}

void Player::GoCase(eng::GameObject* _transform) {
  // Switched off even when no target is given; the body then stays where it is.
  if (myCamera) myCamera->SetEnabled(false);
  if (!_transform) return;
  gameObject()->SetPosition(_transform->position());
  gameObject()->SetRotation(_transform->rotation());
}

void Player::OutCase() {
  if (movement) {
    if (movement->joystickController) movement->joystickController->Open();
    // The body keeps the pose GoCase gave it, so yaw and view are lined up with that pose before
    // the camera comes back on.
    movement->EqualWithPlayer();
  }
  if (myCamera) myCamera->SetEnabled(true);
}

}  // namespace game
