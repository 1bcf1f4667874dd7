#include "game/customers/CharacterRig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Animator.h"

namespace game {

namespace {

constexpr float kTwoPi = 6.2831853f;

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

eng::Vec3 Mix(const eng::Vec3& a, const eng::Vec3& b, float t) { return a + (b - a) * t; }

}  // namespace

CharacterRig::Pose CharacterRig::Evaluate(const Drive& d) const {
  Pose p;
  auto& a = p.angles;
  const float swing = std::clamp(d.speed / std::max(fullSwingSpeed, 0.1f), 0.f, 1.4f);
  const float still = 1.f - std::min(swing, 1.f);
  const float s = std::sin(d.phase), c = std::cos(d.phase);

  // Legs: the thigh swings forward and back; the knee bends most while the leg passes under the
  // body going forward, and the foot keeps its sole near level.
  auto leg = [&](Joint upper, Joint lower, Joint foot, float sn, float cs) {
    const float thigh = 24.f * swing * sn;
    const float knee = -swing * (5.f + 36.f * std::pow(std::max(0.f, cs), 1.5f));
    a[upper] = {thigh, 0.f, 0.f};
    a[lower] = {knee, 0.f, 0.f};
    a[foot] = {-(thigh + knee) * 0.6f, 0.f, 0.f};
  };
  leg(UpperLegL, LowerLegL, FootL, s, c);
  leg(UpperLegR, LowerLegR, FootR, -s, -c);

  // Arms swing against the legs; elbows a little bent. At rest they hang just clear of the body.
  const float breath = std::sin(d.idleTime * 1.7f + seed_);
  const float sway = std::sin(d.idleTime * 0.55f + seed_ * 1.3f);
  const float bagDamp = d.carryingBag ? 0.35f : 1.f;
  a[UpperArmL] = {-20.f * swing * s * bagDamp, 0.f, -5.f - 1.2f * breath * still};
  a[LowerArmL] = {(d.carryingBag ? 8.f : 10.f) + swing * (10.f + 8.f * std::max(0.f, s)) * bagDamp,
                  0.f, 0.f};
  a[UpperArmR] = {20.f * swing * s, 0.f, 5.f + 1.2f * breath * still};
  a[LowerArmR] = {10.f + swing * (10.f + 8.f * std::max(0.f, -s)), 0.f, 0.f};
  if (d.carryingBag) a[UpperArmL].z -= 6.f;  // the bag hangs clear of the leg

  // Hips bob twice a cycle and turn with the stride; the shoulders turn against them.
  p.hipsOffset = {0.006f * sway * still, -0.022f * swing * s * s, 0.f};
  a[Hips] = {0.f, 5.f * swing * s, 0.f};
  a[Spine] = {-3.f * swing - stoop + 1.2f * breath * still, -8.f * swing * s, 0.8f * sway * still};
  a[Head] = {stoop * 0.7f - 0.6f * breath * still, 3.f * swing * s, 0.f};

  // Taking a product: the right arm reaches forward and up, grabs, and comes down with it.
  if (d.take >= 0.f) {
    const float len = std::max(takeLength, 0.5f);
    const float up = Smooth(0.f, 0.4f * len, d.take), down = Smooth(0.55f * len, len, d.take);
    const float reach = up * (1.f - down);
    const float carry = up * down * (1.f - Smooth(0.8f * len, len, d.take));
    a[UpperArmR] = Mix(a[UpperArmR], {74.f, 10.f, 4.f}, reach);
    a[LowerArmR] = Mix(a[LowerArmR], {34.f, 0.f, 0.f}, reach);
    a[HandR] = Mix(a[HandR], {-12.f, 0.f, 0.f}, reach);
    // On the way down the elbow folds, bringing the product in toward the body.
    a[UpperArmR] = Mix(a[UpperArmR], {25.f, 0.f, 8.f}, carry);
    a[LowerArmR] = Mix(a[LowerArmR], {70.f, 0.f, 0.f}, carry);
    a[Spine].x -= 6.f * reach;
  }

  // Holding out the money: forearm level at chest height, the hand toward the middle.
  if (d.give > 0.f) {
    a[UpperArmR] = Mix(a[UpperArmR], {60.f, 18.f, 2.f}, d.give);
    a[LowerArmR] = Mix(a[LowerArmR], {35.f, 0.f, 0.f}, d.give);
    // The wrist tips the card's face up toward someone looking down across a counter.
    a[HandR] = Mix(a[HandR], {15.f, 0.f, 0.f}, d.give);
  }
  return p;
}

void CharacterRig::Awake() {
  if (!animator) animator = gameObject()->GetComponent<eng::Animator>();
  // Out of step with the people made before, without a draw from the game's own random
  // numbers (which decide who shops and how they pay).
  static std::uint32_t made = 0;
  ++made;
  const auto golden = [](std::uint32_t n, double k) {
    const double x = static_cast<double>(n) * k;
    return static_cast<float>(x - std::floor(x)) * kTwoPi;
  };
  seed_ = golden(made, 0.6180339887);
  drive_.phase = golden(made, 0.7548776662);
}

void CharacterRig::OnCloned() {
  drive_ = Drive{};
  posed_ = false;
}

void CharacterRig::LateUpdate() {
  const float dt = world().time.deltaTime;
  // Paused, nothing moves: the joints keep their pose and the moved list stays short.
  if (dt <= 0.f && posed_) return;
  posed_ = true;
  Drive& d = drive_;
  float target = 0.f, give = 0.f;
  d.take = -1.f;
  if (animator) {
    target = std::max(0.f, animator->GetFloat("Speed"));
    const std::string& state = animator->state();
    if (state == "TakeProduct") {
      d.take = animator->stateTime();
      if (const eng::AnimationClip* clip = animator->currentClip()) takeLength = clip->length;
    } else if (state == "GiveMoney") {
      give = 1.f;
    }
  }
  // Eased, so that starting, stopping and lowering the hand never snap.
  d.speed += (target - d.speed) * std::min(1.f, dt * 6.f);
  d.give += (give - d.give) * std::min(1.f, dt * 5.f);
  if (d.give < 1e-3f) d.give = 0.f;
  d.phase = std::fmod(d.phase + dt * d.speed / std::max(cycleLength, 0.1f) * kTwoPi, kTwoPi);
  d.idleTime = std::fmod(d.idleTime + dt, 1000.f);
  d.carryingBag = bag && bag->activeSelf();
  Apply(Evaluate(d));
}

void CharacterRig::Apply(const Pose& p) {
  for (int j = 0; j < kJointCount; ++j) {
    eng::GameObject* g = joints[static_cast<std::size_t>(j)].get();
    if (!g) continue;
    const eng::Vec3& e = p.angles[static_cast<std::size_t>(j)];
    g->SetLocalRotation(eng::EulerDeg(e.x, e.y, e.z));
  }
  if (eng::GameObject* hips = joints[Hips].get()) hips->SetLocalPosition(hipsRest + p.hipsOffset);
}

}  // namespace game
