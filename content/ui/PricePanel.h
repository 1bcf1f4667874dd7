#pragma once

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
// UIManager as its enterPrices.
game::EnterPrices* BuildPricePanel(eng::GameObject* hud);

}  // namespace content
