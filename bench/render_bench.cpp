// Frames per second of the renderer at 1280x720 for a small shop of about 300 meshes, with the
// sun's shadows off and on. Needs a display (run under Xvfb); skips without one.
// ST_RENDER_SHOTS=<folder> also saves a picture of each configuration there.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Outline.h"
#include "engine/scene/SkySettings.h"
#include "engine/scene/TextMesh.h"
#include "engine/scene/Textures.h"
#include "support/RenderTestWindow.h"

namespace {

using eng::Vec3;
using eng::Vec4;
namespace mk = eng::MeshKit;
namespace tx = eng::Textures;
// The window, every Render call and the screenshot read all use this one size; they have to agree
// for a picture to hold the whole frame.
constexpr int kW = 1280, kH = 720;

using MeshPtr = std::shared_ptr<const eng::Mesh>;
// Takes the mesh by value and moves it into shared, read-only storage, so many renderers can use
// one copy.
MeshPtr Share(eng::Mesh m) { return std::make_shared<const eng::Mesh>(std::move(m)); }

// The scene under test. The raw pointers refer to things created in world and are null until Build
// has run; the benchmark moves the camera and the walker and switches the sun's shadows through
// them.
struct Shop {
  eng::World world;
  eng::Light* sun = nullptr;
  eng::GameObject* camera = nullptr;
  eng::GameObject* walker = nullptr;  // a customer who keeps walking, so shadows must be redrawn
  // Raised by each Put, and the count that ends the filling loop in Build. Price labels are made
  // without Put and are not in it.
  int meshes = 0;

  // Adds one mesh object placed relative to its parent. The mesh is shared but the material is new
  // each time, so objects of one shape can differ in colour and texture.
  eng::MeshRenderer* Put(eng::GameObject* parent, const char* name, const MeshPtr& mesh,
                         const Vec4& color, const Vec3& pos, const eng::Quat& rot = eng::Identity(),
                         const std::string& texture = "", eng::Vec2 texScale = eng::Vec2(1.f)) {
    auto* g = world.CreateObject(name, parent);
    g->SetLocalPosition(pos);
    g->SetLocalRotation(rot);
    eng::Material m;
    m.baseColor = color;
    m.texture = texture;
    m.textureScale = texScale;
    ++meshes;
    return g->AddComponent<eng::MeshRenderer>(mesh, m);
  }

