#pragma once
// Notices a walker that no longer gets nearer its target: a jam in the door, a target that a
// rack now covers, a way the player stands in. First it asks for a new way, then it gives up,
// and the walker goes on with whatever comes next.

namespace game {

class StuckWatch {
 public:
  static constexpr float kPatience = 4.f;   // game seconds without getting nearer
  static constexpr float kProgress = 0.3f;  // units nearer that count as getting on
  static constexpr float kNear = 0.3f;      // this close, a walker is not stuck but there

  enum class Verdict { Walking, Reroute, GiveUp };

  void Reset() {
    best_ = kUnknown;
    still_ = 0.f;
    reroutes_ = 0;
  }

  // `remaining`: how far the walker still has to go (along its way); `dt`: game seconds since
  // the last call.
  Verdict Tick(float remaining, float dt) {
    if (remaining <= kNear) {
      Reset();
      return Verdict::Walking;
    }
    if (best_ == kUnknown || remaining < best_ - kProgress) {
      best_ = remaining;
      still_ = 0.f;
      reroutes_ = 0;
      return Verdict::Walking;
    }
    still_ += dt;
    if (still_ < kPatience) return Verdict::Walking;
    still_ = 0.f;
    best_ = remaining;
    if (reroutes_++ == 0) return Verdict::Reroute;
    return Verdict::GiveUp;
  }

 private:
  static constexpr float kUnknown = -1.f;
  float best_ = kUnknown;
  float still_ = 0.f;
  int reroutes_ = 0;
};

}  // namespace game
