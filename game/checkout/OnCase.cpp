/*
 * Takes the player from looking at the counter to standing behind it and back. Each OnCross within
 * reach highlights the counter and restarts a short timer, which removes the highlight when no
 * further look arrives. A tap while highlighted sets isOnCase_ and starts the timed TakeStation,
 * which places the player and wires the leave button to OutCase. isOnCase_ with taking_ set means
 * on the way in; isOnCase_ alone means arrived.
 */
#include "game/checkout/OnCase.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/CameraBrain.h"
#include "engine/scene/VirtualCamera.h"
#include "engine/ui/Widgets.h"
#include "game/checkout/Case.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/JoystickController.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/pointing/TryOutLine.h"
#include "game/ui/SelectableUI.h"

namespace game {

namespace {

SelectableUI* Hints() {
  return UIManager::HasInstance() ? UIManager::Instance()->selectableUI : nullptr;
}

}  // namespace

void OnCase::Awake() {
  if (GameManager* gm = GameManager::Instance()) rayDistance = gm->info.raycastDistance;
  if (!myCase) myCase = gameObject()->GetComponent<Case>();
  if (outlines.empty()) {
    std::vector<TryOutLine*> found;
    gameObject()->GetComponentsInChildren<TryOutLine>(found, true);
    for (TryOutLine* t : found) outlines.emplace_back(t);
  }
  if (!cameraBrain) cameraBrain = world().FindObjectOfType<eng::CameraBrain>(true);
}

// Resets the running state so that a clone does not begin highlighted, occupied or holding
// coroutine ids that belong to its source.
void OnCase::OnCloned() {
  onCross = false;
  isOnCase_ = false;
  grace_ = {};
  taking_ = {};
}

void OnCase::OnDisable() {
  // A pending wait is settled at once, so the outline and hint do not stay up after the object is
  // disabled.
  if (grace_) {
    grace_ = {};
    OutCross();
  }
}

void OnCase::OnCross(float distance) {
  if (distance > rayDistance) return;
  if (!isOnCase_)
    if (SelectableUI* ui = Hints()) ui->description.Open(kHint);
  // Restarting the wait keeps the highlight alive: looks less than 0.2 seconds apart never let
  // CheckOutCross reach its end.
  StopCoroutine(grace_);
  grace_ = StartCoroutine(CheckOutCross());
  if (onCross) return;
  OpenOutline(true);
  onCross = true;
}

eng::Task OnCase::CheckOutCross() {
  co_await eng::Wait(kLookGrace);
  // Cleared before OutCross so that grace_ is set only while a wait is pending, which OnDisable
  // relies on.
  grace_ = {};
  OutCross();
}

void OnCase::OutCross() {
  CloseOutline();
  if (SelectableUI* ui = Hints()) ui->CloseDescription();
  onCross = false;
}

void OnCase::OpenOutline(bool isPositive) {
  for (TryOutLine* t : outlines)
    if (t) t->OpenOutline(isPositive);
}

void OnCase::CloseOutline() {
  for (TryOutLine* t : outlines)
    if (t) t->CloseOutline();
}

void OnCase::OnClick(float distance) {
  if (distance > rayDistance || !onCross) return;
  // Already in, or on the way in: a second tap changes nothing.
  if (isOnCase_) return;
  if (GameManager* gm = GameManager::Instance()) gm->info.doing = kDoingOnCase;
  isOnCase_ = true;
  CloseOutline();
  if (SelectableUI* ui = Hints()) ui->CloseDescription();
  if (Player* player = Player::Instance(); player && player->movement)
    if (JoystickController* sticks = player->movement->joystickController) sticks->Close();
  if (virtualCamera) virtualCamera->SetEnabled(true);
  taking_ = StartCoroutine(TakeStation());
}

eng::Task OnCase::TakeStation() {
  co_await eng::Wait(kTakeTime);
  // Must be cleared before the leave button appears, because OutCase refuses to act while taking_
  // is set.
  taking_ = {};
  PlayerOnCase();
}

void OnCase::PlayerOnCase() {
  if (SelectableUI* ui = Hints()) ui->CloseDescription();
  if (Player* player = Player::Instance()) player->GoCase(playerOn.get());
  if (myCase && myCase->leaveButton) {
    eng::ui::Button* leave = myCase->leaveButton.get();
    leave->gameObject()->SetActive(true);
    // The button outlives a visit, so without clearing it each new visit would add one more
    // handler.
    leave->onClick.Clear();
    leave->onClick.Add([this] { OutCase(); });
  }
}

void OnCase::OutCase() {
  // Only once standing in the station: the leave button is shown from then on.
  if (!isOnCase_ || taking_) return;
  isOnCase_ = false;
  if (virtualCamera) virtualCamera->SetEnabled(false);
  StartCoroutine(Leave());
}

eng::Task OnCase::Leave() {
  // The player is handed back only after the camera blend has finished; with no camera brain the
  // wait ends immediately.
  co_await eng::Until([this] { return !cameraBrain || !cameraBrain->IsBlending(); });
  if (Player* player = Player::Instance()) player->OutCase();
  if (myCase && myCase->leaveButton) myCase->leaveButton->gameObject()->SetActive(false);
  if (SelectableUI* ui = Hints()) {
    ui->CloseDescription();
    ui->Close();
  }
}

}  // namespace game
