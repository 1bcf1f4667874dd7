/*
 * Checks the catalogue's plain types and its group lookup. The first tests build products,
 * furniture kinds and store items by hand and compare their results directly, so they need no
 * world. The sorting test passes pointers through the lists of a StoreProductListSO and checks
 * where they end up. The last test uses the fixture's world: it adds templates under folder names,
 * lets ProductDatasAll load them from the registry, then looks up groups by path and products by
 * record.
 */
#include "game/catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include "tests/catalogue/CatalogueFixture.h"

namespace {

using catalogue_test::CatalogueFixture;
using game::FurnitureName;
using game::LicenseName;
using testing_support::ProductRecord;

TEST(Product, EqualProductNeedsTheSameIdAndExactlyTheSameName) {
  const game::MyProduct a = ProductRecord(3, "Wool Socks");
  EXPECT_TRUE(a.EqualProduct(ProductRecord(3, "Wool Socks", 99.f)));  // prices play no part
  // Differs from the product above in the case of one letter, which is enough to make it another
  // product.
  EXPECT_FALSE(a.EqualProduct(ProductRecord(3, "Wool socks")));
  EXPECT_FALSE(a.EqualProduct(ProductRecord(4, "Wool Socks")));
}

TEST(Product, EqualEnumNeedsASharedMember) {
  const game::MultiFurniture rack{{FurnitureName::shoe, FurnitureName::flipFlops}};
  EXPECT_TRUE(rack.EqualEnum({FurnitureName::hat, FurnitureName::flipFlops}));
  EXPECT_FALSE(rack.EqualEnum({FurnitureName::hat}));
  // An empty list shares nothing, so the answer is false on either side and an empty filter does
  // not match everything.
  EXPECT_FALSE(rack.EqualEnum({}));
  EXPECT_FALSE(game::MultiFurniture{}.EqualEnum({FurnitureName::shoe}));
}

TEST(Product, EnumerationNamesReadBackAsTheirMembers) {
  // The licence names are stored keys, misspellings and all.
  EXPECT_STREQ(game::ToString(LicenseName::license3), "license3");
  EXPECT_STREQ(game::ToString(LicenseName::licence4), "licence4");
  // Casting the counter to the enumeration relies on the members running from 0 to kLicenseCount -
  // 1 without gaps.
  for (int v = 0; v < game::kLicenseCount; ++v) {
    const auto l = static_cast<LicenseName>(v);
    EXPECT_EQ(game::LicenseNameFrom(game::ToString(l)), l);
  }
  // The stored key is "licence4". The lookup has no second spelling for it and returns an empty
  // result instead of a near match.
  EXPECT_FALSE(game::LicenseNameFrom("license4"));
  // The upper bound is written out here, so a member added after 7 is not covered until the bound
  // is raised.
  for (int v = 0; v <= 7; ++v) {
    const auto f = static_cast<FurnitureName>(v);
    EXPECT_EQ(game::FurnitureNameFrom(game::ToString(f)), f);
  }
  EXPECT_FALSE(game::FurnitureNameFrom("Shoe"));
}

TEST(Product, RotationOnTheCounterComesFromEulerDegrees) {
  game::MyProduct p;
  p.rotate = {0.f, 90.f, 0.f};
  // A 90 degree turn about y takes (0, 0, -1) to (-1, 0, 0), which fixes the direction of the turn
  // as well as its size.
  const eng::Vec3 turned = p.getRotation() * eng::Vec3(0.f, 0.f, -1.f);
  EXPECT_NEAR(turned.x, -1.f, 1e-5f);
  EXPECT_NEAR(turned.z, 0.f, 1e-5f);
}

TEST(StoreProduct, BoxPriceAndCartCopy) {
  game::StoreProduct s;
  s.unitPrice = 5;
  s.totalInTheBox = 6;
  // Unit price times pieces in a box times boxes: 5 * 6 * 3 = 90.
  EXPECT_EQ(s.GetTotalPrice(3), 90);
  EXPECT_EQ(s.GetTotalPrice(0), 0);

  // The fields get recognisable values so that one left out of CopyOf shows up in the comparisons
  // below.
  s.licenseName = LicenseName::licence7;
  s.id = 12;
  s.name = "label";
  s.uI_Name = "Striped Socks";
  s.storageName = "Box of 12";
  s.icon = "Icons/Socks/Striped Socks";
  s.amount = 2;
  s.arriveTime = 33;
  s.boxPath = "Boxes/Hat_Box";
  const game::StoreProduct c = game::StoreProduct::CopyOf(s);
  EXPECT_EQ(c.name, "");  // the configuration label stays behind
  EXPECT_EQ(c.licenseName, s.licenseName);
  EXPECT_EQ(c.id, s.id);
  EXPECT_EQ(c.uI_Name, s.uI_Name);
  EXPECT_EQ(c.storageName, s.storageName);
  EXPECT_EQ(c.icon, s.icon);
  EXPECT_EQ(c.unitPrice, s.unitPrice);
  EXPECT_EQ(c.totalInTheBox, s.totalInTheBox);
  EXPECT_EQ(c.amount, s.amount);
  EXPECT_EQ(c.arriveTime, s.arriveTime);
  EXPECT_EQ(c.boxPath, s.boxPath);
}

TEST(StoreProductList, SortGroupsByLicenceKeepingTheConfiguredOrderAndRunsOnce) {
  // Sized once and never grown, because the list keeps pointers to these elements.
  std::vector<game::StoreProductSO> items(4);
  const int licences[] = {2, 0, 2, 1};
  game::StoreProductListSO list;
  for (int i = 0; i < 4; ++i) {
    items[static_cast<std::size_t>(i)].storeProduct.licenseName =
        static_cast<LicenseName>(licences[i]);
    items[static_cast<std::size_t>(i)].storeProduct.id = i;
    list.copyProduct.push_back(&items[static_cast<std::size_t>(i)]);
  }
  list.SortByLicence();
  // Licences by index are 2, 0, 2, 1. Sorted, that gives item 1, then 3, then 0 and 2, which share
  // licence 2 and keep their configured order.
  const std::vector<game::StoreProductSO*> expected = {&items[1], &items[3], &items[0], &items[2]};
  EXPECT_EQ(list.sortProduct, expected);
  // Sorting drains copyProduct, while products still ends up with all four items.
  EXPECT_TRUE(list.copyProduct.empty());
  EXPECT_EQ(list.products.size(), 4u);
  EXPECT_TRUE(list.createdBefore);

  list.copyProduct.push_back(&items[0]);  // anything added later is not sorted in
  list.SortByLicence();
  EXPECT_EQ(list.sortProduct, expected);
  EXPECT_EQ(list.copyProduct.size(), 1u);
}

class CatalogueTest : public CatalogueFixture {};

TEST_F(CatalogueTest, GroupsAreFoundByTheirFullPathOnlyAndSearchedInOrder) {
  AddTemplate<game::Shoe>("Shoes", ProductRecord(1, "Sneaker"));
  AddTemplate<game::Shoe>("Shoes", ProductRecord(2, "Boot"));
  // The same record as the second shoe, so that the order of the groups decides which template
  // FindAll returns.
  game::ProductBehaviour* sale = AddTemplate<game::Shoe>("Sale", ProductRecord(2, "Boot"));
  AddTemplate<game::Sock>("Socks", ProductRecord(11, "Cotton Socks"));
  AddTemplate<game::Sock>("ShoesExtra", ProductRecord(9, "Not a shoe"));

  game::ProductDatasAll all;
  // Sale comes before Shoes on purpose. ShoesExtra has a template but is not named as a group
  // here.
  all.productDatas = {{"Sale", {}}, {"Shoes", {}}, {"Socks", {}}};
  all.Load(world->registry);

  ASSERT_NE(all.GetProducts("Products/Shoes"), nullptr);
  EXPECT_EQ(all.GetProducts("Products/Shoes")->size(), 2u);  // not the ShoesExtra folder
  EXPECT_EQ(all.GetProducts("Shoes"), nullptr);
  // Load fills in the path, and the lookups use it rather than the bare folder name.
  EXPECT_EQ(all.productDatas[1].path, "Products/Shoes");

  EXPECT_EQ(all.FindAll(ProductRecord(2, "Boot")), sale);  // held by two groups: the earlier one
  EXPECT_EQ(all.FindAll(ProductRecord(5, "Sandal")), nullptr);
  EXPECT_EQ(all.FindAll(ProductRecord(1, "sneaker")), nullptr);
  ASSERT_NE(all.Find(ProductRecord(1, "Sneaker"), "Products/Shoes"), nullptr);
  EXPECT_EQ(all.Find(ProductRecord(1, "Sneaker"), "Products/Shoes")->product.name, "Sneaker");
  EXPECT_EQ(all.Find(ProductRecord(1, "Sneaker"), "Products/Socks"), nullptr);
  // A path that names no group gives null, the same answer as a product missing from a known
  // group.
  EXPECT_EQ(all.Find(ProductRecord(1, "Sneaker"), "Products/Hats"), nullptr);
}

}  // namespace
