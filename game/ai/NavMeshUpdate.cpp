/*
 * Rebuilds the world's navigation surface on request; requests made before Start do nothing, and
 * its one rebuild covers them all.
 */
#include "game/ai/NavMeshUpdate.h"

#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"

namespace game {

void NavMeshUpdate::Awake() {
  if (!navMeshSurface) navMeshSurface = world().service<eng::NavSurface>();
}

void NavMeshUpdate::Start() {
  started_ = true;
  UpdateNavMesh();
}

void NavMeshUpdate::UpdateNavMesh() {
  if (started_ && navMeshSurface) navMeshSurface->Rebuild();
}

}  // namespace game
