/*
 * Reads the product catalogue and the store's offers from two JSON files, checks them, and turns
 * them into templates, icons and lists in the world's registry. ReadCatalogue has to run first,
 * because ReadStoreProducts looks up each offer's product and icon in its result. Both read
 * through Reader, which reports a fault to the AssetFile and hands back a fallback value, so they
 * test file.ok() before relying on what they got. Registration starts after both files have
 * passed, so a fault in either leaves the registry untouched.
 */
#include "content/catalogue/CatalogueAssets.h"

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "content/AssetFile.h"
#include "content/audio/GameSounds.h"
#include "content/models/ProductModels.h"
#include "content/shelves/RackTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MeshRenderer.h"
#include "game/catalogue/ProductBehaviour.h"

namespace content {

namespace {

using Json = AssetFile::Json;

// AddKind tests these names one by one and the message in ReadCatalogue spells them out, so a new
// kind has to be added in all three places.
constexpr const char* kKinds[] = {"Shoe", "Sock", "Flipflop", "Hat", "Glasses", "Furniture"};

// One product template as the file describes it.
struct ProductDef {
  std::string folder;
  std::string kind;
  game::MyProduct record;
  models::ProductLook look;
  // Stays 0 for other kinds. Furniture gets 1 to 3, which BuildTemplate passes on as the rack's
  // number and also casts to RackKind.
  int standId = 0;  // furniture: the rack it is
};

// Checked reads of one JSON node, reporting through the file so that the first fault is kept
// with its field path ("productDatas[0].products[2].costPrice").
class Reader {
 public:
  explicit Reader(AssetFile& f) : file(f) {}
  AssetFile& file;

  // The result points into obj, so it is good only while that JSON lives. Null means the missing
  // key has already been reported, and callers add no message of their own.
  const Json* Member(const Json& obj, const std::string& at, const char* key, const char* kind) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      file.Fail(Join(at, key), std::string("is missing (") + kind + ")");
      return nullptr;
    }
    return &*it;
  }
  const Json* Array(const Json& obj, const std::string& at, const char* key,
                    bool allowEmpty = false) {
    const Json* j = Member(obj, at, key, "a list");
    if (!j) return nullptr;
    if (!j->is_array()) {
      file.Fail(Join(at, key), "must be a list");
      return nullptr;
    }
    if (j->empty() && !allowEmpty) {
      file.Fail(Join(at, key), "must not be empty");
      return nullptr;
    }
    return j;
  }
  bool Object(const Json& j, const std::string& at) {
    if (j.is_object()) return true;
    file.Fail(at, "must be an object");
    return false;
  }
  // A failed read gives min, which lies inside the range, so the caller can go on reading further
  // fields; it must test file.ok() before drawing conclusions from the number.
  double Number(const Json& obj, const std::string& at, const char* key, double min, double max) {
    const Json* j = Member(obj, at, key, "a number");
    if (!j) return min;
    if (!j->is_number()) {
      file.Fail(Join(at, key), "must be a number");
      return min;
    }
    const double v = j->get<double>();
    if (!std::isfinite(v) || v < min || v > max) {
      file.Fail(Join(at, key), "must be from " + Json(min).dump() + " to " + Json(max).dump() +
                                   ", not " + j->dump());
      return min;
    }
    return v;
  }
  int Integer(const Json& obj, const std::string& at, const char* key, long min, long max) {
    const Json* j = Member(obj, at, key, "a whole number");
    if (!j) return static_cast<int>(min);
    // A number written with a decimal point fails this test even when its value is whole, such as
    // 5.0.
    if (!j->is_number_integer()) {
      file.Fail(Join(at, key), "must be a whole number");
      return static_cast<int>(min);
    }
    const long v = j->get<long>();
    if (v < min || v > max) {
      file.Fail(Join(at, key), "must be from " + std::to_string(min) + " to " +
                                   std::to_string(max) + ", not " + std::to_string(v));
      return static_cast<int>(min);
    }
    return static_cast<int>(v);
  }
  std::string String(const Json& obj, const std::string& at, const char* key,
                     bool allowEmpty = false) {
    const Json* j = Member(obj, at, key, "a text");
    if (!j) return {};
    if (!j->is_string()) {
      file.Fail(Join(at, key), "must be a text");
      return {};
    }
    std::string s = j->get<std::string>();
    // An empty text is reported but still returned. Missing and mistyped fields give an empty text
    // too, so emptiness alone doesn't tell them apart.
    if (s.empty() && !allowEmpty) file.Fail(Join(at, key), "must not be empty");
    return s;
  }
  eng::Vec3 Vec3(const Json& obj, const std::string& at, const char* key, float min, float max) {
    const Json* j = Member(obj, at, key, "three numbers");
    if (!j) return eng::Vec3(0.f);
    const std::string what =
        "must be three numbers from " + Json(min).dump() + " to " + Json(max).dump();
    if (!j->is_array() || j->size() != 3) {
      file.Fail(Join(at, key), what);
      return eng::Vec3(0.f);
    }
    eng::Vec3 v(0.f);
    for (int i = 0; i < 3; ++i) {
      const Json& e = (*j)[static_cast<std::size_t>(i)];
      // NAN marks an element that isn't a number, so the one test below catches wrong types as
      // well as values out of range. One bad element discards the whole vector.
      const double d = e.is_number() ? e.get<double>() : NAN;
      if (!std::isfinite(d) || d < min || d > max) {
        file.Fail(Join(at, key), what + ", not " + j->dump());
        return eng::Vec3(0.f);
      }
      v[i] = static_cast<float>(d);
    }
    return v;
  }

