// The people as the player sees them: every character template in its outfits, standing in a
// row in the shop, from across the room and close up at the counter (card and cash held out).
// The pictures go to $ST_RENDER_SHOTS when set (people_row.png, people_street.png, people_walk.png,
// people_faces_men.png, people_faces_women.png, people_take.png, people_close_card.png,
// people_close_cash.png, people_side_cash.png, people_checkout_card.png, people_checkout_cash.png).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/customers/CharacterTemplates.h"
#include "content/shop/Shop.h"
#include "engine/core/World.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "game/customers/AI_Character.h"
#include "game/customers/CharacterDress.h"
#include "game/customers/Payment.h"
#include "window/RenderWindowTest.h"

namespace {

using eng::Vec3;

class PeopleWindow : public testing_support::RenderWindowTest<1280, 720> {
 protected:
  void SetUp() override {
    RenderWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    shop = content::BuildShop(world);
    templates = content::RegisterCharacterTemplates(world);
    camObj = world.CreateObject("Main Camera");
    cam = camObj->AddComponent<eng::Camera>();
  }

  // Every template in a row along X at depth z, facing +Z (toward a camera there); outfit
  // numbers run on as the spawner hands them out.
  std::vector<eng::GameObject*> StandRow(float z, float spacing, int outfit) {
    std::vector<eng::GameObject*> out;
    const float x0 = -spacing * static_cast<float>(templates.size() - 1) * 0.5f;
    for (std::size_t i = 0; i < templates.size(); ++i) {
      eng::GameObject* g = world.Instantiate(*templates[i]->gameObject(),
                                             {x0 + spacing * static_cast<float>(i), 0.f, z},
                                             eng::EulerDeg(0.f, 180.f, 0.f));
      g->GetComponent<game::CharacterDress>()->SetCombine(outfit + static_cast<int>(i));
      out.push_back(g);
    }
    return out;
  }

  void Look(const Vec3& from, const Vec3& at) {
    camObj->SetLocalPosition(from);
    camObj->SetLocalRotation(glm::quatLookAt(glm::normalize(at - from), eng::kUp));
  }

  void Play(float seconds) {
    for (float t = 0.f; t < seconds; t += 1.f / 60.f) world.Frame(1.f / 60.f);
  }

