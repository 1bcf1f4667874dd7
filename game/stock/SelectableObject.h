#pragma once
// Makes a box something the player looks at, picks up, opens, throws and empties onto shelves.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "game/pointing/Pointing.h"

namespace eng {
class AudioClip;
class Collider;
class GameObject;
class Rigidbody;
}  // namespace eng

namespace game {

class Box;
class BoxLidAnimator;
class SelectableUI;
class TryOutLine;

class SelectableObject : public eng::ComponentT<SelectableObject>,
                         public IOnCross,
                         public IClickable,
                         public IOutline {
 public:
  static constexpr const char* kTypeName = "SelectableObject";

  eng::AudioClip* openSound = nullptr;
  eng::AudioClip* closeSound = nullptr;
  eng::AudioClip* throwSound = nullptr;
  eng::Link<Box> box;
  std::string description;
  eng::Link<SelectableUI> selectableUI;
  eng::Link<BoxLidAnimator> anim;  // the lid's swing; may be absent
  bool canOpenClose = true;        // the box has a lid; a box without one counts as always open
  eng::Link<eng::GameObject> carryPosition;
  bool onCross = false;
  // The shelf the player looks at while holding this box. Shelves sit above the stock, so the
  // box keeps it as a bare component.
  eng::Link<eng::Component> shelf;
  eng::Link<eng::Rigidbody> rb;
  std::vector<eng::Link<TryOutLine>> outlines;
  eng::Link<eng::Collider> myCollider;
  float rayDistance = 5;

  // Where a lying box may be: one found below `keepMin.y` or outside the box is put back at
  // the delivery point (a throw through a gap, a fall through the floor). Off unless the scene
  // sets it.
  bool keepInShop = false;
  eng::Vec3 keepMin{0.f}, keepMax{0.f};

  bool isBoxOpen() const { return isBoxOpen_; }

  void OnCross(float distance) override;
  void OutCross() override;
  eng::Task CheckOutCross() override;
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;
  void OnClick(float distance) override;
  // The open/close button: opens a closed lid, closes an open one; a furniture box becomes its
  // rack.
  void InvokeOpen();
  void InvokeClose() {}
  // The throw button.
  void InvokeForce();
  // The hand button: one product onto the shelf in view.
  void InvokeAddToRack();
  // Called by a shelf while the player, holding this box, looks at it, and when the look ends.
  void OnShelf(eng::Component* _shelf);
  void RemoveShelf(eng::Component* _shelf);
  // Holds the box still at `parent`.
  SelectableObject* SetParent(eng::GameObject* parent);
  void FillSelectableUI();

  // Whether a lying box at `p` is where it may be.
  bool IsInShop(const eng::Vec3& p) const;

  void Awake() override;
  void Update() override;

 protected:
  bool isBoxOpen_ = false;

 private:
  bool isHeld() const;
  void PutBack();
  void ClearStart(const eng::GameObject& eye);
  eng::CoroutineId grace_;
};

}  // namespace game
