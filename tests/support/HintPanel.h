#pragma once
// The smallest interface the world's hints need: a canvas "HUD" with the selectable-object
// panel and its description line (hidden), handed to the UIManager.
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/UIManager.h"
#include "game/ui/SelectableUI.h"

namespace testing_support {

// Returns the panel; `hudOut` gets the canvas for further panels.
inline game::SelectableUI* MakeHintPanel(eng::World& world, game::UIManager& ui,
                                         eng::GameObject** hudOut = nullptr) {
  eng::GameObject* hud = world.CreateObject("HUD");
  hud->AddComponent<eng::ui::Canvas>();
  auto* hints = world.CreateObject("SelectablePanel", hud)->AddComponent<game::SelectableUI>();
  eng::GameObject* line = world.CreateObject("DescriptionLine", hints->gameObject());
  hints->description.parent = line;
  hints->description.description = line->AddComponent<eng::ui::Text>();
  line->SetActive(false);
  ui.selectableUI = hints;
  if (hudOut) *hudOut = hud;
  return hints;
}

}  // namespace testing_support
