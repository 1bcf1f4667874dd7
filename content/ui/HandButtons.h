#pragma once

namespace eng {
class GameObject;
namespace ui {
class Image;
class SideStack;
}  // namespace ui
}  // namespace eng

namespace game {
class SelectableUI;
}

namespace content {

struct HandButtons {
  eng::ui::SideStack* stack = nullptr;  // lays the shown buttons out
  eng::ui::Image* ring = nullptr;       // the hold's fill
};

// The buttons of the selectable-object panel: the held box's (open/close, hand, throw) and the
// moved furniture's (turn left and right, place, cancel), hidden until used, in one column on
// the right between the top bar and the turning stick; and the fill ring of a hold on a rack,
// at the screen centre.
HandButtons BuildHandButtons(eng::GameObject* hud, game::SelectableUI& panel);

// Once the rest of the HUD is built: the remover's slot (shown while `removerShown` is) heads
// the column, and the column keeps clear of the top bar, the hint line, the delivery panels
// and the sticks.
void KeepHandButtonsClear(eng::ui::SideStack& stack, eng::GameObject* hud,
                          eng::GameObject* removerSlot, eng::GameObject* removerShown);

}  // namespace content
