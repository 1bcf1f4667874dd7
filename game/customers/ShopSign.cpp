/*
 * Lights a sign while the player looks at it and carries out the switch when it is tapped. Each
 * OnCross in range restarts a timer of kLookGrace seconds; when no further call arrives in that
 * time, OutCross removes outline and hint. onCross stays set between the two, so lighting up is
 * tried once per look.
 */
#include "game/customers/ShopSign.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/customers/AI_Controller.h"
#include "game/player/Player.h"
#include "game/pointing/TryOutLine.h"
#include "game/ui/SelectableUI.h"

namespace game {

void ShopSign::Awake() {
  rayDistance = GameManager::Instance()->info.raycastDistance;
  if (!tryOutLine) tryOutLine = gameObject()->GetComponent<TryOutLine>();
}

void ShopSign::OnDisable() {
  StopCoroutine(grace_);
  grace_ = {};
  if (onCross) OutCross();
}

void ShopSign::OnCross(float distance) {
  if (distance > rayDistance) return;
  StopCoroutine(grace_);
  grace_ = StartCoroutine(CheckOutCross());
  if (onCross) return;
  onCross = true;
  // With something in the hands the sign stays dark until the player looks away and back.
  if (Player::HasInstance() && Player::Instance()->isHandFul()) return;
  OpenOutline(true);
  if (SelectableUI* ui = UIManager::Instance()->selectableUI) ui->OpenDescription(hint());
}

eng::Task ShopSign::CheckOutCross() {
  co_await eng::Wait(kLookGrace);
  // This coroutine is ending by itself, so its id is forgotten before anything could try to stop
  // it.
  grace_ = {};
  OutCross();
}

void ShopSign::OutCross() {
  CloseOutline();
  if (UIManager::HasInstance())
    if (SelectableUI* ui = UIManager::Instance()->selectableUI) ui->CloseDescription();
  onCross = false;
}

void ShopSign::OpenOutline(bool isPositive) {
  if (tryOutLine) tryOutLine->OpenOutline(isPositive);
}

void ShopSign::CloseOutline() {
  if (tryOutLine) tryOutLine->CloseOutline();
}

void ShopSign::Switch(bool open, eng::GameObject* other) {
  if (AudioManager* audio = GameManager::Instance()->audioManager) audio->PlaySound(openSound);
  AI_Controller::Instance()->isShopOpen = open;
  if (other) other->SetActive(true);
  // Comes last: hiding the sign runs OnDisable, which stops the timer and ends the look.
  gameObject()->SetActive(false);
}

}  // namespace game
