#pragma once
// The delivery parts of the HUD: the countdown panel of the next box on its way, with its
// flash and ad buttons, and the arrival notice.
namespace eng {
class GameObject;
}

namespace game {
class Delivery;
class NextDelivery;
}  // namespace game

namespace content {

struct DeliveryPanels {
  game::NextDelivery* nextDelivery = nullptr;
  game::Delivery* delivery = nullptr;
};

DeliveryPanels BuildDeliveryPanels(eng::GameObject* hud);

}  // namespace content
