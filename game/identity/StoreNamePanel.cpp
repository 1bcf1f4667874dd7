/*
 * Takes a new shop name from the player and raises it as an event, leaving the storing to the
 * listener. Open activates the object, so OnEnable blocks the other UI; Close deactivates it and
 * OnDisable lifts the block. While the player types, OnValueChanged filters the field with the
 * looser rule, and ChangeName applies the strict one on confirm.
 */
#include "game/identity/StoreNamePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameActions.h"
#include "game/core/UIManager.h"
#include "game/identity/StoreName.h"
#include "game/identity/StoreNameRules.h"
#include "game/ui/SelectableUI.h"

namespace game {

void StoreNamePanel::Open() {
  gameObject()->SetActive(true);
  if (!input) return;
  input->placeholder = StoredStoreName();
  input->SetText("");
  // Called directly so that the count reads "0 / 20" even if setting the text raised no event.
  OnValueChanged(input->text);
  // Ready to type, as a tap on the field would make it.
  if (auto* ui = eng::ui::UiSystem::Of(gameObject()->world()))
    ui->Focus(input.get());
  else
    input->focused = true;
}

void StoreNamePanel::ChangeName() {
  const std::string name = input ? CleanStoreName(input->text) : std::string();
  if (!name.empty() && GameActions::HasInstance())
    GameActions::Instance()->changeStoreNameHandler.Invoke(name);
  Close();
  if (name.empty() && UIManager::HasInstance())
    if (SelectableUI* ui = UIManager::Instance()->selectableUI)
      ui->CloseDescription().OpenDescription(kNameKept, 1.f);
}

void StoreNamePanel::Close() {
  if (input) input->focused = false;
  if (auto* ui = eng::ui::UiSystem::Of(gameObject()->world()); ui && ui->focused() == input.get())
    ui->Focus(nullptr);
  gameObject()->SetActive(false);
}

bool StoreNamePanel::isOpen() const { return gameObject() && gameObject()->activeInHierarchy(); }

void StoreNamePanel::OnValueChanged(const std::string& text) {
  const std::string typed = TypedStoreName(text);
  // This settles after one round, because filtered text passes the filter unchanged.
  if (input && typed != text) {
    input->SetText(typed);  // raises this again with the kept text
    return;
  }
  // The cleaned text is counted, so a space at the end is left out: "Shop " gives "4 / 20".
  if (countTxt)
    countTxt->text = std::to_string(CodepointCount(CleanStoreName(typed))) + " / " +
                     std::to_string(kStoreNameMaxLength);
}

void StoreNamePanel::OnEnable() {
  UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
  if (!ui) return;
  if (ui->selectableUI) ui->selectableUI->CloseDescription();
  ui->SetBlocking(true);
  blocking_ = true;
}

void StoreNamePanel::OnDisable() {
  // Only a block that this panel set itself is lifted, and only once.
  if (!blocking_) return;
  blocking_ = false;
  if (UIManager::HasInstance()) UIManager::Instance()->SetBlocking(false);
}

}  // namespace game
