#pragma once
// The ordering screen opened from the laptop: product and furniture cards, the cart, the bank
// page and the tabs between them, on a canvas of its own above the HUD.

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {
class Bank;
class Store;
}  // namespace game

namespace content {

struct OrderingScreen {
  eng::GameObject* canvas = nullptr;
  eng::GameObject* panel = nullptr;  // the screen itself (UIManager::shopPanel); hidden
  game::Store* store = nullptr;
};

// Builds the screen and registers it as the interface manager's shop panel. The orderable
// products come from the registry's list; `bank` (may be absent) takes the bank page's buttons.
// The screen takes the scale of `hud`'s canvas, shrunk where the screen is short for it.
OrderingScreen BuildOrderingScreen(eng::World& world, game::Bank* bank, eng::GameObject* hud);

}  // namespace content
