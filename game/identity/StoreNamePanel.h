#pragma once
// The name entry panel: a one-line field for the shop's new name and a confirm button. The
// confirmed name reaches the sign through changeStoreNameHandler.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Link.h"

namespace eng::ui {
class TextInput;
class Text;
}  // namespace eng::ui

namespace game {

class StoreNamePanel : public eng::ComponentT<StoreNamePanel> {
 public:
  static constexpr const char* kTypeName = "StoreNamePanel";
  // On the hint line when a confirm leaves the name as it was.
  static constexpr const char* kNameKept = "The shop keeps its name";

  eng::Link<eng::ui::TextInput> input;
  eng::Link<eng::ui::Text> countTxt;  // "7 / 20"

  // Shows the panel with an empty field (the current name as its placeholder), ready to type.
  void Open();
  // The confirm button: raises changeStoreNameHandler with the name the rule leaves, when it
  // leaves one, and hides the panel either way.
  void ChangeName();
  // The close button: hides the panel and keeps the name.
  void Close();
  bool isOpen() const;

  // The field's change event: drops what cannot be drawn and caps the length as the player
  // types, and updates the count.
  void OnValueChanged(const std::string& text);

  void OnEnable() override;
  void OnDisable() override;
  void OnCloned() override { blocking_ = false; }

 private:
  bool blocking_ = false;
};

}  // namespace game
