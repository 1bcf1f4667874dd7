/*
 * Tries the three places in order and keeps the first that is free. Apply first puts the button in
 * a place and then lets Free measure its screen rectangle there, so Put must come before each
 * test. It runs on enabling and on every LateUpdate, starting again from the pill, so the pill
 * comes back as soon as it fits.
 */
#include "content/day/EndDayPlace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace content {

namespace {

// Strict comparisons: rectangles that only share an edge do not meet.
bool Meet(const eng::ui::Rect& a, const eng::ui::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void EndDayPlace::Put(int place) {
  place_ = place;
  auto* rt = gameObject()->GetComponent<eng::ui::RectTransform>();
  const bool round = place > 0;
  if (place == 2)
    rt->Place({1.f, 0.f}, {-topBarRight, topBarTop}, {height, height}, {1.f, 0.f});
  else
    rt->Place({0.f, 1.f}, {margin, -aboveBottom}, {round ? height : pillWidth, height}, {0.f, 1.f});
  if (label) label->SetActive(!round);
  if (auto* i = icon ? icon->GetComponent<eng::ui::RectTransform>() : nullptr) {
    i->anchorMin = i->anchorMax = round ? eng::Vec2(0.5f, 0.5f) : eng::Vec2(0.f, 0.5f);
    i->anchoredPosition = {round ? 0.f : iconInset, 0.f};
  }
}

bool EndDayPlace::Free() const {
  const eng::ui::Rect r = gameObject()->GetComponent<eng::ui::RectTransform>()->ScreenRect();
  const eng::ui::UiSystem* ui = eng::ui::UiSystem::Of(&world());
  const eng::Vec2 s = ui ? ui->screenSize() : eng::Vec2(1280, 720);
  // An overhang of up to half a unit passes at the right and bottom, none at the left and top.
  if (r.x < 0 || r.y < 0 || r.x + r.w > s.x + 0.5f || r.y + r.h > s.y + 0.5f) return false;
  // Links that are empty and objects that are hidden block nothing.
  for (const auto& a : avoid)
    if (a && a->gameObject()->activeInHierarchy() && Meet(r, a->ScreenRect())) return false;
  return true;
}

void EndDayPlace::Apply() {
  for (int p = 0; p < 3; ++p) {
    Put(p);
    if (Free()) return;
  }
  Put(0);  // nowhere free: the pill, where tall screens have it
}

}  // namespace content
