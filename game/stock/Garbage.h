#pragma once
// The garbage bin: an empty box that hits it is thrown away for good; a box with products in
// it bounces off.
#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "game/pointing/Pointing.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class Box;
class TryOutLine;

class Garbage : public eng::ComponentT<Garbage>, public IOnCross, public IOutline {
 public:
  static constexpr const char* kTypeName = "Garbage";
  static constexpr float kLookGrace = 0.5f;
  static constexpr const char* kOnlyEmpty = "Only empty boxes";
  static constexpr const char* kThrowHint = "Throw empty boxes to the trash";

  eng::Link<eng::GameObject> myParticle;  // shown for a moment when a box goes in; optional
  eng::Link<TryOutLine> outline;
  bool onCross = false;
  float rayDistance = 5;

  // The throw-away check for whatever reached the bin; true when it was thrown away.
  bool ThrowAway(eng::GameObject* other);

  void OnCross(float distance) override;
  void OutCross() override;
  eng::Task CheckOutCross() override;
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;

  void Awake() override;
  void OnDisable() override;
  void OnCollisionEnter(const eng::Collision& c) override;
  void OnCloned() override { onCross = false; }

 private:
  eng::Task PlayParticle();
  eng::CoroutineId grace_;
};

// The bin's mouth: a box dropped into it, touching no wall of the bin, counts as reaching it.
class GarbageMouth : public eng::ComponentT<GarbageMouth> {
 public:
  static constexpr const char* kTypeName = "GarbageMouth";
  eng::Link<Garbage> garbage;
  void Awake() override;
  void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
