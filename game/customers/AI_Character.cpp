#include "game/customers/AI_Character.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Animator.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/AI_Controller.h"
#include "game/customers/CharacterDress.h"
#include "game/customers/CheckoutLine.h"
#include "game/customers/Payment.h"
#include "game/shelves/Rack.h"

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

void AI_Character::OnCloned() {
  stage_ = Stage::Created;
  walk_ = {};
  watch_.Reset();
  walkArrived_ = false;
  countedInside_ = false;
  lineTicket_ = 0;
  linePlace = -1;
}

void AI_Character::Update() {
  if (animator && navMesh) {
    const eng::Vec3 v = navMesh->isActiveAndEnabled() ? navMesh->velocity() : eng::Vec3(0.f);
    animator->SetFloat("Speed", std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
  }
  // In line the counter walks the customer from place to place; a customer held up on the way
  // asks again for its way (it cannot go on to anything else: it waits for its turn). Held up
  // close to its place (the crowd keeps it off it: the people in front, the cashier), it takes
  // its place where it stands, so that the counter sees it arrive.
  if (stage_ == Stage::InLine && navMesh && navMesh->isActiveAndEnabled() &&
      !navMesh->followsObject()) {
    if (targetPos != watchedTarget_) {
      watchedTarget_ = targetPos;
      watch_.Reset();
    }
    if (watch_.Tick(remaining(), world().time.deltaTime) != StuckWatch::Verdict::Walking) {
      const eng::Vec3 d = gameObject()->position() - targetPos;
      if (d.x * d.x + d.z * d.z <= kLineSettle * kLineSettle) {
        targetPos = gameObject()->position();
        watchedTarget_ = targetPos;
        Stand();
      } else {
        Reroute();
      }
    }
  }
}

void AI_Character::Target(const eng::Vec3& target) {
  targetPos = target;
  if (!navMesh) return;
  // Switched on: walking again, whether it was off or standing after an arrival.
  navMesh->SetFollowObject(false);
  navMesh->SetEnabled(true);
}

void AI_Character::GoTarget() {
  if (!navMesh || !navMesh->SetDestination(targetPos)) return;
  const eng::Vec3 d = navMesh->destination() - targetPos;
  const float off = std::sqrt(d.x * d.x + d.z * d.z);
  if (off > 0.01f && off <= kTargetSnap) targetPos = navMesh->destination();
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
    Stand();
    return true;
  }
  return false;
}

void AI_Character::Stand() {
  if (!navMesh || navMesh->followsObject()) return;
  navMesh->ResetPath();
  navMesh->SetFollowObject(true);
}

float AI_Character::remaining() const {
  const eng::Vec3 d = gameObject()->position() - targetPos;
  const float straight = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A way that ends short of the target (none leads there) counts what it leaves out.
  if (navMesh && navMesh->isActiveAndEnabled() && navMesh->hasDestination())
    return std::max(navMesh->remainingDistance(), straight);
  return straight;
}

