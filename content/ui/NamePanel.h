#pragma once

namespace eng {
class GameObject;
}

namespace game {
class StoreNamePanel;
}

namespace content {

// The shop-name panel over the whole HUD, hidden until the name sign is tapped; registered with
// UIManager as its storeNamePanel.
game::StoreNamePanel* BuildStoreNamePanel(eng::GameObject* hud);

}  // namespace content
