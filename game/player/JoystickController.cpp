#include "game/player/JoystickController.h"

#include "engine/ui/Joystick.h"
#include "game/core/GameActions.h"

namespace game {

void JoystickController::Awake() {
  // Once, for the controller's whole life: the sticks must come back after a pause even
  // though they were hidden by it.
  GameActions::Instance()->pauseHandler.Add(this, &JoystickController::Close);
  GameActions::Instance()->resumeHandler.Add(this, &JoystickController::Open);
}

void JoystickController::OnDestroy() {
  if (!GameActions::HasInstance()) return;
  GameActions::Instance()->pauseHandler.Remove(this, &JoystickController::Close);
  GameActions::Instance()->resumeHandler.Remove(this, &JoystickController::Open);
}

void JoystickController::Open() {
  if (move) move->gameObject()->SetActive(true);
  if (turn) turn->gameObject()->SetActive(true);
}

void JoystickController::Close() {
  if (move) move->gameObject()->SetActive(false);
  if (turn) turn->gameObject()->SetActive(false);
}

}  // namespace game
