#include "engine/core/Multicast.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
