#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as seen in the current frame. Positions are in screen pixels with
// the origin at the top-left.
struct Touch {
  int fingerId = 0;
  Vec2 position{0.f};
  Vec2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::Began;
};

// The fingers on the screen, frame by frame. Platform events (or the automation driver) report
// downs, moves and ups at any time; each frame sees them as touches with a phase: a finger that
// went down is Began for one frame, then Moved or Stationary, and Ended in the frame it lifted.
class Input : public System {
 public:
  explicit Input(World& w);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  static Input* Of(const World& w) { return w.service<Input>(); }

  void FingerDown(int id, Vec2 px);
  void FingerMove(int id, Vec2 px);
  void FingerUp(int id, Vec2 px);
  void FingerCancel(int id);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
  const std::vector<Touch>& touches() const { return touches_; }

  void BeginFrame(World&) override;

 private:
  struct Finger {
    int id;
    Vec2 pos;
    Vec2 lastFramePos;
    bool isNew = true;
    bool up = false;
    bool canceled = false;
    bool gone = false;
  };
  World& world_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
};

}  // namespace eng