  static std::string Join(const std::string& at, const char* key) {
    return at.empty() ? std::string(key) : at + "." + key;
  }
  static std::string Index(const std::string& at, std::size_t i) {
    return at + "[" + std::to_string(i) + "]";
  }
};

bool KnownKind(const std::string& kind) {
  for (const char* k : kKinds)
    if (kind == k) return true;
  return false;
}

// Stops at the first fault. A break leaves just the loop it is in, and the file.ok() in the outer
// loop's head then ends that one. defs and folders may be partly filled when the result is false,
// so they must not be used.
bool ReadCatalogue(AssetFile& file, std::vector<ProductDef>& defs,
                   std::vector<std::string>& folders) {
  Reader r(file);
  if (!file.ok()) return false;
  const Json* groups = r.Array(file.root(), "", "productDatas");
  if (!groups) return false;
  // Ids must be unique across the whole file, while names need to be unique just within their
  // folder, because the folder is part of the template path.
  std::set<int> ids;
  std::set<std::string> folderSet;
  for (std::size_t g = 0; g < groups->size() && file.ok(); ++g) {
    const std::string gat = Reader::Index("productDatas", g);
    const Json& group = (*groups)[g];
    if (!r.Object(group, gat)) break;
    const std::string folder = r.String(group, gat, "path");
    if (!file.ok()) break;
    // The folder becomes one segment of "Products/folder/name" and "Icons/folder/name", so a slash
    // inside it would blur where it ends.
    if (folder.find('/') != std::string::npos) {
      file.Fail(gat + ".path",
                "must be a folder name below \"Products/\" without '/', not \"" + folder + "\"");
      break;
    }
    if (!folderSet.insert(folder).second) {
      file.Fail(gat + ".path", "names the folder \"" + folder + "\" a second time");
      break;
    }
    folders.push_back(folder);
    const Json* products = r.Array(group, gat, "products");
    if (!products) break;
    std::set<std::string> names;
    for (std::size_t p = 0; p < products->size() && file.ok(); ++p) {
      const std::string at = Reader::Index(gat + ".products", p);
      const Json& j = (*products)[p];
      if (!r.Object(j, at)) break;
      ProductDef d;
      d.folder = folder;
      d.record.id = r.Integer(j, at, "id", 1, 1000000);
      d.record.name = r.String(j, at, "name");
      d.kind = r.String(j, at, "kind");
      if (!file.ok()) break;
      if (!KnownKind(d.kind)) {
        file.Fail(
            at + ".kind",
            "must be one of Shoe, Sock, Flipflop, Hat, Glasses, Furniture, not \"" + d.kind + "\"");
        break;
      }
      if (d.record.name.find('/') != std::string::npos) {
        file.Fail(at + ".name", "must not hold '/'");
        break;
      }
      if (!ids.insert(d.record.id).second) {
        // Boxes and orders name a product by its id alone.
        file.Fail(at + ".id", std::to_string(d.record.id) + " is used by another product");
        break;
      }
      if (!names.insert(d.record.name).second) {
        file.Fail(at + ".name", "\"" + d.record.name + "\" is used twice in the folder " + folder);
        break;
      }
      // RegisterCatalogueAssets uses this same path as the registry key of the icon, and the store
      // offer copies it.
      d.record.icon = ProductIconPath(folder, d.record.name);
      // Furniture is read without prices, placement or look, so it is finished here. A bad standId
      // still adds the entry, but file.ok() then ends the loop and the read fails.
      if (d.kind == "Furniture") {
        d.standId = r.Integer(j, at, "standId", 1, 3);
        d.record.canSell = false;
        defs.push_back(std::move(d));
        continue;
      }
      d.record.costPrice = static_cast<float>(r.Number(j, at, "costPrice", 0.01, 100000));
      d.record.marketPrice = static_cast<float>(r.Number(j, at, "marketPrice", 0.01, 100000));
      d.record.maxMarketPrice = static_cast<float>(r.Number(j, at, "maxMarketPrice", 0.01, 100000));
      // Needed before the comparisons, because a price that failed to read comes back as 0.01 and
      // would be compared as if it were real.
      if (!file.ok()) break;
      // Prices are compared as the floats they are stored in: 99999.001 and 99999.002 both round
      // to 99999 and are refused as equal. The cost has to be strictly lower, while the maximum
      // below may equal the market price.
      if (!(d.record.costPrice < d.record.marketPrice)) {
        file.Fail(at + ".marketPrice", "must be above costPrice (" +
                                           Json(d.record.costPrice).dump() + "), not " +
                                           Json(d.record.marketPrice).dump());
        break;
      }
      if (!(d.record.marketPrice <= d.record.maxMarketPrice)) {
        file.Fail(at + ".maxMarketPrice", "must be at least marketPrice (" +
                                              Json(d.record.marketPrice).dump() + "), not " +
                                              Json(d.record.maxMarketPrice).dump());
        break;
      }
      d.record.localPos = r.Vec3(j, at, "localPos", -2.f, 2.f);
      d.record.scaleOnCase = r.Vec3(j, at, "scaleOnCase", 0.01f, 10.f);
      d.record.rotate = r.Vec3(j, at, "rotate", -360.f, 360.f);
      const Json* look = r.Member(j, at, "look", "an object with main, accent and style");
      if (!look || !r.Object(*look, at + ".look")) break;
      d.look.kind = d.kind;
      d.look.main = r.Vec3(*look, at + ".look", "main", 0.f, 1.f);
      d.look.accent = r.Vec3(*look, at + ".look", "accent", 0.f, 1.f);
      d.look.style = r.Integer(*look, at + ".look", "style", 0, 9);
      defs.push_back(std::move(d));
    }
  }
  return file.ok();
}

