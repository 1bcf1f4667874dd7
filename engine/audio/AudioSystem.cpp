/*
 * Mirrors the sources' playback state onto a sound device once per frame. A source that starts
 * playing enters voices_ through Track(), and Sync() then starts, restarts, adjusts or drops each
 * voice by comparing what the source wants with what the back end was last told. Sources do not
 * wait for the outcome: when a voice cannot start they still run on the clock.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace eng {

namespace {

class NullAudioBackend final : public AudioBackend {
 public:
  int Start(const AudioClip&, bool, float, bool) override {
    // Freed handles are used again, the latest first: two starts give 0 and 1, and after stopping
    // 0 the next start gives 0.
    if (free_.empty()) return next_++;
    const int v = free_.back();
    free_.pop_back();
    return v;
  }
  void Stop(int voice) override {
    if (voice >= 0) free_.push_back(voice);
  }
  void SetVolume(int, float) override {}
  void SetPaused(int, bool) override {}
  bool IsSounding(int voice) const override { return voice >= 0; }

 private:
  int next_ = 0;
  std::vector<int> free_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() {
  return std::make_unique<NullAudioBackend>();
}

std::unique_ptr<AudioSystem> AudioSystem::Create(World& world, Backend backend) {
  std::unique_ptr<AudioBackend> impl;
  if (backend == Backend::Sdl) {
    std::string error;
    impl = MakeSdlAudioBackend(error);
    if (!impl) {
      std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", error.c_str());
      backend = Backend::Null;
    }
  }
  if (!impl) impl = MakeNullAudioBackend();
  return std::unique_ptr<AudioSystem>(new AudioSystem(world, std::move(impl), backend));
}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend, Backend kind)
    : world_(world), backend_(std::move(backend)), kind_(kind) {
  AddMixer(kMusicMixer);
  AddMixer(kEffectsMixer);
  world_.SetService<AudioSystem>(this);
  world_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
  for (Voice& v : voices_)
    if (v.handle >= 0) backend_->Stop(v.handle);
  voices_.clear();
  world_.RemoveSystem(this);
  // Another system may have taken the service slot since, and it must stay registered.
  if (world_.service<AudioSystem>() == this) world_.SetService<AudioSystem>(nullptr);
}

AudioMixer* AudioSystem::mixer(std::string_view name) const {
  for (auto& m : mixers_)
    if (m->name() == name) return m.get();
  return nullptr;
}

AudioMixer* AudioSystem::AddMixer(std::string name) {
  if (AudioMixer* m = mixer(name)) return m;
  // Each mixer has its own allocation, so growing the vector does not move those already handed
  // out.
  mixers_.push_back(std::make_unique<AudioMixer>(std::move(name)));
  return mixers_.back().get();
}

void AudioSystem::Track(AudioSource& source) {
  for (Voice& v : voices_)
    if (v.raw == &source && v.source) return;  // Sync sees the new generation
  // Its generation is 0 while Play() has already raised the source's to 1 or more, so the next
  // Sync() starts it.
  Voice v;
  v.source = &source;
  v.raw = &source;
  voices_.push_back(std::move(v));
}

AudioSystem::VoiceState AudioSystem::voiceState(const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.raw == &source && v.source && v.handle >= 0)
      return {backend_->IsSounding(v.handle), v.paused, v.volume};
  return {};
}

void AudioSystem::EndFrame(World&) { Sync(); }

void AudioSystem::Sync() {
  const bool frozen = world_.time.timeScale <= 0.f;
  std::erase_if(voices_, [&](Voice& v) {
    const AudioSource* s = v.source.get();
    const bool keep = s && (s->isPlaying() || s->isPaused());
    if (!keep) {
      if (v.handle >= 0) backend_->Stop(v.handle);
      return true;
    }
    const auto& st = s->state_;
    const float gain = s->mixer ? s->mixer->gain() : 1.f;
    // A mixer can only turn a source down here: +6 dB, a gain near 2, counts as 1, and a volume of
    // 0.5 stays 0.5.
    const float volume = std::clamp(s->volume, 0.f, 1.f) * std::min(gain, 1.f);
    const bool paused = s->isPaused() || (frozen && !st.unscaled);
    // Play() ran since the last sync, perhaps on the same clip. Several calls within one frame
    // lead to a single start, and the old voice stops first so that its handle is free again.
    if (v.generation != st.generation) {
      if (v.handle >= 0) backend_->Stop(v.handle);
      v.handle = backend_->Start(*st.clip, st.loop, volume, paused);
      v.generation = st.generation;
      v.volume = volume;
      v.paused = paused;
      // A voice that cannot start is dropped; the source still plays on the clock.
      if (v.handle < 0) return true;
    }
    // After a fresh start both comparisons find equal values, so the device is told nothing twice.
    if (volume != v.volume) {
      backend_->SetVolume(v.handle, volume);
      v.volume = volume;
    }
    if (paused != v.paused) {
      backend_->SetPaused(v.handle, paused);
      v.paused = paused;
    }
    return false;
  });
}

void AudioSystem::OnObjectRemoved(GameObject& obj) {
  // Silence at once rather than at the next frame's end (a scene change ends the frame first).
  std::erase_if(voices_, [&](Voice& v) {
    const AudioSource* s = v.source.get();
    // Voices of other objects stay; those whose source is already gone are dropped along with this
    // object's.
    if (s && s->gameObject() != &obj) return false;
    if (v.handle >= 0) backend_->Stop(v.handle);
    return true;
  });
}

}  // namespace eng
