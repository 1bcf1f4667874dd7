#pragma once
#include <memory>
#include <string>

namespace eng {

// Shared liveness flag: lets a reference notice that its object was removed from the world.
struct Life {
  bool alive = true;
};

// Base of everything that lives in a scene (objects and components).
class Object {
 public:
  Object() : life_(std::make_shared<Life>()) {}
  Object(const Object&) : life_(std::make_shared<Life>()) {}
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): keeps its own life, copies nothing
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }

  bool alive() const { return life_->alive; }
  const std::shared_ptr<Life>& life() const { return life_; }

 private:
  std::shared_ptr<Life> life_;
};

// A reference that reads as empty once its object is removed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->life();
  }
  T* get() const {
    auto l = life_.lock();
    return (l && l->alive) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Life> life_;
};

}  // namespace eng