bool ReadStoreProducts(AssetFile& file, const std::vector<ProductDef>& defs,
                       std::vector<game::StoreProduct>& out) {
  Reader r(file);
  if (!file.ok()) return false;
  const Json* list = r.Array(file.root(), "", "copyProduct");
  if (!list) return false;
  std::set<int> seen;
  for (std::size_t i = 0; i < list->size() && file.ok(); ++i) {
    const std::string at = Reader::Index("copyProduct", i);
    const Json& j = (*list)[i];
    if (!r.Object(j, at)) break;
    game::StoreProduct s;
    const std::string licence = r.String(j, at, "licenseName");
    if (!file.ok()) break;
    auto l = game::LicenseNameFrom(licence);
    if (!l) {
      file.Fail(at + ".licenseName",
                "must be a licence from license1 to licence15 (as spelt in the "
                "licence table), not \"" +
                    licence + "\"");
      break;
    }
    s.licenseName = *l;
    s.id = r.Integer(j, at, "id", 1, 1000000);
    if (!file.ok()) break;
    const ProductDef* def = nullptr;
    for (const auto& d : defs)
      if (d.record.id == s.id) def = &d;
    if (!def) {
      file.Fail(at + ".id", std::to_string(s.id) + " is no product of " + kCatalogueFile);
      break;
    }
    if (!seen.insert(s.id).second) {
      file.Fail(at + ".id", std::to_string(s.id) + " is offered a second time");
      break;
    }
    s.name = r.String(j, at, "name");
    s.uI_Name = r.String(j, at, "uI_Name");
    s.storageName = r.String(j, at, "storageName", true);
    s.unitPrice = r.Integer(j, at, "unitPrice", 1, 1000000);
    s.totalInTheBox = r.Integer(j, at, "totalInTheBox", 1, 100);
    s.arriveTime = r.Integer(j, at, "arriveTime", 0, 86400);
    s.boxPath = r.String(j, at, "boxPath");
    if (!file.ok()) break;
    // rfind at position 0 tests whether the path starts with "Boxes/"; the length test refuses
    // those six characters alone, with no template name after them.
    if (s.boxPath.rfind("Boxes/", 0) != 0 || s.boxPath.size() <= 6) {
      file.Fail(at + ".boxPath", "must be a box template path such as \"Boxes/Sock_Box\", not \"" +
                                     s.boxPath + "\"");
      break;
    }
    s.icon = def->record.icon;
    out.push_back(std::move(s));
  }
  return file.ok();
}