  // To be called once on a fresh Shop. The textures are registered first, under the same names
  // that the materials use below, and the closing Frame comes last so that it reaches every
  // object.
  void Build() {
    auto& reg = world.registry;
    reg.AddAsset<eng::Picture>("Textures/Floor",
                               std::make_shared<eng::Picture>(tx::Tiles(
                                   256, {0.93f, 0.90f, 0.84f, 1}, {0.70f, 0.66f, 0.60f, 1}, 4, 3)));
    reg.AddAsset<eng::Picture>(
        "Textures/Wood", std::make_shared<eng::Picture>(
                             tx::Wood(256, {0.86f, 0.68f, 0.47f, 1}, {0.62f, 0.44f, 0.28f, 1}, 4)));
    reg.AddAsset<eng::Picture>("Textures/Cardboard",
                               std::make_shared<eng::Picture>(tx::Cardboard(128)));
    reg.AddAsset<eng::Picture>(
        "Textures/Wall", std::make_shared<eng::Picture>(tx::Noise(128, {1, 1, 1, 1}, 0.015f, 4)));
    reg.AddAsset<eng::Picture>(
        "Textures/Stripes",
        std::make_shared<eng::Picture>(tx::Stripes(64, {1, 1, 1, 1}, {0.85f, 0.88f, 0.95f, 1}, 4)));
    reg.AddAsset<eng::Picture>("Textures/Fabric",
                               std::make_shared<eng::Picture>(tx::Fabric(128, {1, 1, 1, 1}, 24)));

    auto* skyObj = world.CreateObject("Sky");
    skyObj->AddComponent<eng::SkySettings>();
    auto* sunObj = world.CreateObject("Sun");
    sunObj->SetLocalRotation(eng::EulerDeg(-50, 25));  // over the shoulder of the camera
    sun = sunObj->AddComponent<eng::Light>();
    sun->type = eng::LightType::Directional;
    sun->color = {1.f, 0.95f, 0.86f};
    sun->intensity = 1.f;

    auto* shop = world.CreateObject("Shop");
    // Centred at z -3 and 12 deep, the floor runs from z -9, at the back wall, to z 3. There is no
    // wall on that near side, where the camera stands at z 2.2.
    Put(shop, "Floor", Share(mk::Plane({14, 12})), {1, 1, 1, 1}, {0, 0, -3}, eng::Identity(),
        "Textures/Floor", {0.5f, 0.5f});
    // Lies 0.02 below the floor; at the same height the two planes would flicker through each
    // other.
    Put(shop, "Street", Share(mk::Plane({60, 60})), {0.62f, 0.66f, 0.58f, 1}, {0, -0.02f, 0});
    const MeshPtr wallLong = Share(mk::Box({14, 3.2f, 0.2f}));
    const MeshPtr wallSide = Share(mk::Box({0.2f, 3.2f, 12}));
    Put(shop, "Back wall", wallLong, {0.98f, 0.92f, 0.82f, 1}, {0, 1.6f, -9}, eng::Identity(),
        "Textures/Wall");
    Put(shop, "Left wall", wallSide, {0.90f, 0.95f, 0.93f, 1}, {-7, 1.6f, -3}, eng::Identity(),
        "Textures/Wall");
    Put(shop, "Right wall", wallSide, {0.90f, 0.95f, 0.93f, 1}, {7, 1.6f, -3}, eng::Identity(),
        "Textures/Wall");

    // Racks: a bevelled frame with shelves, products on each shelf, a price ticket.
    const MeshPtr post = Share(mk::BevelBox({0.08f, 2.f, 0.5f}, 0.02f));
    const MeshPtr shelf = Share(mk::BevelBox({1.6f, 0.05f, 0.5f}, 0.015f));
    const MeshPtr back = Share(mk::Box({1.6f, 2.f, 0.03f}));
    const MeshPtr shoeBox = Share(mk::BevelBox({0.32f, 0.16f, 0.22f}, 0.015f));
    // Crown and brim are merged so that a hat counts and draws as one mesh. Both are raised by
    // half their height, which puts the hat's origin at its base.
    const MeshPtr hat = Share(mk::Merge(
        {{mk::Cylinder(0.12f, 0.12f, 10), mk::TRS({0, 0.06f, 0})},
         {mk::Cylinder(0.19f, 0.015f, 10), mk::TRS({0, 0.0075f, 0}), {0.8f, 0.8f, 0.8f, 1}}}));
    const eng::Vec2 bottleProfile[] = {{0.07f, 0}, {0.07f, 0.16f}, {0.03f, 0.22f}, {0.03f, 0.27f}};
    const MeshPtr bottle = Share(mk::Lathe(bottleProfile, 10));
    const MeshPtr sock = Share(mk::Capsule(0.05f, 0.26f, 8, 2));
    const MeshPtr ticket = Share(mk::BevelBox({0.22f, 0.1f, 0.012f}, 0.004f));
    const Vec4 palette[] = {{0.92f, 0.36f, 0.33f, 1}, {0.28f, 0.60f, 0.86f, 1},
                            {0.98f, 0.78f, 0.30f, 1}, {0.40f, 0.75f, 0.48f, 1},
                            {0.70f, 0.50f, 0.85f, 1}, {0.95f, 0.60f, 0.35f, 1}};
    int rackNo = 0;
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 4; ++col, ++rackNo) {
        auto* rack = world.CreateObject("Rack", shop);
        const bool againstWall = row == 0;
        // The back row's rear panels reach z -8.855, just clear of the wall's face at z -8.9. The
        // front row stands free in the shop.
        rack->SetLocalPosition(againstWall ? Vec3(-4.5f + 3.f * static_cast<float>(col), 0, -8.6f)
                                           : Vec3(-4.5f + 3.f * static_cast<float>(col), 0, -4.5f));
        Put(rack, "Post L", post, {1, 1, 1, 1}, {-0.8f, 1, 0}, eng::Identity(), "Textures/Wood");
        Put(rack, "Post R", post, {1, 1, 1, 1}, {0.8f, 1, 0}, eng::Identity(), "Textures/Wood");
        Put(rack, "Back", back, {0.85f, 0.9f, 0.95f, 1}, {0, 1, -0.24f}, eng::Identity(),
            "Textures/Stripes", {2, 2});
        for (int s = 0; s < 3; ++s) {
          // Shelf centres at 0.35, 0.97 and 1.59, all below the tops of the 2 high posts.
          const float y = 0.35f + 0.62f * static_cast<float>(s);
          Put(rack, "Shelf", shelf, {1, 1, 1, 1}, {0, y, 0}, eng::Identity(), "Textures/Wood");
          // The same sum picks colour and product, so a shelf holds one kind in one colour and the
          // next rack starts one step further. Rack 3, shelf 2 gives 5: the last colour, and 5 % 4
          // = 1, hats.
          const Vec4 c = palette[(rackNo + s) % 6];
          for (int k = 0; k < 4; ++k) {
            // Runs from -0.57 to 0.57. A shoe box reaches 0.16 further, to 0.73, and so stays
            // inside the posts, whose inner faces are at 0.76.
            const float x = -0.57f + 0.38f * static_cast<float>(k);
            // The height added to y depends on where each mesh has its origin. The shelf's top is
            // 0.025 above y. Hats and bottles start at their base and need only that; a shoe box
            // is centred and needs its half height too, 0.025 + 0.08 = 0.105; a sock lies on its
            // side and needs its radius, 0.025 + 0.05 = 0.075.
            switch ((rackNo + s) % 4) {
              case 0:
                // Turns the four boxes by -12, -4, 4 and 12 degrees, so they do not line up
                // perfectly.
                Put(rack, "Shoe box", shoeBox, c, {x, y + 0.105f, 0.02f},
                    eng::EulerDeg(0, 8.f * (k - 1.5f)));
                break;
              case 1:
                Put(rack, "Hat", hat, c, {x, y + 0.025f, 0.02f}, eng::Identity(), "Textures/Fabric",
                    {6, 6});
                break;
              case 2:
                Put(rack, "Bottle", bottle, c, {x, y + 0.025f, 0.05f});
                break;
              default:
                Put(rack, "Sock", sock, c, {x, y + 0.075f, 0.05f}, eng::EulerDeg(0, 0, 90));
                break;
            }
          }
          auto* t = Put(rack, "Ticket", ticket, {1, 1, 0.96f, 1}, {0.55f, y - 0.02f, 0.26f})
                        ->gameObject();
          auto* label = world.CreateObject("Price", t);
          // The ticket is 0.012 thick, so its face is at 0.006; the text floats 0.0005 in front of
          // it and is not buried in the ticket.
          label->SetLocalPosition({0, 0, 0.0065f});
          label->SetLocalRotation(eng::EulerDeg(0, 180));  // its forward looks into the aisle
          auto* text = label->AddComponent<eng::TextMesh>();
          char buf[16];
          // Derives a repeatable price from the rack and shelf: rack 7, shelf 2 gives 5 + 23 % 20
          // = 8 and 169 % 100 = 69, so 8.69. The longest possible text has five characters and
          // fits buf easily.
          std::snprintf(buf, sizeof buf, "%d.%02d", 5 + (rackNo * 3 + s) % 20,
                        (rackNo * 17 + s * 25) % 100);
          text->text = buf;
          text->fontSize = 0.075f;
          text->color = {0.12f, 0.12f, 0.16f, 1};
        }
      }
    // Delivery boxes on the floor.
    const MeshPtr crate = Share(mk::BevelBox({0.6f, 0.45f, 0.45f}, 0.02f));
    // Two layers of three. The centres are at 0.225 and 0.675, half a box and one and a half boxes
    // up, so the upper layer rests on the lower.
    for (int i = 0; i < 6; ++i) {
      const int column = i % 3, layer = i / 3;
      Put(shop, "Delivery box", crate, {1, 1, 1, 1},
          {3.5f + 0.7f * static_cast<float>(column), 0.225f + 0.45f * static_cast<float>(layer),
           -1.8f},
          eng::EulerDeg(0, 7.f * static_cast<float>(i)), "Textures/Cardboard", {2, 2});
    }
    // The checkout counter with a monitor.
    const MeshPtr counter = Share(mk::BevelBox({2.4f, 1.0f, 0.8f}, 0.04f));
    auto* checkout = Put(shop, "Counter", counter, {1, 1, 1, 1}, {-4.2f, 0.5f, -1.2f},
                         eng::EulerDeg(0, 90), "Textures/Wood")
                         ->gameObject();
    // A child of the counter, so its offset turns with the counter's 90 degrees and is measured
    // from the counter's centre, 0.5 above the floor.
    Put(checkout, "Monitor", Share(mk::BevelBox({0.5f, 0.35f, 0.05f}, 0.01f)),
        {0.2f, 0.22f, 0.26f, 1}, {0.5f, 0.75f, 0});
    checkout->AddComponent<eng::Outline>()->color = {0.3f, 1.f, 0.4f, 1};
    // Customers: capsule bodies with round heads.
    const MeshPtr body = Share(mk::Capsule(0.25f, 1.2f, 10, 3));
    const MeshPtr head = Share(mk::Sphere(0.17f, 10, 7));
    for (int i = 0; i < 5; ++i) {
      auto* c = world.CreateObject("Customer", shop);
      c->SetLocalPosition(
          {-2.f + 1.3f * static_cast<float>(i), 0, -2.6f - 0.3f * static_cast<float>(i % 2)});
      Put(c, "Body", body, palette[(i + 2) % 6], {0, 0.6f, 0}, eng::Identity(), "Textures/Fabric",
          {4, 4});
      Put(c, "Head", head, {0.96f, 0.80f, 0.66f, 1}, {0, 1.38f, 0});
      // Keeps the parent object, not the body, so that moving it carries the head along. This
      // customer stands at x 0.6, the same x as the camera.
      if (i == 2) walker = c;
    }
    // Lamps under the (open) roof.
    const MeshPtr lampShade = Share(mk::Cone(0.25f, 0.1f, 0.18f, 10, false));
    for (int i = 0; i < 4; ++i) {
      auto* lamp = world.CreateObject("Lamp", shop);
      lamp->SetLocalPosition({-4.5f + 3.f * static_cast<float>(i), 3.0f, -5.5f});
      auto* shade = Put(lamp, "Shade", lampShade, {0.25f, 0.25f, 0.28f, 1}, {0, 0, 0});
      // The lamps hang at 3.0, well above the camera at 1.65, so the inner faces of the shade are
      // drawn as well.
      shade->material.doubleSided = true;
      shade->castShadows = false;
      auto* l = lamp->AddComponent<eng::Light>();
      l->type = eng::LightType::Point;
      l->color = {1.f, 0.85f, 0.6f};
      l->intensity = 0.6f;
      l->range = 5.f;
    }
    // Fill up to about 300 with stacks of small boxes along the right wall.
    for (int i = 0; meshes < 300; ++i) {
      // Stacks of eight, each box 0.16 above the last and the lowest resting on the floor. The
      // loop ends only because Put raises meshes: 195 are placed before it, so it adds 105 boxes,
      // 13 full stacks and one single box.
      const int level = i % 8, stack = i / 8;
      Put(shop, "Stock", shoeBox, palette[i % 6],
          {6.5f, 0.08f + 0.16f * static_cast<float>(level),
           -8.f + 0.3f * static_cast<float>(stack)});
    }

