/*
 * Groups the scene events of the game flow so that a manager raises a stage with one call. Winning
 * and losing both run defaultEnd first and then their own event, so shared ending work comes
 * before the specific part.
 */
#pragma once
#include "engine/core/Multicast.h"

namespace game {

// The four game-flow entry points of both managers, in slot order.
class IGameProcess {
 public:
  virtual ~IGameProcess() = default;
  virtual void OnLoadGame() = 0;
  virtual void OnStartGame() = 0;
  virtual void OnLoseGame() = 0;
  virtual void OnWinGame() = 0;
};

struct EndGameEvents {
  eng::SceneEvent defaultEnd;
  eng::SceneEvent win;
  eng::SceneEvent lose;
  void InvokeWin() const {
    defaultEnd.Invoke();
    win.Invoke();
  }
  void InvokeLose() const {
    defaultEnd.Invoke();
    lose.Invoke();
  }
};

struct GameEvents {
  eng::SceneEvent onLoadScene;
  eng::SceneEvent onStartGame;
  // Has no helper below; GameManager::OnRun invokes it directly on both managers.
  eng::SceneEvent runHandler;
  EndGameEvents endEvents;
  void InvokeLoadScene() const { onLoadScene.Invoke(); }
  void InvokeStartGame() const { onStartGame.Invoke(); }
  void InvokeWin() const { endEvents.InvokeWin(); }
  void InvokeLose() const { endEvents.InvokeLose(); }
};

}  // namespace game
