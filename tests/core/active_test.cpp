// Whether an object is active in its tree: the kept flag must always equal the walk to the root,
// and the lifecycle calls that follow a change keep their order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {

// Drives a small object tree through switching, reparenting, copying, waking and removal, and
// compares both the activity flag and the exact sequence of lifecycle calls. Probe components
// write "object.Call" entries through this pointer into the running fixture's log. Take() empties
// that log, so each expectation covers just the calls since the previous Take() or clear. Walked()
// recomputes activity from the objects' own flags as the reference for the stored one.
std::vector<std::string>* g_log = nullptr;

// With no log set the call is dropped. The fixture's world is destroyed after TearDown has cleared
// the pointer, so whatever its components hear then is not recorded.
void Note(const eng::Component& c, const char* what) {
  if (g_log) g_log->push_back(c.gameObject()->name() + "." + what);
}

struct Probe : eng::ComponentT<Probe> {
  static constexpr const char* kTypeName = "Probe";
  void Awake() override { Note(*this, "Awake"); }
  void OnEnable() override { Note(*this, "OnEnable"); }
  void Start() override { Note(*this, "Start"); }
  void OnDisable() override { Note(*this, "OnDisable"); }
  void OnDestroy() override {
    // Records what the flag says at the moment of removal, so a flag cleared too early would show
    // up in the log.
    Note(*this, gameObject()->activeInHierarchy() ? "OnDestroy" : "OnDestroy(inactive)");
  }
};

// Switches `target` off the first time it is enabled, as a panel that closes itself at once.
struct OffOnEnable : eng::ComponentT<OffOnEnable> {
  static constexpr const char* kTypeName = "OffOnEnable";
  eng::Link<eng::GameObject> target;
  bool armed = true;
  void OnEnable() override {
    // Logged under its own word, so that it can be told from the OnEnable of a Probe on the same
    // object.
    Note(*this, "OffOnEnable");
    if (armed && target) {
      // Disarmed before the switch, so the target can be switched on again later and stay on.
      armed = false;
      target->SetActive(false);
    }
  }
};

// What the flag must say: the object and every parent up to the root are active.
bool Walked(const eng::GameObject& g) {
  for (const eng::GameObject* a = &g; a; a = a->parent())
    if (!a->activeSelf()) return false;
  return true;
}

// Goes down into inactive branches too, where a stale flag would otherwise go unnoticed.
void ExpectAgrees(const eng::GameObject& g, const std::string& step) {
  EXPECT_EQ(g.activeInHierarchy(), Walked(g)) << g.name() << " after " << step;
  for (auto& ch : g.children()) ExpectAgrees(*ch, step);
}

class ActiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    // a / b / c / d, with e (inactive) / f beside c.
    a = world.CreateObject("a");
    b = world.CreateObject("b", a);
    c = world.CreateObject("c", b);
    d = world.CreateObject("d", c);
    e = world.CreateObject("e", b);
    e->SetActive(false);
    f = world.CreateObject("f", e);
    // The probes come after e is switched off, so those on e and f have not woken when a test
    // begins; the first activation gives them Awake as well as OnEnable.
    for (eng::GameObject* g : {a, b, c, d, e, f}) g->AddComponent<Probe>();
    // Drops the calls made while the tree was built.
    log.clear();
  }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  eng::World world;
  eng::GameObject *a, *b, *c, *d, *e, *f;
};

