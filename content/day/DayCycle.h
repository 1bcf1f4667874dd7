#pragma once
// The day cycle in the game scene: the clock pill on the HUD, the end-day button, the
// shop's lights by day and by night, and what only shows at night (lit windows seen from the
// street, pools of light under the street lamps).
namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace content {

struct ShopLayout;

struct DayCycleParts {
  eng::GameObject* clock = nullptr;         // "DayClock", above the walking stick
  eng::GameObject* endDayButton = nullptr;  // "EndDayButton"
};

DayCycleParts BuildDayCycle(eng::World& world, eng::GameObject* hud, const ShopLayout& shop);

}  // namespace content
