// Draws small scenes under Xvfb and looks at the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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
#include "engine/window/Window.h"
#include "support/RenderTestWindow.h"
#include "window/RenderWindowTest.h"

namespace {

using eng::Vec3;
using eng::Vec4;

// Renders small scenes and judges them by mean colours of small rectangles, counts of matching
// pixels and the renderer's statistics, so no reference images are needed. The RenderSmoke fixture
// builds a sky, sun, camera, green floor and red box; a test changes one thing, calls Draw and
// looks where Screen says a world point lands. Statistics are read straight after the draw they
// describe. The last test stands apart from the fixture and draws into a window of its own.
struct Rgb {
  int r, g, b;
};

class RenderSmoke : public testing_support::RenderWindowTest<320, 240> {
 protected:
  void SetUp() override {
    RenderWindowTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so without this
    // check the lines below would run with no usable renderer.
    if (IsSkipped() || HasFatalFailure()) return;
    renderer_->settings() = eng::RenderSettings{};
    auto* skyObj = world.CreateObject("Sky");
    sky = skyObj->AddComponent<eng::SkySettings>();
    auto* sunObj = world.CreateObject("Sun");
    sunObj->SetLocalRotation(eng::EulerDeg(-50, 210));  // from behind the box, 50 degrees high
    sun = sunObj->AddComponent<eng::Light>();
    sun->type = eng::LightType::Directional;

    auto* camObj = world.CreateObject("Main Camera");
    // From height 2 and 6 units back, a 15 degree downward tilt drops about 1.6 by z = 0, so the
    // view centre meets the box near y = 0.4.
    camObj->SetLocalPosition({0, 2, 6});
    camObj->SetLocalRotation(eng::EulerDeg(-15, 0));
    cam = camObj->AddComponent<eng::Camera>();

    floor = Add("Floor", eng::MeshKit::Plane({40, 40}), {0.55f, 0.75f, 0.45f, 1}, {0, 0, 0});
    // Half of the 1.5 edge is 0.75, so the box rests exactly on the floor and its front face is at
    // z = 0.75.
    box = Add("Box", eng::MeshKit::Box({1.5f, 1.5f, 1.5f}), {0.85f, 0.25f, 0.2f, 1}, {0, 0.75f, 0});
  }
  eng::GameObject* Add(const char* name, eng::Mesh mesh, Vec4 color, Vec3 pos) {
    auto* g = world.CreateObject(name);
    g->SetLocalPosition(pos);
    eng::Material m;
    m.baseColor = color;
    g->AddComponent<eng::MeshRenderer>(std::make_shared<const eng::Mesh>(std::move(mesh)), m);
    return g;
  }
  eng::Picture Draw(const char* shotName) { return DrawFrame(world, shotName); }
  // Mean colour of a rectangle of the picture.
  static Rgb Mean(const eng::Picture& p, int x0, int y0, int x1, int y1) {
    // The right and bottom edges are excluded, and the rectangle must hold at least one pixel
    // because n is the divisor.
    long s[3] = {0, 0, 0}, n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n)
        for (int k = 0; k < 3; ++k) s[k] += p.at(x, y)[k];
    return {static_cast<int>(s[0] / n), static_cast<int>(s[1] / n), static_cast<int>(s[2] / n)};
  }
  // Gives pixel coordinates that match Picture::at, with row 0 at the top. It uses the camera's
  // present pose, so moving the camera makes earlier results stale.
  eng::Vec2 Screen(const Vec3& p) const { return eng::Vec2(cam->WorldToScreenPoint(p, {kW, kH})); }

  eng::World world;
  eng::SkySettings* sky = nullptr;
  eng::Light* sun = nullptr;
  eng::Camera* cam = nullptr;
  eng::GameObject *floor = nullptr, *box = nullptr;
};

