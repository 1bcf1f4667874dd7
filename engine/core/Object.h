#pragma once
#include <memory>
#include <string>

#include "engine/core/Link.h"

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

// A reference that reads as empty once its object is removed. Like a Link, one held by a
// component of a template points into the copy after an instantiation.
template <class T>
class Ref : private LinkBase {
 public:
  Ref() noexcept : LinkBase(nullptr, &life_) {}
  Ref(std::nullptr_t) noexcept : Ref() {}
  Ref(T* p) : LinkBase(p, &life_) {
    if (p) life_ = p->life();
  }
  Ref(const Ref& o) noexcept : LinkBase(o.p_, &life_), life_(o.life_) {}
  Ref(Ref&& o) noexcept : LinkBase(o.p_, &life_), life_(std::move(o.life_)) {}
  Ref& operator=(const Ref&) = default;
  Ref& operator=(Ref&&) noexcept = default;

  T* get() const {
    auto l = life_.lock();
    return (l && l->alive) ? static_cast<T*>(p_) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  std::weak_ptr<Life> life_;
};

}  // namespace eng
