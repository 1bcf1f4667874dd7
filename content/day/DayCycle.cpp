#include "content/day/DayCycle.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Palette.h"
#include "content/Sprites.h"
#include "content/day/EndDayPlace.h"
#include "content/shop/Shop.h"
#include "content/shop/ShopParts.h"
#include "content/ui/UiKit.h"
#include "engine/core/World.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SkySettings.h"
#include "game/day/Day.h"
#include "game/day/Store_Light.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;
namespace mk = eng::MeshKit;
using eng::Vec3;
using eng::Vec4;

namespace {

constexpr float kClockWidth = 330;
constexpr float kEndDayWidth = 330;
// The walking stick (460 units, its centre 360 from the left and bottom edges) ends 590 above
// the bottom edge; the column starts a gap above it.
constexpr float kColumnGap = 30;
constexpr float kClockAboveBottom = 590 + kColumnGap;
// What the top bar keeps free at its right end: the settings and pause buttons and a gap.
constexpr float kTopBarReserve = 2 * kTouchSize + 40 + 40;

GameObject* FindUnder(GameObject* g, const std::string& name) {
  if (g->name() == name) return g;
  for (auto& ch : g->children())
    if (GameObject* f = FindUnder(ch.get(), name)) return f;
  return nullptr;
}

// The night sky: deep blue overhead, a faint glow of the town at the horizon, a pale moon
// where the sun was.
eng::SkyMaterial NightSky() {
  eng::SkyMaterial m = eng::SkyMaterial::Night();
  m.top = {0.02f, 0.04f, 0.12f};
  m.horizon = {0.12f, 0.14f, 0.28f};
  m.ground = {0.05f, 0.05f, 0.07f};
  m.sunColor = {0.92f, 0.93f, 1.f};
  m.sunSize = 1.6f;
  m.ambientIntensity = 0.35f;
  return m;
}

// A warm glow across each front window, seen from the street only: the quad faces the street
// and is culled from inside, so the view out stays clear.
void LitWindows(eng::World& world, eng::GameObject* parent) {
  using namespace content::shop;
  struct Pane {
    float x0, x1;
  };
  std::vector<Pane> panes{{-4.2f, -1.4f}, {1.4f, 4.2f}};
  for (int s = 0; s < kSections; ++s) {
    const float x = kRoomRight + kSection * static_cast<float>(s);
    panes.push_back({x + 0.8f, x + kSection - 0.8f});
  }
  std::vector<mk::Part> parts;
  parts.reserve(panes.size());
  const eng::Mesh quad = mk::Quad({1.f, 1.f});
  for (const Pane& p : panes) {
    parts.push_back({quad,
                     mk::TRS({(p.x0 + p.x1) * 0.5f, (kSill + kWindowTop) * 0.5f, kFront + 0.03f},
                             Yaw(180.f), {p.x1 - p.x0, kWindowTop - kSill, 1.f}),
                     {1.f, 0.82f, 0.52f, 0.30f}});
  }
  eng::Material m;
  m.unlit = true;
  m.transparent = true;
  eng::GameObject* g = world.CreateObject("LitWindows", parent);
  g->AddComponent<eng::MeshRenderer>(std::make_shared<const eng::Mesh>(mk::Merge(parts)), m)
      ->castShadows = false;
}

// Pools of lamplight on the pavements under the street lamps (where content/shop/Street.cpp
// stands them): a soft warm disc each, so the street reads lit without more point lights than
// the renderer draws.
void LampPools(eng::World& world, eng::GameObject* parent) {
  std::vector<mk::Part> parts;
  const eng::Mesh plane = mk::Plane({6.f, 6.f});
  for (float x : {-23.f, -13.f, 7.5f, 17.f, 27.f})
    parts.push_back({plane, mk::TRS({x, 0.015f, 4.6f}), Vec4(1.f)});
  for (float x : {-18.f, -6.f, 9.f, 21.f, 32.f})
    parts.push_back({plane, mk::TRS({x, 0.015f, 11.5f}), Vec4(1.f)});
  eng::Material m;
  m.unlit = true;
  m.transparent = true;
  m.picture = std::make_shared<eng::Picture>(Paint(64, [](eng::Vec2 p) {
    const float d = std::min(glm::length(p - eng::Vec2(0.5f)) * 2.f, 1.f);
    const float a = (1.f - d) * (1.f - d) * 0.9f;
    return Vec4(1.f, 0.84f, 0.55f, a);
  }));
  eng::GameObject* g = world.CreateObject("StreetLampPools", parent);
  g->AddComponent<eng::MeshRenderer>(std::make_shared<const eng::Mesh>(mk::Merge(parts)), m)
      ->castShadows = false;
}

}  // namespace

