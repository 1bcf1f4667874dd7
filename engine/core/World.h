#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MovedObjects.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace eng {

class PrefStore;
class World;

// A loaded scene: its build index and its root objects.
class Scene {
 public:
  int buildIndex = -1;
  std::string name;
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class World;
  friend class GameObject;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(World&, Scene&)>;

// Per-frame work of an engine service (physics, input, audio): called at its point of the frame.
class System {
 public:
  virtual ~System() = default;
  virtual void BeginFrame(World&) {}
  virtual void PhysicsStep(World&, float /*dt*/) {}
  virtual void EndFrame(World&) {}
  // A scene is about to be unloaded or an object tree removed: every object of the tree,
  // parents before their children, told at once.
  virtual void OnObjectsRemoved(const std::vector<GameObject*>& tree) {
    for (GameObject* g : tree) OnObjectRemoved(*g);
  }
  virtual void OnObjectRemoved(GameObject&) {}
};

// The engine instance: time, the active scene, timed sequences, templates, the random source.
// One world is current at a time; game code reaches it through World::current().
class World {
 public:
  explicit World(std::uint32_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();

  Time time;
  Random random;
  Registry registry;
  MovedObjects moved;
  Scheduler& scheduler() { return scheduler_; }
  PrefStore* prefs = nullptr;  // set by the application
  std::string dataFolder;      // the application's private data folder, no trailing slash
  int screenWidth = 1280;      // pixels; the window keeps these current
  int screenHeight = 720;

  // Scenes by build index. LoadScene takes effect at the end of the running frame, or at once
  // when called outside a frame.
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  void LoadScene(int buildIndex);
  Scene* scene() { return scene_.get(); }
  int sceneIndex() const { return scene_ ? scene_->buildIndex : -1; }
  bool loadPending() const { return pendingScene_ >= 0; }
  // Removes every object of the loaded scene (its objects are told, as at a scene change).
  void UnloadScene();
  // The whole tree of `obj` (from its root) outlives scene changes: LoadScene carries it into
  // the next scene. UnloadScene and the world's end still remove it.
  void DontDestroyOnLoad(GameObject* obj);

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& tmpl, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& tmpl, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  // Where the links of the last copy point (checks; valid only until the copy wakes, changes
  // or goes).
  std::vector<const void*> lastCopyLinks() const;
  void Destroy(GameObject* obj, float delaySeconds = 0.f);  // at the end of the frame, or later
  void DestroyImmediate(GameObject* obj);
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c);
          t && !c->destroyed_ && (includeInactive || c->gameObject()->activeInHierarchy()))
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c);
          t && !c->destroyed_ && (includeInactive || c->gameObject()->activeInHierarchy()))
        out.push_back(t);
    return out;
  }
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;

  // While a construction scope is open, new objects are built without lifecycle calls; they
  // are woken together when the outermost scope closes, so every Awake sees the whole tree.
  class ConstructionScope {
   public:
    explicit ConstructionScope(World& w) : w_(w) { ++w_.constructionDepth_; }
    ~ConstructionScope() { w_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    World& w_;
  };

  // Layers by name (0 to 31).
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  int AddLayer(std::string name);  // the next free index, or the existing one

  // Engine services (physics, navigation, audio, cameras) by type; not owned.
  template <class T>
  void SetService(T* s) {
    services_[std::type_index(typeid(T))] = s;
  }
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  void AddSystem(System* s);
  void RemoveSystem(System* s);

  // One frame of `dt` real seconds: see docs/ARCHITECTURE.md for the order.
  void Frame(float dt, const std::function<void()>& render = {});
  bool inFrame() const { return inFrame_; }
  // Plays `seconds` of game in fixed frames (tests and headless runs).
  void Step(double seconds, float frame = 1.f / 60.f);
  // Steps until the condition holds or `maxSeconds` have passed; true when it held.
  bool StepUntil(double maxSeconds, const std::function<bool()>& condition,
                 float frame = 1.f / 60.f);

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c);
  void Activate(Component* c);
  void Deactivate(Component* c, bool stopSequences);
  void EndConstruction();
  void RunStarts();
  void Tick(std::uint8_t phase);
  void CompactComponents();
  void ProcessDestroys();
  void RemoveTree(std::unique_ptr<GameObject> root);
  void Collect(GameObject& g, std::vector<GameObject*>& out);

  // The books of one instantiation, kept between them so that their storage is reused.
  struct CloneState {
    CloneMap map;
    CloneRecord links;
    bool busy = false;
  };

  Scheduler scheduler_{time};
  std::unique_ptr<Scene> scene_;
  std::vector<std::pair<std::string, SceneBuilder>> builders_;
  int pendingScene_ = -1;
  std::vector<Component*> components_;
  std::vector<Component*> ticking_;  // those with a FixedUpdate, Update or LateUpdate
  bool componentsDirty_ = false;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;  // the Starts being run now
  std::vector<Component*> pendingWake_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<std::pair<Ref<GameObject>, double>> delayedDestroy_;
  std::vector<System*> systems_;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<Ref<GameObject>> keptOnLoad_;
  std::array<std::string, 32> layers_{};
  int constructionDepth_ = 0;
  double fixedAccumulator_ = 0;
  bool inFrame_ = false;
  World* previous_ = nullptr;
  CloneState clone_;
};

}  // namespace eng