TEST_F(RenderSmoke, SkyAboveFloorBelowBoxInTheMiddle) {
  const eng::Picture p = Draw("smoke");
  const Rgb top = Mean(p, 0, 0, kW, 10);
  const Rgb bottom = Mean(p, 0, kH - 20, kW, kH);
  const eng::Vec2 c = Screen(box->position());
  const Rgb mid = Mean(p, static_cast<int>(c.x) - 4, static_cast<int>(c.y) - 4,
                       static_cast<int>(c.x) + 4, static_cast<int>(c.y) + 4);
  // The colour checks compare channels with each other, so moderate changes in brightness do not
  // break them.
  EXPECT_GT(top.b, top.r + 30) << "sky is blue at the top";
  EXPECT_GT(bottom.g, bottom.r + 20) << "green floor at the bottom";
  EXPECT_GT(bottom.g, bottom.b + 20);
  EXPECT_GT(mid.r, mid.g + 60) << "red box in the middle";
  EXPECT_GT(bottom.g, 60) << "lit, not black";
  // Red below 255 shows that the lit side is not burnt out.
  EXPECT_LT(mid.r, 255);

  // The sky colours are the ones set: a new top colour shows without a recompute.
  sky->sky.top = {0.9f, 0.6f, 0.1f};
  const Rgb orange = Mean(Draw("orange-sky"), 0, 0, kW, 4);
  EXPECT_GT(orange.r, orange.b + 60);
}

TEST_F(RenderSmoke, SunShadowFallsOnTheFloorOnlyWhenSwitchedOn) {
  // The box's shadow reaches about 2 units from its centre along the sunlight, toward the camera.
  const Vec3 d = sun->direction();
  // Flattens the light direction onto the floor and goes 1.4 units along it. The sun is turned 30
  // degrees from the box's axis, so the box ends at about 0.75 / cos 30 = 0.87 and its shadow
  // reaches about 1.5 / tan 50 = 1.26 further; the probe lies between the two.
  const Vec3 probe = Vec3(0, 0, 0) + glm::normalize(Vec3(d.x, 0, d.z)) * 1.4f;
  const eng::Vec2 s = Screen(probe);
  auto at = [&](const eng::Picture& p) {
    return Mean(p, static_cast<int>(s.x) - 3, static_cast<int>(s.y) - 3, static_cast<int>(s.x) + 3,
                static_cast<int>(s.y) + 3);
  };
  sun->shadows = eng::LightShadows::None;
  // The unshadowed brightness of this same patch is the baseline for both shadow modes.
  const Rgb off = at(Draw("shadow-off"));
  EXPECT_FALSE(renderer_->stats().shadows);
  for (auto mode : {eng::LightShadows::Hard, eng::LightShadows::Soft}) {
    sun->shadows = mode;
    const Rgb on = at(Draw(mode == eng::LightShadows::Soft ? "shadow-soft" : "shadow-hard"));
    EXPECT_TRUE(renderer_->stats().shadows);
    EXPECT_LT(on.g, off.g - 20) << "shadow darkens the floor";
    EXPECT_GT(on.g, 25) << "but not to black";
  }
}

TEST_F(RenderSmoke, IgnoreCameraLayerAndHiddenRenderersAreNotDrawn) {
  const eng::Vec2 c = Screen(box->position());
  auto mid = [&](const eng::Picture& p) {
    return Mean(p, static_cast<int>(c.x) - 4, static_cast<int>(c.y) - 4, static_cast<int>(c.x) + 4,
                static_cast<int>(c.y) + 4);
  };
  const Rgb shown = mid(Draw("layer-shown"));
  box->SetLayer(world.AddLayer("IgnoreCamera"));
  // With the box gone these pixels show what lies behind it, where green exceeds red.
  const Rgb ignored = mid(Draw("layer-ignored"));
  EXPECT_GT(shown.r, shown.g + 60);
  EXPECT_LT(ignored.r, ignored.g) << "the box on IgnoreCamera is not drawn";
  // Back on the default layer, so that the visible flag alone can hide the box in the next
  // picture.
  box->SetLayer(0);
  box->GetComponent<eng::MeshRenderer>()->visible = false;
  EXPECT_LT(mid(Draw("invisible")).r, ignored.g);
  EXPECT_EQ(renderer_->stats().objectsDrawn, 1);  // the floor
}

