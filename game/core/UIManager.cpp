/*
 * Starts both wallets, passes money and flow calls on to them and to the events, and tells
 * GameActions subscribers about pause and resume. Blocking takes effect at once but is released by
 * a delayed coroutine.
 */
#include "game/core/UIManager.h"

#include "game/core/GameActions.h"
#include "game/core/GameManager.h"

namespace game {

void UIManager::Start() {
  moneyController.Start().WriteCurrentMoney();
  energyController.Start().WriteCurrentMoney();
}

void UIManager::SetBlocking(bool isBlocking) {
  if (isBlocking) {
    blockingUI_ = true;
    return;
  }
  StartCoroutine(DisableBlocking());
}

eng::Task UIManager::DisableBlocking() {
  co_await eng::Wait(1.0);
  blockingUI_ = false;
}

void UIManager::AddMoney(int value) { moneyController.AddMoneyTotal(static_cast<float>(value)); }
void UIManager::AddEnergy(int value) { energyController.AddMoneyTotal(static_cast<float>(value)); }

void UIManager::Pause() {
  // The clock is stopped before the handlers run, so subscribers already see a time scale of 0.
  world().time.timeScale = 0;
  GameActions::Instance()->pauseHandler.Invoke();
}

void UIManager::Resume() {
  world().time.timeScale = 1;
  GameActions::Instance()->resumeHandler.Invoke();
}

// Goes through GameManager, which raises the start events of both managers; OnStartGame here
// raises only this one's.
void UIManager::StartButtonInvoke() { GameManager::Instance()->OnStartGame(); }

void UIManager::OnLoadGame() { gameEvents.InvokeLoadScene(); }
void UIManager::OnStartGame() { gameEvents.InvokeStartGame(); }

void UIManager::OnWinGame() {
  // Both totals are saved before the win listeners run.
  moneyController.SaveMoney();
  energyController.SaveMoney();
  gameEvents.InvokeWin();
}

void UIManager::OnLoseGame() {
  moneyController.SaveMoney();
  energyController.SaveMoney();
  gameEvents.InvokeLose();
}

}  // namespace game
