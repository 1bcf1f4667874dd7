#pragma once
// Procedural models of what the shop sells and of the racks that hold it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Picture.h"
#include "engine/scene/Mesh.h"

namespace content::models {

// The kinds of goods, by the names the catalogue uses: "Shoe", "Sock", "Flipflop", "Hat",
// "Glasses".
struct ProductLook {
  std::string kind;
  eng::Vec3 main{0.8f, 0.2f, 0.2f};    // sRGB
  eng::Vec3 accent{1.f, 1.f, 1.f};     // soles, stripes, bands, lenses
  int style = 0;                       // a variant of the kind's shape (e.g. sneaker or boot)
};

// The product as it stands on a shelf place: its base centred on the origin, resting on y = 0,
// facing -Z (towards a customer in front of the shelf). Sizes in world units (a shoe ~0.3 long).
std::shared_ptr<const eng::Mesh> ProductMesh(const ProductLook& look);

// A square picture of the product for panels and cards (transparent background).
eng::Picture ProductIcon(const ProductLook& look, int size = 128);

// Rack kinds by stand id.
enum class RackKind { ShoeWall = 1, SockHatRack = 2, GlassesStand = 3 };

// A rack's model and where its shelves' places are, in the rack's own coordinates (origin on the
// floor at the rack's centre, front facing -Z).
struct ShelfLayout {
  std::vector<eng::Vec3> points;   // product places, left to right
  eng::Vec3 ticket{0.f};           // centre of the price ticket on the shelf's front edge
  eng::Vec3 size{1.f, 0.05f, 0.4f};  // the shelf board (for its collider)
  eng::Vec3 center{0.f};             // the board's centre
};
struct RackModel {
  std::shared_ptr<const eng::Mesh> mesh;  // the whole frame and boards, one mesh
  eng::Vec3 footprint{1.f, 2.f, 0.5f};    // width, height, depth (for colliders and place zones)
  std::vector<ShelfLayout> shelves;       // bottom to top
  eng::Vec3 customerStand{0.f, 0.f, -0.9f};  // where a customer stands to take products
};
RackModel BuildRackModel(RackKind kind);

// The price ticket's card (the text is drawn on it by the game), facing -Z, origin at its centre.
std::shared_ptr<const eng::Mesh> TicketMesh();
inline constexpr float kTicketWidth = 0.16f;
inline constexpr float kTicketHeight = 0.07f;

}  // namespace content::models
