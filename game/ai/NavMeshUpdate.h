#pragma once
#include "engine/core/Component.h"

namespace eng {
class NavSurface;
}

namespace game {

// Rebuilds the walkable surface of the whole shop area whenever the floor layout changes
// (a rack placed or moved, a section bought).
class NavMeshUpdate : public eng::ComponentT<NavMeshUpdate> {
 public:
  static constexpr const char* kTypeName = "NavMeshUpdate";
  eng::NavSurface* navMeshSurface = nullptr;  // the world's surface when not set
  void Awake() override;
  // The first surface, once everything of the scene stands.
  void Start() override;
  // Before the first surface, requests (every rack loaded from the save) wait for it.
  void UpdateNavMesh();

 private:
  bool started_ = false;
};

}  // namespace game