    camera = world.CreateObject("Main Camera");
    camera->SetLocalPosition({0.6f, 1.65f, 2.2f});
    camera->SetLocalRotation(eng::EulerDeg(-12, -8));
    camera->AddComponent<eng::Camera>();
    // Awake and Start for everything, as a game frame would.
    world.Frame(1.f / 60.f);
  }
};

// What all configurations share. Members are destroyed from the last to the first, so the shop and
// the renderer go before the window they were drawn in; keep this order.
struct Context {
  std::unique_ptr<eng::RenderTestWindow> window;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<Shop> shop;
  std::string error;
};

// Builds the context on the first call and hands out the same one afterwards, so the window and
// scene are made once for all configurations. Each step runs only if the one before succeeded, and
// the error text stays with the context, so after a failure every configuration skips with the
// same message.
Context& Get() {
  static Context ctx = [] {
    Context c;
    if (!std::getenv("DISPLAY")) {
      c.error = "no DISPLAY: run under Xvfb (Xvfb :97 -screen 0 1280x720x24 & DISPLAY=:97 ...)";
      return c;
    }
    c.window = eng::RenderTestWindow::Create(kW, kH, &c.error);
    if (c.window) {
      // Without this, Swap could wait for the display's refresh and the frame rate would measure
      // the screen instead of the renderer.
      c.window->SetSwapInterval(0);
      c.renderer = eng::Renderer::Create(&c.error);
    }
    if (c.renderer) {
      c.shop = std::make_unique<Shop>();
      c.shop->Build();
    }
    return c;
  }();
  return ctx;
}

