#pragma once
#include "engine/core/GameObject.h"
#include "game/coin/MoneyController.h"
#include "game/core/GameEvents.h"
#include "game/core/Singleton.h"

namespace game {

class SceneControl;
class SelectableUI;
class EnterPrices;
class StoreNamePanel;
class LevelController;

// The interface hub: both wallets, the world-blocking flag, pause and resume, the main panels.
class UIManager : public eng::ComponentT<UIManager, Singleton<UIManager>>, public IGameProcess {
 public:
  static constexpr const char* kTypeName = "UIManager";

  SceneControl* sceneControl = nullptr;
  MoneyController moneyController;
  MoneyController energyController;
  GameEvents gameEvents;
  eng::GameObject* shopPanel = nullptr;
  SelectableUI* selectableUI = nullptr;
  EnterPrices* enterPrices = nullptr;
  StoreNamePanel* storeNamePanel = nullptr;
  LevelController* levelController = nullptr;  // written by the level controller itself

  // True while a full-screen panel covers the world.
  bool blockingUI() const { return blockingUI_; }
  // true blocks at once; false releases one game second later. A release already scheduled
  // still happens when a new blocking comes in between.
  void SetBlocking(bool isBlocking);

  void AddMoney(int value);
  void AddEnergy(int value);
  void Pause();
  void Resume();
  void StartButtonInvoke();

  void Start() override;
  void OnLoadGame() override;
  void OnStartGame() override;
  void OnLoseGame() override;
  void OnWinGame() override;

 private:
  eng::Task DisableBlocking();
  bool blockingUI_ = false;
};

}  // namespace game
