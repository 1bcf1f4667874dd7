#pragma once
// An animation controller: named float parameters, triggers that play named clips, and clip
// events that call a named method at a set moment of a clip. It keeps time and state only;
// whatever poses the model (a rig of segments) reads state(), stateTime() and the parameters.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

namespace eng {

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds
  // At the end: false goes back to the default state, true stays on the last pose until the
  // next trigger (a hand held out with the money).
  bool holdAtEnd = false;
  std::vector<std::pair<float, std::string>> events;  // (seconds into the clip, event name)
};

class Animator : public ComponentT<Animator> {
 public:
  static constexpr const char* kTypeName = "Animator";

  std::vector<AnimationClip> clips;
  std::string defaultState = "Locomotion";  // walking and standing, blended by parameters
  float speed = 1.f;                        // playback rate of clips

  // Raised with the event's name when a playing clip passes it.
  Multicast<std::string> onEvent;

  Animator() = default;
  // A copy has the parameters and clips, but no listeners (they belong to live objects).
  Animator(const Animator& o);

  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;  // 0 for one never set
  // Plays the clip of that name from its start; a name without a clip goes back to the
  // default state.
  void SetTrigger(const std::string& name);

  const std::string& state() const { return state_; }
  float stateTime() const { return time_; }  // seconds in the current state
  // 0 to 1 through the playing clip; 0 in the default state.
  float normalizedTime() const;
  const AnimationClip* currentClip() const;

  void Update() override;

 private:
  std::unordered_map<std::string, float> floats_;
  std::string state_ = "Locomotion";
  float time_ = 0.f;
  int clip_ = -1;       // index into clips, -1 in the default state
  unsigned plays_ = 0;  // counts triggers: a listener may start another clip mid-update
};

}  // namespace eng
