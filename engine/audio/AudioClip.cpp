/*
 * Builds immutable sound clips from sample vectors and measures their level. Both factories check
 * the shape, move the samples into a shared vector and give the constructor that owner together
 * with a raw pointer into it, so the pointer stays good for the clip's life. The readers then
 * choose the float or the 16-bit view by the format tag.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cmath>

namespace eng {

namespace {
// Starts at 1, which leaves 0 free to mean "no clip" in a table of ids.
std::atomic<std::uint64_t> g_nextId{1};

template <class T>
bool ValidShape(const std::vector<T>& s, int channels, int rate) {
  // The channel test comes first and short-circuits, so the remainder is never taken by zero. An
  // empty vector passes and makes a clip of zero frames.
  return (channels == 1 || channels == 2) && rate > 0 && s.size() % channels == 0;
}
}  // namespace

AudioClip::AudioClip(std::string name, Format format, int channels, int sampleRate,
                     std::size_t frames, std::shared_ptr<const void> storage, const void* data)
    : name_(std::move(name)),
      format_(format),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      storage_(std::move(storage)),
      data_(data),
      id_(g_nextId.fetch_add(1)) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> interleaved,
                                                int channels, int sampleRate) {
  if (!ValidShape(interleaved, channels, sampleRate)) return nullptr;
  auto store = std::make_shared<const std::vector<float>>(std::move(interleaved));
  const std::size_t frames = store->size() / channels;
  // Read from the shared vector because the parameter has been moved from; the vector is const, so
  // its buffer stays put.
  const void* data = store->data();
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), Format::Float32, channels, sampleRate, frames, store, data));
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                std::vector<std::int16_t> interleaved, int channels,
                                                int sampleRate) {
  if (!ValidShape(interleaved, channels, sampleRate)) return nullptr;
  auto store = std::make_shared<const std::vector<std::int16_t>>(std::move(interleaved));
  const std::size_t frames = store->size() / channels;
  const void* data = store->data();
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), Format::Int16, channels, sampleRate, frames, store, data));
}

float AudioClip::Sample(std::size_t frame, int channel) const {
  // Out of range reads as silence, so a resampler may ask for the frame after the last one.
  if (frame >= frames_ || channel < 0 || channel >= channels_) return 0.f;
  // Frame 3 of channel 1 in a stereo clip is element 3 * 2 + 1 = 7.
  const std::size_t i = frame * channels_ + channel;
  if (format_ == Format::Float32) return static_cast<const float*>(data_)[i];
  return static_cast<const std::int16_t*>(data_)[i] / 32768.f;
}

float AudioClip::Peak() const {
  float peak = 0.f;
  // One of the two spans is empty, so both loops can run without a format test.
  for (float s : floatSamples()) peak = std::max(peak, std::fabs(s));
  for (std::int16_t s : int16Samples()) peak = std::max(peak, std::fabs(s / 32768.f));
  return peak;
}

float AudioClip::Rms() const {
  double sum = 0;
  for (float s : floatSamples()) sum += double(s) * s;
  for (std::int16_t s : int16Samples()) sum += double(s) * s / (32768.0 * 32768.0);
  const std::size_t n = frames_ * channels_;
  return n ? static_cast<float>(std::sqrt(sum / n)) : 0.f;
}

std::span<const float> AudioClip::floatSamples() const {
  if (format_ != Format::Float32) return {};
  return {static_cast<const float*>(data_), frames_ * channels_};
}

std::span<const std::int16_t> AudioClip::int16Samples() const {
  if (format_ != Format::Int16) return {};
  return {static_cast<const std::int16_t*>(data_), frames_ * channels_};
}

}  // namespace eng
