/*
 * Checks the order, removal and re-entrancy rules of eng::Multicast, a list of callbacks raised
 * together. The small tests each change a list, often from inside a callback, and compare the log
 * the listeners wrote. The rule behind most of them is that a raise calls the list it began with,
 * while changes show in the next raise, even one nested in the first. The last test runs the same
 * random operations on eng::Multicast and on a simple copying model, and requires equal logs.
 */
#include "engine/core/Multicast.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnEvent() { log->push_back(name); }
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(Multicast, RaisingEmptyDoesNothing) {
  eng::Multicast<> m;
  m.Invoke();
  EXPECT_TRUE(m.empty());
  EXPECT_FALSE(m.Remove(eng::DelegateKey::Owner(nullptr)));
}

TEST(Multicast, CallsInOrderAndRemovesLatestMatch) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  eng::Multicast<int> m;
  m.Add(&a, &Listener::OnValue);
  m.Add(&b, &Listener::OnValue);
  m.Add(&a, &Listener::OnValue);  // twice: called twice
  m.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
  log.clear();
  EXPECT_TRUE(m.Remove(&a, &Listener::OnValue));  // the latest a goes, the first stays
  m.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
  log.clear();
  Listener stranger{&log, "s"};
  EXPECT_FALSE(m.Remove(&stranger, &Listener::OnValue));
  EXPECT_EQ(m.size(), 2u);
}

TEST(Multicast, SameObjectDifferentMethodsAreDifferentEntries) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  eng::Multicast<> m;
  m.Add(&a, &Listener::OnEvent);
  eng::Multicast<int> other;
  other.Add(&a, &Listener::OnValue);
  EXPECT_TRUE(m.Remove(&a, &Listener::OnEvent));
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(other.size(), 1u);
}

TEST(Multicast, ListChangedDuringRaiseAppliesToNextRaise) {
  std::vector<std::string> log;
  eng::Multicast<> m;
  int calls = 0;
  // The key is what lets the callback remove itself, since a bare lambda gives nothing to match
  // on. The first raise began with this one entry, so "late" is silent until the second raise,
  // when it is the only entry left.
  m.Add(eng::DelegateKey::Owner(&calls, 1), [&] {
    ++calls;
    m.Remove(eng::DelegateKey::Owner(&calls, 1));
    m.Add([&] { log.push_back("late"); });
  });
  m.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.empty());
  m.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

// What one listener does to the list while it is being raised; b and c come after it.
TEST(Multicast, RaiseUnderWayCallsTheListItBeganWith) {
  // first is the log expected from the raise in which the list changes, second the log of the
  // raise after it. For "add", d is missing from first and comes last in second.
  struct Case {
    const char* name;
    std::vector<std::string> first, second;
  };
  const Case cases[] = {
      {"remove-later", {"a", "b", "c"}, {"a", "c"}},  {"remove-self", {"a", "b", "c"}, {"b", "c"}},
      {"add", {"a", "b", "c"}, {"a", "b", "c", "d"}}, {"clear", {"a", "b", "c"}, {}},
      {"clear-add", {"a", "b", "c"}, {"d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string what = c.name;
    std::vector<std::string> log;
    eng::Multicast<> m;
    Listener b{&log, "b"}, cl{&log, "c"}, d{&log, "d"};
    bool done = false;
    m.Add(eng::DelegateKey::Owner(&log), [&] {
      log.push_back("a");
      // exchange returns the old value, so the list is changed in the first raise only; the second
      // raise just logs "a" and shows the result.
      if (std::exchange(done, true)) return;
      if (what == "remove-later") {
        EXPECT_TRUE(m.Remove(&b, &Listener::OnEvent));
      }
      if (what == "remove-self") {
        EXPECT_TRUE(m.Remove(eng::DelegateKey::Owner(&log)));
      }
      // rfind with position 0 is a prefix test that matches both "clear" and "clear-add". Clearing
      // must come before the add below, or d would be dropped too.
      if (what.rfind("clear", 0) == 0) m.Clear();
      if (what == "add" || what == "clear-add") m.Add(&d, &Listener::OnEvent);
    });
    m.Add(&b, &Listener::OnEvent);
    m.Add(&cl, &Listener::OnEvent);
    m.Invoke();
    EXPECT_EQ(log, c.first);
    log.clear();
    m.Invoke();
    EXPECT_EQ(log, c.second);
  }
}

TEST(Multicast, RaiseInsideARaiseSeesTheListAsChangedSoFar) {
  std::vector<std::string> log;
  Listener b{&log, "b"}, c{&log, "c"};
  eng::Multicast<> m;
  int depth = 0;
  // The outer raise logs a0, then the inner one logs a1 and c, as b is already gone from the list.
  // Back in the outer raise, b is still called and c is not. The depth check stops the inner call
  // from raising again.
  m.Add([&] {
    log.push_back("a" + std::to_string(depth));
    if (depth++ > 0) return;
    m.Remove(&b, &Listener::OnEvent);
    m.Add(&c, &Listener::OnEvent);
    m.Invoke();  // without b, with c
  });
  m.Add(&b, &Listener::OnEvent);
  m.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "c", "b"}));
}

