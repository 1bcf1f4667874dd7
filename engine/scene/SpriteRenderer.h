#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Picture.h"
#include "engine/scene/Listed.h"
#include "engine/scene/TextMesh.h"

namespace eng {

// A picture on a rectangle in the object's XY plane, centred on the object, blended by its alpha.
class SpriteRenderer : public ComponentT<SpriteRenderer>, public Listed<SpriteRenderer> {
 public:
  static constexpr const char* kTypeName = "SpriteRenderer";
  std::string picture;                        // registry path of a Picture asset
  std::shared_ptr<const Picture> pictureRef;  // used instead of `picture` when set
  Vec2 size{1.f};                             // world units
  Vec4 color{1.f};                            // sRGB tint
  TextFacing facing = TextFacing::Both;
  bool billboard = false;  // turns to face the camera instead
  bool visible = true;

  void OnEnable() override { Join(); }
  void OnDisable() override { Leave(); }
};

}  // namespace eng
