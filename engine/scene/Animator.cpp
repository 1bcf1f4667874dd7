/*
 * Runs one clock, time_, for whichever clip is playing. SetTrigger picks the clip and restarts the
 * clock, Update advances it, raises the events it passed and returns to defaultState at the end.
 * The clip is kept as an index, so currentClip checks it against clips on each call.
 */
#include "engine/scene/Animator.h"

#include "engine/core/World.h"

namespace eng {

Animator::Animator(const Animator& o)
    : ComponentT(o),
      clips(o.clips),
      defaultState(o.defaultState),
      speed(o.speed),
      floats_(o.floats_),
      state_(o.state_),
      time_(o.time_),
      clip_(o.clip_),
      plays_(o.plays_) {}

void Animator::SetFloat(const std::string& name, float value) { floats_[name] = value; }

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

void Animator::SetTrigger(const std::string& name) {
  time_ = 0.f;
  ++plays_;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) {
      clip_ = static_cast<int>(i);
      state_ = name;
      return;
    }
  }
  clip_ = -1;
  state_ = defaultState;
}

float Animator::normalizedTime() const {
  const AnimationClip* c = currentClip();
  if (!c || c->length <= 0.f) return 0.f;
  const float t = time_ / c->length;
  return t > 1.f ? 1.f : t;
}

const AnimationClip* Animator::currentClip() const {
  return clip_ >= 0 && clip_ < static_cast<int>(clips.size()) ? &clips[clip_] : nullptr;
}

void Animator::Update() {
  const float before = time_;
  time_ += world().time.deltaTime * speed;
  const AnimationClip* c = currentClip();
  if (!c) return;
  // Copied first: a listener may trigger another clip, which replaces this one.
  const AnimationClip clip = *c;
  const unsigned playing = plays_;
  for (const auto& [at, name] : clip.events) {
    // The window is half open: with a step from 0.4 to 0.5, an event at 0.5 waits for the next
    // update, so it is not raised twice.
    if (at >= before && at < time_ && plays_ == playing) onEvent(name);
  }
  // Going on would end the newly triggered clip by the old one's length.
  if (plays_ != playing) return;
  if (time_ >= clip.length && !clip.holdAtEnd) {
    clip_ = -1;
    state_ = defaultState;
    time_ = 0.f;
  }
}

}  // namespace eng