TEST_F(ActiveTest, FlagFollowsEveryChangeOfActivityOrParent) {
  // A template stands outside the world's scene, so the loop over the scene's roots does not reach
  // it and it is checked separately after each step.
  eng::GameObject tmpl("tmpl");
  eng::GameObject* tmplMid = tmpl.AddChild("tmplMid");
  tmplMid->AddChild("tmplLeaf")->AddChild("tmplLeafChild");
  eng::GameObject* copy = nullptr;
  eng::GameObject* fresh = nullptr;
  // The steps build on each other: each starts from the tree the previous one left, and some use
  // `fresh` or `copy` set by an earlier step. The lambdas capture by reference, so they see those
  // pointers as they are when run. Reordering or removing a step changes what the later ones test.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"middle off", [&] { b->SetActive(false); }},
      {"middle on", [&] { b->SetActive(true); }},
      {"root off", [&] { a->SetActive(false); }},
      {"deeper off under an inactive root", [&] { c->SetActive(false); }},
      {"root on with the deeper one still off", [&] { a->SetActive(true); }},
      {"deeper on", [&] { c->SetActive(true); }},
      {"active subtree moved under the inactive branch", [&] { c->SetParent(e); }},
      {"inactive branch switched on with the subtree under it", [&] { e->SetActive(true); }},
      {"inactive branch off again", [&] { e->SetActive(false); }},
      {"subtree moved back", [&] { c->SetParent(b, false); }},
      {"inactive branch moved deep", [&] { e->SetParent(d); }},
      {"child of the inactive branch moved under an active one", [&] { f->SetParent(a); }},
      {"and back", [&] { f->SetParent(e); }},
      {"subtree moved to the scene's root", [&] { c->SetParent(nullptr); }},
      {"subtree moved back under the middle", [&] { c->SetParent(b); }},
      {"created under an inactive parent", [&] { fresh = world.CreateObject("fresh", f); }},
      {"its parent moved under an active one", [&] { f->SetParent(d); }},
      {"template middle off", [&] { tmplMid->SetActive(false); }},
      {"copied under an active parent", [&] { copy = world.Instantiate(tmpl, d); }},
      {"copy's parent off", [&] { d->SetActive(false); }},
      {"template middle on", [&] { tmplMid->SetActive(true); }},
      {"copied under an inactive parent", [&] { copy = world.Instantiate(tmpl, d); }},
      {"copy's parent on", [&] { d->SetActive(true); }},
      {"template root off", [&] { tmpl.SetActive(false); }},
      {"inactive template copied", [&] { copy = world.Instantiate(tmpl, fresh); }},
      {"inactive copy on", [&] { copy->SetActive(true); }},
      {"removal at the end of a frame",
       [&] {
         world.Destroy(e);
         world.Frame(1.f / 60);
       }},
      {"middle removed", [&] { world.DestroyImmediate(c); }},
  };
  for (const auto& [name, step] : steps) {
    step();
    // The roots are fetched anew for each step, since c is a root of its own for a while.
    for (auto& r : world.scene()->roots()) ExpectAgrees(*r, name);
    ExpectAgrees(tmpl, name);
  }
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(ActiveTest, SwitchingAMiddleObjectReachesOnlyActiveDescendants) {
  b->SetActive(false);
  // Parents hear before their children. e and f are missing because e is off by its own flag, so
  // nothing changes for them.
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.OnDisable", "c.OnDisable", "d.OnDisable"}));
  b->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.OnEnable", "c.OnEnable", "d.OnEnable"}));
  a->SetActive(false);
  c->SetActive(false);  // no calls: already inactive in the tree
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "c.OnDisable", "d.OnDisable"}));
  a->SetActive(true);
  // The wave stops at c, whose own flag was cleared meanwhile; d is still on by its own flag but
  // stays inactive below it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable", "b.OnEnable"}));
  EXPECT_FALSE(d->activeInHierarchy());
  c->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable", "d.OnEnable"}));
}

TEST_F(ActiveTest, ReparentingUnderAnInactiveObjectAndBack) {
  c->SetParent(e);
  // Moving below an inactive parent disables the subtree without destroying it, and leaves the
  // objects' own flags alone. That is why moving it back brings OnEnable but no second Awake.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable", "d.OnDisable"}));
  EXPECT_FALSE(d->activeInHierarchy());
  EXPECT_TRUE(d->activeSelf());
  c->SetParent(b);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable", "d.OnEnable"}));
  f->SetParent(nullptr);  // out from under the inactive e: wakes for the first time
  EXPECT_EQ(Take(), (std::vector<std::string>{"f.Awake", "f.OnEnable"}));
  EXPECT_TRUE(f->activeInHierarchy());
}

TEST_F(ActiveTest, CopiesWakeWhenTheirParentActivates) {
  eng::GameObject tmpl("rack");
  eng::GameObject* shelf = tmpl.AddChild("shelf");
  shelf->AddComponent<Probe>();
  eng::GameObject* tag = tmpl.AddChild("tag");
  tag->AddComponent<Probe>();
  tag->SetActive(false);

  eng::GameObject* copy = world.Instantiate(tmpl, e);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(copy->Find("shelf")->activeInHierarchy());
  e->SetActive(true);
  // Children wake in the order they were added: f was there before the copy. The copy's root has
  // no Probe and so no entry, and tag is silent because its cleared flag was copied with it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"e.Awake", "e.OnEnable", "f.Awake", "f.OnEnable",
                                              "shelf.Awake", "shelf.OnEnable"}));
  EXPECT_TRUE(copy->Find("shelf")->activeInHierarchy());
  EXPECT_FALSE(copy->Find("tag")->activeInHierarchy());
  EXPECT_FALSE(tag->activeSelf());  // the template keeps its own flags
  // A template has no parent, so its own root alone decides: it counts as active although its
  // probes have logged nothing.
  EXPECT_TRUE(tmpl.activeInHierarchy());
  EXPECT_FALSE(tag->activeInHierarchy());

  // An inactive template root gives an inactive copy under an active parent.
  tmpl.SetActive(false);
  EXPECT_FALSE(shelf->activeInHierarchy());
  eng::GameObject* second = world.Instantiate(tmpl, d);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(second->Find("shelf")->activeInHierarchy());
  second->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"shelf.Awake", "shelf.OnEnable"}));
}

