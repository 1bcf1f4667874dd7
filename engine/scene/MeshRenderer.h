#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/scene/Listed.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"

namespace eng {

// Draws `mesh` at its object's transform with its own material copy. Meshes are shared between
// objects (many products use one mesh); materials are not.
class MeshRenderer : public ComponentT<MeshRenderer>, public Listed<MeshRenderer> {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<const Mesh> m, Material mat = {})
      : mesh(std::move(m)), material(std::move(mat)) {}

  std::shared_ptr<const Mesh> mesh;
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;
  bool visible = true;  // hides the mesh without disabling the component

  // The mesh's box in world coordinates (empty without a mesh).
  Bounds worldBounds() const;

  void OnEnable() override { Join(); }
  void OnDisable() override { Leave(); }
};

}  // namespace eng
