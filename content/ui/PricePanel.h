#pragma once
#include "game/shelves/PriceEnergy.h"

namespace eng {
class GameObject;
}

namespace game {
class EnterPrices;
}

namespace content {

// What one press of the minus and plus buttons moves the price by.
inline constexpr float kPriceStep = 0.1f;

// The price entry panel over the whole HUD, hidden until a ticket is tapped; registered with
// UIManager as its enterPrices. `energy` is what prices near the top of the range cost; the
// slider marks the share that is paid for.
game::EnterPrices* BuildPricePanel(eng::GameObject* hud, const game::PriceEnergyTiers& energy = {});

}  // namespace content
