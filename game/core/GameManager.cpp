/*
 * Raises each flow stage on the interface and on this manager, and starts or freezes the clock
 * through timeScale. Load, start, win and lose reach the UIManager first, while OnRun fires this
 * manager's event first.
 */
#include "game/core/GameManager.h"

#include "game/core/UIManager.h"

namespace game {

void GameManager::OnEnable() { world().time.timeScale = 1; }

void GameManager::Start() { OnLoadGame(); }

void GameManager::OnLoadGame() {
  UIManager::Instance()->gameEvents.InvokeLoadScene();
  gameEvents.InvokeLoadScene();
}

void GameManager::OnStartGame() {
  UIManager::Instance()->gameEvents.InvokeStartGame();
  gameEvents.InvokeStartGame();
}

void GameManager::OnWinGame() {
  // Calls the method, not the events directly, because it also saves both wallets.
  UIManager::Instance()->OnWinGame();
  gameEvents.InvokeWin();
}

void GameManager::OnLoseGame() {
  UIManager::Instance()->OnLoseGame();
  gameEvents.InvokeLose();
}

void GameManager::OnRun() {
  gameEvents.runHandler.Invoke();
  UIManager::Instance()->gameEvents.runHandler.Invoke();
}

void GameManager::Pause() { world().time.timeScale = 0; }
void GameManager::Continue() { world().time.timeScale = 1; }

}  // namespace game
