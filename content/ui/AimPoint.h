#pragma once
#include <vector>

#include "engine/core/Registry.h"

namespace eng {
class GameObject;
}

namespace game {
class AimPoint;
}

namespace content {

// The aim point's picture, "Sprites/aimPoint": a light dot in a dark ring, which reads on the
// cream walls and on the dark street alike.
void RegisterAimPointSprite(eng::Registry& registry);

// The element "AimPoint" at the centre of `hud`, hidden while any of `coveringPanels` is open.
// Made last, so that it draws over the other controls (none of which sits at the centre).
game::AimPoint* BuildAimPoint(eng::GameObject* hud,
                              const std::vector<eng::GameObject*>& coveringPanels);

}  // namespace content
