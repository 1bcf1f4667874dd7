/*
 * Lists changed objects once each by stamping them with the current generation, which needs no
 * search.
 */
#include "engine/core/MovedObjects.h"

#include "engine/core/GameObject.h"

namespace eng {

void MovedObjects::Follow(bool on) {
  followed_ = on;
  entries_.clear();
  ++generation_;
}

void MovedObjects::Note(GameObject& g) {
  if (!followed_ || g.movedIn_ == generation_) return;
  g.movedIn_ = generation_;
  entries_.push_back({&g, g.life()});
}

void MovedObjects::Take(std::vector<GameObject*>& out) {
  out.clear();
  for (const Entry& e : entries_)
    if (auto l = e.life.lock(); l && l->alive) out.push_back(e.obj);
  entries_.clear();
  // Outdates every stamp, so an object that changes again is noted anew.
  ++generation_;
}

}  // namespace eng
