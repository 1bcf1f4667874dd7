/*
 * Writes a catalogue and a store list as JSON files, loads them through RegisterCatalogueAssets,
 * and looks at what arrives in the world's registry. A small good pair shows which templates,
 * icons and lists are built. The same pair, with one edit per case, shows that a bad file is
 * refused with a message naming the file and field, and leaves the templates and the list
 * unregistered. The last test loads the default files and checks that their products can be
 * ordered and priced sensibly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "content/AssetFile.h"
#include "content/catalogue/CatalogueAssets.h"
#include "content/models/ProductModels.h"
#include "engine/core/Picture.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MeshRenderer.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/shelves/Rack.h"
#include "support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// The smallest catalogue with both sorts of product. The shoe's prices rise from 12 to 20 to 28,
// which the price cases rely on, and the furniture has a standId and no prices.
const char* kGoodCatalogue = R"({"productDatas": [
  {"path": "Shoes", "products": [
    {"id": 1, "name": "Sneaker", "kind": "Shoe", "costPrice": 12, "marketPrice": 20, "maxMarketPrice": 28,
     "localPos": [0, 0, 0], "scaleOnCase": [1, 1, 1], "rotate": [0, 90, 0],
     "look": {"main": [0.8, 0.2, 0.2], "accent": [1, 1, 1], "style": 0}}]},
  {"path": "Furniture", "products": [{"id": 101, "name": "Shoe Wall", "kind": "Furniture", "standId": 1}]}
]})";
// Entries point into the catalogue by id. The two licence spellings are deliberate input, as names
// are matched exactly: turning licence4 into license4 is one of the refused cases.
const char* kGoodStore = R"({"copyProduct": [
  {"licenseName": "licence4", "id": 1, "name": "Sneaker", "uI_Name": "Sneaker", "storageName": "Box of 4",
   "unitPrice": 12, "totalInTheBox": 4, "arriveTime": 15, "boxPath": "Boxes/Shoe_Box"},
  {"licenseName": "license1", "id": 101, "name": "Shoe Wall", "uI_Name": "Shoe Wall", "storageName": "",
   "unitPrice": 60, "totalInTheBox": 1, "arriveTime": 20, "boxPath": "Boxes/Furniture_Box"}
]})";

// Replaces the first match only. A pattern that is not found fails the test, because the case
// would otherwise run on unedited, valid text.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

class CatalogueAssetsTest : public GameFixture {
 protected:
  // A file beside the test's data folder, named as AssetFile reads it (below assets/).
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. An existing file is overwritten, which lets each case reuse the same two names.
    std::ofstream(path) << text;
    // AssetFile resolves names against its own folder, so a file elsewhere has to be named
    // relative to that.
    return std::filesystem::relative(path, content::AssetFile::Folder()).string();
  }
  bool Register(const std::string& catalogue, const std::string& store, std::string* error,
                game::ProductDatasAll* out = nullptr) {
    // The file names matter beyond loading: the expected error messages begin with them.
    return content::RegisterCatalogueAssets(*world, out, error, Write("catalogue.json", catalogue),
                                            Write("store_products.json", store));
  }
};

TEST_F(CatalogueAssetsTest, AGoodPairBuildsTemplatesIconsAndTheOrderList) {
  game::ProductDatasAll all;
  std::string error;
  ASSERT_TRUE(Register(kGoodCatalogue, kGoodStore, &error, &all)) << error;
  ASSERT_EQ(all.productDatas.size(), 2u);
  EXPECT_EQ(all.productDatas[0].path, "Shoes");  // loaded into full paths by the DataController

  eng::GameObject* t = world->registry.Template("Products/Shoes/Sneaker");
  ASSERT_NE(t, nullptr);
  auto* shoe = t->GetComponent<game::Shoe>();
  ASSERT_NE(shoe, nullptr);
  EXPECT_EQ(shoe->product.id, 1);
  EXPECT_FLOAT_EQ(shoe->product.maxMarketPrice, 28.f);
  EXPECT_EQ(shoe->product.icon, "Icons/Shoes/Sneaker");
  // The icon is drawn when first asked for, from the file's look.
  const eng::Picture* icon = world->registry.Asset<eng::Picture>("Icons/Shoes/Sneaker");
  ASSERT_NE(icon, nullptr);
  // Drawing the same look directly must give identical pixels, which shows that colours and style
  // came through from the JSON.
  EXPECT_EQ(icon->rgba,
            content::models::ProductIcon({"Shoe", {0.8f, 0.2f, 0.2f}, {1.f, 1.f, 1.f}, 0}).rgba);
  auto* renderer = t->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  auto* box = t->GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  // The collider has to match the mesh in size and in centre, and the two are compared on
  // different axes.
  const eng::Bounds& b = renderer->mesh->bounds;
  EXPECT_NEAR(box->size().x, b.size().x, 1e-4f);
  EXPECT_NEAR(box->center().y, b.center().y, 1e-4f);

  auto* wall = world->registry.Template("Products/Furniture/Shoe Wall");
  ASSERT_NE(wall, nullptr);
  // The JSON does not say whether the wall can be sold; that comes from its kind.
  EXPECT_FALSE(wall->GetComponent<game::Furniture>()->product.canSell);
  // A furniture product is the rack itself, ready to stand in the shop once its box opens.
  auto* rack = wall->GetComponent<game::Rack>();
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(rack->standData.standId, 1);
  // Shelves and their saved data are matched by index, so the counts must agree.
  EXPECT_EQ(rack->shelves.size(), rack->standData.shelfsData.size());

  auto* list = world->registry.Asset<game::StoreProductListSO>(content::kStoreProductListPath);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->copyProduct.size(), 2u);
  EXPECT_EQ(list->copyProduct[0]->storeProduct.licenseName, game::LicenseName::licence4);
  // The store file gives no icon. It is taken from the catalogue product with the same id.
  EXPECT_EQ(list->copyProduct[0]->storeProduct.icon, "Icons/Shoes/Sneaker");
  EXPECT_EQ(list->copyProduct[1]->storeProduct.boxPath, "Boxes/Furniture_Box");
  EXPECT_NE(world->registry.Asset<game::ProductDatasAll>(content::kProductDatasAllPath), nullptr);
}

TEST_F(CatalogueAssetsTest, ABadFileIsRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* what;
    std::string catalogue;
    std::string store;
    std::string message;  // must appear in the error
  };
  const std::string c = kGoodCatalogue, s = kGoodStore;
  // The shared start of the messages about the shoe; each case adds the field name and the reason.
  const std::string p0 = "field 'productDatas[0].products[0].";
  // The price cases sit just outside the rules: a market price of 10 is under the cost of 12, and
  // a maximum of 19 is under the market price of 20. In the shared id case the store file still
  // asks for 101, which no longer exists, yet the error has to be the catalogue's own.
  const Case cases[] = {
      {"not JSON", "{\"productDatas\": [", s, "catalogue.json: not valid JSON"},
      {"no groups", "{}", s, "catalogue.json: field 'productDatas' is missing"},
      {"market below cost", Replace(c, "\"marketPrice\": 20", "\"marketPrice\": 10"), s,
       p0 + "marketPrice' must be above costPrice"},
      {"max below market", Replace(c, "\"maxMarketPrice\": 28", "\"maxMarketPrice\": 19"), s,
       p0 + "maxMarketPrice' must be at least marketPrice"},
      {"negative cost", Replace(c, "\"costPrice\": 12", "\"costPrice\": -1"), s,
       p0 + "costPrice' must be from"},
      {"unknown kind", Replace(c, "\"kind\": \"Shoe\"", "\"kind\": \"Boot\""), s,
       p0 + "kind' must be one of"},
      {"missing name", Replace(c, "\"name\": \"Sneaker\", ", ""), s, p0 + "name' is missing"},
      {"short colour", Replace(c, "\"main\": [0.8, 0.2, 0.2]", "\"main\": [0.8, 0.2]"), s,
       p0 + "look.main' must be three numbers"},
      {"shared id", Replace(c, "\"id\": 101", "\"id\": 1"), s,
       "field 'productDatas[1].products[0].id' 1 is used by another product"},
      {"folder twice", Replace(c, "\"path\": \"Furniture\"", "\"path\": \"Shoes\""), s,
       "field 'productDatas[1].path' names the folder"},
      {"unknown licence", c, Replace(s, "\"licence4\"", "\"license4\""),
       "store_products.json: field 'copyProduct[0].licenseName' must be a licence"},
      {"unknown product", c, Replace(s, "\"id\": 101", "\"id\": 7"),
       "store_products.json: field 'copyProduct[1].id' 7 is no product"},
      {"no box path", c, Replace(s, "\"Boxes/Shoe_Box\"", "\"Shoe_Box\""),
       "store_products.json: field 'copyProduct[0].boxPath' must be a box template path"},
      {"empty box", c, Replace(s, "\"totalInTheBox\": 4", "\"totalInTheBox\": 0"),
       "store_products.json: field 'copyProduct[0].totalInTheBox' must be from 1"},
      {"offered twice", c, Replace(s, "\"id\": 101", "\"id\": 1"),
       "store_products.json: field 'copyProduct[1].id' 1 is offered a second time"},
  };
  for (const auto& k : cases) {
    std::string error;
    // The cases share one world, so anything registered by one of them would also show up in the
    // checks of the cases after it.
    EXPECT_FALSE(Register(k.catalogue, k.store, &error)) << k.what;
    EXPECT_NE(error.find(k.message), std::string::npos) << k.what << ": " << error;
    // Nothing half-registered.
    EXPECT_EQ(world->registry.Template("Products/Shoes/Sneaker"), nullptr) << k.what;
    // The store cases come with a good catalogue, so these checks require both files to be
    // validated before anything is registered.
    EXPECT_EQ(world->registry.Asset<game::StoreProductListSO>(content::kStoreProductListPath),
              nullptr)
        << k.what;
  }
}

TEST_F(CatalogueAssetsTest, TheShippedCatalogueLoadsAndMakesAGame) {
  game::ProductDatasAll all;
  std::string error;
  // Without file names the default catalogue and store list are read.
  ASSERT_TRUE(content::RegisterCatalogueAssets(*world, &all, &error)) << error;

  const std::vector<std::string> kinds = {"Shoes", "Socks", "FlipFlops", "Hats", "Glasses"};
  std::vector<std::string> folders;
  for (const auto& g : all.productDatas) folders.push_back(g.path);
  for (const auto& k : kinds)
    EXPECT_NE(std::find(folders.begin(), folders.end(), k), folders.end()) << k;

  // Load fills productBehaviours from the registry, so it must come after registration and before
  // the loops below.
  all.Load(world->registry);
  std::set<int> sellable;
  for (const auto& g : all.productDatas)
    for (const game::ProductBehaviour* p : g.productBehaviours) {
      if (!p->product.canSell) continue;
      sellable.insert(p->product.id);
      EXPECT_LT(p->product.costPrice, p->product.marketPrice) << p->product.name;
      // Stricter than the loader, which accepts a maximum equal to the market price.
      EXPECT_LT(p->product.marketPrice, p->product.maxMarketPrice) << p->product.name;
    }
  EXPECT_GE(sellable.size(), 16u);

  const auto* list =
      world->registry.Asset<game::StoreProductListSO>(content::kStoreProductListPath);
  ASSERT_NE(list, nullptr);
  std::set<int> offered, licences, furniture;
  bool sortedByLicence = true;
  for (std::size_t i = 0; i < list->copyProduct.size(); ++i) {
    const game::StoreProduct& s = list->copyProduct[i]->storeProduct;
    offered.insert(s.id);
    licences.insert(static_cast<int>(s.licenseName));
    // One entry with a lower licence than its predecessor is enough to show that the list is not
    // sorted.
    if (i > 0 && s.licenseName < list->copyProduct[i - 1]->storeProduct.licenseName)
      sortedByLicence = false;
    // The search record carries just the id and name. A store entry whose name differs from the
    // catalogue's would find nothing, and the assertion stops before the null pointer is used.
    const game::ProductBehaviour* p = all.FindAll([&] {
      game::MyProduct m;
      m.id = s.id;
      m.name = s.name;
      return m;
    }());
    ASSERT_NE(p, nullptr) << s.name << " is offered under a name the catalogue does not have";
    if (!p->product.canSell) furniture.insert(s.id);
  }
  for (int id : sellable)
    EXPECT_TRUE(offered.count(id)) << "product " << id << " cannot be ordered";
  // The set holds distinct licences, so reaching the full count means each licence unlocks at
  // least one offer.
  EXPECT_EQ(licences.size(), static_cast<std::size_t>(game::kLicenseCount));
  EXPECT_FALSE(sortedByLicence) << "copyProduct is the designer's order";
  EXPECT_EQ(furniture.size(), 3u);  // one box per rack kind
}

}  // namespace
