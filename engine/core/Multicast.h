#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace eng {

// Identifies a subscription so that it can be removed again: an object and one of its methods,
// or an explicit owner pointer with a number.
struct DelegateKey {
  const void* target = nullptr;
  std::size_t typeHash = 0;
  std::array<unsigned char, 16> method{};

  template <class C, class M>
  static DelegateKey Of(const C* obj, M m) {
    static_assert(sizeof(M) <= 16, "member pointer too large");
    DelegateKey k;
    k.target = obj;
    k.typeHash = typeid(M).hash_code();
    std::memcpy(k.method.data(), &m, sizeof(M));
    return k;
  }
  static DelegateKey Owner(const void* owner, int slot = 0) {
    DelegateKey k;
    k.target = owner;
    k.typeHash = 1;
    std::memcpy(k.method.data(), &slot, sizeof(slot));
    return k;
  }
  bool operator==(const DelegateKey& o) const {
    return target == o.target && typeHash == o.typeHash && method == o.method;
  }
};

// A list of callbacks raised in subscription order. Removing takes out the latest matching
// entry; raising works on the list as it was when the raise began, so a callback may
// subscribe or unsubscribe freely.
template <class... Args>
class Multicast {
 public:
  using Fn = std::function<void(Args...)>;

  void Add(DelegateKey key, Fn fn) {
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    next->push_back({key, std::move(fn)});
    list_ = std::move(next);
  }
  // An anonymous listener; it cannot be removed alone, only with Clear.
  void Add(Fn fn) { Add(DelegateKey::Owner(nullptr, nextAnon_++), std::move(fn)); }
  template <class C>
  void Add(C* obj, void (C::*m)(Args...)) {
    Add(DelegateKey::Of(obj, m), [obj, m](Args... a) { (obj->*m)(a...); });
  }
  bool Remove(const DelegateKey& key) {
    if (!list_) return false;
    for (auto i = list_->size(); i-- > 0;) {
      if ((*list_)[i].key == key) {
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return true;
      }
    }
    return false;
  }
  template <class C>
  bool Remove(C* obj, void (C::*m)(Args...)) {
    return Remove(DelegateKey::Of(obj, m));
  }
  void Invoke(Args... args) const {
    auto snapshot = list_;
    if (!snapshot) return;
    for (const auto& e : *snapshot) e.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }
  std::size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  void Clear() { list_.reset(); }

 private:
  struct Entry {
    DelegateKey key;
    Fn fn;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> list_;
  int nextAnon_ = 0;
};

// A listener list configured with the scene: listeners without arguments, raised in order.
using SceneEvent = Multicast<>;

}  // namespace eng
