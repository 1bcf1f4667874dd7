/*
 * Records frame times in a ring and sums up the newest ones as minimum, median and maximum,
 * sorting a copy so that the ring keeps its order.
 */
#include "app/FrameTimes.h"

#include <algorithm>

namespace app {

void FrameTimes::Add(double ms) {
  ms_[next_] = static_cast<float>(ms);
  next_ = (next_ + 1) % kCapacity;
  size_ = std::min(size_ + 1, kCapacity);
}

FrameTimes::Summary FrameTimes::Last(std::size_t n) const {
  Summary s;
  s.count = std::min(n, size_);
  if (s.count == 0) return s;
  std::array<float, kCapacity> sorted{};
  // next_ is the slot written next, so the newest time lies just before it: with next_ at 0, i = 0
  // reads slot 599.
  for (std::size_t i = 0; i < s.count; ++i)
    sorted[i] = ms_[(next_ + kCapacity - 1 - i) % kCapacity];
  auto* begin = sorted.data();
  auto* end = begin + s.count;
  std::sort(begin, end);
  s.min = *begin;
  s.max = end[-1];
  const std::size_t mid = s.count / 2;
  // An even count has no middle element: 10, 12, 14, 20 give 13.
  s.median = s.count % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) * 0.5;
  return s;
}

}  // namespace app