TEST_F(RenderSmoke, OutlineShowsAroundAnObjectHiddenBehindAnother) {
  // A small ball hidden behind the box, outlined in pure blue.
  auto* ball = Add("Ball", eng::MeshKit::Sphere(0.4f, 12, 8), {1, 1, 1, 1}, {0, 0.75f, -2.f});
  auto* o = ball->AddComponent<eng::Outline>();
  o->color = {0, 0, 1, 1};
  o->width = 6;
  const eng::Vec2 c = Screen(ball->position());
  // Radius of the ball in pixels. It comes out negative, since the second point lies to the right
  // of the centre, which is why the loops take std::abs.
  const int r = static_cast<int>(c.x - Screen(ball->position() + Vec3(0.4f, 0, 0)).x);
  auto blueAround = [&](const eng::Picture& p) {
    int n = 0;
    for (int y = static_cast<int>(c.y) - 3 * std::abs(r);
         y < static_cast<int>(c.y) + 3 * std::abs(r); ++y)
      for (int x = static_cast<int>(c.x) - 3 * std::abs(r);
           x < static_cast<int>(c.x) + 3 * std::abs(r); ++x) {
        const auto* px = p.at(x, y);
        // Adds 1 for a nearly pure blue pixel. The limits on red and green keep paler blues out of
        // the count, which the checks for zero rely on.
        n += px[2] > 200 && px[0] < 60 && px[1] < 60;
      }
    return n;
  };
  EXPECT_GT(blueAround(Draw("outline-all")), 20) << "drawn through the box";
  // In this mode the outline needs the object itself to be in view, and the box covers the whole
  // ball.
  o->mode = eng::OutlineMode::OutlineVisible;
  EXPECT_EQ(blueAround(Draw("outline-visible")), 0);
  // The see-through mode returns first; otherwise the zero below could come from the mode instead
  // of the disabled component.
  o->mode = eng::OutlineMode::OutlineAll;
  o->SetEnabled(false);
  EXPECT_EQ(blueAround(Draw("outline-off")), 0);
  // Removing the outlined object is harmless.
  o->SetEnabled(true);
  // The outline is enabled again by now, so the zero count below comes from the removal. Neither
  // ball nor o may be used after this call.
  world.DestroyImmediate(ball);
  Draw("outline-removed");
  EXPECT_EQ(renderer_->stats().outlines, 0);
}

TEST_F(RenderSmoke, WorldTextReadsFromItsFacingSide) {
  auto* sign = world.CreateObject("Sign");
  // The gap of 0.01 keeps the text from sharing a plane with the box face, where the two would
  // compete in the depth test.
  sign->SetLocalPosition({0, 0.75f, 0.76f});      // just before the box's front face
  sign->SetLocalRotation(eng::EulerDeg(0, 180));  // its forward looks at the camera
  auto* t = sign->AddComponent<eng::TextMesh>();
  t->text = "12.50";
  t->fontSize = 0.5f;
  t->color = {1, 1, 1, 1};
  const eng::Vec2 c = Screen(sign->position());
  auto whiteAt = [&](const eng::Picture& p) {
    int n = 0;
    for (int y = static_cast<int>(c.y) - 12; y < static_cast<int>(c.y) + 12; ++y)
      for (int x = static_cast<int>(c.x) - 40; x < static_cast<int>(c.x) + 40; ++x) {
        const auto* px = p.at(x, y);
        // All three channels must be high, so the red box behind the text does not count.
        n += px[0] > 220 && px[1] > 220 && px[2] > 220;
      }
    return n;
  };
  EXPECT_GT(whiteAt(Draw("text-front")), 40);
  EXPECT_EQ(renderer_->stats().texts, 1);
  t->facing = eng::TextFacing::Back;  // now it faces away from the camera
  EXPECT_EQ(whiteAt(Draw("text-back")), 0);
  // Visible from both sides, so a zero count can only come from the empty string.
  t->facing = eng::TextFacing::Both;
  t->text = "";
  EXPECT_EQ(whiteAt(Draw("text-empty")), 0);
}

