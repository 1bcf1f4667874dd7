#include "game/pointing/FrontObjectDetector.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/UIManager.h"
#include "game/pointing/Pointing.h"
#include "game/pointing/SharedInfo.h"
#include "game/ui/SelectableUI.h"

namespace game {

IOnCross* FindOnCross(const eng::GameObject* g) {
  if (!g) return nullptr;
  for (const auto& c : g->components())
    if (auto* i = dynamic_cast<IOnCross*>(c.get()); i && c->alive()) return i;
  return nullptr;
}

std::uint32_t FrontObjectDetector::DefaultLayerMask(const eng::World& world) {
  std::uint32_t mask = eng::kDefaultRaycastLayers;
  for (const char* name : {"UI", "Player", "PlaceZone"})
    mask &= ~eng::LayerBit(world.NameToLayer(name));
  return mask;
}

void FrontObjectDetector::Awake() {
  if (const Info* info = SharedInfo(world())) detectionRange = info->maxRaycastDistance;
}

std::optional<eng::RaycastHit> FrontObjectDetector::Cast() const {
  auto* physics = world().service<eng::PhysicsWorld>();
  if (!physics) return std::nullopt;
  const eng::GameObject* g = gameObject();
  eng::Vec3 dir = g->forward();
  const float len = glm::length(dir);
  dir = len > 0.00001f ? dir / len : eng::Vec3(0.f);
  if (dir == eng::Vec3(0.f)) return std::nullopt;
  // Triggers are volumes nobody sees (place zones, the bin's mouth); they must not hide what
  // stands behind them.
  return physics->Raycast(g->position(), dir, detectionRange, layerMask, /*hitTriggers=*/false);
}

void FrontObjectDetector::Update() {
  const auto hit = Cast();
  if (!hit) return;
  // The collider's own object first, so that a shelf on a movable rack reacts rather than the
  // rack; then the body it belongs to, for objects built of several colliders.
  IOnCross* target = FindOnCross(hit->gameObject);
  if (!target && hit->bodyObject != hit->gameObject) target = FindOnCross(hit->bodyObject);
  if (target) target->OnCross(hit->distance);
  if (UIManager::HasInstance())
    if (SelectableUI* panel = UIManager::Instance()->selectableUI) panel->Open();
}

}  // namespace game
