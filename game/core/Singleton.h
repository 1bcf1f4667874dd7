#pragma once
#include "engine/core/World.h"

namespace game {

// A scene service reached from anywhere through T::Instance(). Derive as
//   class GameManager : public eng::ComponentT<GameManager, Singleton<GameManager>>
template <class T>
class Singleton : public eng::Component {
 public:
  // The registered object; when there is none (or it was removed), the first active object of
  // kind T in the scene, else a new object named after the kind.
  static T* Instance() {
    if (T* t = instance_.get()) return t;
    eng::World* w = eng::World::current();
    if (!w) return nullptr;
    if (T* found = w->FindObjectOfType<T>()) {
      instance_ = found;
      return found;
    }
    T* made = w->CreateObject(T::kTypeName)->template AddComponent<T>();
    instance_ = made;
    return made;
  }
  static bool HasInstance() { return static_cast<bool>(instance_); }

  void Awake() override { Register(); }

 protected:
  // A second copy removes its whole object. An object that a lookup registered before its own
  // creation step ran is the registered one, and stays.
  virtual void Register() {
    T* self = static_cast<T*>(this);
    if (T* t = instance_.get(); t && t != self) {
      world().Destroy(gameObject());
      return;
    }
    instance_ = self;
  }

 private:
  static inline eng::Ref<T> instance_;
};

}  // namespace game
