/*
 * Finds places for the shown items in screen pixels and writes them back in canvas units. Apply
 * records the items' own sizes once, gathers what the layout depends on, and stops early if that
 * equals the last run's. Otherwise it tries factors from 1 downwards until every shown item has a
 * free spot, first in one column, then in several. Scale works from the recorded sizes, so one
 * shrink never builds on another.
 */
#include "engine/ui/SideStack.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/ui/UiSystem.h"

namespace eng::ui {

namespace {

// Strict comparisons: rects that only touch do not overlap, so an item may start exactly where a
// taken rect ends.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

bool Shown(const SideStack::Item& i) {
  return i.rect && i.rect->gameObject()->activeInHierarchy() &&
         (!i.shownBy || i.shownBy->activeInHierarchy());
}

}  // namespace

// Records each item with its whole subtree, since child sizes, corners and texts shrink along with
// it. It has to run before the first Scale, or shrunk values would be taken for the items' own.
void SideStack::Capture() {
  base_.clear();
  for (const Item& item : items) {
    if (!item.rect) continue;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
      Base b;
      b.rt = g.GetComponent<RectTransform>();
      if (b.rt) {
        b.size = b.rt->sizeDelta;
        b.position = b.rt->anchoredPosition;
      }
      b.graphic = g.GetComponent<Image>();
      if (b.graphic) b.radius = b.graphic->cornerRadius;
      b.text = g.GetComponent<Text>();
      if (b.text) b.font = b.text->fontSize;
      base_.push_back(b);
      for (auto& ch : g.children()) walk(*ch);
    };
    walk(*item.rect->gameObject());
  }
}

// Multiplies the recorded values, not the current ones: after a factor of 0.8, calling it with 1
// brings back the full size.
void SideStack::Scale(float s) {
  auto isItem = [&](const RectTransform* rt) {
    return std::any_of(items.begin(), items.end(),
                       [&](const Item& i) { return i.rect.get() == rt; });
  };
  for (const Base& b : base_) {
    if (b.rt) {
      b.rt->sizeDelta = b.size * s;
      if (!isItem(b.rt)) b.rt->anchoredPosition = b.position * s;  // items are placed below
    }
    if (b.graphic) b.graphic->cornerRadius = b.radius * s;
    if (b.text) b.text->fontSize = b.font * s;
  }
  shrink_ = s;
}

