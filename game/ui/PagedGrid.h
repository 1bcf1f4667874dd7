#pragma once
// Lays the children of a container out as a grid of equal cells, as many columns and rows as
// the container's size holds at the screen's size now, and shows one page of them at a time
// with previous and next buttons.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace game {

class PagedGrid : public eng::ComponentT<PagedGrid> {
 public:
  static constexpr const char* kTypeName = "PagedGrid";

  eng::Link<eng::GameObject> container;  // whose children are the cells; this object if none
  eng::Vec2 cellSize{1000.f, 460.f};     // canvas units
  float gap = 40.f;
  // At most this many cells a page: the interface painter draws every canvas into one list of
  // at most 65536 vertices, and twenty cards on a 4K screen would pass it.
  int maxCells = 16;
  eng::Link<eng::ui::Button> previousButton;
  eng::Link<eng::ui::Button> nextButton;
  eng::Link<eng::ui::Text> pageTxt;  // "2 / 5"
  eng::Link<eng::GameObject> pager;  // the page controls, hidden while one page holds all

  int page() const { return page_; }
  int pageCount() const { return pages_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  void Next();
  void Previous();
  // Places the cells for the container's size now (the screen may have turned).
  void Layout();

  void Awake() override;
  void OnEnable() override {
    laidCount_ = -1;  // the page controls may have been shown or hidden meanwhile
    Layout();
  }
  void LateUpdate() override { Layout(); }

 private:
  int page_ = 0;
  int pages_ = 1;
  int columns_ = 0;
  int rows_ = 0;
  int laidCount_ = -1;
  int laidPage_ = -1;
  eng::Vec2 laidSize_{0.f, 0.f};
};

}  // namespace game
