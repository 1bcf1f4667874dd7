#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

// A sampled sound held in memory: mono or stereo, interleaved, float or 16-bit. Immutable once
// made, so back ends may keep its samples and play them from another thread.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  enum class Format { Float32, Int16 };

  // nullptr when `channels` is not 1 or 2, the rate is not positive, or the sample count is not
  // a whole number of frames.
  static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> interleaved,
                                              int channels = 1, int sampleRate = kSampleRate);
  static std::shared_ptr<AudioClip> FromInt16(std::string name,
                                              std::vector<std::int16_t> interleaved,
                                              int channels = 1, int sampleRate = kSampleRate);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  Format format() const { return format_; }
  std::size_t frames() const { return frames_; }
  double length() const { return static_cast<double>(frames_) / sampleRate_; }  // seconds

  // One sample scaled to [-1, 1].
  float Sample(std::size_t frame, int channel) const;
  float Peak() const;  // largest magnitude of any sample
  float Rms() const;   // over all samples of all channels
  // Empty unless the clip has that format.
  std::span<const float> floatSamples() const;
  std::span<const std::int16_t> int16Samples() const;
  // Owns the samples: a back end holding it may outlive the clip.
  std::shared_ptr<const void> storage() const { return storage_; }
  // Unique per clip for the life of the process (addresses may be reused, ids are not).
  std::uint64_t id() const { return id_; }

 private:
  AudioClip(std::string name, Format format, int channels, int sampleRate, std::size_t frames,
            std::shared_ptr<const void> storage, const void* data);

  std::string name_;
  Format format_;
  int channels_;
  int sampleRate_;
  std::size_t frames_;
  std::shared_ptr<const void> storage_;
  const void* data_;
  std::uint64_t id_;
};

}  // namespace eng
