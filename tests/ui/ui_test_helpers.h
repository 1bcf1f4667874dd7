#pragma once
// A world with an interface service and builders for small canvas trees, in screen pixels.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace uitest {

using namespace eng;
using namespace eng::ui;

class UiTest : public ::testing::Test {
 protected:
  World world;
  UiSystem ui{world};

  GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0, float scale = 1.f) {
    GameObject* g = world.CreateObject(name);
    auto* c = g->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    c->scaleFactor = scale;
    return g;
  }
  // An element at (x, y) of its parent's top-left corner, in canvas units.
  GameObject* Box(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    GameObject* g = world.CreateObject(name, parent);
    g->AddComponent<RectTransform>()->Place({0.f, 0.f}, {x, y}, {w, h}, {0.f, 0.f});
    return g;
  }
  Image* Panel(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    return Box(parent, name, x, y, w, h)->AddComponent<Image>();
  }
  Button* MakeButton(GameObject* parent, const std::string& name, float x, float y, float w,
                     float h, int* clicks = nullptr) {
    GameObject* g = Box(parent, name, x, y, w, h);
    g->AddComponent<Image>();
    auto* b = g->AddComponent<Button>();
    if (clicks) b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  void Tap(Vec2 p, int pointer = 1) {
    ui.PointerDown(pointer, p);
    ui.PointerUp(pointer, p);
  }
};

}  // namespace uitest
