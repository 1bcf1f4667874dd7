#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class GameObject;
struct Life;

// The objects of a world whose local transform, parent or layer changed since their follower
// last took them, each once: the physics world syncs only these and what stands below them,
// instead of comparing every pose it knows. Changes are noted only while someone follows; there
// is one follower, as taking empties the list.
class MovedObjects {
 public:
  void Follow(bool on);
  bool followed() const { return followed_; }
  // Called by GameObject whenever one of those changes.
  void Note(GameObject& g);
  // The live objects noted since the last take, each once; empties the list.
  void Take(std::vector<GameObject*>& out);

 private:
  struct Entry {
    GameObject* obj;
    std::weak_ptr<Life> life;  // an object removed after its change is left out
  };
  std::vector<Entry> entries_;
  std::uint64_t generation_ = 1;  // an object noted in this one is on the list already
  bool followed_ = false;
};

}  // namespace eng
