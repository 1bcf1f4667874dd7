#include "content/audio/GameSounds.h"

#include <algorithm>

#include "content/audio/Effects.h"
#include "content/audio/Music.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace content {

std::string GameSoundPath(std::string_view name) {
  return std::string(kAudioFolder) + std::string(name);
}

std::shared_ptr<eng::AudioClip> MakeGameSound(std::string_view name) {
  if (std::find(kEffectSounds.begin(), kEffectSounds.end(), name) != kEffectSounds.end())
    return eng::synth::ToClip(std::string(name), audio::MakeEffect(name));
  for (std::size_t i = 0; i < kMusicTracks.size(); ++i)
    if (kMusicTracks[i] == name)
      return eng::synth::ToClip(std::string(name), audio::MakeMusic(static_cast<int>(i)));
  return nullptr;
}

void RegisterGameSounds(eng::World& world) {
  for (std::string_view n : kEffectSounds)
    world.registry.AddAsset<eng::AudioClip>(GameSoundPath(n), MakeGameSound(n));
  for (std::string_view n : kMusicTracks)
    world.registry.AddAsset<eng::AudioClip>(GameSoundPath(n), MakeGameSound(n));
}

}  // namespace content
