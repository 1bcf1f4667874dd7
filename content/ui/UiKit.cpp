/*
 * Turns named settings into interface objects. Node and Fill are the base: they create a child in
 * the parent's world and layer and give it a RectTransform, placed or stretched. Panel, Icon and
 * Label add one visible component to such a child, and the two button builders combine those,
 * while the canvas functions make the surfaces that the rest hangs from.
 */
#include "content/ui/UiKit.h"

#include "engine/ui/CanvasFit.h"
#include "game/ui/UIScaler.h"

namespace content::ui {

// The object has no parent to copy a layer from, so the "UI" layer is looked up by name; children
// then inherit it through Node and Fill.
GameObject* MakeCanvas(eng::World& world, const std::string& name, int sortOrder) {
  GameObject* g = world.CreateObject(name);
  g->SetLayer(world.NameToLayer("UI"));
  auto* c = g->AddComponent<w::Canvas>();
  c->sortOrder = sortOrder;
  g->AddComponent<game::UIScaler>();
  return g;
}

// Uses CanvasFit where MakeCanvas uses UIScaler, so the scale follows the canvas found from
// `owner`.
GameObject* PanelCanvas(GameObject* owner, const std::string& name, int sortOrder, Vec2 content) {
  GameObject* g = Fill(owner, name);
  auto* c = g->AddComponent<w::Canvas>();
  c->sortOrder = sortOrder;
  auto* fit = g->AddComponent<w::CanvasFit>();
  fit->base = owner->GetComponentInParent<w::Canvas>();
  fit->content = content;
  return g;
}

GameObject* Node(GameObject* parent, const NodeParams& p) {
  GameObject* g = parent->world()->CreateObject(p.name, parent);
  g->SetLayer(parent->layer());
  g->AddComponent<w::RectTransform>()->Place(p.anchor, p.position, p.size, p.pivot);
  return g;
}

GameObject* Fill(GameObject* parent, const std::string& name, float margin) {
  GameObject* g = parent->world()->CreateObject(name, parent);
  g->SetLayer(parent->layer());
  g->AddComponent<w::RectTransform>()->Stretch(margin, margin, margin, margin);
  return g;
}

namespace {
// Where an element of any kind sits, from its settings.
template <class P>
NodeParams PlaceOf(const P& p) {
  // Works for any settings type with these five fields. IconButtonParams does not fit, as its size
  // is a single number.
  return {
      .name = p.name, .anchor = p.anchor, .position = p.position, .size = p.size, .pivot = p.pivot};
}
}  // namespace

w::Image* Panel(GameObject* parent, const PanelParams& p) {
  auto* img = Node(parent, PlaceOf(p))->AddComponent<w::Image>();
  img->color = p.color;
  img->cornerRadius = p.radius;
  return img;
}

w::Text* Label(GameObject* parent, const LabelParams& p) {
  // There is no position to set; to place a text, pass a Node of the wanted size as parent.
  auto* t = Fill(parent, p.name)->AddComponent<w::Text>();
  t->text = p.text;
  t->fontSize = p.fontSize;
  t->color = p.color;
  t->bold = p.bold;
  t->align = p.align;
  return t;
}

w::Image* Icon(GameObject* parent, const IconParams& p) {
  auto* img = Node(parent, PlaceOf(p))->AddComponent<w::Image>();
  img->sprite = p.sprite;
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

w::Button* TextButton(GameObject* parent, const TextButtonParams& p) {
  auto* back = Panel(parent, {.name = p.name,
                              .anchor = p.anchor,
                              .position = p.position,
                              .size = p.size,
                              .pivot = p.pivot,
                              .color = p.color,
                              .radius = p.size.y * 0.5f});
  // Half the height as radius gives fully rounded ends.
  back->shadow = true;
  GameObject* g = back->gameObject();
  Label(g, {.name = p.name + "Label",
            .text = p.label,
            .fontSize = p.fontSize,
            .color = w::Color::Hex(0xFFFFFF),
            .bold = true});
  return g->AddComponent<w::Button>();
}

w::Button* IconButton(GameObject* parent, const IconButtonParams& p) {
  auto* back = Panel(parent, {.name = p.name,
                              .anchor = p.anchor,
                              .position = p.position,
                              .size = {p.size, p.size},
                              .pivot = p.pivot,
                              .color = w::Color::Hex(0x1F2D3D, 0.82f),
                              .radius = p.size * 0.5f});
  GameObject* g = back->gameObject();
  // At size 150 the sprite is 93 units, leaving 28.5 on each side.
  Icon(g, {.name = p.name + "Icon", .size = {p.size * 0.62f, p.size * 0.62f}, .sprite = p.sprite});
  return g->AddComponent<w::Button>();
}

}  // namespace content::ui
