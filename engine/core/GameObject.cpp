/*
 * Keeps the tree of scene objects: who owns whom, where each stands and whether it is active.
 * World placement is not stored but computed by walking up the parents, so the transform setters
 * write local values and note the object as moved. Activity is stored, in a flag refreshed down
 * the tree before component callbacks run, since those may read it or switch it again. Nodes own
 * their children and components, and reparenting moves that ownership between lists.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
  const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
  // The descendants depend on this object only through this flag, so an unchanged value ends the
  // walk here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // An inactive child stays inactive in the tree whatever its parent does.
  for (auto& ch : children_)
    if (ch->active_) ch->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  const bool was = activeInHierarchy_;
  active_ = on;
  RefreshActiveInHierarchy();
  if (world_ && was != activeInHierarchy_) PropagateActive();
}

void GameObject::PropagateActive() {
  const bool now = activeInHierarchy();
  // By index over the ones there at the start: waking components may add components or
  // children (which are woken as they are attached) and so move the vectors.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (now)
      world_->Activate(c);
    else
      world_->Deactivate(c, true);
    if (activeInHierarchy() != now) return;  // a component switched the object back
  }
  const std::size_t kids = children_.size();
  for (std::size_t i = 0; i < kids && i < children_.size(); ++i)
    if (GameObject* ch = children_[i].get(); ch->active_) ch->PropagateActive();
}

void GameObject::NoteMoved() {
  // Only this object is noted, although its descendants move with it in the world.
  if (world_) world_->moved.Note(*this);
}

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  NoteMoved();
}

void GameObject::SetLocalPosition(const Vec3& p) {
  if (localPosition_ == p) return;
  localPosition_ = p;
  NoteMoved();
}

void GameObject::SetLocalRotation(const Quat& r) {
  if (localRotation_ == r) return;
  localRotation_ = r;
  NoteMoved();
}

void GameObject::SetLocalScale(const Vec3& s) {
  if (localScale_ == s) return;
  localScale_ = s;
  NoteMoved();
}

Mat4 GameObject::localToWorld() const {
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
  // (5,0,0), the local point (1,0,0) lands at (7,0,0) in the parent's space.
  Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.f), localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 GameObject::position() const {
  return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.f)) : localPosition_;
}

Quat GameObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 GameObject::lossyScale() const {
  // A product per axis that ignores rotation, so it is only approximate when a rotated object sits
  // under a non-uniformly scaled parent.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void GameObject::SetPosition(const Vec3& world) {
  // Needs an invertible parent matrix, so no ancestor may have a zero scale on an axis.
  SetLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1.f))
                           : world);
}

void GameObject::SetRotation(const Quat& world) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1.f));
}

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.f));
}

void GameObject::SetParent(GameObject* p, bool worldPositionStays) {
  if (p == parent_ || p == this) return;
  for (GameObject* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a cycle
  // Taken before parent_ changes, because these values are computed through the parent chain.
  const Vec3 pos = position();
  const Quat rot = rotation();
  const Vec3 scale = lossyScale();
  const bool was = activeInHierarchy_;

  // Holds ownership between the two lists; erasing the entry without moving it out first would
  // destroy this object.
  std::unique_ptr<GameObject> self;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        list.erase(it);
        return;
      }
  };
  if (parent_)
    take(parent_->children_);
  else if (world_ && world_->scene_)
    take(world_->scene_->roots_);
  if (!self) return;  // a template's root is owned by the registry and cannot move

  parent_ = p;
  NoteMoved();
  if (p)
    p->children_.push_back(std::move(self));
  else
    world_->scene_->roots_.push_back(std::move(self));
  RefreshActiveInHierarchy();

  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    const Vec3 ps = p ? p->lossyScale() : Vec3(1.f);
    // Undoes the new parent's scale: a world scale of 2 under a parent of 4 gives a local 0.5.
    SetLocalScale(scale / ps);
  }
  // Comes last, so that callbacks see the new parent and the final transform.
  if (world_ && was != activeInHierarchy_) PropagateActive();
}

// Direct children win over deeper ones, which are searched depth first and only for a single name.
// In "Arm/Hand", Arm must be a direct child, while Hand may lie at any depth below it; if one Arm
// has no Hand, the next child called Arm is tried.
GameObject* GameObject::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto& ch : children_) {
    if (ch->name_ == head) {
      if (slash == std::string_view::npos) return ch.get();
      if (auto* g = ch->Find(path.substr(slash + 1))) return g;
    }
  }
  if (slash == std::string_view::npos)
    for (auto& ch : children_)
      if (auto* g = ch->Find(path)) return g;
  return nullptr;
}

GameObject* GameObject::AddChild(std::string name) {
  auto g = std::make_unique<GameObject>(std::move(name));
  g->world_ = world_;
  g->parent_ = this;
  // A new child is itself active, so its flag in the tree equals its parent's.
  g->activeInHierarchy_ = activeInHierarchy_;
  GameObject* raw = g.get();
  children_.push_back(std::move(g));
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set and the component stored before the world activates it, since its callbacks
  // may already use gameObject().
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (world_) {
    world_->Register(raw);
    world_->Activate(raw);
  }
}

Component* GameObject::AddComponentCopy(const Component& c) {
  auto copy = c.Clone();
  Component* raw = copy.get();
  Attach(std::move(copy));
  return raw;
}

}  // namespace eng