TEST_F(ActiveTest, ConstructionScopeWakesWhatIsActiveWhenItCloses) {
  eng::GameObject* late = nullptr;
  eng::GameObject* toggled = nullptr;
  {
    eng::World::ConstructionScope scope(world);
    late = world.CreateObject("late", d);
    late->AddComponent<Probe>();
    toggled = world.CreateObject("toggled", d);
    toggled->AddComponent<Probe>();
    late->SetActive(false);
    toggled->SetActive(false);
    toggled->SetActive(true);
    EXPECT_TRUE(log.empty());
  }
  // What counts is the state when the scope closes. toggled went off and on inside it, yet gets a
  // single Awake and OnEnable and no OnDisable; late is off at that moment and gets nothing until
  // it is switched on.
  EXPECT_EQ(Take(), (std::vector<std::string>{"toggled.Awake", "toggled.OnEnable"}));
  late->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(ActiveTest, ObjectSwitchedOffWhileItsTreeWakes) {
  // c switches itself off in the middle of its components: the rest of c and all of d stay off.
  auto* self = c->AddComponent<OffOnEnable>();
  self->target = c;
  self->armed = false;
  // A second Probe behind the switching component: it must never be enabled in this wake.
  c->AddComponent<Probe>();
  Take();
  b->SetActive(false);
  Take();
  self->armed = true;
  b->SetActive(true);
  // c's first Probe is enabled, then OffOnEnable switches c off, which disables that Probe at
  // once. The Probe behind it was not enabled yet, so it gets neither call, and the wave does not
  // go on to d.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"b.OnEnable", "c.OnEnable", "c.OffOnEnable", "c.OnDisable"}));
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_FALSE(d->activeInHierarchy());
  EXPECT_TRUE(b->activeInHierarchy());

  // A child switched off by its parent's component while the parent wakes is skipped.
  c->SetActive(true);
  Take();
  auto* child = b->AddComponent<OffOnEnable>();
  child->target = c;
  child->armed = false;
  Take();
  a->SetActive(false);
  Take();
  child->armed = true;
  a->SetActive(true);
  // b's component acts before the wave reaches c, so c has no entries at all, not even an
  // OnDisable: it was still inactive from a being off.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable", "b.OnEnable", "b.OffOnEnable"}));
  EXPECT_FALSE(d->activeInHierarchy());
}

TEST_F(ActiveTest, EachComponentStartsOnceInTheFirstFrameItIsActive) {
  // Switched off and on before the first frame, and a component switched off and on: once each.
  b->SetActive(false);
  b->SetActive(true);
  auto* late = c->AddComponent<Probe>();
  late->SetEnabled(false);
  late->SetEnabled(true);
  d->SetActive(false);
  Take();
  world.Frame(1.f / 60);
  // The two entries for c belong to its two Probes, one Start each. d is off during this frame and
  // is left out.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "c.Start"}));
  // Inactive in its first frames, it starts in the frame after it is switched on.
  world.Frame(1.f / 60);
  d->SetActive(true);
  d->SetActive(false);
  d->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"d.OnEnable", "d.OnDisable", "d.OnEnable"}));
  world.Frame(1.f / 60);
  world.Frame(1.f / 60);
  // Two frames but one Start: the repeated switching neither lost the pending call nor queued it
  // twice.
  EXPECT_EQ(Take(), (std::vector<std::string>{"d.Start"}));
}

TEST_F(ActiveTest, RemovedObjectsKeepTheirFlagWhileTheyHearOfIt) {
  c->SetActive(false);
  Take();
  world.DestroyImmediate(b);
  // b hears OnDisable and then OnDestroy while its flag still says active. c and d were inactive
  // already, so they get no OnDisable. e and f never woke, and so hear nothing of their removal.
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.OnDisable", "b.OnDestroy", "c.OnDestroy(inactive)",
                                              "d.OnDestroy(inactive)"}));
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->childCount(), 0u);
}

}  // namespace
