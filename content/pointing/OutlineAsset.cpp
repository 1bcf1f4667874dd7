/*
 * Turns the outline settings file into a game::OutlineSO and registers it as a world asset.
 * RegisterOutlineAsset opens the file and passes it to ReadOutlineSO, which reads both colours
 * through Color. Problems are recorded in the AssetFile itself, so the values count only once ok()
 * has been checked.
 */
#include "content/pointing/OutlineAsset.h"

#include <cmath>
#include <memory>

#include "content/AssetFile.h"
#include "engine/core/World.h"

namespace content {

namespace {

eng::Vec4 Color(AssetFile& file, const std::string& field) {
  const AssetFile::Json* j = file.Find(field);
  if (!j) {
    file.Fail(field, "is missing (four numbers: red, green, blue, alpha)");
    return eng::Vec4(0.f);
  }
  if (!j->is_array() || j->size() != 4) {
    file.Fail(field, "must be four numbers from 0 to 1 (red, green, blue, alpha)");
    return eng::Vec4(0.f);
  }
  eng::Vec4 c(0.f);
  for (int i = 0; i < 4; ++i) {
    const auto& v = (*j)[static_cast<std::size_t>(i)];
    // A non-number becomes -1, so the range check rejects it just as it does 1.5.
    const double d = v.is_number() ? v.get<double>() : -1.0;
    if (!std::isfinite(d) || d < 0.0 || d > 1.0) {
      file.Fail(field,
                "must be four numbers from 0 to 1 (red, green, blue, alpha), not " + j->dump());
      return eng::Vec4(0.f);
    }
    c[i] = static_cast<float>(d);
  }
  return c;
}

}  // namespace

bool ReadOutlineSO(AssetFile& file, game::OutlineSO& out) {
  // Filled locally and copied to out only when the whole read succeeded, so a failure leaves out
  // unchanged.
  game::OutlineSO so;
  so.positiveColor = Color(file, "positiveColor");
  so.negativeColor = Color(file, "negativeColor");
  so.size = file.Number("size", 0, 50);
  if (!file.ok()) return false;
  out = so;
  return true;
}

bool RegisterOutlineAsset(eng::World& world, std::string* error) {
  AssetFile file("outline.json");
  game::OutlineSO so;
  if (!ReadOutlineSO(file, so)) {
    if (error) *error = file.error();
    return false;
  }
  world.registry.AddAsset<game::OutlineSO>(game::kOutlineSOPath,
                                           std::make_shared<game::OutlineSO>(so));
  return true;
}

}  // namespace content
