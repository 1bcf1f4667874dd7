#include "game/pointing/SelectDetector.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "game/core/UIManager.h"
#include "game/input/TouchManager.h"
#include "game/player/Player.h"
#include "game/pointing/Pointing.h"
#include "game/pointing/SharedInfo.h"

namespace game {

IClickable* FindClickable(const eng::GameObject* g) {
  if (!g) return nullptr;
  for (const auto& c : g->components())
    if (auto* i = dynamic_cast<IClickable*>(c.get()); i && c->alive()) return i;
  return nullptr;
}

void SelectDetector::Awake() {
  if (const Info* info = SharedInfo(world())) distance = info->maxRaycastDistance;
}

void SelectDetector::OnEnable() {
  TouchManager* touch = TouchManager::Instance();
  if (!touch) return;
  touch->onEndHandler.Add(this, &SelectDetector::Click);
  listening_ = touch;
}

void SelectDetector::OnDisable() {
  if (TouchManager* touch = listening_.get())
    touch->onEndHandler.Remove(this, &SelectDetector::Click);
  listening_ = nullptr;
}

void SelectDetector::Click(eng::Vec3 pos, float pressTime) {
  if (pressTime > kMaxTapTime) return;
  const eng::World& w = world();
  const eng::Camera* cam = eng::Camera::main(&w);
  auto* physics = w.service<eng::PhysicsWorld>();
  if (!cam || !physics) return;
  ray = cam->ScreenPointToRay(
      {pos.x, pos.y}, {static_cast<float>(w.screenWidth), static_cast<float>(w.screenHeight)});
  // Trigger volumes (place zones, the bin's mouth) are invisible; a tap goes through them.
  const auto found = physics->Raycast(ray.origin, ray.direction, distance,
                                      eng::kDefaultRaycastLayers, /*hitTriggers=*/false);
  hit = found ? *found : eng::RaycastHit{};
  if (!found) return;
  if (Player::HasInstance() && Player::Instance()->selectableObject) return;
  if (UIManager::HasInstance() && UIManager::Instance()->blockingUI()) return;
  // The body's object answers for all its colliders; a part that is no body of its own (a
  // ticket on a rack) answers for itself when the body has nothing to say.
  IClickable* target = FindClickable(found->bodyObject);
  if (!target && found->gameObject != found->bodyObject) target = FindClickable(found->gameObject);
  if (target) target->OnClick(found->distance);
}

}  // namespace game