void AI_Character::Reroute() {
  if (!navMesh) return;
  Target(targetPos);
  navMesh->ResetPath();
  // Off the crowd (it was full, or the surface was rebuilt under it): back onto the surface
  // where it stands.
  if (!navMesh->isOnNavMesh()) navMesh->Warp(gameObject()->position());
  GoTarget();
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

void AI_Character::FindTargetRack(const std::vector<Rack*>& datas) {
  // Each rack once, however often the list names it.
  std::vector<Rack*> all;
  for (Rack* r : datas)
    if (r && std::find(all.begin(), all.end(), r) == all.end()) all.push_back(r);
  racks.clear();
  if (!all.empty()) {
    const int count = static_cast<int>(all.size());
    eng::Random& dice = world().random;
    int picks = count == 1 ? 1 : dice.Range(1, count);
    // A rack already chosen is drawn again at once without using the pick, which is a fair
    // draw among the others: drawn from those straight away, so that the choice also ends when
    // every rack is taken. An empty rack uses the pick and may be drawn again.
    std::vector<Rack*> pool = all;
    while (picks > 0 && !pool.empty()) {
      const auto i = static_cast<std::size_t>(dice.Range(0, static_cast<int>(pool.size())));
      Rack* rack = pool[i];
      --picks;
      if (rack->isEmpty()) continue;
      racks.emplace_back(rack);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (racks.empty()) {
    AI_Controller* ai = AI_Controller::Instance();
    DontMoveShop(ai && ai->outPosition ? ai->outPosition->position() : targetPos);
    return;
  }
  isCustomer = true;
  countedInside_ = true;
  AI_Controller::Instance()->shopInCounter.Add();
  stage_ = Stage::Shopping;
  StopCoroutine(walk_);
  walk_ = StartCoroutine(ShoppingWalk());
}

eng::Task AI_Character::ShoppingWalk() {
  for (;;) {
    if (racks.empty()) {
      targetRack = nullptr;
      if (!bag || bag->totalProduct() == 0) {
        ExitCheck();
        co_return;
      }
      iAmDoing = "I am moving Case";
      CheckoutLine* line = AI_Controller::Instance()->my_Case;
      if (!line) {
        // No counter to queue at: leaves as one who found nothing.
        ExitCheck();
        co_return;
      }
      stage_ = Stage::InLine;
      lineTicket_ = ++lineTickets_;
      watch_.Reset();
      line->SetInLine(this);
      co_return;
    }
    iAmDoing = "I am moving new Stand";
    targetRack = racks.front().get();
    racks.erase(racks.begin());
    Rack* rack = targetRack.get();
    if (!rack) continue;
    const eng::GameObject* stay = rack->ai_StayPoint.get();
    Target(stay ? stay->position() : rack->gameObject()->position());
    GoTarget();
    co_await eng::Wait(1.0);
    co_await WalkToTarget(kArriveDistance, true);
    if (!walkArrived_) continue;  // could not get there: on to the next rack or the line
    LookAt(rack->gameObject()->position());
    iAmDoing = "Arrived";
    co_await eng::Wait(1.0);
    if (ProductBehaviour* product = rack->GetProduct(kProductTries)) {
      targetProduct = product;
      isTook = false;
      iAmDoing = "TakeProduct";
      if (animator) animator->SetTrigger("TakeProduct");
      float waited = 0.f;
      while (!isTook) {
        if (!animator || waited >= kTakeTimeout) {
          Take();
          break;
        }
        co_await eng::NextFrame();
        waited += world().time.deltaTime;
      }
      co_await eng::Wait(1.0);
    } else {
      co_await eng::Wait(1.0);
    }
  }
}

eng::Task AI_Character::WalkToTarget(float d, bool showMove) {
  watch_.Reset();
  walkArrived_ = false;
  for (;;) {
    if (IsArrive(d)) {
      walkArrived_ = true;
      co_return;
    }
    if (showMove) iAmDoing = "Move";
    switch (watch_.Tick(remaining(), world().time.deltaTime)) {
      case StuckWatch::Verdict::Walking:
        break;
      case StuckWatch::Verdict::Reroute:
        Reroute();
        break;
      case StuckWatch::Verdict::GiveUp:
        co_return;
    }
    co_await eng::NextFrame();
  }
}

void AI_Character::ExitCheck() {
  StopCoroutine(walk_);
  // Counted out once: a second call (the counter and the walk both) lowers nobody else's place.
  if (countedInside_) {
    countedInside_ = false;
    AI_Controller::Instance()->shopInCounter.Remove();
  }
  stage_ = Stage::Leaving;
  linePlace = -1;
  iAmDoing = "Exit";
  targetRack = nullptr;
  MoveTarget(AI_Controller::Instance()->getExitPosition());
  walk_ = StartCoroutine(LeaveWalk(true));
}

void AI_Character::DontMoveShop(const eng::Vec3& target) {
  StopCoroutine(walk_);
  stage_ = Stage::PassingBy;
  iAmDoing = "Exit";
  MoveTarget(target);
  walk_ = StartCoroutine(LeaveWalk(false));
}

eng::Task AI_Character::LeaveWalk(bool showMove) {
  co_await eng::Wait(1.0);
  // The street's ends are where everybody leaves to: close to one, a walker is round the
  // corner, instead of jostling with the others for the very point.
  co_await WalkToTarget(kLeaveDistance, showMove);
  // There, or held up for good (a jam that no new way solves): gone either way.
  world().Destroy(gameObject());
}

void AI_Character::Payment() {
  iAmDoing = "GiveMoney";
  if (animator) animator->SetTrigger("GiveMoney");
  if (payment) payment->Open();
}

}  // namespace game
