/*
 * Gathers finger events, which can arrive at any time, in fingers_ and turns them into the frame's
 * touches_ in BeginFrame, which World::Frame calls before Starts and updates. Events only alter a
 * finger's record; phases are worked out once a frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

Input::Input(World& w) : world_(w) {
  world_.AddSystem(this);
  world_.SetService<Input>(this);
}

Input::~Input() {
  world_.RemoveSystem(this);
  if (world_.service<Input>() == this) world_.SetService<Input>(nullptr);
}

void Input::FingerDown(int id, Vec2 px) {
  // A finger that has lifted but is not yet erased does not block its id: the new press gets its
  // own record and both are reported.
  for (auto& f : fingers_)
    if (f.id == id && !f.gone && !f.up) return;  // already down: a platform repeat
  fingers_.push_back({id, px, px});
}

void Input::FingerMove(int id, Vec2 px) {
  for (auto& f : fingers_)
    if (f.id == id && !f.up && !f.gone) f.pos = px;
}

void Input::FingerUp(int id, Vec2 px) {
  for (auto& f : fingers_)
    if (f.id == id && !f.up && !f.gone) {
      f.pos = px;
      f.up = true;
    }
}

void Input::FingerCancel(int id) {
  for (auto& f : fingers_)
    if (f.id == id && !f.up && !f.gone) {
      f.up = true;
      f.canceled = true;
    }
}

void Input::BeginFrame(World&) {
  // Fingers that ended last frame leave now.
  std::erase_if(fingers_, [](const Finger& f) { return f.gone; });
  touches_.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.pos;
    t.deltaPosition = f.isNew ? Vec2(0.f) : f.pos - f.lastFramePos;
    if (f.isNew)  // also when down and up between two frames: seen as began, then ended
      t.phase = TouchPhase::Began;
    else if (f.up)
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    else
      t.phase = t.deltaPosition == Vec2(0.f) ? TouchPhase::Stationary : TouchPhase::Moved;
    touches_.push_back(t);
    // A tap that fell between two frames is Began now, Ended in the next frame and erased in the
    // one after.
    if (!f.isNew && f.up) f.gone = true;
    f.isNew = false;
    f.lastFramePos = f.pos;
  }
}

}  // namespace eng
