// The game's shop under its own sun and lamps: with shadows on, what stands on the floor casts
// a shadow there and the open floor keeps its light; with them off, the floor is evenly lit.
// With ST_RENDER_SHOTS set the pictures are written there (shop_light_off.png, shop_light_on.png).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/shop/Shop.h"
#include "engine/core/World.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "window/RenderWindowTest.h"

namespace {

using eng::Vec3;

class ShopLightWindow : public testing_support::RenderWindowTest<1280, 720> {
 protected:
  void SetUp() override {
    RenderWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    shop = content::BuildShop(world);
    ASSERT_NE(shop.sun, nullptr);
    // A rack's size and place, clear of the furniture, in the starting room.
    auto* rack = world.CreateObject("RackStandIn");
    rack->SetLocalPosition(kRack);
    eng::Material m;
    m.baseColor = {0.55f, 0.4f, 0.3f, 1.f};
    rack->AddComponent<eng::MeshRenderer>(
        std::make_shared<const eng::Mesh>(eng::MeshKit::Box(kRackSize)), m);
    camObj = world.CreateObject("Main Camera");
    camObj->SetLocalPosition({2.f, 1.7f, -2.2f});
    camObj->SetLocalRotation(
        glm::quatLookAt(glm::normalize(Vec3(-1.f, 0.f, -4.6f) - camObj->position()), eng::kUp));
    cam = camObj->AddComponent<eng::Camera>();
  }

  // Mean luma of a few pixels around where a world point shows.
  float LumaAt(const eng::Picture& p, const Vec3& world) const {
    const eng::Vec4 clip = cam->projectionMatrix(static_cast<float>(kW) / static_cast<float>(kH)) *
                           cam->viewMatrix() * eng::Vec4(world, 1.f);
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW);
    const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kH);
    EXPECT_TRUE(x > 3 && y > 3 && x < kW - 3 && y < kH - 3) << "off the picture";
    float sum = 0.f;
    int n = 0;
    for (int j = y - 2; j <= y + 2; ++j)
      for (int i = x - 2; i <= x + 2; ++i, ++n) {
        const std::uint8_t* c = &p.rgba[(static_cast<std::size_t>(j) * kW + i) * 4];
        sum += 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
      }
    return sum / static_cast<float>(n);
  }

  // Where the rack's shadow falls: the floor beside its foot on the side away from the sun,
  // whose ray toward the sun meets the rack half-way up.
  Vec3 InRackShadow() const {
    const Vec3 toSun = -glm::normalize(shop.sun->direction());
    const Vec3 mid = kRack + Vec3(0.f, kRackSize.y * 0.5f, 0.f);
    return mid - toSun * (mid.y / toSun.y);
  }

  static constexpr Vec3 kRack{-1.5f, 1.f, -4.5f}, kRackSize{0.5f, 2.f, 1.5f};
  eng::World world;
  content::ShopLayout shop;
  eng::GameObject* camObj = nullptr;
  eng::Camera* cam = nullptr;
};

TEST_F(ShopLightWindow, RackShadowFallsOnTheFloorOnlyWithShadowsOn) {
  const Vec3 shaded = InRackShadow(), open{1.f, 0.f, -3.4f};
  ASSERT_GT(std::abs(shaded.x - kRack.x), kRackSize.x * 0.5f) << "beside the rack, not under it";

  shop.sun->shadows = eng::LightShadows::None;
  const eng::Picture off = DrawFrame(world, "shop_light_off");
  EXPECT_FALSE(renderer_->stats().shadows);
  shop.sun->shadows = eng::LightShadows::Soft;
  const eng::Picture on = DrawFrame(world, "shop_light_on");
  EXPECT_TRUE(renderer_->stats().shadows);
  EXPECT_GE(renderer_->stats().pointLights, 4) << "the lamps light the room";

  // Off, both floor points are lit alike (the lamps' pools aside).
  EXPECT_NEAR(LumaAt(off, shaded), LumaAt(off, open), 30.f);
  // On, the rack's shadow is plainly darker than the floor was without it...
  EXPECT_LT(LumaAt(on, shaded), LumaAt(off, shaded) * 0.85f);
  // ...and the open floor keeps its light: nothing overhead shadows the whole shop.
  EXPECT_NEAR(LumaAt(on, open), LumaAt(off, open), 3.f);
}

}  // namespace
