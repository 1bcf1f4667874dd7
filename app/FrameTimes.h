#pragma once
// The last frames' times, for the on-screen readout and the automation "frames" command. A fixed
// ring: adding a frame costs the same however long the game runs.
#include <array>
#include <cstddef>

namespace app {

class FrameTimes {
 public:
  static constexpr std::size_t kCapacity = 600;  // ten seconds at 60 fps

  struct Summary {
    std::size_t count = 0;                // frames summed up, at most those recorded
    double min = 0, median = 0, max = 0;  // milliseconds
  };

  void Add(double ms);
  // The last `n` frames (fewer when fewer were recorded).
  Summary Last(std::size_t n) const;
  std::size_t size() const { return size_; }

 private:
  std::array<float, kCapacity> ms_{};
  std::size_t next_ = 0;
  std::size_t size_ = 0;
};

}  // namespace app