TEST_F(RenderSmoke, NoMainCameraClearsAndTexturedMaterialsDraw) {
  // All four texels get the same blue, so texture coordinates and filtering cannot change the
  // result.
  auto pic = std::make_shared<eng::Picture>(2, 2);
  for (int i = 0; i < 4; ++i) {
    auto* px = pic->at(i % 2, i / 2);
    px[0] = 20, px[1] = 20, px[2] = 240, px[3] = 255;
  }
  world.registry.AddAsset<eng::Picture>("Textures/Blue", pic);
  auto* mr = box->GetComponent<eng::MeshRenderer>();
  // White replaces the box's red base colour, which would otherwise tint the texture.
  mr->material.baseColor = {1, 1, 1, 1};
  mr->material.texture = "Textures/Blue";
  const eng::Vec2 c = Screen(box->position());
  const Rgb mid = Mean(Draw("textured"), static_cast<int>(c.x) - 4, static_cast<int>(c.y) - 4,
                       static_cast<int>(c.x) + 4, static_cast<int>(c.y) + 4);
  EXPECT_GT(mid.b, mid.r + 60);
  cam->SetEnabled(false);
  // Magenta would push the mean red far above the limit of 5 if a disabled camera's clear colour
  // were still used.
  cam->clearColor = {1, 0, 1, 1};
  const Rgb cleared = Mean(Draw("no-camera"), 0, 0, kW, kH);
  EXPECT_EQ(renderer_->stats().objectsDrawn, 0);
  EXPECT_LT(cleared.r, 5);  // black: no camera means no clear colour either
}

// The game's own window: the scene goes into its default framebuffer directly, through the
// multisampled target resolved into it, and drawn smaller and stretched over it.
TEST(RenderInGameWindow, SceneFillsTheWindowFrame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under Xvfb)";
  std::string err;
  eng::WindowOptions opt;
  opt.width = 320;
  opt.height = 240;
  auto window = eng::Window::Create(opt, &err);
  if (!window) GTEST_SKIP() << err;
  auto renderer = eng::Renderer::Create(&err);
  ASSERT_NE(renderer, nullptr) << err;

  // Locals are destroyed in reverse order, so the world and then the renderer go before the window
  // they draw into.
  eng::World world;
  world.CreateObject("Sky")->AddComponent<eng::SkySettings>();
  auto* camObj = world.CreateObject("Main Camera");
  // The camera keeps its level default rotation, so the horizon crosses the middle, with sky in
  // the top rows and floor in the bottom ones.
  camObj->SetLocalPosition({0, 1.5f, 4});
  camObj->AddComponent<eng::Camera>();
  auto* floorObj = world.CreateObject("Floor");
  eng::Material m;
  m.baseColor = {0.9f, 0.5f, 0.1f, 1};
  floorObj->AddComponent<eng::MeshRenderer>(
      std::make_shared<const eng::Mesh>(eng::MeshKit::Plane({50, 50})), m);

  struct Case {
    int samples;
    float scale;
  };
  // Pairs no multisampling and 4 samples with full and half scale, so each path is tried alone and
  // then both together. At scale 0.5 a 320x240 window is drawn at 160x120 and stretched.
  for (const Case c : {Case{0, 1.f}, Case{4, 1.f}, Case{0, 0.5f}, Case{4, 0.5f}}) {
    const int samples = c.samples;
    renderer->settings().msaaSamples = c.samples;
    renderer->settings().renderScale = c.scale;
    // Starts from black, so a Render that drew nothing would fail both colour margins below.
    window->BeginFrame(eng::ui::Color{0, 0, 0, 1});
    renderer->Render(world, window->width(), window->height());
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Read before EndFrame, while the frame just drawn is still the current one.
    ASSERT_TRUE(window->ReadFramePixels(rgba, w, h, &err)) << err;
    window->EndFrame();
    ASSERT_EQ(w, window->width());
    // Four bytes a pixel, rows from the top. The width that serves as the row stride has just been
    // checked against the window.
    auto px = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; };
    EXPECT_GT(px(w / 2, 2)[2], px(w / 2, 2)[0] + 30)
        << "sky at the top, samples " << samples << " scale " << c.scale;
    EXPECT_GT(px(w / 2, h - 3)[0], px(w / 2, h - 3)[2] + 60)
        << "orange floor below, samples " << samples << " scale " << c.scale;
  }
}

}  // namespace
