#include "content/ui/UiKit.h"

#include "game/ui/UIScaler.h"

namespace content::ui {

GameObject* MakeCanvas(eng::World& world, const std::string& name, int sortOrder) {
  GameObject* g = world.CreateObject(name);
  g->layer = world.NameToLayer("UI");
  auto* c = g->AddComponent<w::Canvas>();
  c->sortOrder = sortOrder;
  g->AddComponent<game::UIScaler>();
  return g;
}

GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 Vec2 pivot) {
  GameObject* g = parent->world()->CreateObject(name, parent);
  g->layer = parent->layer;
  g->AddComponent<w::RectTransform>()->Place(anchor, pos, size, pivot);
  return g;
}

GameObject* Fill(GameObject* parent, const std::string& name, float margin) {
  GameObject* g = parent->world()->CreateObject(name, parent);
  g->layer = parent->layer;
  g->AddComponent<w::RectTransform>()->Stretch(margin, margin, margin, margin);
  return g;
}

w::Image* Panel(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                w::Color color, float radius, Vec2 pivot) {
  auto* img = Node(parent, name, anchor, pos, size, pivot)->AddComponent<w::Image>();
  img->color = color;
  img->cornerRadius = radius;
  return img;
}

w::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size,
               w::Color color, bool bold, w::TextAlign align) {
  auto* t = Fill(parent, name)->AddComponent<w::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->align = align;
  return t;
}

w::Image* Icon(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 anchor,
               Vec2 pos, Vec2 size) {
  auto* img = Node(parent, name, anchor, pos, size)->AddComponent<w::Image>();
  img->sprite = sprite;
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

w::Button* TextButton(GameObject* parent, const std::string& name, const std::string& label,
                      Vec2 anchor, Vec2 pos, Vec2 size, w::Color color, float fontSize,
                      Vec2 pivot) {
  auto* back = Panel(parent, name, anchor, pos, size, color, size.y * 0.5f, pivot);
  back->shadow = true;
  GameObject* g = back->gameObject();
  Label(g, name + "Label", label, fontSize, w::Color::Hex(0xFFFFFF), true);
  return g->AddComponent<w::Button>();
}

w::Button* IconButton(GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 anchor, Vec2 pos, float size, Vec2 pivot) {
  auto* back = Panel(parent, name, anchor, pos, {size, size}, w::Color::Hex(0x1F2D3D, 0.82f),
                     size * 0.5f, pivot);
  GameObject* g = back->gameObject();
  Icon(g, name + "Icon", sprite, {0.5f, 0.5f}, {0, 0}, {size * 0.62f, size * 0.62f});
  return g->AddComponent<w::Button>();
}

}  // namespace content::ui
