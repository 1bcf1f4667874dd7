/*
 * Fits as many equal cells as the container holds, up to a page limit, and activates only the
 * children on the current page. The page buttons change the page and lay out again; the same pass
 * also runs each frame and returns early while child count, page and size match the last one.
 * Sizes are worked out in canvas units, so screen pixels are first divided by the scale of the
 * nearest canvas above.
 */
#include "game/ui/PagedGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace game {

namespace {
// A scale of zero or less counts as 1, since Layout divides by the result.
float ScaleOf(const eng::GameObject* g) {
  for (; g; g = g->parent())
    if (const auto* c = g->GetComponent<eng::ui::Canvas>())
      return c->scaleFactor > 0.f ? c->scaleFactor : 1.f;
  return 1.f;
}
}  // namespace

void PagedGrid::Awake() {
  if (!container) container = gameObject();
  if (nextButton) nextButton->onClick.Add(this, &PagedGrid::Next);
  if (previousButton) previousButton->onClick.Add(this, &PagedGrid::Previous);
}

void PagedGrid::Next() {
  if (page_ + 1 < pages_) ++page_;
  Layout();
}

void PagedGrid::Previous() {
  if (page_ > 0) --page_;
  Layout();
}

void PagedGrid::Layout() {
  eng::GameObject* box = container ? container.get() : gameObject();
  const auto* rt = box->GetComponent<eng::ui::RectTransform>();
  if (!rt) return;
  const float scale = ScaleOf(box);
  const eng::ui::Rect px = rt->ScreenRect();
  const eng::Vec2 size{px.w / scale, px.h / scale};
  const auto& cells = box->children();
  const int count = static_cast<int>(cells.size());
  // A change to gap, cellSize or maxCells alone does not start a new pass; setting laidCount_ to
  // -1 does, as no child count equals it.
  if (count == laidCount_ && page_ == laidPage_ && std::abs(size.x - laidSize_.x) < 0.5f &&
      std::abs(size.y - laidSize_.y) < 0.5f)
    return;  // nothing moved: standing cells cost nothing per frame

  // The last cell needs no gap after it, so one gap is added to the width: 2040 units hold two
  // cells of 1000 with a gap of 40, and 2080 / 1040 is exactly 2.
  columns_ = std::max(1, static_cast<int>((size.x + gap) / (cellSize.x + gap)));
  rows_ = std::max(1, static_cast<int>((size.y + gap) / (cellSize.y + gap)));
  // Rows give way to the cell limit: with 5 columns and maxCells 16, at most 3 rows remain.
  rows_ = std::max(1, std::min(rows_, maxCells / columns_));
  const int perPage = columns_ * rows_;
  pages_ = std::max(1, (count + perPage - 1) / perPage);
  // When children go or a page holds more, page_ may lie past the end, so it is pulled back before
  // it is recorded.
  page_ = std::clamp(page_, 0, pages_ - 1);
  laidCount_ = count;
  laidPage_ = page_;
  laidSize_ = size;

  // The grid is centred in the container; a last page keeps the places of a full one, and a
  // list that fits one page is centred as it stands.
  const int usedColumns = pages_ > 1 ? columns_ : std::clamp(count, 1, columns_);
  const int usedRows = pages_ > 1 ? rows_ : std::max(1, (count + columns_ - 1) / columns_);
  const float gridW = usedColumns * cellSize.x + (usedColumns - 1) * gap;
  const float gridH = usedRows * cellSize.y + (usedRows - 1) * gap;
  const float left = std::max(0.f, (size.x - gridW) * 0.5f);
  const float top = std::max(0.f, (size.y - gridH) * 0.5f);
  for (int i = 0; i < count; ++i) {
    eng::GameObject* cell = cells[static_cast<std::size_t>(i)].get();
    // With 6 cells a page and page_ at 1, cell 8 gets place 2, while cell 5 gets -1 and is hidden.
    const int onPage = i - page_ * perPage;
    const bool shown = onPage >= 0 && onPage < perPage;
    if (shown) {
      if (auto* crt = cell->GetComponent<eng::ui::RectTransform>()) {
        const int col = onPage % columns_, row = onPage / columns_;
        crt->Place({0.f, 0.f}, {left + col * (cellSize.x + gap), top + row * (cellSize.y + gap)},
                   cellSize, {0.f, 0.f});
      }
    }
    if (cell->activeSelf() != shown) cell->SetActive(shown);
  }
  if (pageTxt) pageTxt->text = std::to_string(page_ + 1) + " / " + std::to_string(pages_);
  if (pager && pager->activeSelf() != (pages_ > 1)) pager->SetActive(pages_ > 1);
  if (previousButton) previousButton->interactable = page_ > 0;
  if (nextButton) nextButton->interactable = page_ + 1 < pages_;
}

}  // namespace game
