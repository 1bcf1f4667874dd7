#pragma once
// A product on the counter waiting to be scanned: tapped from the station, its price goes onto
// the monitor and it flies back to the customer's side.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/pointing/Pointing.h"

namespace game {

class BoxStackPoint;
class ProductBehaviour;
class TryOutLine;

class AddProductCase : public eng::ComponentT<AddProductCase>, public IClickable, public IOutline {
 public:
  static constexpr const char* kTypeName = "AddProductCase";
  static constexpr float kRemoveAfter = 2.f;  // seconds from the scan to its removal

  eng::Ref<ProductBehaviour> productBehaviour;
  eng::Ref<BoxStackPoint> boxStackPoint;  // none for an unboxed product
  std::vector<eng::Ref<TryOutLine>> tryOutLines;

  bool isScanned() const { return scanned_; }

  void Open(ProductBehaviour* product, BoxStackPoint* stack);
  void OnClick(float distance) override;
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;

 private:
  bool scanned_ = false;
};

}  // namespace game
