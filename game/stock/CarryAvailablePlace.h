#pragma once
// Marks a zone where furniture may stand (the rack places on the shop floor).
#include "engine/core/Component.h"

namespace game {

class CarryAvailablePlace : public eng::ComponentT<CarryAvailablePlace> {
 public:
  static constexpr const char* kTypeName = "CarryAvailablePlace";
};

}  // namespace game
