#pragma once
#include "engine/core/GameObject.h"
#include "engine/scene/Listed.h"

namespace eng {

enum class OutlineMode {
  OutlineAll,      // around the whole object, also where other objects hide it
  OutlineVisible,  // only where the object can be seen
  OutlineHidden,   // only where other objects hide it
};

// A coloured line around the meshes of this object and its children (their enabled, visible
// MeshRenderers). Switched on and off with the component's enabled flag.
class Outline : public ComponentT<Outline>, public Listed<Outline> {
 public:
  static constexpr const char* kTypeName = "Outline";
  OutlineMode mode = OutlineMode::OutlineAll;
  Vec4 color{1.f, 0.82f, 0.2f, 1.f};  // sRGB; alpha blends the line
  float width = 5.f;  // pixels on a 720-pixel-high screen, scaled with the screen; 0 draws nothing

  void OnEnable() override { Join(); }
  void OnDisable() override { Leave(); }
};

}  // namespace eng
