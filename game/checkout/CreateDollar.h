#pragma once
// Lays the notes and coins the player gives onto the counter's pile and takes them away.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class Dollar;

class CreateDollar : public eng::ComponentT<CreateDollar> {
 public:
  static constexpr const char* kTypeName = "CreateDollar";

  eng::Link<eng::GameObject> createPos;         // where notes come from and go back to
  eng::Link<eng::GameObject> targetPos;         // the pile on the counter
  float speed = 1.f;                            // units a second
  std::vector<eng::Ref<Dollar>> dollarObjects;  // on the counter, oldest first

  // A copy of the template glides onto the pile, a little aside and a thousandth higher than
  // the one before.
  Dollar* Create(const Dollar* dollar);
  // The last note glides back and is removed; none when the counter is bare.
  Dollar* BackDollar();
  // Every note on the counter is removed at once.
  void RemoveDollars();
  int count() const { return static_cast<int>(dollarObjects.size()); }
};

}  // namespace game
