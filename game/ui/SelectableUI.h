#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace game {

// The one line for hints and short messages.
struct Description {
  eng::Link<eng::GameObject> parent;
  eng::Link<eng::ui::Text> description;
  void Open(const std::string& _description);
  void Close();
  bool isOpen() const;
  std::string text() const;
};

// The buttons shown while a box is held.
class BoxSelectUI : public eng::ComponentT<BoxSelectUI> {
 public:
  static constexpr const char* kTypeName = "BoxSelectUI";
  eng::Link<eng::ui::Button> handButton;
  eng::Link<eng::ui::Button> openCloseButton;
  eng::Link<eng::ui::Button> throwButton;
  eng::Link<eng::GameObject> handButtonParent;
  eng::Link<eng::GameObject> openCloseButtonParent;
  eng::Link<eng::GameObject> throwButtonParent;

  BoxSelectUI& Open();
  // Each shows its button and hands out its click event for the caller to bind.
  eng::Multicast<>& HandButtonEvent();
  eng::Multicast<>& OpenCloseEvent();
  eng::Multicast<>& ThrowEvent();
  void Close();
};

// The buttons shown while furniture is moved.
class MovementSelectUI : public eng::ComponentT<MovementSelectUI> {
 public:
  static constexpr const char* kTypeName = "MovementSelectUI";
  eng::Link<eng::ui::Button> placeButton;
  eng::Link<eng::ui::Button> leftButton;
  eng::Link<eng::ui::Button> rightButton;
  eng::Link<eng::ui::Button> cancelButton;

  MovementSelectUI& Open();
  void Close();
};

// The selectable-object panel: the description line and the two button groups.
class SelectableUI : public eng::ComponentT<SelectableUI> {
 public:
  static constexpr const char* kTypeName = "SelectableUI";
  eng::Link<eng::GameObject> boxRemoverTutorial;
  eng::Link<eng::GameObject> panel;
  Description description;
  eng::Link<MovementSelectUI> movementUI;
  eng::Link<BoxSelectUI> boxSelectUI;

  void Open();
  SelectableUI& Close();
  void RemoveAllListeners();
  // Shows the text until something hides it (a pending timed close is cancelled).
  SelectableUI& OpenDescription(const std::string& _description);
  // Shows the text and hides the line `time` seconds later.
  SelectableUI& OpenDescription(const std::string& _description, float time);
  // Hides the line, unless it shows a message for a time that has not run out.
  SelectableUI& CloseDescription();
  void VisibleButtons(bool inVisible);
  void CheckBoxRemoverTutorial(int level);

  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Task CloseLater(float time);
  eng::CoroutineId pendingClose_;
  bool listening_ = false;
};

}  // namespace game
