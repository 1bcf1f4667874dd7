#pragma once

namespace eng {
class GameObject;
namespace ui {
class Image;
}
}  // namespace eng

namespace game {
class SelectableUI;
}

namespace content {

// The buttons of the selectable-object panel: the held box's (open/close, throw, hand) and the
// moved furniture's (turn left, turn right, place, cancel), each group in its own column on
// the right between the top bar and the turning stick, hidden until used; and the fill ring
// of a hold on a rack, at the screen centre. Returns the ring.
eng::ui::Image* BuildHandButtons(eng::GameObject* hud, game::SelectableUI& panel);

}  // namespace content
