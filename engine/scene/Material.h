#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Picture.h"

namespace eng {

// How a surface looks. A value type: each MeshRenderer holds its own copy, so tinting one object
// never changes another. Colours are sRGB, 0 to 1 (what a designer picks); lighting happens in
// linear light.
struct Material {
  Vec4 baseColor{1.f};  // alpha is used when `transparent`
  // The texture: `picture` when set, otherwise the Picture asset of the world's registry at the
  // path `texture` ("Textures/Wood"). Empty both: untextured.
  std::string texture;
  std::shared_ptr<const Picture> picture;
  Vec2 textureScale{1.f};  // repeats per texture-coordinate unit
  Vec2 textureOffset{0.f};
  Vec3 emission{0.f};        // sRGB, added after lighting
  bool unlit = false;        // base colour × texture as is, no lighting or shadows
  bool transparent = false;  // blended, drawn after the opaque objects, far to near
  bool doubleSided = false;

  bool hasTexture() const { return picture != nullptr || !texture.empty(); }
};

}  // namespace eng
