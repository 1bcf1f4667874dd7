#include "game/stock/Laptop.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/pointing/TryOutLine.h"
#include "game/ui/SelectableUI.h"

namespace game {

void Laptop::Awake() {
  rayDistance = GameManager::Instance()->info.raycastDistance;
  if (!outline) outline = gameObject()->GetComponentInChildren<TryOutLine>(true);
}

void Laptop::OnDisable() {
  if (grace_) {
    grace_ = {};
    OutCross();
  }
}

void Laptop::OnCross(float distance) {
  // Behind the open ordering screen the view still meets the laptop: no hint under it.
  if (distance > rayDistance || UIManager::Instance()->blockingUI()) return;
  // Written on every frame of the look, leaving a message's timed close as it is.
  if (SelectableUI* ui = UIManager::Instance()->selectableUI) ui->description.Open(kHint);
  StopCoroutine(grace_);
  grace_ = StartCoroutine(CheckOutCross());
  if (onCross) return;
  OpenOutline(true);
  onCross = true;
}

eng::Task Laptop::CheckOutCross() {
  co_await eng::Wait(kLookGrace);
  grace_ = {};
  OutCross();
}

void Laptop::OutCross() {
  CloseOutline();
  if (UIManager::HasInstance())
    if (SelectableUI* ui = UIManager::Instance()->selectableUI) ui->CloseDescription();
  onCross = false;
}

void Laptop::OpenOutline(bool isPositive) {
  if (outline) outline->OpenOutline(isPositive);
}

void Laptop::CloseOutline() {
  if (outline) outline->CloseOutline();
}

void Laptop::OnClick(float distance) {
  if (distance > rayDistance || !onCross) return;
  GameManager::Instance()->info.doing = kDoingShopOpen;
  onClicked.Invoke();
  if (eng::GameObject* panel = UIManager::Instance()->shopPanel) panel->SetActive(true);
}

}  // namespace game
