#include "game/customers/AI_Character.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Animator.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/CharacterDress.h"
#include "game/customers/Payment.h"

namespace game {

void AI_Character::Awake() {
  if (!animator) animator = gameObject()->GetComponent<eng::Animator>();
  if (!navMesh) navMesh = gameObject()->GetComponent<eng::NavMeshAgent>();
  if (!bag) bag = gameObject()->GetComponent<AI_Bag>();
  if (!payment) payment = gameObject()->GetComponent<game::Payment>();
  if (!characterDress) characterDress = gameObject()->GetComponent<CharacterDress>();
}

void AI_Character::OnEnable() {
  if (animator)
    animator->onEvent.Add(eng::DelegateKey::Owner(this), [this](const std::string& e) {
      if (e == "Take") Take();
    });
}

void AI_Character::OnDisable() {
  if (animator) animator->onEvent.Remove(eng::DelegateKey::Owner(this));
}

void AI_Character::Update() {
  if (animator && navMesh) {
    const eng::Vec3 v = navMesh->isActiveAndEnabled() ? navMesh->velocity() : eng::Vec3(0.f);
    animator->SetFloat("Speed", std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
  }
}

void AI_Character::Target(const eng::Vec3& target) {
  targetPos = target;
  if (navMesh) navMesh->SetEnabled(true);
}

void AI_Character::GoTarget() {
  if (navMesh) navMesh->SetDestination(targetPos);
}

void AI_Character::MoveTarget(const eng::Vec3& target) {
  Target(target);
  GoTarget();
}

bool AI_Character::IsArrive(float d) {
  const eng::Vec3 p = gameObject()->position();
  const eng::Vec3 dv = p - targetPos;
  const float dist = std::sqrt(dv.x * dv.x + dv.y * dv.y + dv.z * dv.z);
  iAmDoing = std::to_string(dist);
  if (dist < d) {
    if (navMesh) navMesh->SetEnabled(false);
    return true;
  }
  return false;
}

void AI_Character::LookAt(const eng::Vec3& point) {
  const eng::Vec3 d = point - gameObject()->position();
  if (d.x * d.x + d.z * d.z < 1e-8f) return;
  // The body's forward is -Z.
  const float yaw = std::atan2(-d.x, -d.z) * 57.2957795f;
  gameObject()->SetRotation(eng::EulerDeg(0.f, yaw));
}

void AI_Character::Take() {
  if (bag) bag->Add(targetProduct.get());
  isTook = true;
}

void AI_Character::SetCombine(int id) {
  if (characterDress) characterDress->SetCombine(id);
}

// TODO(customers): the shopping walk, paying and leaving below are placeholders.
void AI_Character::FindTargetRack(const std::vector<Rack*>& /*datas*/) {}
void AI_Character::DontMoveShop(const eng::Vec3& target) { MoveTarget(target); }
void AI_Character::ExitCheck() { iAmDoing = "Exit"; }
void AI_Character::Payment() {
  iAmDoing = "GiveMoney";
  if (payment) payment->Open();
}

}  // namespace game
