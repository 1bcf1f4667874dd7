#pragma once
// The services around the price panel: the managers (energy in its wallet), the data
// controller, the hint line and the real panel as the HUD builds it. Made inside the caller's
// construction scope, so they wake together with what the caller adds.
#include "content/ui/PricePanel.h"
#include "engine/core/World.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/shelves/DataController.h"
#include "game/shelves/EnterPrices.h"
#include "game/ui/SelectableUI.h"
#include "support/HintPanel.h"

namespace testing_support {

struct PriceScene {
  game::GameManager* gm = nullptr;
  game::UIManager* ui = nullptr;
  game::DataController* dc = nullptr;
  game::SelectableUI* hints = nullptr;
  game::EnterPrices* panel = nullptr;
};

inline PriceScene MakePriceScene(eng::World& world) {
  PriceScene s;
  world.CreateObject("GameActions")->AddComponent<game::GameActions>();
  s.gm = world.CreateObject("GameManager")->AddComponent<game::GameManager>();
  s.ui = world.CreateObject("UIManager")->AddComponent<game::UIManager>();
  s.ui->energyController.dataNames = game::DataNames::energy;
  s.dc = world.CreateObject("DataController")->AddComponent<game::DataController>();
  eng::GameObject* hud = nullptr;
  s.hints = MakeHintPanel(world, *s.ui, &hud);
  s.panel = content::BuildPricePanel(hud);
  return s;
}

}  // namespace testing_support