// Works on the shared context, so it sets every option it depends on, whatever the previous
// configuration left, and puts the camera and walker back at the end.
void BM_RenderShop(benchmark::State& state) {
  Context& c = Get();
  if (!c.renderer) {
    state.SkipWithError(c.error.c_str());
    return;
  }
  const bool shadows = state.range(0) != 0;
  const int msaa = static_cast<int>(state.range(1));
  const bool still = state.range(2) != 0;
  c.renderer->settings().msaaSamples = msaa;
  c.shop->sun->shadows = shadows ? eng::LightShadows::Soft : eng::LightShadows::None;
  eng::GameObject* cam = c.shop->camera;
  eng::GameObject* walker = c.shop->walker;
  // The starting poses. Each frame is computed from them and not from the frame before, so no
  // error builds up and they can be restored exactly.
  const eng::Quat base = cam->localRotation();
  const eng::Vec3 walkerHome = walker->localPosition();
  // Warm up: uploads, the font atlas, the multisampled target.
  for (int i = 0; i < 3; ++i) {
    c.renderer->Render(c.shop->world, kW, kH);
    c.window->Swap();
  }
  if (const char* dir = std::getenv("ST_RENDER_SHOTS")) {
    // Drawn again because the picture has to be read before Swap, after which the back buffer's
    // content is undefined. The arguments 1, 0, 1 give shop-shadows1-msaa0-still.png.
    c.renderer->Render(c.shop->world, kW, kH);
    eng::Picture p;
    if (eng::ReadFramebuffer(kW, kH, p))
      eng::SavePng(p, std::string(dir) + "/shop-shadows" + (shadows ? "1" : "0") + "-msaa" +
                          std::to_string(msaa) + (still ? "-still" : "") + ".png");
    c.window->Swap();
  }
  int frame = 0, reused = 0;
  for (auto _ : state) {
    // Look around a little, as a player would; a customer walks unless the shop stands still.
    const float t = static_cast<float>(frame++) * 0.05f;
    // Swings 6 degrees to either side; t grows by 0.05 a frame, so a full swing takes about 126
    // frames. The turn is applied on the right of base, about the camera's own tilted axis.
    cam->SetLocalRotation(base * eng::EulerDeg(0, 6.f * std::sin(t)));
    // When the shop stands still only the camera moves, which is the case that shows whether the
    // shadow map is reused.
    if (!still) walker->SetLocalPosition(walkerHome + eng::Vec3(0.4f * std::sin(t), 0, 0));
    c.renderer->Render(c.shop->world, kW, kH);
    // Added up after every Render, since the other counters below are taken from the stats as the
    // last frame left them.
    reused += c.renderer->stats().shadowMapReused;
    c.window->Swap();
  }
  cam->SetLocalRotation(base);
  walker->SetLocalPosition(walkerHome);
  const eng::RenderStats& s = c.renderer->stats();
  // A rate counter is divided by the measured time, which is wall time here because of
  // UseRealTime.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes"] = s.objectsDrawn;
  state.counters["draws"] = s.drawCalls;
  state.counters["casters"] = s.shadowCasters;
  state.counters["tris"] = s.triangles;
  // The average per frame. The loop has run at least once by now, so frame is not zero.
  state.counters["mapReused"] =
      benchmark::Counter(static_cast<double>(reused) / static_cast<double>(frame));
}

// Each Args gives shadows, samples and still in that order. The still shop is run only with
// shadows on, to compare with the walking one at the same sample setting. Real time is used
// because waiting for the graphics driver may not show up as processor time.
BENCHMARK(BM_RenderShop)
    ->ArgNames({"shadows", "msaa", "still"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({0, 4, 0})
    ->Args({1, 4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
