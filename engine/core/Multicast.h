#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>
#include <unordered_map>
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
  struct Hasher {
    std::size_t operator()(const DelegateKey& k) const noexcept {
      std::uint64_t words[2];
      std::memcpy(words, k.method.data(), sizeof(words));
      std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.target);
      for (std::uint64_t w : {static_cast<std::uint64_t>(k.typeHash), words[0], words[1]}) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
      }
      return static_cast<std::size_t>(h);
    }
  };
};

// A list of callbacks raised in subscription order. Removing takes out the latest matching
// entry; raising works on the list as it was when the raise began, so a callback may
// subscribe or unsubscribe freely (one it takes out still hears the raise under way; one it
// adds hears the next). Adding and removing cost the same however many listen: a scene
// subscribes one listener per product.
template <class... Args>
class Multicast {
 public:
  using Fn = std::function<void(Args...)>;

  Multicast() = default;
  Multicast(const Multicast& o) : state_(o.Copy()), nextAnon_(o.nextAnon_) {}
  Multicast& operator=(const Multicast& o) {
    if (this != &o) {
      state_ = o.Copy();
      nextAnon_ = o.nextAnon_;
    }
    return *this;
  }
  Multicast(Multicast&&) noexcept = default;
  Multicast& operator=(Multicast&&) noexcept = default;
  ~Multicast() = default;

  void Add(DelegateKey key, Fn fn) {
    if (!state_) state_ = std::make_shared<State>();
    state_->Append(key, std::move(fn));
  }
  // An anonymous listener; it cannot be removed alone, only with Clear.
  void Add(Fn fn) { Add(DelegateKey::Owner(nullptr, nextAnon_++), std::move(fn)); }
  template <class C>
  void Add(C* obj, void (C::*m)(Args...)) {
    Add(DelegateKey::Of(obj, m), [obj, m](Args... a) { (obj->*m)(a...); });
  }
  bool Remove(const DelegateKey& key) { return state_ && state_->Take(key); }
  template <class C>
  bool Remove(C* obj, void (C::*m)(Args...)) {
    return Remove(DelegateKey::Of(obj, m));
  }
  void Invoke(Args... args) const {
    if (!state_ || state_->live == 0) return;
    // Held here, so a callback may clear, replace or destroy this list meanwhile.
    const std::shared_ptr<State> s = state_;
    const std::size_t count = s->entries.size();
    const std::uint64_t began = s->clock;
    const Raise raise(*s);
    for (std::size_t i = 0; i < count; ++i) {
      const Entry& e = s->entries[i];
      if (e.removedAt > began) e.fn(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }
  std::size_t size() const { return state_ ? state_->live : 0; }
  bool empty() const { return size() == 0; }
  // A raise under way still calls the whole list it began with.
  void Clear() { state_.reset(); }

 private:
  static constexpr std::uint64_t kLive = std::numeric_limits<std::uint64_t>::max();
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  struct Entry {
    DelegateKey key;
    Fn fn;
    std::uint64_t removedAt = kLive;
    // The previous live entry with the same key. Removal always takes a key's latest entry,
    // so these chains only ever lose their head.
    std::size_t sameBefore = kNone;
  };

  struct State {
    // A deque: adding during a raise moves no callback, not even the one running.
    std::deque<Entry> entries;
    std::unordered_map<DelegateKey, std::size_t, DelegateKey::Hasher> latest;
    std::size_t live = 0;
    std::uint64_t clock = 0;  // counts removals; a raise skips what went before it began
    int raising = 0;
    bool removedWhileRaising = false;

    void Append(const DelegateKey& key, Fn fn) {
      const std::size_t at = entries.size();
      const auto it = latest.find(key);
      entries.push_back({key, std::move(fn), kLive, it == latest.end() ? kNone : it->second});
      if (it == latest.end())
        latest.emplace(key, at);
      else
        it->second = at;
      ++live;
    }

    bool Take(const DelegateKey& key) {
      const auto it = latest.find(key);
      if (it == latest.end()) return false;
      Entry& e = entries[it->second];
      if (e.sameBefore == kNone)
        latest.erase(it);
      else
        it->second = e.sameBefore;
      e.removedAt = ++clock;
      --live;
      if (raising > 0) {
        removedWhileRaising = true;  // a raise may still call it, or be inside it
        return true;
      }
      // Let go of the callback only once the list is whole again: its captures may come
      // back here when they are destroyed.
      Fn gone;
      gone.swap(e.fn);
      while (!entries.empty() && entries.back().removedAt != kLive) entries.pop_back();
      if (entries.size() - live > live) Compact(nullptr);
      return true;
    }

    // Drops removed entries, keeping the order; only with no raise under way. Callbacks
    // still held by removed entries move to gone.
    void Compact(std::vector<Fn>* gone) {
      std::vector<std::size_t> moved(entries.size(), kNone);
      std::size_t to = 0;
      for (std::size_t from = 0; from < entries.size(); ++from) {
        Entry& e = entries[from];
        if (e.removedAt != kLive) {
          if (gone && e.fn) gone->emplace_back().swap(e.fn);
          continue;
        }
        moved[from] = to;
        if (e.sameBefore != kNone) e.sameBefore = moved[e.sameBefore];
        if (to != from) entries[to] = std::move(e);
        ++to;
      }
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(to), entries.end());
      for (auto& [key, at] : latest) at = moved[at];
    }
  };

  // Counts a raise under way; the last to end tidies up what was removed meanwhile.
  class Raise {
   public:
    explicit Raise(State& s) : s_(s) { ++s_.raising; }
    Raise(const Raise&) = delete;
    Raise& operator=(const Raise&) = delete;
    ~Raise() {
      if (--s_.raising > 0 || !s_.removedWhileRaising) return;
      s_.removedWhileRaising = false;
      std::vector<Fn> gone;
      s_.Compact(&gone);
    }

   private:
    State& s_;
  };

  std::shared_ptr<State> Copy() const {
    if (!state_ || state_->live == 0) return nullptr;
    auto copy = std::make_shared<State>();
    for (const Entry& e : state_->entries)
      if (e.removedAt == kLive) copy->Append(e.key, e.fn);
    return copy;
  }

  std::shared_ptr<State> state_;
  int nextAnon_ = 0;
};

// A listener list configured with the scene: listeners without arguments, raised in order.
using SceneEvent = Multicast<>;

}  // namespace eng
