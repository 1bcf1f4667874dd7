#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

// Small builders for interface elements, in canvas units (a 1280-pixel-wide screen is about
// 3200 units wide at the default scale). Each takes its settings by name, so that a call
// reads as the layout it makes: Panel(parent, {.name = "Card", .size = {800, 600}, ...}).
// Every field has a default (centred, no offset), so a call names only what differs.
namespace content::ui {

using eng::GameObject;
using eng::Vec2;
namespace w = eng::ui;

// Where an element sits: `anchor` is the point of its parent it hangs from (0,0 top-left,
// 1,1 bottom-right), `position` its offset from there, `pivot` the point of the element
// that lands on it.
struct NodeParams {
  std::string name{};
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};
};

struct PanelParams {
  std::string name{};
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};
  w::Color color{};
  float radius = 0;
};

// A text filling its parent.
struct LabelParams {
  std::string name{};
  std::string text{};
  float fontSize = 64;
  w::Color color{};
  bool bold = false;
  w::TextAlign align = w::TextAlign::Center;
};

struct IconParams {
  std::string name{};
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};
  std::string sprite{};
};

struct TextButtonParams {
  std::string name{};
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};
  std::string label{};
  w::Color color{};
  float fontSize = 64;
};

// Round, so one number is its size.
struct IconButtonParams {
  std::string name{};
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  float size = 0;
  Vec2 pivot{0.5f, 0.5f};
  std::string sprite{};
};

// The least size of anything a finger presses: 44 pixels at the smallest canvas scale (0.3).
inline constexpr float kTouchSize = 150;
// The top bar: wallet pills, level badge and the round buttons share one row this far from the
// top edge, a touch size tall.
inline constexpr float kTopBarMargin = 50;
inline constexpr float kTopBarBottom = kTopBarMargin + kTouchSize;
// Where full-screen panels draw: above the HUD (10), the price panel above the others.
inline constexpr int kPanelOrder = 20;
inline constexpr int kPricePanelOrder = 30;

// A canvas sized by the screen width, drawn above canvases of lower order.
GameObject* MakeCanvas(eng::World& world, const std::string& name, int sortOrder);
// A full-screen canvas under `owner` for a panel whose content needs `content` units of the
// owner's canvas: it takes that canvas's scale, shrunk only where the screen is too small.
GameObject* PanelCanvas(GameObject* owner, const std::string& name, int sortOrder, Vec2 content);
// An empty element.
GameObject* Node(GameObject* parent, const NodeParams& p);
// An element that fills its parent, less the margins.
GameObject* Fill(GameObject* parent, const std::string& name, float margin = 0);
w::Image* Panel(GameObject* parent, const PanelParams& p);
w::Text* Label(GameObject* parent, const LabelParams& p);
// A sprite kept to its own proportions, which lets touches through.
w::Image* Icon(GameObject* parent, const IconParams& p);

// A rounded button with a label; the button's object is named `name`.
w::Button* TextButton(GameObject* parent, const TextButtonParams& p);
// A round button showing a sprite.
w::Button* IconButton(GameObject* parent, const IconButtonParams& p);

}  // namespace content::ui
