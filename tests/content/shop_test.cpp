// The static shop of the game scene: the places later rules look up by name, and the ways
// customers and the player can go.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Picture.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/day/Store_Light.h"
#include "support/GameSession.h"

namespace {

class ShopTest : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    Start(4.0, 5);
    ASSERT_EQ(game->world().sceneIndex(), 1);
  }
  eng::Vec3 At(const char* name) {
    eng::GameObject* g = game->world().Find(name);
    EXPECT_NE(g, nullptr) << name;
    return g ? g->position() : eng::Vec3(0.f);
  }
};

TEST_F(ShopTest, NamedPlacesExist) {
  for (const char* name : {"Shop",
                           "PlayerStart",
                           "Entrance",
                           "ShopInsidePoint",
                           "DeliveryPoint",
                           "CheckoutCounter",
                           "CashierScreen",
                           "CounterPlacePoint",
                           "BoxStack",
                           "CheckoutStation",
                           "CheckoutCamera",
                           "WaitingPoint0",
                           "WaitingPoint5",
                           "LaptopDesk",
                           "Laptop",
                           "GarbageBin",
                           "GarbageTrigger",
                           "OpenSign",
                           "ClosedSign",
                           "StoreNameSign",
                           "SpawnLeft",
                           "SpawnRight",
                           "ExitPoint",
                           "StreetPath0",
                           "RackZone0",
                           "ExpansionWall1",
                           "ExpansionWall2",
                           "ExpansionArea1",
                           "CeilingLamp0",
                           "Sun",
                           "Sky"})
    EXPECT_NE(game->world().Find(name, true), nullptr) << name;
}

// Customers come from both street ends, through the door, to the checkout line and to every
// rack place in the starting room.
// Pictures are painted when first asked for: each one the shop and the interface name is
// there to be painted, whole.
TEST_F(ShopTest, EveryPictureTheSceneNamesIsFoundWhenFirstAsked) {
  eng::World& w = game->world();
  auto expectPicture = [&](const std::string& path) {
    const eng::Picture* pic = w.registry.Asset<eng::Picture>(path);
    ASSERT_NE(pic, nullptr) << path;
    EXPECT_GT(pic->width, 0) << path;
    EXPECT_EQ(pic->rgba.size(), static_cast<std::size_t>(pic->width) * pic->height * 4) << path;
  };
  int textured = 0, sprites = 0;
  for (const eng::MeshRenderer* r : w.FindObjectsOfType<eng::MeshRenderer>(true))
    if (!r->material.texture.empty()) {
      ++textured;
      expectPicture(r->material.texture);
    }
  for (const eng::ui::Image* img : w.FindObjectsOfType<eng::ui::Image>(true))
    if (!img->sprite.empty() && img->sprite.rfind("Icons/", 0) != 0) {
      ++sprites;
      expectPicture("Sprites/" + img->sprite);
    }
  EXPECT_GT(textured, 10);
  EXPECT_GT(sprites, 3);
}

TEST_F(ShopTest, CustomersCanWalkFromTheStreetToTheCounterAndTheRacks) {
  auto* nav = game->world().service<eng::NavSurface>();
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(nav->hasSurface());
  std::vector<eng::Vec3> corners;
  for (const char* from : {"SpawnLeft", "SpawnRight"}) {
    for (const char* to : {"ShopInsidePoint", "WaitingPoint0", "WaitingPoint5", "ExitPoint"}) {
      ASSERT_TRUE(nav->FindPath(At(from), At(to), corners)) << from << " -> " << to;
      EXPECT_LT(glm::distance(corners.back(), At(to)), 0.5f) << from << " -> " << to;
    }
  }
  // In front of each rack zone of the starting room (its forward faces the aisle).
  for (int i = 0; i < 9; ++i) {
    const std::string name = "RackZone" + std::to_string(i);
    eng::GameObject* zone = game->world().Find(name);
    ASSERT_NE(zone, nullptr);
    const eng::Vec3 front = zone->position() + zone->forward() * 0.9f;
    ASSERT_TRUE(nav->FindPath(At("ShopInsidePoint"), front, corners)) << name;
    EXPECT_LT(glm::distance(corners.back(), front), 0.6f) << name;
  }
}

// Only the doorway leads out: rays at chest height through the walls and windows are stopped.
TEST_F(ShopTest, WallsAndWindowsAreSolidAndTheDoorIsOpen) {
  auto* physics = game->world().service<eng::PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  const eng::Vec3 inside = At("ShopInsidePoint") + eng::Vec3(0.f, 1.2f, 0.f);
  EXPECT_FALSE(physics->Raycast(inside, {0.f, 0.f, 1.f}, 3.f, eng::kAllLayers, false))
      << "the doorway is open";
  for (float x : {-3.f, 3.f})
    EXPECT_TRUE(physics->Raycast({x, 1.2f, -1.f}, {0.f, 0.f, 1.f}, 3.f)) << "window at x " << x;
  EXPECT_TRUE(physics->Raycast({0.f, 1.2f, -4.f}, {-1.f, 0.f, 0.f}, 6.f)) << "left wall";
  EXPECT_TRUE(physics->Raycast({0.f, 1.2f, -4.f}, {0.f, 0.f, -1.f}, 6.f)) << "back wall";
}

// The ceiling lamps are off by day and come on at night: each lamp object holds a point light
// that reaches the floor and a glowing diffuser, so switching the object switches both.
TEST_F(ShopTest, CeilingLampsLightTheShopAtNight) {
  eng::GameObject* lamps = game->world().Find("ShopLamps", true);
  ASSERT_NE(lamps, nullptr);
  ASSERT_EQ(lamps->childCount(), 8u);  // six over the starting room, one per section
  auto* lights = game->world().FindObjectOfType<game::Store_Light>();
  ASSERT_NE(lights, nullptr);
  for (std::size_t i = 0; i < lamps->childCount(); ++i)
    EXPECT_FALSE(lamps->child(i)->activeSelf()) << "by day";
  lights->Open();
  for (std::size_t i = 0; i < lamps->childCount(); ++i) {
    eng::GameObject* lamp = lamps->child(i);
    SCOPED_TRACE(lamp->name());
    EXPECT_TRUE(lamp->activeInHierarchy());
    auto* light = lamp->GetComponent<eng::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, eng::LightType::Point);
    EXPECT_GT(light->intensity, 0.f);
    EXPECT_GT(light->range, lamp->position().y) << "the light reaches the floor";
    auto* glow = lamp->GetComponentInChildren<eng::MeshRenderer>();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->material.unlit) << "the diffuser reads as lit whatever the sun does";
  }
}

// Daylight falls into the shop: nothing hung above head height over the shop floor (roof,
// ceiling, lamp fixtures) casts a shadow, or the whole floor would lie in it and the racks'
// and counter's own shadows would not show.
TEST_F(ShopTest, NothingOverheadShadowsTheShopFloor) {
  int casters = 0;
  for (eng::MeshRenderer* r : game->world().FindObjectsOfType<eng::MeshRenderer>()) {
    if (!r->castShadows || !r->mesh) continue;
    const eng::Bounds b = r->worldBounds();
    const bool overFloor = b.max.x > -4.f && b.min.x < 14.f && b.max.z > -7.f && b.min.z < -1.f;
    if (b.min.y > 2.5f && overFloor) ADD_FAILURE() << r->gameObject()->name() << " casts";
    ++casters;
  }
  EXPECT_GT(casters, 0);
}

}  // namespace
