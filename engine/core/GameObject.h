#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Scene;

// A node of the scene: a name, an active flag, a layer, a transform and components. Objects
// that belong to no world are templates: they get no lifecycle calls until instantiated.
class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  World* world() const { return world_; }
  bool isTemplate() const { return world_ == nullptr; }

  bool activeSelf() const { return active_; }
  // This object and every parent are active. Kept rather than walked: the frame asks it of
  // every component several times.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  int layer() const { return layer_; }
  void SetLayer(int layer);

  // Transform. Local values are relative to the parent. They change only through the setters,
  // which tell the world what moved.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& r);
  void SetLocalScale(const Vec3& s);
  Mat4 localToWorld() const;
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  GameObject* parent() const { return parent_; }
  // Moves this object under `p` (nullptr: the scene's root). With worldPositionStays the
  // object keeps where it stands in the world.
  void SetParent(GameObject* p, bool worldPositionStays = true);
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return children_[i].get(); }
  // A descendant by name, or by a path of names separated by '/'.
  GameObject* Find(std::string_view path) const;
  GameObject* AddChild(std::string name);

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentCopy(const Component& c);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy() || isTemplate())
      if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && !isTemplate()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  friend class World;
  friend class MovedObjects;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive();
  void NoteMoved();
  // Brings the kept flag of this object, and of the descendants it decides, in line with its
  // own flag and its parent's, after either changed.
  void RefreshActiveInHierarchy();

  std::string name_;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  World* world_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  Vec3 localPosition_{0.f};
  Quat localRotation_ = Identity();
  Vec3 localScale_{1.f};
  std::uint64_t movedIn_ = 0;  // MovedObjects' generation that last noted it
};

}  // namespace eng
