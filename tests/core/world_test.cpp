/*
 * Tests the World: component lifecycle order, ticking, fixed steps, deep copies of templates,
 * removal, scene changes, layers and seeded random numbers. Most tests build objects, run frames
 * with Frame or Step, and then read either counters on the components or the shared log that Probe
 * writes through g_log. The fixture points g_log at its own log for the length of a test. The link
 * tests fill a template with references in many kinds of place, instantiate it, and compare the
 * copy with both the template and the world.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Null outside a test body's SetUp and TearDown. The fixture's world is destroyed after TearDown,
// so Probe checks the pointer and late calls go unlogged.
std::vector<std::string>* g_log = nullptr;

// Records every lifecycle call with its object's name.
class Probe : public eng::ComponentT<Probe> {
 public:
  static constexpr const char* kTypeName = "Probe";
  int configured = 0;
  eng::Link<eng::GameObject> target;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  int updates = 0, fixedUpdates = 0;

 private:
  void Log(const char* what) {
    if (g_log) g_log->push_back(gameObject()->name() + "." + what);
  }
};

struct Switcher : eng::ComponentT<Switcher> {
  static constexpr const char* kTypeName = "Switcher";
  void Update() override { world().LoadScene(1); }
};

// Removes its target at once from its Start, while the target may still wait for its own.
struct Remover : eng::ComponentT<Remover> {
  static constexpr const char* kTypeName = "Remover";
  eng::Link<eng::GameObject> target;
  void Start() override {
    if (target) world().DestroyImmediate(target);
  }
};

// Overrides LateUpdate only, in a base between it and Component.
struct LateBase : eng::Component {
  void LateUpdate() override { ++lates; }
  int lates = 0;
};
// The override sits in LateBase, so finding which phases to call must look at inherited overrides,
// not just those LateOnly declares itself.
struct LateOnly : eng::ComponentT<LateOnly, LateBase> {
  static constexpr const char* kTypeName = "LateOnly";
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  eng::World world;
};

TEST_F(WorldTest, LifecycleOrderAcrossActivationAndRemoval) {
  auto* a = world.CreateObject("a");
  auto* p = a->AddComponent<Probe>();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  world.Frame(1.f / 60);
  EXPECT_EQ(log.back(), "a.Start");
  EXPECT_EQ(p->updates, 1);
  a->SetActive(false);
  world.Frame(1.f / 60);
  EXPECT_EQ(p->updates, 1);  // no calls while inactive
  a->SetActive(true);
  // The object has just been made active again, which adds a second OnEnable but no second Start.
  // Removal then gives OnDisable before OnDestroy.
  world.Destroy(a);
  EXPECT_NE(world.Find("a"), nullptr);  // removal waits for the end of the frame
  world.Frame(1.f / 60);
  EXPECT_EQ(world.Find("a"), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable",
                                           "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(WorldTest, AStartThatRemovesAnotherWaitingComponentSkipsIt) {
  // Both wait for their first frame; the first one's Start removes the second and a third that
  // is waiting too but not yet enabled.
  auto* first = world.CreateObject("first")->AddComponent<Remover>();
  auto* second = world.CreateObject("second");
  second->AddComponent<Probe>();
  // This probe is awake but disabled, so it is waiting for a Start too. Destroying its object must
  // take both probes off the waiting list, and each gets its OnDestroy, hence the count of 2.
  auto* parked = second->AddComponent<Probe>();
  parked->SetEnabled(false);
  first->target = second;
  world.Frame(1.f / 60);
  world.Frame(1.f / 60);
  EXPECT_EQ(world.Find("second"), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "second.Start"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "second.OnDestroy"), 2);
}

TEST_F(WorldTest, EveryPhaseReachesWhatOverridesItAndALateEnableStillStarts) {
  auto* ticking = world.CreateObject("ticking")->AddComponent<Probe>();
  auto* late = world.CreateObject("late")->AddComponent<LateOnly>();
  auto* parked = world.CreateObject("parked")->AddComponent<Probe>();
  parked->SetEnabled(false);
  // The tick mask holds just the phases a component overrides: late for LateOnly, fixed and normal
  // update for Probe.
  EXPECT_EQ(late->ticks(), eng::Component::kTickLate);
  EXPECT_EQ(ticking->ticks(), eng::Component::kTickFixed | eng::Component::kTickUpdate);
  // Half a second is 30 frames of 1/60 s and 25 fixed steps of 0.02 s.
  world.Step(0.5);
  EXPECT_EQ(ticking->updates, 30);
  EXPECT_EQ(ticking->fixedUpdates, 25);
  EXPECT_EQ(late->lates, 30);
  EXPECT_EQ(parked->updates, 0);
  // Enabled many frames after the others started: its Start still comes, once, then updates.
  parked->SetEnabled(true);
  world.Step(0.1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "parked.Start"), 1);
  EXPECT_EQ(parked->updates, 6);
  // Removed while others tick: the list closes up and the rest go on.
  world.DestroyImmediate(ticking->gameObject());
  world.Step(0.1);
  // LateOnly was ticked in all three steps, 30 + 6 + 6 = 42, and parked in the last two, 6 + 6 =
  // 12. A wrong total would mean that removing an entry skipped a neighbour or ticked it twice.
  EXPECT_EQ(late->lates, 42);
  EXPECT_EQ(parked->updates, 12);
}

TEST_F(WorldTest, ObjectCreatedInactiveWakesOnFirstActivation) {
  auto* a = world.CreateObject("a");
  a->SetActive(false);
  a->AddComponent<Probe>();
  EXPECT_TRUE(log.empty());
  a->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

// Adds a probe to its own object when it wakes, as components that fetch a helper do.
struct AddsOnWake : eng::ComponentT<AddsOnWake> {
  static constexpr const char* kTypeName = "AddsOnWake";
  void Awake() override {
    for (int i = 0; i < 8; ++i) gameObject()->AddComponent<Probe>();  // moves the list
  }
};

TEST_F(WorldTest, ComponentsAddedWhileWakingAreWokenOnce) {
  auto* a = world.CreateObject("a");
  a->SetActive(false);
  // Added first so that its Awake runs while the object's components are still being woken, with
  // one probe waiting behind it. Its eight new probes plus that one make nine, and each must get
  // one Awake and one OnEnable.
  a->AddComponent<AddsOnWake>();
  a->AddComponent<Probe>();
  a->SetActive(true);
  EXPECT_EQ(a->GetComponents<Probe>().size(), 9u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.Awake"), 9);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnEnable"), 9);
}

TEST_F(WorldTest, ConstructionScopeWakesAfterConfiguration) {
  Probe* p;
  {
    // Holds back Awake and OnEnable until the scope ends, so fields set after AddComponent are in
    // place when they run. The inner block is what ends the scope before the checks.
    eng::World::ConstructionScope scope(world);
    p = world.CreateObject("a")->AddComponent<Probe>();
    p->configured = 7;
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  EXPECT_EQ(p->configured, 7);
}

TEST_F(WorldTest, FixedStepsFollowAccumulatedGameTime) {
  auto* p = world.CreateObject("a")->AddComponent<Probe>();
  world.Step(1.0);  // 60 frames of 1/60 s: 50 steps of 0.02 s
  EXPECT_EQ(p->fixedUpdates, 50);
  // At scale zero frames still run, but game time stands still, so no fixed step becomes due.
  world.time.timeScale = 0;
  world.Step(1.0);
  EXPECT_EQ(p->fixedUpdates, 50);
  EXPECT_NEAR(world.time.time, 1.0, 1e-6);
}

TEST_F(WorldTest, PhysicsStepsStopAtSixteenAFrameAndTheRestIsDropped) {
  auto* p = world.CreateObject("a")->AddComponent<Probe>();
  world.time.timeScale = 3;
  // One third of a second at scale 3 is one game second, or 50 steps of 0.02 s. Sixteen run and
  // the other 34 are discarded instead of being caught up in later frames.
  world.Frame(1.f / 3);  // a whole game second: 50 steps' worth
  EXPECT_EQ(p->fixedUpdates, 16);
  EXPECT_NEAR(world.time.time, 1.0, 1e-6);  // game time is not held back
  world.time.timeScale = 1;
  world.Frame(0.01f);  // nothing was carried over: half a step is not enough
  EXPECT_EQ(p->fixedUpdates, 16);
  // The second 0.01 s completes one 0.02 s step, so a part step is carried over even though the
  // surplus above was not.
  world.Frame(0.01f);
  EXPECT_EQ(p->fixedUpdates, 17);
}

TEST_F(WorldTest, InstantiateCopiesDeeplyAndRemapsInnerReferences) {
  // The template is built on its own, not through the world, so its components are not woken; only
  // the copy made by Instantiate logs calls.
  eng::GameObject tmpl("rack");
  auto* shelf = tmpl.AddChild("shelf");
  auto* probe = tmpl.AddComponent<Probe>();
  probe->target = shelf;
  probe->configured = 3;
  shelf->SetLocalPosition({1, 2, 3});
  EXPECT_TRUE(log.empty());  // templates get no calls

  auto* root = world.CreateObject("root");
  root->SetLocalPosition({10, 0, 0});
  auto* copy = world.Instantiate(tmpl, root);
  auto* cp = copy->GetComponent<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_NE(cp, probe);
  EXPECT_EQ(cp->configured, 3);
  // The template's probe pointed at the template's shelf; the copied probe must point at the shelf
  // within the copy.
  EXPECT_EQ(cp->target, copy->Find("shelf"));
  // The root's (10, 0, 0) plus the shelf's local (1, 2, 3) gives (11, 2, 3), so the copy really
  // hangs under root.
  EXPECT_EQ(copy->Find("shelf")->position(), eng::Vec3(11, 2, 3));
  EXPECT_EQ(log, (std::vector<std::string>{"rack.Awake", "rack.OnEnable"}));
}

// A second, non-first base of a component: a link typed as it points into the middle of the
// component.
struct Marker {
  virtual ~Marker() = default;
  int mark = 0;
};
struct Marked : eng::ComponentT<Marked>, Marker {
  static constexpr const char* kTypeName = "Marked";
};

struct LinkPair {
  eng::Link<eng::GameObject> object;
  eng::Link<Probe> probe;
};

// Makes and drops links while it is copied, as a copy constructor with temporaries does.
struct Churn {
  Churn() = default;
  // Makes 40 temporary links to the same object, moves them by growing the vector, and destroys
  // them all before the copy is finished. Remapping must still find seen and must not touch the
  // links that are gone.
  Churn(const Churn& o) : seen(o.seen) {
    std::vector<eng::Link<eng::GameObject>> scratch(40, o.seen);
    scratch.resize(100);  // moves them all once more
  }
  eng::Link<eng::GameObject> seen;
};

// Each link member is a different place where a reference can sit: a vector, an array, a nested
// struct, a vector of structs, a pointer to a second base, a checked Ref and a type with its own
// copy constructor. cloned counts the OnCloned calls.
struct Wiring : eng::ComponentT<Wiring> {
  static constexpr const char* kTypeName = "Wiring";
  std::vector<eng::Link<eng::GameObject>> many;
  std::array<eng::Link<eng::GameObject>, 2> fixed;
  LinkPair pair;
  std::vector<LinkPair> pairs;
  eng::Link<Marker> viaBase;
  eng::Ref<eng::GameObject> watched;
  eng::Ref<eng::GameObject> gone;
  Churn churn;
  int cloned = 0;
  void OnCloned() override { ++cloned; }
};

TEST_F(WorldTest, LinksAnywhereInACopiedComponentFollowTheCopy) {
  eng::GameObject* outside = world.CreateObject("outside");
  eng::GameObject tmpl("rack");
  eng::GameObject* a = tmpl.AddChild("a");
  eng::GameObject* b = tmpl.AddChild("b");
  Probe* probe = b->AddComponent<Probe>();
  Marked* marked = a->AddComponent<Marked>();
  Wiring* w = tmpl.AddComponent<Wiring>();
  // Mixes what must be remapped (the template root and its children) with what must not (null and
  // an object outside the template).
  w->many = {&tmpl, a, b, nullptr, outside};
  w->fixed = {b, a};
  w->pair = {a, probe};
  w->pairs = {{b, probe}, {outside, nullptr}};
  w->viaBase = marked;
  w->watched = a;
  eng::GameObject* doomed = world.CreateObject("doomed");
  // The target is destroyed before the copy is made, so the copy has to deal with a Ref that is
  // already empty and give an empty one.
  w->gone = doomed;
  world.DestroyImmediate(doomed);
  w->churn.seen = b;

  eng::GameObject* copy = world.Instantiate(tmpl);
  eng::GameObject* ca = copy->Find("a");
  eng::GameObject* cb = copy->Find("b");
  auto* cw = copy->GetComponent<Wiring>();
  auto* cprobe = cb->GetComponent<Probe>();
  using Links = std::vector<eng::Link<eng::GameObject>>;
  EXPECT_EQ(cw->many, (Links{copy, ca, cb, nullptr, outside}));  // outside stays outside
  EXPECT_EQ(cw->fixed[0], cb);
  EXPECT_EQ(cw->fixed[1], ca);
  EXPECT_EQ(cw->pair.object, ca);
  EXPECT_EQ(cw->pair.probe, cprobe);
  ASSERT_EQ(cw->pairs.size(), 2u);
  EXPECT_EQ(cw->pairs[0].object, cb);
  EXPECT_EQ(cw->pairs[0].probe, cprobe);
  EXPECT_EQ(cw->pairs[1].object, outside);
  EXPECT_EQ(cw->pairs[1].probe, nullptr);
  // The cast moves the pointer to the Marker part inside Marked. The link in the copy must land on
  // that same part of the copied component, not on the component's start.
  EXPECT_EQ(cw->viaBase.get(), static_cast<Marker*>(ca->GetComponent<Marked>()));
  EXPECT_EQ(cw->churn.seen, cb);
  // One call on the copy, while the template's own count stays 0 below.
  EXPECT_EQ(cw->cloned, 1);
  // A liveness-checked reference follows too, and watches the copy's object.
  EXPECT_EQ(cw->watched.get(), ca);
  EXPECT_FALSE(cw->gone);
  // The template keeps its own.
  EXPECT_EQ(w->many, (Links{&tmpl, a, b, nullptr, outside}));
  EXPECT_EQ(w->pair.probe, probe);
  EXPECT_EQ(w->watched.get(), a);
  EXPECT_EQ(w->cloned, 0);
  // Destroying the copy's child empties the copy's Ref only, which shows that it no longer watches
  // the template's object.
  world.DestroyImmediate(ca);
  EXPECT_FALSE(cw->watched);
  EXPECT_EQ(w->watched.get(), a);
  // Links made outside an instantiation are left alone by the next one.
  eng::Link<eng::GameObject> kept = a;
  const Links keptMany{a, b};
  world.Instantiate(tmpl);
  EXPECT_EQ(kept, a);
  EXPECT_EQ(keptMany, (Links{a, b}));
}

TEST_F(WorldTest, DelayedDestroyAndFindOfType) {
  auto* a = world.CreateObject("a");
  a->AddComponent<Probe>();
  world.CreateObject("b")->AddComponent<Probe>();
  EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 2u);
  // The delay is 0.5 s: the object is still there after 0.4 s and gone after 0.6 s.
  world.Destroy(a, 0.5f);
  world.Step(0.4);
  EXPECT_NE(world.Find("a"), nullptr);
  world.Step(0.2);
  EXPECT_EQ(world.Find("a"), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(WorldTest, RefEmptiesWhenObjectIsRemoved) {
  auto* a = world.CreateObject("a");
  eng::Ref<eng::GameObject> ref(a);
  EXPECT_TRUE(ref);
  world.DestroyImmediate(a);
  EXPECT_FALSE(ref);
}

TEST_F(WorldTest, SceneChangeHappensAtEndOfFrame) {
  world.RegisterScene(
      0, "first", [](eng::World& w, eng::Scene&) { w.CreateObject("one")->AddComponent<Probe>(); });
  world.RegisterScene(1, "second", [](eng::World& w, eng::Scene&) { w.CreateObject("two"); });
  // With no frame running the load takes effect at once, as the next check shows. Switcher asks
  // for scene 1 from within an Update instead, while its own object belongs to the scene being
  // left.
  world.LoadScene(0);
  EXPECT_EQ(world.sceneIndex(), 0);
  world.Find("one")->AddComponent<Switcher>();
  world.Frame(1.f / 60);  // Start only
  world.Frame(1.f / 60);
  EXPECT_EQ(world.sceneIndex(), 1);
  EXPECT_EQ(world.Find("one"), nullptr);
  EXPECT_NE(world.Find("two"), nullptr);
  // Scene "second" has no probe, so the last entry comes from the removal of the first scene's
  // object.
  EXPECT_EQ(log.back(), "one.OnDestroy");
}

TEST_F(WorldTest, LayersByName) {
  EXPECT_EQ(world.NameToLayer("Default"), 0);
  EXPECT_EQ(world.NameToLayer("Nope"), -1);
  const int l = world.AddLayer("IgnoreCamera");
  // Names added at run time get indices from 8 upwards, and adding a name again returns the index
  // it already has.
  EXPECT_GE(l, 8);
  EXPECT_EQ(world.AddLayer("IgnoreCamera"), l);
  EXPECT_EQ(world.LayerToName(l), "IgnoreCamera");
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  eng::Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    const float f = a.Range(-2.f, 2.f);
    // The result is dropped, but b must make the same draws as a, or the next integer comparison
    // would be out of step.
    b.Range(-2.f, 2.f);
    EXPECT_GE(f, -2.f);
    EXPECT_LE(f, 2.f);
    EXPECT_LE(glm::length(a.InsideUnitSphere()), 1.f + 1e-6f);
    b.InsideUnitSphere();
  }
  // An empty or reversed range gives the lower bound. For integers the upper bound is otherwise
  // left out: Range(3, 7) yields 3 to 6.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
