#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

// Small builders for interface elements, in canvas units (a 1280-pixel-wide screen is about
// 3200 units wide at the default scale).
namespace content::ui {

using eng::GameObject;
using eng::Vec2;
namespace w = eng::ui;

// A canvas sized by the screen width, drawn above canvases of lower order.
GameObject* MakeCanvas(eng::World& world, const std::string& name, int sortOrder);
// An empty element placed at `anchor` of its parent.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 Vec2 pivot = {0.5f, 0.5f});
// An element that fills its parent, less the margins.
GameObject* Fill(GameObject* parent, const std::string& name, float margin = 0);
w::Image* Panel(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                w::Color color, float radius = 0, Vec2 pivot = {0.5f, 0.5f});
w::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size,
               w::Color color, bool bold = false, w::TextAlign align = w::TextAlign::Center);
w::Image* Icon(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 anchor,
               Vec2 pos, Vec2 size);

// A rounded button with a label; the button's object is named `name`.
w::Button* TextButton(GameObject* parent, const std::string& name, const std::string& label,
                      Vec2 anchor, Vec2 pos, Vec2 size, w::Color color, float fontSize = 64,
                      Vec2 pivot = {0.5f, 0.5f});
// A round button showing a sprite.
w::Button* IconButton(GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 anchor, Vec2 pos, float size, Vec2 pivot = {0.5f, 0.5f});

}  // namespace content::ui
