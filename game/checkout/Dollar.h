#pragma once
// One note or coin laid on the counter, worth `value`; it glides to where it is sent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/coin/Cents.h"

namespace game {

class Dollar : public eng::ComponentT<Dollar> {
 public:
  static constexpr const char* kTypeName = "Dollar";
  static constexpr float kMoveTime = 2.f;  // seconds a glide lasts

  float value = 1.f;  // what the note or coin is worth
  Cents cents() const { return ToCents(value); }

  // Stops any glide and moves towards target at `speed` units a second, never past it, for
  // kMoveTime seconds; then, when willDelete, the note is removed.
  void Move(const eng::Vec3& target, float speed, bool willDelete);
  bool isMoving() const;

 private:
  eng::Task Glide(eng::Vec3 target, float speed, bool willDelete);
  eng::CoroutineId glide_;
};

}  // namespace game
