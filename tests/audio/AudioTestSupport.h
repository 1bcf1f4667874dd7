#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace audio_test {

// A silent mono clip of the given length: playback logic only looks at the length.
inline std::shared_ptr<eng::AudioClip> Clip(double seconds, std::string name = "clip") {
  const auto n = static_cast<std::size_t>(std::lround(seconds * eng::AudioClip::kSampleRate));
  return eng::AudioClip::FromFloat(std::move(name), std::vector<float>(n, 0.f));
}

// A world with the silent audio back end.
struct AudioWorld {
  explicit AudioWorld(std::uint32_t seed = 1) : world(seed) {
    audio = eng::AudioSystem::Create(world, eng::AudioSystem::Backend::Null);
  }
  ~AudioWorld() { audio.reset(); }  // the system goes before its world
  eng::World world;
  std::unique_ptr<eng::AudioSystem> audio;
};

}  // namespace audio_test