DayCycleParts BuildDayCycle(eng::World& world, eng::GameObject* hud, const ShopLayout& shop) {
  DayCycleParts out;
  // The clock: the weekday over the time, a pill like the wallets', in the
  // left column above the walking stick: the top bar has no room left on a narrow screen, and
  // a second row there would push the hint line onto the aim point.
  auto* back = Panel(hud, {.name = "DayClock",
                           .anchor = {0.f, 1.f},
                           .position = {kTopBarMargin, -kClockAboveBottom},
                           .size = {kClockWidth, kTouchSize},
                           .pivot = {0.f, 1.f},
                           .color = pal::HudBack(),
                           .radius = kTouchSize / 2});
  out.clock = back->gameObject();
  GameObject* dayRow = Node(out.clock, {.name = "DayNameRow",
                                        .anchor = {0.f, 0.f},
                                        .position = {15, 12},
                                        .size = {kClockWidth - 30, 56},
                                        .pivot = {0.f, 0.f}});
  auto* dayName = Label(dayRow, {.name = "DayNameText",
                                 .text = "Monday",
                                 .fontSize = 48,
                                 .color = pal::Muted(),
                                 .bold = true,
                                 .align = w::TextAlign::Center});
  GameObject* timeRow = Node(out.clock, {.name = "DayTimeRow",
                                         .anchor = {0.f, 0.f},
                                         .position = {15, 66},
                                         .size = {kClockWidth - 30, 72},
                                         .pivot = {0.f, 0.f}});
  auto* timeText = Label(timeRow, {.name = "DayTimeText",
                                   .text = "09 : 0",
                                   .fontSize = 62,
                                   .color = pal::Cream(),
                                   .bold = true,
                                   .align = w::TextAlign::Center});

  // The end-day button: over the clock; hidden until night falls.
  auto* endDay =
      TextButton(hud, {.name = "EndDayButton",
                       .anchor = {0.f, 1.f},
                       .position = {kTopBarMargin, -(kClockAboveBottom + kTouchSize + kColumnGap)},
                       .size = {kEndDayWidth, kTouchSize},
                       .pivot = {0.f, 1.f},
                       .label = "",
                       .color = pal::NavyLight()});
  out.endDayButton = endDay->gameObject();
  if (GameObject* label = out.endDayButton->Find("EndDayButtonLabel")) {
    label->GetComponent<w::RectTransform>()->Stretch(90, 0, 15, 0);
    if (auto* t = label->GetComponent<w::Text>()) {
      t->text = "End Day";
      t->fontSize = 52;
      t->align = w::TextAlign::Left;
    }
  }
  auto* icon = Icon(out.endDayButton, {.name = "EndDayIcon",
                                       .anchor = {0.f, 0.5f},
                                       .position = {52, 0},
                                       .size = {70, 70},
                                       .sprite = "moon"});
  // Over the clock as a pill where the screen is tall enough; a round moon button over the
  // clock or in the top bar's gap where it is not.
  auto* place = out.endDayButton->AddComponent<EndDayPlace>();
  place->label = out.endDayButton->Find("EndDayButtonLabel");
  place->icon = icon->gameObject();
  place->pillWidth = kEndDayWidth;
  place->height = kTouchSize;
  place->margin = kTopBarMargin;
  place->aboveBottom = kClockAboveBottom + kTouchSize + kColumnGap;
  place->topBarRight = kTopBarMargin + kTopBarReserve;
  place->topBarTop = kTopBarMargin;
  place->iconInset = 52;
  for (const char* name : {"TopBar", "DescriptionLine", "DeliveryNotice", "DayClock"})
    if (GameObject* g = FindUnder(hud, name))
      if (auto* rt = g->GetComponent<w::RectTransform>()) {
        if (std::string(name) == "TopBar") {
          for (auto& ch : g->children())
            if (auto* c = ch->GetComponent<w::RectTransform>()) place->avoid.emplace_back(c);
        } else {
          place->avoid.emplace_back(rt);
        }
      }
  for (const char* name : {"SettingsButton", "PauseButton"})
    if (GameObject* g = FindUnder(hud, name))
      place->avoid.emplace_back(g->GetComponent<w::RectTransform>());
  out.endDayButton->SetActive(false);

  // The shop's lights: the ceiling lamps, lit windows and lamplight on the street come on at
  // night.
  eng::GameObject* night = world.CreateObject("NightLights", shop.root);
  LitWindows(world, night);
  LampPools(world, night);
  auto* lights = world.CreateObject("StoreLight", shop.root)->AddComponent<game::Store_Light>();
  lights->directionLight = shop.sun;
  for (eng::GameObject* lamp : shop.lamps) lights->lights.emplace_back(lamp);
  lights->lights.emplace_back(night);
  // Every morning looks the same, the first one too: the lamps come on with the night.
  lights->Close();

  auto* day = world.CreateObject("Day")->AddComponent<game::Day>();
  day->dayName = dayName;
  day->time = timeText;
  day->endDayButton = endDay;
  if (eng::GameObject* sky = shop.root->Find("Sky"))
    if (auto* s = sky->GetComponent<eng::SkySettings>()) {
      day->sky = s;
      day->dayTimeMaterial = s->sky;  // the day as the scene sets it up
    }
  day->nightMaterial = NightSky();
  return out;
}

}  // namespace content
