// The only place that sees SDL: SDL_mixer channels, one per playing voice.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace eng {

namespace {

constexpr int kRate = AudioClip::kSampleRate;
constexpr int kInitialChannels = 16;

int ToMixVolume(float v) {
  // SDL_mixer takes whole steps from 0 to MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64.
  return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// The clip as 16-bit stereo at the device rate (linear resampling when the rates differ).
std::shared_ptr<std::vector<std::int16_t>> ToDeviceFormat(const AudioClip& clip) {
  const std::size_t inFrames = clip.frames();
  // Input frames per output frame. A 22050 Hz clip gives 0.5: 100 frames become 200, and output
  // frame 3 reads at 1.5, halfway between input frames 1 and 2.
  const double step = static_cast<double>(clip.sampleRate()) / kRate;
  const auto outFrames = static_cast<std::size_t>(std::floor(inFrames / step));
  auto out = std::make_shared<std::vector<std::int16_t>>(outFrames * 2);
  // A mono clip feeds channel 0 to both sides.
  const int right = clip.channels() > 1 ? 1 : 0;
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double pos = i * step;
    const auto a = static_cast<std::size_t>(pos);
    const float t = static_cast<float>(pos - a);
    for (int c = 0; c < 2; ++c) {
      const int ch = c == 0 ? 0 : right;
      // At the last input frame, a + 1 lies past the end and reads as 0, so the sound slides
      // towards silence there.
      const float s = clip.Sample(a, ch) * (1.f - t) + clip.Sample(a + 1, ch) * t;
      (*out)[i * 2 + c] =
          static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    }
  }
  return out;
}

class SdlAudioBackend final : public AudioBackend {
 public:
  ~SdlAudioBackend() override {
    // Open() undoes its own part when it fails, so there is nothing to close. Otherwise the order
    // matters: channels halt before their chunks are freed, and the mixer closes before the SDL
    // subsystem quits.
    if (!opened_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    // No format changes allowed: SDL converts, so chunks are always 16-bit stereo at kRate.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    opened_ = true;
    // Sized by the count SDL_mixer reports, so that table entries and channels match one to one.
    channelClip_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    used_.assign(channelClip_.size(), false);
    return true;
  }

  int Start(const AudioClip& clip, bool loop, float volume, bool paused) override {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    const int ch = FreeChannel();
    if (ch < 0) return -1;
    // Mixing runs on another thread, so a voice that starts paused plays at volume 0 until
    // Mix_Pause takes hold; otherwise a scrap of it could be heard. The real volume is set once it
    // is paused.
    Mix_Volume(ch, paused ? 0 : ToMixVolume(volume));
    // The argument counts extra repeats: 0 plays once, -1 repeats without end.
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return -1;
    if (paused) {
      Mix_Pause(ch);
      Mix_Volume(ch, ToMixVolume(volume));
    }
    // Marked only after the start has succeeded, so a failed one leaves the channel free.
    used_[ch] = true;
    channelClip_[ch] = clip.id();
    return ch;
  }

  void Stop(int voice) override {
    if (!Valid(voice)) return;
    Mix_HaltChannel(voice);
    used_[voice] = false;
    // 0 matches no clip id, so Prune() stops counting this channel as playing the clip.
    channelClip_[voice] = 0;
  }

  void SetVolume(int voice, float volume) override {
    if (Valid(voice)) Mix_Volume(voice, ToMixVolume(volume));
  }

  void SetPaused(int voice, bool paused) override {
    if (!Valid(voice)) return;
    if (paused)
      Mix_Pause(voice);
    else
      Mix_Resume(voice);
  }

  // Mix_Playing also counts paused channels, so a paused voice still reads as sounding. A voice
  // that ended by itself reads false but keeps its channel until Stop().
  bool IsSounding(int voice) const override { return Valid(voice) && Mix_Playing(voice) != 0; }

 private:
  // Mix_QuickLoad_RAW does not copy, so the samples must be held for as long as the chunk exists.
  struct Cached {
    std::shared_ptr<const void> samples;  // what the chunk points into
    std::weak_ptr<const void> clipAlive;
    Mix_Chunk* chunk = nullptr;
  };

  bool Valid(int voice) const {
    return voice >= 0 && static_cast<std::size_t>(voice) < used_.size() && used_[voice];
  }

  int FreeChannel() {
    for (std::size_t i = 0; i < used_.size(); ++i)
      if (!used_[i]) return static_cast<int>(i);
    // All channels are taken, so ask for twice as many: 16 become 32 and the new voice gets
    // channel 16. If the count did not grow, the caller gets -1.
    const int n = Mix_AllocateChannels(static_cast<int>(used_.size() * 2));
    if (static_cast<std::size_t>(n) <= used_.size()) return -1;
    const int first = static_cast<int>(used_.size());
    used_.resize(static_cast<std::size_t>(n), false);
    channelClip_.resize(static_cast<std::size_t>(n), 0);
    return first;
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    // Looked up by id, because a new clip at a reused address would otherwise get the old sound. A
    // converted clip is resampled once and served from here afterwards.
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second.chunk;
    Prune();
    Cached c;
    c.clipAlive = clip.storage();
    const void* data = nullptr;
    std::size_t bytes = 0;
    if (clip.format() == AudioClip::Format::Int16 && clip.channels() == 2 &&
        clip.sampleRate() == kRate) {
      c.samples = clip.storage();  // already in the device format: no copy
      data = clip.int16Samples().data();
      bytes = clip.int16Samples().size_bytes();
    } else {
      auto converted = ToDeviceFormat(clip);
      data = converted->data();
      bytes = converted->size() * sizeof(std::int16_t);
      c.samples = std::move(converted);
    }
    // No frames, or too few to make one output frame. Nothing is cached and Start() reports -1.
    if (bytes == 0) return nullptr;
    c.chunk =
        Mix_QuickLoad_RAW(static_cast<Uint8*>(const_cast<void*>(data)), static_cast<Uint32>(bytes));
    if (!c.chunk) return nullptr;
    return chunks_.emplace(clip.id(), std::move(c)).first->second.chunk;
  }

  // Forgets chunks of clips that are gone and play on no channel.
  void Prune() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
      // A converted clip may be destroyed while its sound plays on; the chunk stays as long as a
      // channel still lists the id.
      const bool playing =
          std::find(channelClip_.begin(), channelClip_.end(), it->first) != channelClip_.end();
      if (it->second.clipAlive.expired() && !playing) {
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool opened_ = false;
  // This table and the next are indexed by channel and grow together; a voice handle is that
  // index.
  std::vector<bool> used_;
  std::vector<std::uint64_t> channelClip_;
  std::unordered_map<std::uint64_t, Cached> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudioBackend(std::string& error) {
  auto b = std::make_unique<SdlAudioBackend>();
  if (!b->Open(error)) return nullptr;
  return b;
}

}  // namespace eng
