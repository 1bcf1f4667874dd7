/*
 * Carries a mesh's local box into world space through its object's transform.
 */
#include "engine/scene/MeshRenderer.h"

namespace eng {

Bounds MeshRenderer::worldBounds() const {
  if (!mesh || !gameObject()) return {};
  return mesh->bounds.Transformed(gameObject()->localToWorld());
}

}  // namespace eng
