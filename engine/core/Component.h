#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class World;
class Collider;
struct Collision;

// Old-to-new pointers of one instantiation, so that a copied component can point into its own
// copy of the tree instead of the template's.
class CloneMap {
 public:
  void Add(const Object* from, Object* to) { map_[from] = to; }
  template <class T>
  T* operator()(T* p) const {
    if (!p) return nullptr;
    auto it = map_.find(static_cast<const Object*>(p));
    return it == map_.end() ? p : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

// Behaviour attached to a scene object. The engine calls the lifecycle methods; derive from
// ComponentT<YourType> to get copying for templates.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  World& world() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  CoroutineId StartCoroutine(Task task);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  virtual std::unique_ptr<Component> Clone() const = 0;
  // Called on the copy after an instantiation; point references into the copied tree.
  virtual void RemapRefs(const CloneMap&) {}
  virtual const char* TypeName() const = 0;

  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics contacts (raised by the physics world).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  std::size_t slot_ = SIZE_MAX;  // index in the world's component list
};

template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  const char* TypeName() const override { return Derived::kTypeName; }
};

}  // namespace eng
