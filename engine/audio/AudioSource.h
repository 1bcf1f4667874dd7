#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace eng {

class AudioClip;
class AudioMixer;
class AudioSystem;

// Plays one clip at a time. Its position runs on the world's game clock (frozen at time scale 0)
// unless ignoreTimeScale is set, so isPlaying() and time() read the same with or without a
// sound device. Disabling the component, hiding or removing its object stops it.
class AudioSource : public ComponentT<AudioSource> {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  AudioClip* clip = nullptr;     // not owned; clips are assets that outlive the scene
  AudioMixer* mixer = nullptr;   // not owned; nullptr plays at full level
  float volume = 1.f;            // 0 to 1
  bool loop = false;             // read by Play()
  bool playOnAwake = false;      // plays whenever the component becomes active
  bool ignoreTimeScale = false;  // read by Play(): runs on real time, heard during a pause

  // Plays `clip` from its start, replacing whatever this source was playing. Does nothing on an
  // inactive object or a template; with no clip it stops.
  void Play();
  void Stop();
  void Pause();    // keeps the position
  void UnPause();  // goes on from where Pause() left it

  bool isPlaying() const;  // false once a clip that does not loop has reached its end
  bool isPaused() const { return state_.mode == Mode::Paused; }
  double time() const;  // seconds into the clip, held while paused; 0 once stopped or ended
  // The clip Play() started, while playing or paused.
  const AudioClip* playingClip() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class Mode { Stopped, Playing, Paused };
  // Playback is per instance: a copied source starts silent.
  struct State {
    State() = default;
    State(const State&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): keeps its own state, copies nothing
    State& operator=(const State&) { return *this; }
    Mode mode = Mode::Stopped;
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool unscaled = false;
    double startedAt = 0;          // on the clock, minus the position at that moment
    double pausedAt = 0;           // position while paused
    std::uint64_t generation = 0;  // counts Play() calls, so a back end can tell a restart
  };
  double Clock() const;
  double Elapsed() const;
  State state_;
};

}  // namespace eng
