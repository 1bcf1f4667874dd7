#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// A named group that sources play through. Its level is the sum of its exposed parameters, in
// decibels; at kSilentDb or below it is silent.
class AudioMixer {
 public:
  static constexpr float kSilentDb = -80.f;

  // Exposes "myvolume" and "volume", both at 0 dB.
  explicit AudioMixer(std::string name);

  const std::string& name() const { return name_; }
  // False (and nothing changes) for a parameter that is not exposed or a value that is not finite.
  bool SetFloat(std::string_view parameter, float dB);
  bool GetFloat(std::string_view parameter, float& dB) const;
  // Adds a parameter; an existing one keeps its value.
  void Expose(std::string parameter, float dB = 0.f);

  float decibels() const;  // the sum of the parameters
  float gain() const;      // linear amplitude factor: 10^(dB/20), 0 when silent

 private:
  std::string name_;
  std::vector<std::pair<std::string, float>> params_;
};

}  // namespace eng
