/*
 * Works out a source's playback position from the world clock instead of counting samples. Play()
 * copies the clip and its settings into state_, stamps the start time and registers with the audio
 * system, so later changes to the public fields for clip, loop and clock wait for the next Play().
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace eng {

double AudioSource::Clock() const {
  const World* w = gameObject() ? gameObject()->world() : nullptr;
  if (!w) return 0;
  return state_.unscaled ? w->time.unscaledTime : w->time.time;
}

double AudioSource::Elapsed() const {
  return state_.mode == Mode::Paused ? state_.pausedAt : Clock() - state_.startedAt;
}

void AudioSource::Play() {
  GameObject* g = gameObject();
  if (!g || !g->world() || !isActiveAndEnabled()) return;
  if (!clip) {
    Stop();
    return;
  }
  state_.mode = Mode::Playing;
  state_.clip = clip;
  state_.loop = loop;
  state_.unscaled = ignoreTimeScale;
  // Clock() reads state_.unscaled, so that flag must be set before this.
  state_.startedAt = Clock();
  ++state_.generation;
  if (AudioSystem* s = g->world()->service<AudioSystem>()) s->Track(*this);
}

void AudioSource::Stop() {
  state_.mode = Mode::Stopped;
  state_.clip = nullptr;
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Must come before the mode changes, since Elapsed() returns pausedAt itself once paused.
  state_.pausedAt = Elapsed();
  state_.mode = Mode::Paused;
}

void AudioSource::UnPause() {
  if (state_.mode != Mode::Paused) return;
  state_.mode = Mode::Playing;
  // Paused at 2 s and resumed when the clock shows 10, the start becomes 8 and the position goes
  // on from 2.
  state_.startedAt = Clock() - state_.pausedAt;
}

bool AudioSource::isPlaying() const {
  if (state_.mode != Mode::Playing || !state_.clip) return false;
  const double len = state_.clip->length();
  return state_.loop ? len > 0 : Elapsed() < len;
}

double AudioSource::time() const {
  if (state_.mode == Mode::Stopped || !state_.clip) return 0;
  if (state_.mode == Mode::Playing && !isPlaying()) return 0;
  const double len = state_.clip->length();
  const double pos = std::max(0.0, Elapsed());
  return state_.loop ? std::fmod(pos, len) : std::min(pos, len);
}

const AudioClip* AudioSource::playingClip() const {
  return isPlaying() || isPaused() ? state_.clip : nullptr;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