// A kind that isn't named here falls through to Furniture, so it must have passed KnownKind first,
// or a misspelt one would become furniture unnoticed.
game::ProductBehaviour* AddKind(eng::GameObject& g, const std::string& kind) {
  if (kind == "Shoe") return g.AddComponent<game::Shoe>();
  if (kind == "Sock") return g.AddComponent<game::Sock>();
  if (kind == "Flipflop") return g.AddComponent<game::Flipflop>();
  if (kind == "Hat") return g.AddComponent<game::Hat>();
  if (kind == "Glasses") return g.AddComponent<game::Glasses>();
  return g.AddComponent<game::Furniture>();
}

// Prefers the bounds stored in the mesh and otherwise gathers them from the vertices. A mesh
// without vertices keeps empty bounds, and BuildTemplate then adds no collider.
eng::Bounds MeshBounds(const eng::Mesh& mesh) {
  if (!mesh.bounds.empty()) return mesh.bounds;
  eng::Bounds b;
  for (const auto& p : mesh.positions) b.Encapsulate(p);
  return b;
}

// Furniture first tries the complete rack; if none comes back, it goes on to a plain object that
// shows the rack model. Both ways attach the behaviour for the kind and give it the record and the
// sound.
std::unique_ptr<eng::GameObject> BuildTemplate(const ProductDef& d, eng::AudioClip* placeSound,
                                               int ignoreRaycastLayer) {
  if (d.kind == "Furniture") {
    // The rack itself: opening its box hands the player this rack to place.
    if (auto rack = BuildRackTemplate(d.standId, ignoreRaycastLayer)) {
      game::ProductBehaviour* pb = AddKind(*rack, d.kind);
      pb->product = d.record;
      // The component decides whether the product can be sold, so its answer replaces the flag set
      // while reading.
      pb->product.canSell = pb->canSell();
      pb->placeSound = placeSound;
      return rack;
    }
  }
  auto g = std::make_unique<eng::GameObject>(d.record.name);
  game::ProductBehaviour* pb = AddKind(*g, d.kind);
  pb->product = d.record;
  pb->product.canSell = pb->canSell();
  pb->placeSound = placeSound;
  std::shared_ptr<const eng::Mesh> mesh;
  if (d.kind == "Furniture")
    mesh = models::BuildRackModel(static_cast<models::RackKind>(d.standId)).mesh;
  else
    mesh = models::ProductMesh(d.look);
  if (mesh) {
    g->AddComponent<eng::MeshRenderer>(mesh);
    const eng::Bounds b = MeshBounds(*mesh);
    if (!b.empty()) {
      // Thin products (a flat flip-flop) still get a collider the pointing ray can hit.
      auto* box = g->AddComponent<eng::BoxCollider>(glm::max(b.size(), eng::Vec3(0.01f)));
      box->SetCenter(b.center());
    }
  }
  return g;
}