TEST(Multicast, ListDestroyedByItsOwnCallbackFinishesTheRaise) {
  std::vector<std::string> log;
  auto m = std::make_unique<eng::Multicast<>>();
  // The callback destroys the list whose Invoke is still on the stack. The second entry must still
  // run, so the raise cannot depend on the Multicast object staying alive.
  m->Add([&] { m.reset(); });
  m->Add([&] { log.push_back("after"); });
  m->Invoke();
  EXPECT_EQ(m, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST(Multicast, CopyIsIndependent) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  eng::Multicast<> m;
  m.Add(&a, &Listener::OnEvent);
  m.Add(&b, &Listener::OnEvent);
  m.Add(&a, &Listener::OnEvent);
  // The copy is taken after a removal from the middle, so it starts as a, a. Removing the latest a
  // and adding b gives a, b there, while the original still calls a twice after the copy is
  // cleared.
  m.Remove(&b, &Listener::OnEvent);
  eng::Multicast<> copy = m;
  EXPECT_TRUE(copy.Remove(&a, &Listener::OnEvent));
  copy.Add(&b, &Listener::OnEvent);
  copy.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  copy.Clear();
  m.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
}

// Captures may hold what the game frees with them, so a removed listener lets go at once, or
// when the raise that may still call it ends.
TEST(Multicast, RemovedListenerLetsGoOfItsCapturesWhenNoRaiseNeedsThem) {
  eng::Multicast<> m;
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  m.Add(eng::DelegateKey::Owner(&m, 1), [held] {});
  m.Add(eng::DelegateKey::Owner(&m, 2), [] {});
  m.Add(eng::DelegateKey::Owner(&m, 3), [] {});
  // From here the listener's capture is the only owner, so watch expires exactly when the listener
  // lets go of it.
  held.reset();
  EXPECT_TRUE(m.Remove(eng::DelegateKey::Owner(&m, 1)));
  EXPECT_TRUE(watch.expired());

  auto token = std::make_shared<int>(0);
  watch = token;
  m.Add(eng::DelegateKey::Owner(&m, 4), [token] {});
  token.reset();
  bool heldDuringRaise = false;
  m.Add(eng::DelegateKey::Owner(&m, 5), [&] {
    // Listener 4 has already been called by now, yet its capture must stay until Invoke returns.
    // Entries 2, 3 and 5 remain, hence the size of 3.
    m.Remove(eng::DelegateKey::Owner(&m, 4));
    heldDuringRaise = !watch.expired();
  });
  m.Invoke();
  EXPECT_TRUE(heldDuringRaise);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(m.size(), 3u);
}

// The list as it was first written: every change copies it, and a raise walks the copy it
// began with. Long random runs, with listeners changing the list while raised, must give
// the same calls.
template <class... Args>
class CopyingMulticast {
 public:
  using Fn = std::function<void(Args...)>;
  void Add(eng::DelegateKey key, Fn fn) {
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    next->push_back({key, std::move(fn)});
    list_ = std::move(next);
  }
  bool Remove(const eng::DelegateKey& key) {
    if (!list_) return false;
    // Walks from the back so that the latest match goes. The test runs before the decrement, so
    // the unsigned index ends the loop at 0 without wrapping.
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
  void Invoke(Args... args) const {
    // Sharing ownership keeps the old entries alive while a callback replaces or clears list_.
    auto snapshot = list_;
    if (!snapshot) return;
    for (const auto& e : *snapshot) e.fn(args...);
  }
  std::size_t size() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  struct Entry {
    eng::DelegateKey key;
    Fn fn;
  };
  using List = std::vector<Entry>;
  // Held as const because a running Invoke may share it; Add and Remove build a new list and swap
  // the pointer.
  std::shared_ptr<const List> list_;
};

// Runs one random history on the list type M. Two runs with the same seed make the same choices
// only while their lists behave alike, because callbacks draw from the same rng; a difference in
// the calls therefore shows up in the log.
template <class M>
struct RandomRun {
  M m;
  std::mt19937 rng;
  std::vector<long> log;
  int owners[5] = {};  // few keys, so most are subscribed several times
  long nextLabel = 0;
  int depth = 0;

  explicit RandomRun(unsigned seed) : rng(seed) {}
  unsigned Roll(unsigned n) { return static_cast<unsigned>(rng() % n); }
  // Five owners times two numbers make ten possible keys.
  eng::DelegateKey AnyKey() { return eng::DelegateKey::Owner(&owners[Roll(5)], int(Roll(2))); }

  void AddOne() {
    const long label = nextLabel++;
    m.Add(AnyKey(), [this, label](int v) {
      // v is the raise depth, 1 to 3, so listener 7 called at depth 2 logs 702 before its change
      // and 750 after it. The second entry reads the captures again, even if the listener has just
      // removed itself.
      log.push_back(label * 100 + v);
      Change(true);
      log.push_back(label * 100 + 50);  // still itself after changing the list
    });
  }
  // Between raises the list changes every step; a listener being raised changes it now and
  // then, and seldom clears it.
  void Change(bool raising) {
    const unsigned r = Roll(raising ? 40 : 100);
    // These are cumulative limits. Between raises, out of 100 rolls 40 add, 35 remove, 20 raise,
    // one clears and four do nothing. Inside a raise, out of 40 rolls 8 add, 8 remove, 2 raise and
    // one clears in 1 of 20 cases.
    const unsigned adds = raising ? 8 : 40, removes = raising ? 16 : 75, raises = raising ? 18 : 95;
    if (r < adds) {
      AddOne();
    } else if (r < removes) {
      log.push_back(m.Remove(AnyKey()) ? -1 : -2);
    } else if (r < raises && depth < 3) {
      ++depth;
      m.Invoke(depth);
      --depth;
    } else if (r == raises && (!raising || Roll(20) == 0)) {
      m.Clear();
    }
    log.push_back(-1000 - static_cast<long>(m.size()));
  }
};

TEST(Multicast, RandomRunsCallAsTheCopyingListDid) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    RandomRun<eng::Multicast<int>> fast(seed);
    RandomRun<CopyingMulticast<int>> model(seed);
    for (int step = 0; step < 600; ++step) {
      fast.Change(false);
      model.Change(false);
    }
    ASSERT_EQ(fast.log, model.log);
    // A step that calls no listener logs at most two entries, a removal result and a size, so 600
    // steps give at most 1200. More than that proves listeners were really called.
    EXPECT_GT(fast.log.size(), 1200u);
  }
}

}  // namespace
