#include "content/audio/GameSounds.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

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
    if (kMusicTracks[i] == name) return audio::MakeMusic(static_cast<int>(i), std::string(name));
  return nullptr;
}

void RegisterGameSounds(eng::World& world, bool withMusic) {
  // Music first: the tracks take longest, and each is independent of the others, so they are
  // made on worker threads while this one makes the effects. Only this thread touches the world.
  std::vector<std::string_view> names;
  if (withMusic) names.assign(kMusicTracks.begin(), kMusicTracks.end());
  names.insert(names.end(), kEffectSounds.begin(), kEffectSounds.end());
  std::vector<std::shared_ptr<eng::AudioClip>> clips(names.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < names.size();) clips[i] = MakeGameSound(names[i]);
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned helpers = std::min<unsigned>(cores - 1, kMusicTracks.size());
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < names.size(); ++i)
    world.registry.AddAsset<eng::AudioClip>(GameSoundPath(names[i]), std::move(clips[i]));
}

}  // namespace content
