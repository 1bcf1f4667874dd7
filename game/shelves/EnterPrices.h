#pragma once
// The price entry panel: opened from a shelf's ticket, it lets the player pick a selling price
// on a slider. Prices near the top of the range cost energy when saved.
#include <optional>

#include "engine/core/Component.h"
#include "game/catalogue/Product.h"
#include "game/shelves/PriceEnergy.h"

namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace eng::ui

namespace game {

class EnterPrices : public eng::ComponentT<EnterPrices> {
 public:
  static constexpr const char* kTypeName = "EnterPrices";
  // What the flash button adds to the slider's maximum, until the next Open.
  static constexpr float kFlashRaise = 100.f;
  static constexpr const char* kNotEnoughEnergy = "Not Enough Energy";

  eng::Link<eng::ui::Button> okButton;
  eng::Link<eng::ui::Button> flashButton;
  float cost = 1.5f;
  float price = 0;
  float marketPrice = 0;
  eng::Link<eng::ui::Image> iconImage;
  eng::Link<eng::ui::Text> energyTxt;
  eng::Link<eng::ui::Text> costTxt;
  eng::Link<eng::ui::Text> priceTxt;
  eng::Link<eng::ui::Text> marketPriceTxt;
  eng::Link<eng::ui::Text> profitTxt;
  eng::Link<eng::ui::Slider> slider;
  // The strip under the part of the slider's track whose prices cost energy, and the mark
  // above its middle: both span the track, and the panel sets their share of it.
  eng::Link<eng::ui::RectTransform> energyZone;
  eng::Link<eng::ui::RectTransform> energyZoneIcon;
  std::optional<MyProduct> product;  // the record being priced; none after a successful save
  int totalEnergy = 0;
  float oldPrice = 0;
  // The slider starts at the product's cost, and never below this, so that no price set here
  // is 0 (a ticket showing 0 hides itself and could not be tapped again).
  float minimumPrice = 0.5f;
  // What prices near the top of the range cost; the scene sets them from the asset file.
  PriceEnergyTiers energyTiers;

  // Opens the panel for a product record; nothing when there is none.
  void Open(const MyProduct* _product);
  // The slider's change event.
  void OnValueChanged(float value);
  // Moves the slider by `value` (the step buttons).
  void AddPrice(float value);
  void Flash();
  // Rewrites the amount texts, and the energy text with what OK would charge now.
  void Write();
  // The OK button: stores the chosen price, paying its energy, and closes the panel.
  void Save();
  // The close control: leaves the price as it was.
  void Close();

  bool isOpen() const;
  // What OK would charge now: nothing while the price is the one the panel opened with.
  int energyDue() const { return price == oldPrice ? 0 : totalEnergy; }

  void OnEnable() override;
  void OnDisable() override;
  void OnCloned() override { blocking_ = false; }

 private:
  float profit() const { return price - cost; }
  // Moves the energy strip and its mark to the paid part of the slider's range.
  void PlaceEnergyZone();
  bool blocking_ = false;
};

}  // namespace game