models::ProductLook IconLook(const ProductDef& d) {
  if (d.kind != "Furniture") return d.look;
  models::ProductLook parcel;  // furniture comes in a plain parcel
  parcel.kind = "Furniture";
  parcel.main = {0.72f, 0.55f, 0.36f};
  parcel.accent = {0.95f, 0.9f, 0.8f};
  return parcel;
}

}  // namespace

std::string ProductTemplatePath(const std::string& folder, const std::string& name) {
  return "Products/" + folder + "/" + name;
}

std::string ProductIconPath(const std::string& folder, const std::string& name) {
  return "Icons/" + folder + "/" + name;
}

bool CheckCatalogueAssets(AssetFile& catalogue, AssetFile& store, std::string* error) {
  std::vector<ProductDef> defs;
  std::vector<std::string> folders;
  std::vector<game::StoreProduct> offers;
  // The second read runs only when the first has succeeded, so offers aren't checked against a
  // half-filled list. bad ends up as the file whose error is passed on, or null.
  AssetFile* bad = !ReadCatalogue(catalogue, defs, folders)  ? &catalogue
                   : !ReadStoreProducts(store, defs, offers) ? &store
                                                             : nullptr;
  if (bad && error) *error = bad->error();
  return !bad;
}

bool RegisterCatalogueAssets(eng::World& world, game::ProductDatasAll* out, std::string* error,
                             const std::string& catalogueFile, const std::string& storeFile) {
  auto fail = [&](const AssetFile& f) {
    if (error) *error = f.error();
    return false;
  };
  AssetFile catalogue(catalogueFile);
  std::vector<ProductDef> defs;
  std::vector<std::string> folders;
  if (!ReadCatalogue(catalogue, defs, folders)) return fail(catalogue);
  AssetFile store(storeFile);
  std::vector<game::StoreProduct> offers;
  if (!ReadStoreProducts(store, defs, offers)) return fail(store);

  eng::AudioClip* place = world.registry.Asset<eng::AudioClip>(GameSoundPath("place"));
  const int ignoreRaycast = world.NameToLayer("Ignore Raycast");
  for (const auto& d : defs) {
    world.registry.AddTemplate(ProductTemplatePath(d.folder, d.record.name),
                               BuildTemplate(d, place, ignoreRaycast));
    // Drawn when a panel first shows it: most runs show only a few, headless ones none.
    world.registry.AddLazyAsset<eng::Picture>(d.record.icon, [look = IconLook(d)] {
      return std::make_shared<eng::Picture>(models::ProductIcon(look));
    });
  }

  // The list asset owns its entries: keep them alive beside it.
  struct OwnedList : game::StoreProductListSO {
    // The base list holds plain pointers. Each entry has its own allocation, so those pointers
    // stay valid when this vector grows.
    std::vector<std::unique_ptr<game::StoreProductSO>> owned;
  };
  auto list = std::make_shared<OwnedList>();
  for (auto& s : offers) {
    list->owned.push_back(
        std::make_unique<game::StoreProductSO>(game::StoreProductSO{std::move(s)}));
    list->copyProduct.push_back(list->owned.back().get());
  }
  // The shared_ptr converted to the base type keeps the deleter made for OwnedList, so the owned
  // entries are destroyed with the list whatever kind of destructor the base has.
  world.registry.AddAsset<game::StoreProductListSO>(
      kStoreProductListPath, std::shared_ptr<game::StoreProductListSO>(std::move(list)));

  game::ProductDatasAll all;
  for (const auto& f : folders) all.productDatas.push_back(game::ProductDatas{f, {}});
  // The registry gets its own copy, made before all is moved into out, so later changes to out
  // don't reach the asset.
  world.registry.AddAsset<game::ProductDatasAll>(kProductDatasAllPath,
                                                 std::make_shared<game::ProductDatasAll>(all));
  if (out) *out = std::move(all);
  return true;
}

}  // namespace content
