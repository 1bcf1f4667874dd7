/*
 * Sets the canvas scale from a width step minus a shared offset. The width is the manager's stored
 * one, or the screen's own when there is no manager or it holds 0.
 */
#include "game/ui/UIScaler.h"

#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"

namespace game {

// The edges differ: 1485 itself gets 0.9, but 1400 gets 0.6 and 1000 gets 0.5.
float BaseScaleForWidth(float w) {
  if (w > 1800.f) return 1.f;
  if (w >= 1485.f) return 0.9f;
  if (w > 1400.f) return 0.8f;
  if (w > 1000.f) return 0.6f;
  return 0.5f;
}

void UIScaler::RestoreSize() {
  if (!canvasScaler) canvasScaler = gameObject()->GetComponent<eng::ui::Canvas>();
  const UIScalerSO* so =
      uIScalerSO ? uIScalerSO : world().registry.Asset<UIScalerSO>(UIScalerSO::kPath);
  offset = so ? so->offset : UIScalerSO{}.offset;
  pixelSize = {static_cast<float>(world().screenWidth), static_cast<float>(world().screenHeight)};
  // The loading scene has no game controller; asking for one there would make one.
  infoWidth = GameManager::HasInstance() ? GameManager::Instance()->info.width : 0.f;
  if (infoWidth == 0.f) infoWidth = pixelSize.x;
  // A width of 1600 with offset 0.2 gives 0.9 - 0.2 = 0.7.
  if (canvasScaler) canvasScaler->scaleFactor = BaseScaleForWidth(infoWidth) - offset;
}

}  // namespace game
