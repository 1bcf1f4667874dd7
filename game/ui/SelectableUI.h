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
  eng::GameObject* parent = nullptr;
  eng::ui::Text* description = nullptr;
  void Open(const std::string& _description);
  void Close();
  bool isOpen() const;
  std::string text() const;
};

// The buttons shown while a box is held.
class BoxSelectUI : public eng::ComponentT<BoxSelectUI> {
 public:
  static constexpr const char* kTypeName = "BoxSelectUI";
  eng::ui::Button* handButton = nullptr;
  eng::ui::Button* openCloseButton = nullptr;
  eng::ui::Button* throwButton = nullptr;
  eng::GameObject* handButtonParent = nullptr;
  eng::GameObject* openCloseButtonParent = nullptr;
  eng::GameObject* throwButtonParent = nullptr;

  BoxSelectUI& Open();
  // Each shows its button and hands out its click event for the caller to bind.
  eng::Multicast<>& HandButtonEvent();
  eng::Multicast<>& OpenCloseEvent();
  eng::Multicast<>& ThrowEvent();
  void Close();
  void RemapRefs(const eng::CloneMap& m) override;
};

// The buttons shown while furniture is moved.
class MovementSelectUI : public eng::ComponentT<MovementSelectUI> {
 public:
  static constexpr const char* kTypeName = "MovementSelectUI";
  eng::ui::Button* placeButton = nullptr;
  eng::ui::Button* leftButton = nullptr;
  eng::ui::Button* rightButton = nullptr;
  eng::ui::Button* cancelButton = nullptr;

  MovementSelectUI& Open();
  void Close();
  void RemapRefs(const eng::CloneMap& m) override;
};

// The selectable-object panel: the description line and the two button groups.
class SelectableUI : public eng::ComponentT<SelectableUI> {
 public:
  static constexpr const char* kTypeName = "SelectableUI";
  eng::GameObject* boxRemoverTutorial = nullptr;
  eng::GameObject* panel = nullptr;
  Description description;
  MovementSelectUI* movementUI = nullptr;
  BoxSelectUI* boxSelectUI = nullptr;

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
  void RemapRefs(const eng::CloneMap& m) override;

 private:
  eng::Task CloseLater(float time);
  eng::CoroutineId pendingClose_;
  bool listening_ = false;
};

}  // namespace game
