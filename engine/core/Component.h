#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class World;
class Collider;
struct Collision;

// Behaviour attached to a scene object. The engine calls the lifecycle methods; derive from
// ComponentT<YourType> to get copying for templates.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_), engineKind_(o.engineKind_) {}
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
  // The size of the whole component (its most derived type), in bytes.
  virtual std::size_t ObjectSize() const = 0;
  // Called on the copy after an instantiation, before it wakes, once its links point into the
  // copy: drops state that belongs to the template (listeners, a running grace period).
  // References need nothing here: Link and Ref fields follow the copy by themselves.
  virtual void OnCloned() {}
  virtual const char* TypeName() const = 0;

  // Which of FixedUpdate, Update and LateUpdate the type overrides: the frame calls only
  // those, so the many components that never tick cost nothing per frame.
  enum Ticks : std::uint8_t { kTickFixed = 1, kTickUpdate = 2, kTickLate = 4, kTickAll = 7 };
  virtual std::uint8_t ticks() const { return kTickAll; }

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

  // A tag for the kinds the engine's systems pick out of many components every frame (the
  // physics world's colliders and bodies under moved objects), so they need no dynamic_cast.
  enum class EngineKind : std::uint8_t { Other, Collider, Rigidbody };
  EngineKind engineKind() const { return engineKind_; }

 protected:
  void SetEngineKind(EngineKind k) { engineKind_ = k; }

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // in the world's list of Starts to come, until it has started
  bool destroyed_ = false;
  std::uint8_t ticks_ = 0;           // ticks(), taken when registered
  std::size_t slot_ = SIZE_MAX;      // index in the world's component list
  std::size_t tickSlot_ = SIZE_MAX;  // index in its list of those that tick
  EngineKind engineKind_ = EngineKind::Other;
};

namespace component_detail {
// An override declared anywhere between Component and T makes `&T::Update` a member of that
// class; only a type that leaves it alone gets Component's own. (An override must be public
// for this to compile, which it is everywhere.)
template <class T>
constexpr std::uint8_t TicksOf() {
  using Plain = void (Component::*)();
  return static_cast<std::uint8_t>(
      (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0 : Component::kTickFixed) |
      (std::is_same_v<decltype(&T::Update), Plain> ? 0 : Component::kTickUpdate) |
      (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : Component::kTickLate));
}
}  // namespace component_detail

template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  std::size_t ObjectSize() const override { return sizeof(Derived); }
  const char* TypeName() const override { return Derived::kTypeName; }
  std::uint8_t ticks() const override { return component_detail::TicksOf<Derived>(); }
};

}  // namespace eng
