// Every product of the catalogue on every place of every rack template that takes it: it stands
// inside its place and leaves room under whatever of the rack is above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "content/catalogue/CatalogueAssets.h"
#include "content/shelves/RackTemplates.h"
#include "engine/core/World.h"
#include "engine/scene/MeshRenderer.h"
#include "game/catalogue/Catalogue.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Shelf.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using game::FurnitureName;

// Holds each sellable product of the catalogue against the places of three rack templates, by
// arithmetic on bounds alone: no product is placed or moved. The assets are registered first, then
// the catalogue is loaded from the same registry and its goods collected. KindOf gives the name by
// which a rack accepts or refuses a product, and CeilingAt probes the rack's model mesh for
// whatever hangs over the product's footprint.
constexpr float kClearance = 0.04f;  // a hand's room between a product's top and what is above

// The first matching class wins, and a product of none of the five counts as furniture. A new
// product class without a line here is therefore tried on the racks that take furniture.
FurnitureName KindOf(const game::ProductBehaviour& p) {
  if (dynamic_cast<const game::Shoe*>(&p)) return FurnitureName::shoe;
  if (dynamic_cast<const game::Sock*>(&p)) return FurnitureName::sock;
  if (dynamic_cast<const game::Flipflop*>(&p)) return FurnitureName::flipFlops;
  if (dynamic_cast<const game::Hat*>(&p)) return FurnitureName::hat;
  if (dynamic_cast<const game::Glasses*>(&p)) return FurnitureName::glasses;
  return FurnitureName::furniture;
}

// The lowest point of `mesh` straight above (x, z) higher than `from`; infinity when none.
float CeilingAt(const eng::Mesh& mesh, float x, float z, float from) {
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
               c = mesh.positions[mesh.indices[t + 2]];
    // Twice the signed area of the triangle seen from above; dividing by it makes u and v
    // independent of winding. With a, b, c at (x, z) = (0,0), (1,0), (0,1), d is 1, and the point
    // (0.25, 0.5) gives u 0.25 and v 0.5. Their sum 0.75 is within 1, so the point is inside.
    const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (std::abs(d) < 1e-9f) continue;  // seen edge-on from below
    const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / d;
    const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / d;
    if (u < 0.f || v < 0.f || u + v > 1.f) continue;
    const float y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
    // The small margin keeps a surface level with `from`, such as the board the product stands on,
    // from counting as its ceiling.
    if (y > from + 1e-4f) best = std::min(best, y);
  }
  return best;
}

TEST(ShelfFit, EveryProductFitsEveryPlaceOfEveryRackThatTakesIt) {
  eng::World world;
  game::ProductDatasAll all;
  std::string error;
  ASSERT_TRUE(content::RegisterCatalogueAssets(world, &all, &error)) << error;
  all.Load(world.registry);
  std::vector<const game::ProductBehaviour*> goods;
  for (const game::ProductDatas& group : all.productDatas)
    for (const game::ProductBehaviour* p : group.productBehaviours)
      if (p->product.canSell) goods.push_back(p);
  // Without this an empty catalogue would pass, as the loops below would check nothing.
  ASSERT_FALSE(goods.empty());

  for (int standId : {1, 2, 3}) {
    const auto root = content::BuildRackTemplate(standId, 0);
    ASSERT_NE(root, nullptr) << standId;
    const auto* rack = root->GetComponent<game::Rack>();
    const auto* model = root->Find("Model")->GetComponent<eng::MeshRenderer>();
    ASSERT_TRUE(rack && model);
    // CeilingAt reads these vertices untransformed while the places are world positions, so the
    // comparison relies on the model's own space coinciding with the world's.
    const eng::Mesh& frame = *model->mesh;
    int tried = 0;
    for (const game::ProductBehaviour* good : goods) {
      const FurnitureName kind = KindOf(*good);
      if (!rack->multiFurniture.EqualEnum({kind})) continue;
      ++tried;
      const eng::Bounds pb = good->gameObject()->GetComponent<eng::MeshRenderer>()->mesh->bounds;
      for (std::size_t si = 0; si < rack->shelves.size(); ++si) {
        const game::Shelf& shelf = *rack->shelves[si];
        const eng::Bounds board =
            shelf.gameObject()->Find("Board")->GetComponent<eng::MeshRenderer>()->worldBounds();
        const auto& points = shelf.points;
        for (std::size_t pi = 0; pi < points.size(); ++pi) {
          SCOPED_TRACE(root->name() + " shelf " + std::to_string(si) + " place " +
                       std::to_string(pi) + ": " + good->product.name);
          const Vec3 at = points[pi]->position();
          const Vec3 lo = at + pb.min, hi = at + pb.max;
          // Inside its place: on the board, and no further across than halfway to a neighbour.
          const float half = 0.5f * std::abs(points[pi == 0 ? 1 : pi]->position().x -
                                             points[pi == 0 ? 0 : pi - 1]->position().x);
          EXPECT_NEAR(lo.y, board.max.y, 0.005f) << "stands on its board";
          // The nearer of two limits counts: half the spacing to the previous place (for the first
          // place, to the next) or the board's edge. With places at x 0, 0.4 and 0.8, half is 0.2
          // and the middle product must stay within 0.2 to 0.6.
          EXPECT_GE(lo.x, std::max(at.x - half, board.min.x) - 1e-4f);
          EXPECT_LE(hi.x, std::min(at.x + half, board.max.x) + 1e-4f);
          EXPECT_GE(lo.z, board.min.z - 0.01f) << "overhangs the front edge";
          EXPECT_LE(hi.z, board.max.z + 0.01f) << "runs into the back";
          // Room above it: the rack's lowest part over the product's footprint.
          float ceiling = std::numeric_limits<float>::infinity();
          // Probes a grid of 25 points, edges included: a product 0.4 wide is probed every 0.1.
          // With nothing overhead the ceiling stays infinite and the check below passes.
          for (int i = 0; i <= 4; ++i)
            for (int k = 0; k <= 4; ++k)
              ceiling = std::min(ceiling, CeilingAt(frame, lo.x + (hi.x - lo.x) * 0.25f * i,
                                                    lo.z + (hi.z - lo.z) * 0.25f * k, lo.y));
          EXPECT_LE(hi.y + kClearance, ceiling) << "top " << hi.y << ", rack above at " << ceiling;
        }
      }
    }
    EXPECT_GT(tried, 0) << root->name() << " takes no product of the catalogue";
  }
}

}  // namespace
