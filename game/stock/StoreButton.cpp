/*
 * Switches tabs by running NonActive on the listed ones before the pressed one is marked, so
 * whenDisable listeners run before whenActive ones.
 */
#include "game/stock/StoreButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace game {

void StoreButton::Awake() {
  if (!button) button = gameObject()->GetComponent<eng::ui::Button>();
  if (button) button->onClick.Add(this, &StoreButton::Active);
}

void StoreButton::Active() {
  if (buttonsController) buttonsController->NonActiveAll();
  selected_ = true;
  if (outLine) outLine->SetActive(true);
  whenActive.Invoke();
}

void StoreButton::NonActive() {
  selected_ = false;
  if (outLine) outLine->SetActive(false);
  whenDisable.Invoke();
}

void StoreButtonsController::Awake() {
  // Active reaches the other tabs through this link; without it a tab selects itself and deselects
  // none.
  for (auto& b : buttons)
    if (b) b->buttonsController = this;
}

void StoreButtonsController::NonActiveAll() {
  for (auto& b : buttons)
    if (b) b->NonActive();
}

}  // namespace game
