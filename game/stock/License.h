#pragma once
// The lock over a product card of the ordering screen: it covers the card, naming the licence
// the product needs, until that licence is owned.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "game/catalogue/Product.h"
#include "game/data/Data.h"

namespace eng::ui {
class Text;
}

namespace game {

class License : public eng::ComponentT<License> {
 public:
  static constexpr const char* kTypeName = "License";

  LicenseName licenseName = LicenseName::license1;
  eng::Link<eng::ui::Text> licenseText;
  std::optional<Data> data;  // the ownership flag, named after the licence
  // The object shown while the licence is not owned; the lock's own object when none is set.
  eng::Link<eng::GameObject> cover;

  // Ties the lock to one licence; the first licence is owned from the start.
  void SetLicense(LicenseName _licenseName);
  // Shows the lock exactly while the licence is not owned; stops listening once it is.
  void Check();
  bool isLocked() const { return data && !data->isTrue(); }

  void OnDestroy() override;
  void OnCloned() override {
    data.reset();
    listening_ = false;
  }

 private:
  void Listen(bool on);
  bool listening_ = false;
};

}  // namespace game
