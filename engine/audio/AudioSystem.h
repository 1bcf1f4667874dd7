#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

class AudioBackend;
class AudioSource;

// The world's audio service. Sources keep their own position on the game clock; once per frame
// this system mirrors them onto the back end (start, restart, stop, pause, volume = source
// volume x mixer gain). Owns the mixers, "Music" and "Effects" from the start.
class AudioSystem : public System {
 public:
  enum class Backend { Null, Sdl };
  static constexpr const char* kMusicMixer = "Music";
  static constexpr const char* kEffectsMixer = "Effects";

  // Registers itself as the world's AudioSystem service and system. Backend::Sdl falls back to
  // Null, with a one-line warning, when no sound device opens. Destroy it before the world.
  static std::unique_ptr<AudioSystem> Create(World& world, Backend backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  Backend backend() const { return kind_; }  // the one in use
  World& world() const { return world_; }

  // nullptr for a name that was never added.
  AudioMixer* mixer(std::string_view name) const;
  // The mixer of that name, made when missing. Pointers stay valid for the system's life.
  AudioMixer* AddMixer(std::string name);

  // What the back end was last told about a source's voice.
  struct VoiceState {
    bool active = false;  // a voice exists and the device still produces it
    bool paused = false;
    float volume = 0.f;
  };
  VoiceState voiceState(const AudioSource& source) const;
  std::size_t voiceCount() const { return voices_.size(); }

  void EndFrame(World&) override;
  void OnObjectRemoved(GameObject& obj) override;

 private:
  friend class AudioSource;
  AudioSystem(World& world, std::unique_ptr<AudioBackend> backend, Backend kind);
  void Track(AudioSource& source);  // a source started playing
  void Sync();

  struct Voice {
    Ref<AudioSource> source;
    const AudioSource* raw = nullptr;
    std::uint64_t generation = 0;  // the Play() the back end is playing; 0 before it starts
    int handle = -1;
    bool paused = false;
    float volume = -1.f;
  };
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  Backend kind_;
  std::vector<std::unique_ptr<AudioMixer>> mixers_;
  std::vector<Voice> voices_;
};

}  // namespace eng
