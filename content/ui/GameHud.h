#pragma once

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace eng::ui {
class RectTransform;
}  // namespace eng::ui

namespace game {
class JoystickController;
class SelectableUI;
}  // namespace game

namespace content {

struct HudParts {
  eng::GameObject* canvas = nullptr;
  game::JoystickController* sticks = nullptr;
  game::SelectableUI* selectable = nullptr;
  // The description line's place, for the scene to hang it under the top bar.
  eng::ui::RectTransform* hintLine = nullptr;
};

// The controls over the 3D view: the two sticks, the description line, the pause and settings
// buttons with their panels. The wallet pills and the level badge are made by the scene.
HudParts BuildGameControls(eng::World& world, eng::GameObject* hud);

}  // namespace content
