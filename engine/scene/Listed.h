#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// The components of type T that are currently active and enabled, in every world. The renderer
// and the camera lookups read these lists instead of scanning every component each frame.
// T calls Join() from OnEnable and Leave() from OnDisable; the destructor leaves too.
template <class T>
class Listed {
 public:
  static const std::vector<T*>& Enabled() { return Storage(); }
  bool listed() const { return slot_ != kNone; }

 protected:
  Listed() = default;
  Listed(const Listed&) {}  // a copy starts outside the list
  Listed& operator=(const Listed&) { return *this; }
  ~Listed() { Leave(); }

  void Join() {
    if (slot_ != kNone) return;
    auto& v = Storage();
    slot_ = v.size();
    v.push_back(static_cast<T*>(this));
  }
  void Leave() {
    if (slot_ == kNone) return;
    auto& v = Storage();
    Listed* last = v.back();
    v[slot_] = static_cast<T*>(last);
    last->slot_ = slot_;
    v.pop_back();
    slot_ = kNone;
  }

 private:
  static constexpr std::size_t kNone = SIZE_MAX;
  // Never destroyed, so that a world torn down during static destruction still finds it.
  static std::vector<T*>& Storage() {
    static auto* v = new std::vector<T*>();
    return *v;
  }
  std::size_t slot_ = kNone;
};

}  // namespace eng
