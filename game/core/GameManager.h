#pragma once
#include "game/core/GameEvents.h"
#include "game/core/Info.h"
#include "game/core/Singleton.h"

namespace game {

class AudioManager;
class NavMeshUpdate;
class Order;

// The game controller: raises the scene's load, start, win and lose events, runs and freezes
// the game clock, and holds the shared Info record.
class GameManager : public eng::ComponentT<GameManager, Singleton<GameManager>>,
                    public IGameProcess {
 public:
  static constexpr const char* kTypeName = "GameManager";

  GameEvents gameEvents;
  Info info;
  AudioManager* audioManager = nullptr;
  NavMeshUpdate* navMeshUpdate = nullptr;
  Order* order = nullptr;

  void OnEnable() override;
  void Start() override;

  void OnLoadGame() override;
  void OnStartGame() override;
  void OnLoseGame() override;
  void OnWinGame() override;
  void OnRun();
  void Pause();
  void Continue();
};

}  // namespace game
