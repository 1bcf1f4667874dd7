/*
 * Turns Bullet's contact points into enter and exit callbacks on components. UpdateContacts stamps
 * each pair in `pairs` that still touches, then drops the unstamped ones and hands both the ended
 * and the new pairs to Raise. TakePairsOf serves the case where colliders leave early: it pulls
 * their pairs out and leaves the exits to its caller. Handlers can change `pairs` while they run,
 * so callbacks work from copies and look entries up again.
 */
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// A new contact needs touching shapes; a known one lasts while Bullet keeps its points, so
// that a body resting on the floor does not flicker in and out.
constexpr float kEnterDistance = 0.001f;
constexpr float kKeepDistance = 0.03f;

bool KeyLess(const PairState& x, const PairState& y) {
  return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb;
}

}  // namespace

// Bullet's index is the child number only for a compound body. A collider object ignores it, and a
// body with a single plain shape maps any index to its first child.
ColliderRec* PhysicsWorld::Impl::ColliderAt(const btCollisionObject* o, int index) const {
  if (o->getUserIndex() == kTagCollider) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() != kTagBody) return nullptr;
  const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
  if (!b->compound) return b->children.empty() ? nullptr : b->children[0];
  if (index < 0 || static_cast<std::size_t>(index) >= b->children.size()) return nullptr;
  return b->children[static_cast<std::size_t>(index)];
}

// One stored velocity per body, whatever the contact point. A collider without a body counts as at
// rest.
Vec3 PhysicsWorld::Impl::BodyVelocity(const ColliderRec* r) const {
  return r->body && r->body->body ? ToVec(r->body->preStepVel) : Vec3(0.f);
}

void PhysicsWorld::Impl::UpdateContacts() {
  const std::uint64_t stamp = ++contactStamp;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderRec* c0 = ColliderAt(m->getBody0(), pt.m_index0);
      ColliderRec* c1 = ColliderAt(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The lower serial becomes `a`, so a pair has one key whichever order Bullet lists the two
      // bodies in.
      const bool swap = c0->serial > c1->serial;
      ColliderRec* a = swap ? c1 : c0;
      ColliderRec* b = swap ? c0 : c1;
      const PairKey key{a->serial, b->serial};
      auto it = pairs.find(key);
      // Known means seen in this pass or the one before. At a distance of 0.02 a new pair is
      // refused (over 0.001) while a known one is kept (under 0.03).
      const bool known = it != pairs.end() && it->second.seen + 1 >= stamp;
      if (pt.getDistance() > (known ? kKeepDistance : kEnterDistance)) continue;
      if (it == pairs.end()) {
        PairState st;
        st.a = a->collider;
        st.b = b->collider;
        st.ka = a->serial;
        st.kb = b->serial;
        // Set here when the pair is created and not refreshed by later passes, so its exit goes to
        // the same kind of handler as its enter.
        st.trigger = a->trigger || b->trigger;
        it = pairs.emplace(key, std::move(st)).first;
      }
      PairState& st = it->second;
      if (st.seen == stamp) continue;  // one point per pair is enough
      st.seen = stamp;
      // Bullet's normal points from body 1 toward body 0.
      const Vec3 n01 = ToVec(pt.m_normalWorldOnB);
      // The stored normal points from `b` toward `a`, hence the flip when the bodies were swapped.
      st.normal = swap ? -n01 : n01;
      st.point = ToVec(pt.getPositionWorldOnB());
      st.relVel = BodyVelocity(b) - BodyVelocity(a);
    }
  }
  // Collected first and raised afterwards, because a handler that changes `pairs` would invalidate
  // the iterator of this loop.
  std::vector<PairState> exits;
  std::vector<PairKey> enters;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->second.seen != stamp) {
      if (it->second.announced) exits.push_back(it->second);
      it = pairs.erase(it);
    } else {
      if (!it->second.announced) enters.push_back(it->first);
      ++it;
    }
  }
  // Sorting by serial makes the callback order independent of how the container or Bullet orders
  // pairs.
  std::sort(exits.begin(), exits.end(), KeyLess);
  std::sort(enters.begin(), enters.end(),
            [](const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
  for (const PairState& st : exits) Raise(st, false, {});
  for (const PairKey& key : enters) {
    auto it = pairs.find(key);
    if (it == pairs.end() || it->second.announced) continue;
    // Must be set before Raise, which treats an unannounced enter as cancelled. The copy below
    // keeps the data alive if a handler erases the entry.
    it->second.announced = true;
    const PairState st = it->second;
    Raise(st, true, {});
  }
}

// `serials` must be sorted ascending for the binary search. Unannounced pairs are erased too but
// not returned, since nobody was told of their enter.
std::vector<PairState> PhysicsWorld::Impl::TakePairsOf(const std::vector<std::uint64_t>& serials) {
  std::vector<PairState> out;
  auto involved = [&](const PairKey& k) {
    return std::binary_search(serials.begin(), serials.end(), k.a) ||
           std::binary_search(serials.begin(), serials.end(), k.b);
  };
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (involved(it->first)) {
      if (it->second.announced) out.push_back(it->second);
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(out.begin(), out.end(), KeyLess);
  return out;
}

// Tells both sides of a pair. A collider in `silent` gets no call for its own side, but the other
// side still hears about it.
void PhysicsWorld::Impl::Raise(const PairState& st, bool enter,
                               const std::vector<const Collider*>& silent) {
  const PairKey key{st.ka, st.kb};
  // Handlers may disable, remove or end the contact of either collider: check before each call.
  auto valid = [&] {
    if (!st.a.get() || !st.b.get()) return false;
    // An exit needs only two living colliders, as its pair may already be gone from `pairs`.
    if (!enter) return true;
    auto it = pairs.find(key);
    return it != pairs.end() && it->second.announced;
  };
  auto send = [&](Collider* self, Collider* other, const Vec3& normal, const Vec3& relVel) {
    if (std::find(silent.begin(), silent.end(), self) != silent.end()) return;
    // A snapshot of references, since a handler may add or remove components during the loop. The
    // body's object is included when it differs, so scripts there hear about contacts of child
    // colliders.
    std::vector<Ref<Component>> receivers;
    GameObject* own = self->gameObject();
    for (const auto& c : own->components()) receivers.emplace_back(c.get());
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != own)
      for (const auto& c : rb->gameObject()->components()) receivers.emplace_back(c.get());
    Collision info;
    info.collider = other;
    info.gameObject = other->gameObject();
    info.rigidbody = other->attachedRigidbody();
    info.point = st.point;
    info.normal = normal;
    info.relativeVelocity = relVel;
    for (const auto& r : receivers) {
      if (!valid()) return;
      Component* c = r.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      if (st.trigger) {
        if (enter)
          c->OnTriggerEnter(other);
        else
          c->OnTriggerExit(other);
      } else if (enter) {
        c->OnCollisionEnter(info);
      } else {
        c->OnCollisionExit(info);
      }
    }
  };
  if (!valid()) return;
  Collider* a = st.a.get();
  Collider* b = st.b.get();
  send(a, b, st.normal, st.relVel);
  if (!valid()) return;
  // Normal and velocity are negated so each side sees them from its own view: the normal points
  // toward the receiver and the velocity is other minus self. If `b` moves at (0,-3,0) and `a`
  // rests, `a` gets (0,-3,0) and `b` gets (0,3,0).
  send(st.b.get(), st.a.get(), -st.normal, -st.relVel);
}

}  // namespace eng
