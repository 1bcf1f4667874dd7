#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace game {

// Plays the background music, an endless sequence of tracks, and the game's short effects, one
// at a time. The effects source is the AudioSource on the manager's own object.
class AudioManager : public eng::ComponentT<AudioManager> {
 public:
  static constexpr const char* kTypeName = "AudioManager";

  std::vector<eng::AudioClip*> musicClipList;
  eng::Link<eng::AudioSource> musicSource;
  eng::AudioMixer* soundMixer = nullptr;
  eng::AudioMixer* musicMixer = nullptr;

  // Plays one effect from its start, cutting off the one still playing; a missing clip is
  // ignored.
  void PlaySound(eng::AudioClip* soundToPlay);

  void Awake() override;
  void Start() override;

 private:
  eng::Task PlayMusic();
  eng::AudioSource* audioPlayer = nullptr;
};

}  // namespace game
