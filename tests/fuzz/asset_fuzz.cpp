// The tuning files in assets/, as a designer's typo or a damaged copy may leave them: every
// reader answers with a message or a value, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/AssetFile.h"
#include "content/catalogue/CatalogueAssets.h"
#include "content/pointing/OutlineAsset.h"
#include "content/scenes/SceneConfig.h"
#include "engine/platform/Files.h"

namespace {

std::string Shipped(const std::string& name) {
  return eng::files::ReadAll(content::AssetFile::Folder() + "/" + name).value_or("{}");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the file; the rest is its text, beside the shipped other files.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const std::string catalogue = Shipped(content::kCatalogueFile);
  static const std::string store = Shipped(content::kStoreProductsFile);
  static const std::string wallets = Shipped("wallets.json");
  static const std::string scaling = Shipped("interface_scaling.json");
  static const std::string priceEnergy = Shipped("price_energy.json");
  std::string error;
  bool ok = false;
  switch (data[0] % 6) {
    case 0: {
      content::AssetFile c(content::kCatalogueFile, text), s(content::kStoreProductsFile, store);
      ok = content::CheckCatalogueAssets(c, s, &error);
      break;
    }
    case 1: {
      content::AssetFile c(content::kCatalogueFile, catalogue),
          s(content::kStoreProductsFile, text);
      ok = content::CheckCatalogueAssets(c, s, &error);
      break;
    }
    case 2: {
      content::AssetFile f("outline.json", text);
      game::OutlineSO outline;
      ok = content::ReadOutlineSO(f, outline);
      error = f.error();
      break;
    }
    default: {
      // The three files of the scene settings; one of them is the input.
      const int which = data[0] % 6 - 3;
      content::AssetFile w("wallets.json", which == 0 ? text : wallets),
          s("interface_scaling.json", which == 1 ? text : scaling),
          p("price_energy.json", which == 2 ? text : priceEnergy);
      content::SceneConfig config;
      ok = content::ReadSceneConfig(w, s, p, config, &error);
      break;
    }
  }
  // A refusal always says which file and field.
  if (!ok && error.rfind("assets/", 0) != 0) std::abort();
  return 0;
}
