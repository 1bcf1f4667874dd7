#pragma once
// The box remover's button on the HUD and its refill offer on a canvas of its own.

namespace eng {
class GameObject;
}
namespace game {
class GarbageButton;
}

namespace content {

struct BoxRemoverParts {
  game::GarbageButton* button = nullptr;
  eng::GameObject* panel = nullptr;  // the refill offer; hidden
};

BoxRemoverParts BuildBoxRemover(eng::GameObject* hud);

}  // namespace content
