#include "game/stock/SelectableObject.h"

#include "engine/core/GameObject.h"
#include "game/shelves/Shelf.h"
#include "game/stock/Box.h"

namespace game {

namespace {

bool SameName(const Shelf* a, const Shelf* b) {
  return a && b && a->gameObject() && b->gameObject() &&
         a->gameObject()->name() == b->gameObject()->name();
}

}  // namespace

void SelectableObject::Awake() {
  if (!box) box = gameObject()->GetComponent<Box>();
}

void SelectableObject::OnShelf(Shelf* _shelf) {
  if (SameName(shelf, _shelf)) return;
  shelf = _shelf;
}

void SelectableObject::RemoveShelf(Shelf* _shelf) {
  if (SameName(shelf, _shelf)) shelf = nullptr;
}

void SelectableObject::RemapRefs(const eng::CloneMap& m) {
  box = m(box);
  shelf = m(shelf);
}

}  // namespace game