void SideStack::Apply() {
  if (base_.empty()) Capture();
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  const float scale = canvas && canvas->scaleFactor > 0.f ? canvas->scaleFactor : 1.f;
  const UiSystem* ui = UiSystem::Of(&world());
  const Vec2 screen = ui ? ui->screenSize() : Vec2(1280.f, 720.f);

  std::vector<const Item*> shown;
  for (const Item& i : items)
    if (Shown(i)) shown.push_back(&i);
  if (shown.empty()) return;

  // All in screen pixels from here.
  const float edge = margin * scale, space = gap * scale;
  const float left = screen.x * leftLimit, right = screen.x - edge, bottom = screen.y - edge;
  std::vector<Rect> blocked;
  for (const auto& a : avoid)
    if (a) {
      const Rect r = a->ScreenRect();
      if (r.w > 0.f && r.h > 0.f) blocked.push_back(Grown(r, space));
    }

  // Laid out again only when something it depends on changed: most frames it costs the walk
  // to the rects it avoids.
  std::vector<float> inputs{screen.x, screen.y, scale};
  // One flag per item rather than a count, so hiding one item while another appears still counts
  // as a change.
  for (const Item& i : items) inputs.push_back(Shown(i) ? 1.f : 0.f);
  for (const Rect& r : blocked) inputs.insert(inputs.end(), {r.x, r.y, r.w, r.h});
  if (inputs == inputs_) return;
  inputs_ = std::move(inputs);

  // The smallest factor a finger and the eye allow, for every item shown.
  float smallest = 0.f;
  for (const Base& b : base_) {
    const bool inShown = std::any_of(shown.begin(), shown.end(), [&](const Item* i) {
      for (const GameObject* g = b.rt ? b.rt->gameObject() : nullptr; g; g = g->parent())
        if (g == i->rect->gameObject()) return true;
      return false;
    });
    if (!inShown) continue;
    if (b.rt && std::any_of(shown.begin(), shown.end(),
                            [&](const Item* i) { return i->rect.get() == b.rt; }))
      smallest = std::max(smallest, minTouch / (std::min(b.size.x, b.size.y) * scale));
    if (b.text && b.font > 0.f) smallest = std::max(smallest, minText / (b.font * scale));
  }
  // An item 80 units on its short side at scale 1 needs 48 / 80 = 0.6, and a text of size 20 needs
  // 15 / 20 = 0.75, so 0.75 holds for all. An item below the minimum at its own size would ask for
  // more than 1; the cap keeps it from being enlarged.
  smallest = std::min(smallest, 1.f);

  // Places every shown item at factor `s`: each at the rightmost, then topmost, free spot;
  // with `oneColumn` only at the screen's right edge.
  std::vector<Rect> spots;
  auto place = [&](float s, bool oneColumn) {
    spots.clear();
    std::vector<Rect> taken = blocked;
    for (const Item* i : shown) {
      const Vec2 base = std::find_if(base_.begin(), base_.end(), [&](const Base& b) {
                          return b.rt == i->rect.get();
                        })->size;
      const float w = base.x * s * scale, h = base.y * s * scale;
      // Candidate spots come from edges only: the screen's margins, the left sides of taken rects
      // and their bottoms. Taken rects are already grown by the gap, so a spot touching one keeps
      // the right distance.
      std::vector<float> rights{right}, tops{edge};
      for (const Rect& t : taken) {
        if (!oneColumn) rights.push_back(t.x);
        tops.push_back(t.y + t.h);
      }
      std::sort(rights.begin(), rights.end(), std::greater<>());
      std::sort(tops.begin(), tops.end());
      bool found = false;
      for (float r : rights) {
        // A taken rect can begin beyond the right margin; the minimum pulls such a candidate back
        // to it.
        const float x = std::min(r, right) - w;
        if (x < left) continue;
        for (float t : tops) {
          // The tops are sorted downwards, so once one is too low the rest are too.
          if (t + h > bottom) break;
          const Rect spot{x, t, w, h};
          if (std::none_of(taken.begin(), taken.end(),
                           [&](const Rect& o) { return Overlap(spot, o); })) {
            spots.push_back(spot);
            taken.push_back(Grown(spot, space));
            found = true;
            break;
          }
        }
        if (found) break;
      }
      if (!found) return false;
    }
    return true;
  };

  float chosen = smallest;
  fits_ = false;
  for (const bool oneColumn : {true, false}) {
    // One column is given up below 0.55, after which several columns start again from full size.
    // The small tolerance lets the repeated 0.05 steps reach the floor in spite of float rounding.
    const float floor = oneColumn ? std::max(smallest, 0.55f) : smallest;
    for (float s = 1.f; s >= floor - 1e-4f && !fits_; s -= 0.05f) {
      if (place(s, oneColumn)) {
        fits_ = true;
        chosen = s;
      }
    }
    if (fits_) break;
  }
  if (!fits_) place(chosen, false);  // as many as there is room for; the rest stay put
  if (chosen != shrink_) Scale(chosen);

  // `place` stops at the first item without a spot, so spots[k] belongs to shown[k] even when the
  // list is cut short.
  for (std::size_t k = 0; k < spots.size(); ++k) {
    RectTransform* rt = shown[k]->rect.get();
    const GameObject* parent = rt->gameObject()->parent();
    const RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    const Rect p = prt ? prt->ScreenRect() : Rect{0.f, 0.f, screen.x, screen.y};
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->pivot = {0.f, 0.f};
    // Measured from the parent's top-left corner: a spot at x 900 in a parent at x 100 with scale
    // 2 gives 400 canvas units.
    rt->anchoredPosition = {(spots[k].x - p.x) / scale, (spots[k].y - p.y) / scale};
  }
}

}  // namespace eng::ui
