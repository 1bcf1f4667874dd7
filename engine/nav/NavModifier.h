#pragma once
#include "engine/core/Component.h"

namespace eng {

// Marks an object and its children for the walkable-surface build: left out, or solid but not
// walkable (a counter top, the top of a rack).
class NavModifier : public ComponentT<NavModifier> {
 public:
  static constexpr const char* kTypeName = "NavModifier";
  bool ignoreFromBuild = false;
  bool walkable = true;
};

}  // namespace eng
