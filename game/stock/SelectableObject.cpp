#include "game/stock/SelectableObject.h"

#include "engine/core/GameObject.h"
#include "game/stock/Box.h"

namespace game {

void SelectableObject::Awake() {
  if (!box) box = gameObject()->GetComponent<Box>();
}

// Shelves are told apart by identity: every rack has a "Shelf0", and by name a box held
// between two racks would keep, or forget, the wrong one.
void SelectableObject::OnShelf(eng::Component* _shelf) { shelf = _shelf; }

void SelectableObject::RemoveShelf(eng::Component* _shelf) {
  if (shelf == _shelf) shelf = nullptr;
}

}  // namespace game
