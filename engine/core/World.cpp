/*
 * Owns the loaded scene's object tree and carries its components through their lifecycle, frame by
 * frame. A component enters through Register and Activate: Awake and OnEnable run at once, or
 * after the outermost construction scope closes, while Start waits for RunStarts. Frame advances
 * the clock, then runs Starts, physics steps, updates and sequences in a fixed order, and leaves
 * queued removals and a scene change to its end. Object removals come together in RemoveTree,
 * which nulls list entries instead of shifting them, so index loops in progress stay valid;
 * CompactComponents closes the gaps later.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace eng {

namespace {
World* g_current = nullptr;
// LayerToName returns a reference, so its answer for an index out of range has to outlive the
// call.
const std::string kNoLayer;
}  // namespace

World* World::current() { return g_current; }

World::World(std::uint32_t seed) : random(seed) {
  // Worlds nest: the newest becomes current and its destructor hands back to the one before.
  // previous_ is a raw pointer, so they must end in reverse order of construction.
  previous_ = g_current;
  g_current = this;
  // Slots 3, 6 and 7 stay empty, and AddLayer does not fill them because it starts at 8.
  layers_[0] = "Default";
  layers_[1] = "TransparentFX";
  layers_[2] = "Ignore Raycast";
  layers_[4] = "Water";
  layers_[5] = "UI";
}

World::~World() {
  // Done first, while the scheduler and lists still exist and this world has not been replaced as
  // current: the removal calls OnDisable and OnDestroy.
  UnloadScene();
  if (g_current == this) g_current = previous_;
}

// ---- Components -------------------------------------------------------------------------

World& Component::world() const { return *gameObject_->world(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

// Enabling goes through Activate, so a component may get its first OnEnable and its place in the
// Start queue here. Disabling leaves its sequences running.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!gameObject_ || !gameObject_->world() || destroyed_) return;
  if (on) {
    gameObject_->world()->Activate(this);
  } else if (enableCalled_) {
    // Cleared before the call, so a Deactivate reached from inside OnDisable does not call it a
    // second time.
    enableCalled_ = false;
    OnDisable();
  }
}

// Only the object's active state counts, not enabled_: a disabled component can still start
// sequences. A refused call returns a default id.
CoroutineId Component::StartCoroutine(Task task) {
  // Like the object's own behaviour, a sequence needs a live, active object to run on.
  if (!gameObject_ || !gameObject_->world() || destroyed_ || !gameObject_->activeInHierarchy())
    return {};
  return gameObject_->world()->scheduler().Start(this, std::move(task));
}

void Component::StopCoroutine(CoroutineId id) {
  if (gameObject_ && gameObject_->world()) gameObject_->world()->scheduler().Stop(id);
}

void Component::StopAllCoroutines() {
  if (gameObject_ && gameObject_->world()) gameObject_->world()->scheduler().StopAll(this);
}

// The component remembers its index in each list, which lets RemoveTree clear its entries without
// a search. ticks() is asked once, here; a different answer later has no effect on the stored
// mask.
void World::Register(Component* c) {
  c->slot_ = components_.size();
  components_.push_back(c);
  c->ticks_ = c->ticks();
  if (c->ticks_ != 0) {
    c->tickSlot_ = ticking_.size();
    ticking_.push_back(c);
  }
}

// Brings a component as far as its state allows, and may be called repeatedly: the flags let Awake
// run once and OnEnable once per enabling. Each flag is set before its callback, so a nested call
// does not repeat it. Awake does not depend on enabled_, but OnEnable and Start do.
void World::Activate(Component* c) {
  if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  if (constructionDepth_ > 0) {
    pendingWake_.push_back(c);
    return;
  }
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed the component or deactivated its object. In the second case a later
    // activation finds awoken_ set and goes straight on to OnEnable.
    if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
  // Marked rather than searched for: a scene wakes thousands of components at once.
  if (c->enabled_ && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
}

void World::Deactivate(Component* c, bool stopSequences) {
  // OnDisable answers only an earlier OnEnable, so a component that was never enabled hears
  // nothing.
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (stopSequences) scheduler_.StopAll(c);
}

void World::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  while (!pendingWake_.empty()) {
    std::vector<Component*> batch;
    // Swapped out because an Awake may open a scope of its own: its components go into the emptied
    // pendingWake_ and wake when that inner scope closes, before the rest of this batch.
    batch.swap(pendingWake_);
    for (Component* c : batch) Activate(c);
  }
}

void World::RunStarts() {
  // A batch still in progress blocks a nested call. Components queued by a running Start land in
  // pendingStart_ and wait for the next call.
  if (pendingStart_.empty() || !startBatch_.empty()) return;
  // A member, not a local: a Start may remove other components of the batch at once, and the
  // removal clears them from here (RemoveTree).
  startBatch_.swap(pendingStart_);
  for (std::size_t i = 0; i < startBatch_.size(); ++i) {
    Component* c = startBatch_[i];
    if (!c || c->started_ || c->destroyed_) continue;
    if (!c->isActiveAndEnabled()) {
      // Not looked at again every frame: Activate queues it when it is first enabled.
      c->startQueued_ = false;
      continue;
    }
    // Tick skips components without this flag, so no update reaches a component before its Start
    // has begun.
    c->started_ = true;
    c->Start();
  }
  startBatch_.clear();
}

// Closes the gaps while keeping registration order, which is also the update order. For example
// [A, null, C] becomes [A, C] and C's slot_ goes from 2 to 1. It must not run while Tick walks
// ticking_, since the indices shift.
void World::CompactComponents() {
  if (!componentsDirty_) return;
  componentsDirty_ = false;
  std::size_t w = 0;
  for (std::size_t r = 0; r < components_.size(); ++r) {
    if (!components_[r]) continue;
    components_[w] = components_[r];
    components_[w]->slot_ = w;
    ++w;
  }
  components_.resize(w);
  w = 0;
  for (std::size_t r = 0; r < ticking_.size(); ++r) {
    if (!ticking_[r]) continue;
    ticking_[w] = ticking_[r];
    ticking_[w]->tickSlot_ = w;
    ++w;
  }
  ticking_.resize(w);
}

// ---- Objects ----------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  if (parent) {
    GameObject* g = parent->AddChild(std::move(name));
    g->world_ = this;
    if (parent->activeInHierarchy()) g->PropagateActive();
    return g;
  }
  // A root needs a scene to own it. The one made here keeps buildIndex -1, the same value
  // sceneIndex gives when there is no scene.
  if (!scene_) {
    scene_ = std::make_unique<Scene>();
    scene_->name = "Untitled";
  }
  auto g = std::make_unique<GameObject>(std::move(name));
  g->world_ = this;
  GameObject* raw = g.get();
  scene_->roots_.push_back(std::move(g));
  return raw;
}

// Lists a parent before its children; Instantiate's active flags and the systems' removal call
// depend on that order.
void World::Collect(GameObject& g, std::vector<GameObject*>& out) {
  out.push_back(&g);
  for (auto& ch : g.children_) Collect(*ch, out);
}

GameObject* World::Instantiate(const GameObject& tmpl, GameObject* parent) {
  // A copy asked for while another is being made (from a copy constructor) keeps its own books.
  std::unique_ptr<CloneState> nested;
  CloneState& st = clone_.busy ? *(nested = std::make_unique<CloneState>()) : clone_;
  st.busy = true;
  st.map.Clear();
  std::vector<Component*> comps;
  // Copy the tree node by node, then give it to the world.
  std::function<std::unique_ptr<GameObject>(const GameObject&)> copy = [&](const GameObject& src) {
    auto g = std::make_unique<GameObject>(src.name());
    st.map.Add(&src, g.get(), sizeof(GameObject), g.get());
    g->active_ = src.active_;
    g->layer_ = src.layer_;
    g->localPosition_ = src.localPosition_;
    g->localRotation_ = src.localRotation_;
    g->localScale_ = src.localScale_;
    for (auto& c : src.components_) {
      if (c->destroyed_) continue;
      auto cc = c->Clone();
      cc->gameObject_ = g.get();
      // The cast to void gives the start of the most derived object, which can differ from the
      // Component address under multiple inheritance; ObjectSize goes with that start.
      st.map.Add(dynamic_cast<const void*>(c.get()), dynamic_cast<void*>(cc.get()), c->ObjectSize(),
                 cc.get());
      comps.push_back(cc.get());
      g->components_.push_back(std::move(cc));
    }
    for (auto& ch : src.children_) {
      auto child = copy(*ch);
      child->parent_ = g.get();
      g->children_.push_back(std::move(child));
    }
    return g;
  };
  // Every link the copied components make is noted, to point into the copy afterwards.
  st.links.Begin();
  auto root = copy(tmpl);
  st.links.End();
  st.map.Seal();
  // Links are redirected only now because a component may point at an object copied after it,
  // which the map did not yet hold during the copy.
  st.links.Remap(st.map);
  // Released before anything wakes, so an Instantiate called from an Awake can use clone_ again.
  st.busy = false;
  std::vector<GameObject*> nodes;
  Collect(*root, nodes);

  GameObject* raw = root.get();
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    if (!scene_) {
      scene_ = std::make_unique<Scene>();
      scene_->name = "Untitled";
    }
    scene_->roots_.push_back(std::move(root));
  }
  // Parents come before their children in `nodes`; the copy's flags follow its new parent,
  // not the template's.
  for (GameObject* n : nodes) {
    n->world_ = this;
    n->activeInHierarchy_ = n->active_ && (!n->parent_ || n->parent_->activeInHierarchy_);
  }
  // With the scope open, Activate only queues. Every component has had OnCloned and is registered
  // before the first Awake, which runs as the scope closes on return.
  ConstructionScope scope(*this);
  for (Component* c : comps) c->OnCloned();
  for (Component* c : comps) {
    Register(c);
    Activate(c);
  }
  return raw;
}

std::vector<const void*> World::lastCopyLinks() const { return clone_.links.targets(); }

GameObject* World::Instantiate(const GameObject& tmpl, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
  GameObject* g;
  {
    // Placed before anything wakes, so Awake sees where the object stands.
    ConstructionScope scope(*this);
    // The inner call takes the depth from 1 to 2 and back to 1, so its copies stay queued until
    // this block ends.
    g = Instantiate(tmpl, parent);
    g->SetPosition(position);
    g->SetRotation(rotation);
  }
  return g;
}

void World::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj || obj->world_ != this) return;
  if (delaySeconds > 0.f) {
    // Counted in scaled time: a delay of 2 asked for at time 10 falls due at 12, which takes 4
    // real seconds at time scale 0.5 and does not come at scale 0. pendingDestroy_ stays unset, so
    // an immediate Destroy can still overtake it.
    delayedDestroy_.emplace_back(Ref<GameObject>(obj), time.time + delaySeconds);
    return;
  }
  if (obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  destroyQueue_.emplace_back(obj);
}

void World::DestroyImmediate(GameObject* obj) {
  if (!obj || obj->world_ != this) return;
  // Taken out of its owner's list before any callback, so searches no longer reach the tree, and a
  // repeated call for the same object finds nothing to remove.
  std::unique_ptr<GameObject> self;
  auto& list = obj->parent_ ? obj->parent_->children_ : scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == obj) {
      self = std::move(*it);
      list.erase(it);
      break;
    }
  if (self) RemoveTree(std::move(self));
}

void World::RemoveTree(std::unique_ptr<GameObject> root) {
  std::vector<GameObject*> nodes;
  Collect(*root, nodes);
  for (System* s : systems_) s->OnObjectsRemoved(nodes);
  // Every object of the tree still exists while any of them is told it goes away.
  std::vector<Component*> comps;
  for (GameObject* n : nodes)
    for (auto& c : n->components_)
      if (!c->destroyed_) comps.push_back(c.get());
  // The whole tree is disabled before the first OnDestroy.
  for (Component* c : comps) Deactivate(c, true);
  for (Component* c : comps) {
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    // Stopped again because a callback may have started a sequence since Deactivate. With
    // destroyed_ already set, StartCoroutine refuses further ones.
    scheduler_.StopAll(c);
    // The comparison guards against a slot that was never assigned or now belongs to another
    // component.
    if (c->slot_ < components_.size() && components_[c->slot_] == c) {
      components_[c->slot_] = nullptr;
      componentsDirty_ = true;
    }
    if (c->tickSlot_ < ticking_.size() && ticking_[c->tickSlot_] == c)
      ticking_[c->tickSlot_] = nullptr;
  }
  std::unordered_set<Component*> gone(comps.begin(), comps.end());
  // These lists hold raw pointers, so they are cleared before the tree is freed below. startBatch_
  // is nulled rather than shortened because RunStarts may be walking it by index.
  std::erase_if(pendingStart_, [&](Component* c) { return gone.count(c) > 0; });
  for (Component*& c : startBatch_)
    if (gone.count(c) > 0) c = nullptr;
  std::erase_if(pendingWake_, [&](Component* c) { return gone.count(c) > 0; });
  root.reset();
}

void World::ProcessDestroys() {
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (!it->first) {
      it = delayedDestroy_.erase(it);
    } else if (time.time >= it->second) {
      // With no delay this only appends to destroyQueue_, so the iterator stays valid and the
      // object goes in this same pass.
      Destroy(it->first.get());
      it = delayedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
  // Repeats because an OnDestroy may queue more objects. If a parent and its child are both in the
  // batch, removing the parent leaves the child's Ref empty and it is skipped.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<GameObject>> batch;
    batch.swap(destroyQueue_);
    for (auto& r : batch)
      if (GameObject* g = r.get()) DestroyImmediate(g);
  }
}

GameObject* World::Find(std::string_view name, bool includeInactive) const {
  if (!scene_) return nullptr;
  std::function<GameObject*(GameObject&)> walk = [&](GameObject& g) -> GameObject* {
    // Checking the object's own flag is enough: the walk does not enter an inactive parent, so its
    // children are never reached.
    if (!includeInactive && !g.activeSelf()) return nullptr;
    if (g.name() == name) return &g;
    for (auto& ch : g.children())
      if (auto* f = walk(*ch)) return f;
    return nullptr;
  };
  for (auto& r : scene_->roots_)
    if (auto* f = walk(*r)) return f;
  return nullptr;
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
  if (!scene_) return;
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    if (!includeInactive && !g.activeSelf()) return;
    // Called while the lists are being walked, so fn must not add or remove siblings of the object
    // it is given.
    fn(g);
    for (auto& ch : g.children()) walk(*ch);
  };
  for (auto& r : scene_->roots_) walk(*r);
}

// ---- Layers and systems -----------------------------------------------------------------

int World::NameToLayer(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!layers_[i].empty() && layers_[i] == name) return i;
  return -1;
}

const std::string& World::LayerToName(int layer) const {
  return layer >= 0 && layer < 32 ? layers_[layer] : kNoLayer;
}

int World::AddLayer(std::string name) {
  if (int l = NameToLayer(name); l >= 0) return l;
  // The first new name gets 8, the next 9; once the 24 slots are taken the answer is -1.
  for (int i = 8; i < 32; ++i)
    if (layers_[i].empty()) {
      layers_[i] = std::move(name);
      return i;
    }
  return -1;
}

// Systems are called in the order added. They are not owned, so each must be removed before it
// dies, and not from inside a system callback, which runs in a loop over this list.
void World::AddSystem(System* s) { systems_.push_back(s); }
void World::RemoveSystem(System* s) { std::erase(systems_, s); }

// ---- Scenes -----------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  if (buildIndex < 0) return;
  // Indices may be registered in any order: 3 first makes four entries, and LoadScene rejects 0 to
  // 2 by their empty builders.
  if (builders_.size() <= static_cast<std::size_t>(buildIndex))
    builders_.resize(static_cast<std::size_t>(buildIndex) + 1);
  builders_[static_cast<std::size_t>(buildIndex)] = {std::move(name), std::move(builder)};
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= builders_.size() ||
      !builders_[static_cast<std::size_t>(buildIndex)].second) {
    std::fprintf(stderr, "no scene with build index %d\n", buildIndex);
    return;
  }
  if (inFrame_) {
    // A later request in the same frame replaces this one.
    pendingScene_ = buildIndex;
    return;
  }
  pendingScene_ = -1;
  // Trees kept over scene changes leave the old scene before it goes and join the new one.
  std::vector<std::unique_ptr<GameObject>> kept;
  std::erase_if(keptOnLoad_, [](const Ref<GameObject>& r) { return !r; });
  if (scene_)
    for (const Ref<GameObject>& r : keptOnLoad_) {
      // Only roots are matched: a kept object that has since been given a parent goes away with
      // its scene.
      auto& roots = scene_->roots_;
      for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == r.get()) {
          kept.push_back(std::move(*it));
          roots.erase(it);
          break;
        }
    }
  UnloadScene();
  scene_ = std::make_unique<Scene>();
  for (auto& k : kept) scene_->roots_.push_back(std::move(k));
  scene_->buildIndex = buildIndex;
  scene_->name = builders_[static_cast<std::size_t>(buildIndex)].first;
  // The builder runs inside the scope, so the scene's components wake together once it is
  // complete. Kept trees are already among the roots and can be found by it.
  ConstructionScope scope(*this);
  builders_[static_cast<std::size_t>(buildIndex)].second(*this, *scene_);
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj || obj->world_ != this) return;
  while (obj->parent_) obj = obj->parent_;
  for (const Ref<GameObject>& r : keptOnLoad_)
    if (r.get() == obj) return;
  keptOnLoad_.emplace_back(obj);
}

void World::UnloadScene() {
  if (!scene_) return;
  // Take the roots out first so that nothing finds the old scene while it goes away.
  auto roots = std::move(scene_->roots_);
  scene_->roots_.clear();
  // One temporary parent lets RemoveTree treat the scene as a single tree, so every OnDisable
  // comes before the first OnDestroy.
  auto holder = std::make_unique<GameObject>("(unloading)");
  for (auto& r : roots) {
    r->parent_ = holder.get();
    holder->children_.push_back(std::move(r));
  }
  holder->world_ = this;
  RemoveTree(std::move(holder));
  destroyQueue_.clear();
  delayedDestroy_.clear();
  CompactComponents();
  scene_.reset();
}

// ---- The frame --------------------------------------------------------------------------

void World::Tick(std::uint8_t phase) {
  // Over the ones there at the start, in the order they came: components added meanwhile
  // wait for their Start anyway.
  const std::size_t n = ticking_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = ticking_[i];
    if (!c || !(c->ticks_ & phase) || !c->started_ || !c->isActiveAndEnabled()) continue;
    if (phase == Component::kTickFixed)
      c->FixedUpdate();
    else if (phase == Component::kTickUpdate)
      c->Update();
    else
      c->LateUpdate();
  }
}

void World::Frame(float dt, const std::function<void()>& render) {
  // The steps as docs/ARCHITECTURE.md numbers them ("The order of one frame").
  inFrame_ = true;
  // 1. Time.
  time.unscaledDeltaTime = std::min(std::max(dt, 0.f), time.maximumDeltaTime);
  // Uses the clamped step: with the default maximum, a stall of 1 s adds only 0.333 s here, and
  // 0.667 s of game time at time scale 2.
  time.unscaledTime += time.unscaledDeltaTime;
  time.deltaTime = time.unscaledDeltaTime * time.timeScale;
  time.time += time.deltaTime;
  ++time.frameCount;

  // 2. Systems' BeginFrame.
  for (System* s : systems_) s->BeginFrame(*this);
  // 3. Start of what became active.
  RunStarts();

  // 4. Physics steps. A frame that reaches the cap drops what is left of the accumulated time
  // rather than carry it into the next frames, which would fall further behind each time.
  constexpr int kMaxPhysicsSteps = 16;
  // At 60 frames a second with a 0.02 step, the first frame holds 0.0167 and runs no step; the
  // second holds 0.0333, runs one and keeps 0.0133.
  fixedAccumulator_ += time.deltaTime;
  int steps = 0;
  const float frameDelta = time.deltaTime;
  while (fixedAccumulator_ + 1e-9 >= time.fixedDeltaTime && steps < kMaxPhysicsSteps) {
    time.inFixedStep = true;
    // Code in the step reads deltaTime as the fixed step; the frame's own value is put back before
    // Update.
    time.deltaTime = time.fixedDeltaTime;
    Tick(Component::kTickFixed);
    for (System* s : systems_) s->PhysicsStep(*this, time.fixedDeltaTime);
    scheduler_.ResumeFixedStep();
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
    fixedAccumulator_ -= time.fixedDeltaTime;
    ++steps;
  }
  // With the defaults, a longest frame of 0.333 s has room for 16 steps of 0.02, and the remaining
  // 0.0133 is dropped.
  if (steps == kMaxPhysicsSteps) fixedAccumulator_ = 0;

  // 5. Update.
  Tick(Component::kTickUpdate);
  // 6. Sequences waiting for the next frame, for seconds or for a condition.
  scheduler_.ResumeFrame();
  // 7. LateUpdate.
  Tick(Component::kTickLate);
  // 8. Drawing.
  if (render) render();
  // 9. Sequences waiting for the end of the frame.
  scheduler_.ResumeEndOfFrame();
  // 10. Systems' EndFrame, removals, a scene change.
  for (System* s : systems_) s->EndFrame(*this);
  ProcessDestroys();
  CompactComponents();
  // Cleared before the load, which would otherwise only postpone itself again.
  inFrame_ = false;
  if (pendingScene_ >= 0) LoadScene(pendingScene_);
}

void World::Step(double seconds, float frame) {
  // Rounded to whole frames: 0.02 s at 1/60 is 1.2 frames, so one is run.
  const long frames = std::lround(seconds / frame);
  for (long i = 0; i < frames; ++i) Frame(frame);
}

bool World::StepUntil(double maxSeconds, const std::function<bool()>& condition, float frame) {
  // Measured in unscaled time, so a paused game still times out. frame must be positive, or the
  // clock never reaches the end. A condition that already holds runs no frame.
  const double end = time.unscaledTime + maxSeconds;
  while (!condition()) {
    if (time.unscaledTime >= end) return false;
    Frame(frame);
  }
  return true;
}

}  // namespace eng
