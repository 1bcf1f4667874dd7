// The box templates against the orderable products: every product orders a box that holds it,
// holds as many as the product's card says, and can be emptied onto some rack of the shop.
#include <gtest/gtest.h>

#include <string>

#include "content/catalogue/CatalogueAssets.h"
#include "content/stock/BoxTemplates.h"
#include "engine/core/World.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Rack.h"
#include "game/stock/Box.h"
#include "game/stock/BoxLidAnimator.h"
#include "game/stock/SelectableObject.h"
#include "support/GameSession.h"

namespace {

// Checks the shop's delivery boxes inside the running game. One test makes a box for each product
// on offer, fills it through Create and compares its slots, labels and lid with the product's data
// and the racks in the shop. The other opens and closes one box and follows its lid over time.
class BoxTemplatesTest : public testing_support::GameSession {};

TEST_F(BoxTemplatesTest, EveryOrderableProductHasABoxThatAgreesWithItsCard) {
  Start();
  eng::World& world = game->world();
  const auto* list = world.registry.Asset<game::StoreProductListSO>(content::kStoreProductListPath);
  ASSERT_TRUE(list);
  // Both of the store's lists can be ordered from, so they are checked as one.
  std::vector<const game::StoreProductSO*> offers(list->copyProduct.begin(),
                                                  list->copyProduct.end());
  offers.insert(offers.end(), list->sortProduct.begin(), list->sortProduct.end());
  ASSERT_FALSE(offers.empty());
  auto* dc = game::DataController::Instance();
  ASSERT_TRUE(dc);
  // These make sure that the offers include a double box, one with a lid and an open tray;
  // otherwise a branch below could pass without being tried.
  bool sawDouble = false, sawLid = false, sawOpenTray = false;
  for (const game::StoreProductSO* so : offers) {
    const game::StoreProduct& p = so->storeProduct;
    SCOPED_TRACE(p.name + " in " + p.boxPath);
    eng::GameObject* tmpl = world.registry.Template(p.boxPath);
    ASSERT_TRUE(tmpl);
    game::Box* box = world.Instantiate(*tmpl)->GetComponent<game::Box>();
    ASSERT_TRUE(box);
    // Create chooses the product from the id, so productKeep can be read only after it.
    box->Create(p.id, p.arriveTime);
    ASSERT_TRUE(box->productKeep) << "no path of the box has the product";
    EXPECT_EQ(box->productKeep->product.name, p.name);
    const int slots = static_cast<int>(box->points.size());
    const auto* sel = box->gameObject()->GetComponent<game::SelectableObject>();
    ASSERT_TRUE(sel);
    // A double box uses two slots for each unit sold: with 12 slots the card must say 6. The box's
    // own count still covers all the slots.
    if (box->canCreateEnable) {
      // What reaches the shelves is what the card prices.
      EXPECT_EQ(box->isDouble ? slots / 2 : slots, p.totalInTheBox);
      EXPECT_EQ(box->getTotalProduct(), slots);
      bool shelved = false;
      // One matching rack is enough.
      for (eng::GameObject* r : dc->racks)
        shelved = shelved || r->GetComponent<game::Rack>()->multiFurniture.EqualEnum(
                                 box->multiFurniture.furnitureNames);
      EXPECT_TRUE(shelved) << "no rack takes what this box holds";
    } else {
      // A furniture box: its rack is made when it is opened.
      EXPECT_EQ(slots, 1);
      EXPECT_EQ(p.totalInTheBox, 1);
      // A furniture box has one slot, but its count stays 0 because its content is a rack and not
      // goods for a shelf.
      EXPECT_EQ(box->getTotalProduct(), 0);
      EXPECT_TRUE(box->productKeep->gameObject()->GetComponent<game::Rack>());
    }
    for (eng::SpriteRenderer* label : box->labels) {
      EXPECT_TRUE(label->visible);
      EXPECT_EQ(label->picture, box->productKeep->product.icon);
    }
    // Without a label the loop above would pass with nothing checked.
    EXPECT_FALSE(box->labels.empty());
    sawDouble = sawDouble || box->isDouble;
    sawLid = sawLid || (sel->canOpenClose && sel->anim);
    sawOpenTray = sawOpenTray || !sel->canOpenClose;
    // A box can open exactly when it has a lid animator; one without the other is an error in the
    // template.
    EXPECT_EQ(sel->canOpenClose, static_cast<bool>(sel->anim));
    // Removed at once, so boxes don't pile up in the world from one offer to the next.
    world.DestroyImmediate(box->gameObject());
  }
  EXPECT_TRUE(sawDouble);
  EXPECT_TRUE(sawLid);
  EXPECT_TRUE(sawOpenTray);
  // And the templates the store is configured with are all of them.
  EXPECT_EQ(content::BoxTemplateInfos().size(), content::RegisterBoxTemplates(world).size());
}

TEST_F(BoxTemplatesTest, TheLidSwingsOpenAndClosedOverAFractionOfASecond) {
  Start();
  eng::World& world = game->world();
  game::Box* box =
      world.Instantiate(*world.registry.Template("Boxes/Shoe_Box"))->GetComponent<game::Box>();
  auto* sel = box->gameObject()->GetComponent<game::SelectableObject>();
  game::BoxLidAnimator* lid = sel->anim;
  ASSERT_TRUE(lid);
  ASSERT_EQ(lid->flaps.size(), 4u);
  // The closed pose is kept as the reference for both later angle checks.
  const eng::Quat closed = lid->flaps[0].hinge->localRotation();
  sel->InvokeOpen();
  EXPECT_TRUE(sel->isBoxOpen());
  // After 0.1 s the lid must be partway, so it neither jumps nor stands still; by 0.6 s it must be
  // fully open.
  game->Step(0.1);
  EXPECT_GT(lid->amount(), 0.f);
  EXPECT_LT(lid->amount(), 1.f);
  game->Step(0.5);
  EXPECT_EQ(lid->amount(), 1.f);
  const eng::Quat open = lid->flaps[0].hinge->localRotation();
  // The turn from closed to open is taken as one rotation, so its angle doesn't depend on the
  // hinge's axis or resting pose.
  EXPECT_GT(glm::degrees(glm::angle(open * glm::inverse(closed))), 90.f);
  // The same call closes an open box.
  sel->InvokeOpen();
  EXPECT_FALSE(sel->isBoxOpen());
  game->Step(0.6);
  EXPECT_EQ(lid->amount(), 0.f);
  // Compared by angle with a small tolerance, since the rotation may not return bit for bit.
  EXPECT_LT(glm::degrees(glm::angle(lid->flaps[0].hinge->localRotation() * glm::inverse(closed))),
            0.5f);
}

}  // namespace
