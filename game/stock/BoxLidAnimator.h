#pragma once
// The lid of a box: its flaps swing about their hinges to the open or the closed pose when told
// "Open" or "Close", over a short stretch of game time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace game {

class BoxLidAnimator : public eng::ComponentT<BoxLidAnimator> {
 public:
  static constexpr const char* kTypeName = "BoxLidAnimator";

  // One hinge per flap: its local rotation closed and open.
  struct Flap {
    eng::Link<eng::GameObject> hinge;
    eng::Quat closed = eng::Identity();
    eng::Quat open = eng::Identity();
  };
  std::vector<Flap> flaps;
  float duration = 0.35f;  // game seconds for a whole swing

  // "Open" or "Close"; any other name is ignored.
  void SetTrigger(const std::string& trigger);
  bool isOpen() const { return target_ >= 1.f; }
  // 0 closed, 1 open, in between while swinging.
  float amount() const { return amount_; }

  void Update() override;

 private:
  void Apply();
  float amount_ = 0.f;
  float target_ = 0.f;
};

}  // namespace game
