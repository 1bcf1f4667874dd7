#include "game/ui/AimPoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace game {

float AimPoint::SideForScreen(float shortSidePixels) {
  // 14 px on a 720-pixel-high screen, 16 px from about 830 pixels up, never under 12: a
  // fingertip-sized mark would hide what it points at. Even, so that it sits on whole pixels
  // around the centre of an even-sized screen.
  return std::clamp(2.f * std::round(shortSidePixels / 104.f), kMinPixels, kMaxPixels);
}

bool AimPoint::isCovered() const {
  return std::any_of(
      coveringPanels.begin(), coveringPanels.end(),
      [](const eng::Link<eng::GameObject>& p) { return p && p->activeInHierarchy(); });
}

void AimPoint::LateUpdate() {
  if (!mark) return;
  const bool show = !isCovered();
  if (mark->activeSelf() != show) mark->SetActive(show);
  if (!show) return;
  auto* rect = mark->GetComponent<eng::ui::RectTransform>();
  const eng::ui::Canvas* canvas = mark->GetComponentInParent<eng::ui::Canvas>();
  if (!rect || !canvas || canvas->scaleFactor <= 0.f) return;
  const eng::ui::UiSystem* ui = eng::ui::UiSystem::Of(&world());
  const eng::Vec2 screen = ui ? ui->screenSize()
                              : eng::Vec2(static_cast<float>(world().screenWidth),
                                          static_cast<float>(world().screenHeight));
  // Kept in pixels rather than canvas units: the canvas scale steps with the screen width.
  const float side = SideForScreen(std::min(screen.x, screen.y)) / canvas->scaleFactor;
  rect->sizeDelta = {side, side};
}

}  // namespace game
