#include "game/audio/AudioManager.h"

namespace game {

void AudioManager::Awake() {
  audioPlayer = gameObject()->GetComponent<eng::AudioSource>();
  // Routing left unset in the scene goes to the manager's own mixers.
  if (audioPlayer && !audioPlayer->mixer) audioPlayer->mixer = soundMixer;
  if (musicSource && !musicSource->mixer) musicSource->mixer = musicMixer;
}

void AudioManager::Start() { StartCoroutine(PlayMusic()); }

void AudioManager::PlaySound(eng::AudioClip* soundToPlay) {
  if (!soundToPlay || !audioPlayer) return;
  audioPlayer->clip = soundToPlay;
  audioPlayer->Play();
}

eng::Task AudioManager::PlayMusic() {
  if (musicClipList.empty() || !musicSource) co_return;
  int index = 0;
  for (;;) {
    eng::AudioClip* track = musicClipList[static_cast<std::size_t>(index)];
    musicSource->clip = track;
    musicSource->Play();
    // A missing track still costs a frame, so the loop never spins within one.
    co_await eng::Wait(track ? track->length() : 0.0);
    index = world().random.Range(0, static_cast<int>(musicClipList.size()));
  }
}

}  // namespace game
