#pragma once
// Makes a box something the player holds. Only what shelves need so far: the lid state and the
// shelf in view. Picking up, the lid animation, the buttons and throwing come with the stock
// work.
#include "engine/core/Component.h"

namespace eng {
class AudioClip;
}

namespace game {

class Box;
class BoxLidAnimator;

class SelectableObject : public eng::ComponentT<SelectableObject> {
 public:
  static constexpr const char* kTypeName = "SelectableObject";

  eng::Link<Box> box;
  eng::AudioClip* openSound = nullptr;
  eng::AudioClip* closeSound = nullptr;
  eng::Link<BoxLidAnimator> anim;  // the lid's swing; may be absent
  bool canOpenClose = true;        // the box has a lid; a box without one counts as always open
  // The shelf the player looks at while holding this box. Shelves sit above the stock, so the
  // box keeps it as a bare component: it only tells shelves apart.
  eng::Link<eng::Component> shelf;

  bool isBoxOpen() const { return isBoxOpen_; }
  // The open/close button: opens a closed lid, closes an open one.
  void InvokeOpen();
  // Called by a shelf while the player, holding this box, looks at it, and when the look ends.
  void OnShelf(eng::Component* _shelf);
  void RemoveShelf(eng::Component* _shelf);

  void Awake() override;

 protected:
  bool isBoxOpen_ = false;
};

}  // namespace game
