/*
 * Keeps a short list of named decibel parameters and turns their sum into one linear gain for the
 * sources that play through the mixer.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace eng {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  Expose("myvolume");
  Expose("volume");
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
  if (!std::isfinite(dB)) return false;
  for (auto& [n, v] : params_)
    if (n == parameter) {
      v = dB;
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
  for (auto& [n, v] : params_)
    if (n == parameter) {
      dB = v;
      return true;
    }
  return false;
}

void AudioMixer::Expose(std::string parameter, float dB) {
  for (auto& p : params_)
    if (p.first == parameter) return;
  params_.emplace_back(std::move(parameter), dB);
}

float AudioMixer::decibels() const {
  float sum = 0.f;
  for (auto& p : params_) sum += p.second;
  return sum;
}

float AudioMixer::gain() const {
  const float dB = decibels();
  // Adding decibels multiplies gains: parameters at -6 and -14 sum to -20 dB, a gain of 0.1. At
  // -80 the result is exactly 0, not 0.0001.
  return dB <= kSilentDb ? 0.f : std::pow(10.f, dB / 20.f);
}

}  // namespace eng
