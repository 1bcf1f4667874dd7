#pragma once
#include <memory>
#include <string>

namespace eng {

class AudioClip;

// What the audio system needs from a sound device. A voice is one clip playing; handles are
// small non-negative integers, -1 when a voice could not start.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int Start(const AudioClip& clip, bool loop, float volume, bool paused) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;  // 0 to 1
  virtual void SetPaused(int voice, bool paused) = 0;
  // The device is still producing the voice (a clip that does not loop ends on its own).
  virtual bool IsSounding(int voice) const = 0;
};

// Plays nothing; every started voice counts as sounding until stopped.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();
// SDL_mixer on the default device; nullptr with the reason in `error` when it does not open.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend(std::string& error);

}  // namespace eng