  eng::World world;
  content::ShopLayout shop;
  std::vector<game::AI_Character*> templates;
  eng::GameObject* camObj = nullptr;
  eng::Camera* cam = nullptr;
};

TEST_F(PeopleWindow, RowOfPeopleAcrossTheRoomAndCloseUp) {
  ASSERT_GE(templates.size(), 6u);
  const Vec3 mid = (shop.roomMin + shop.roomMax) * 0.5f;
  const float z = shop.roomMin.z + 1.2f;
  std::vector<eng::GameObject*> row = StandRow(z, 0.85f, 0);
  for (auto* g : row) g->SetPosition(g->position() + Vec3(mid.x, 0.f, 0.f));
  Play(0.5f);
  // From across the room, eye height, about 8 to 10 units away.
  Look({mid.x, 1.6f, z + 8.5f}, {mid.x, 0.9f, z});
  const eng::Picture far = DrawFrame(world, "people_row");
  EXPECT_GT(renderer_->stats().objectsDrawn, 100);
  // Faces and hair, about a metre and a half away: the men, then the women.
  for (std::size_t half = 0; half < 2; ++half) {
    const Vec3 c = (row[half * 4 + 1]->position() + row[half * 4 + 2]->position()) * 0.5f;
    Look(c + Vec3(0.f, 1.55f, 1.9f), c + Vec3(0.f, 1.45f, 0.f));
    DrawFrame(world, half == 0 ? "people_faces_men" : "people_faces_women");
  }

  // Out on the pavement in daylight, seen from across the road.
  const Vec3 street = shop.entrance + Vec3(0.f, 0.f, 2.2f);
  for (std::size_t i = 0; i < row.size(); ++i)
    row[i]->SetPosition({street.x - 3.f + 0.85f * static_cast<float>(i), 0.f, street.z});
  Play(0.2f);
  Look(street + Vec3(1.f, 1.6f, 9.5f), street + Vec3(0.f, 0.9f, 0.f));
  DrawFrame(world, "people_street");
  for (std::size_t i = 0; i < row.size(); ++i)
    row[i]->SetPosition({mid.x - 2.975f + 0.85f * static_cast<float>(i), 0.f, z});

  // Walking: half the row at full pace.
  // (Their own behaviour would set the speed from the agent, which stands still here.)
  for (std::size_t i = 2; i < row.size(); i += 2) {
    row[i]->GetComponent<game::AI_Character>()->SetEnabled(false);
    row[i]->GetComponent<eng::Animator>()->SetFloat("Speed", 1.4f);
    row[i]->Find("Bag")->SetActive(true);  // as after the first product
  }
  row[1]->GetComponent<eng::Animator>()->SetTrigger("TakeProduct");
  Play(0.62f);
  Look({mid.x + 1.5f, 1.5f, z + 3.2f}, {mid.x, 1.f, z});
  DrawFrame(world, "people_walk");
  const Vec3 p1 = row[1]->position();
  Look(p1 + Vec3(1.3f, 1.5f, 0.9f), p1 + Vec3(0.f, 1.2f, -0.2f));
  DrawFrame(world, "people_take");

  // At the counter: the checkout view from about 1.2 units, a card in one hand and cash in
  // the next one's.
  game::AI_Character* a = row[0]->GetComponent<game::AI_Character>();
  game::AI_Character* b = row[1]->GetComponent<game::AI_Character>();
  a->animator->SetTrigger("GiveMoney");
  a->payment->paymentCard->Open(a);
  b->animator->SetTrigger("GiveMoney");
  b->payment->paymentCash->Open(b);
  Play(1.f);
  const Vec3 pa = row[0]->position();
  Look(pa + Vec3(0.25f, 1.75f, 1.2f), pa + Vec3(0.f, 1.25f, 0.f));
  DrawFrame(world, "people_close_card");
  const Vec3 pb = row[1]->position();
  Look(pb + Vec3(0.25f, 1.75f, 1.2f), pb + Vec3(0.f, 1.25f, 0.f));
  DrawFrame(world, "people_close_cash");
  Look(pb + Vec3(-1.2f, 1.5f, 0.4f), pb + Vec3(0.f, 1.1f, 0.f));
  DrawFrame(world, "people_side_cash");
}

// The checkout station's own camera on a customer at the front of the line, holding out
// first the card, then the cash.
TEST_F(PeopleWindow, TheCheckoutCameraSeesTheCardAndTheCash) {
  eng::GameObject* point = world.Find("WaitingPoint0", true);
  eng::GameObject* view = world.Find("CheckoutCamera", true);
  ASSERT_TRUE(point && view);
  camObj->SetLocalPosition(view->position());
  camObj->SetLocalRotation(view->rotation());
  for (std::size_t i : {std::size_t{0}, std::size_t{4}}) {
    auto* ai = world.Instantiate(*templates[i]->gameObject(), point->position(), point->rotation())
                   ->GetComponent<game::AI_Character>();
    ai->SetCombine(static_cast<int>(i));
    ai->animator->SetTrigger("GiveMoney");
    game::PaymentCard* card = ai->payment->paymentCard;
    game::PaymentCash* cash = ai->payment->paymentCash;
    if (i == 0) {
      card->Open(ai);
    } else {
      cash->Open(ai);
    }
    Play(1.f);
    const eng::GameObject* held = i == 0 ? card->gameObject() : cash->gameObject();
    const eng::Vec4 clip = cam->projectionMatrix(static_cast<float>(kW) / static_cast<float>(kH)) *
                           cam->viewMatrix() * eng::Vec4(held->position(), 1.f);
    EXPECT_GT(clip.w, 0.f);
    EXPECT_LT(std::abs(clip.x / clip.w), 0.9f) << "on the screen";
    EXPECT_LT(std::abs(clip.y / clip.w), 0.9f) << "on the screen";
    DrawFrame(world, i == 0 ? "people_checkout_card" : "people_checkout_cash");
    world.DestroyImmediate(ai->gameObject());
  }
}

}  // namespace
