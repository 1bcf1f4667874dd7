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
  eng::Vec3 main{0.8f, 0.2f, 0.2f};  // sRGB
  eng::Vec3 accent{1.f, 1.f, 1.f};   // soles, stripes, bands, lenses
  int style = 0;                     // a variant of the kind's shape (e.g. sneaker or boot)
};
// Styles by kind (a style past the last wraps round):
//   Shoe      0 sneaker, 1 laced boot, 2 formal shoe, 3 high heel
//   Sock      0 ankle, 1 crew, 2 striped crew, 3 knee-high
//   Flipflop  0 plain sole, 1 surf sole (accent layer under it), 2 platform
//   Hat       0 cap with a visor, 1 bucket hat, 2 fedora
//   Glasses   0 wide sunglasses, 1 round clear glasses, 2 aviator sunglasses, 3 round sunglasses
// Sunglasses darken the accent colour into their lenses; clear glasses keep it as a pale tint.

// The product as it stands on a shelf place: its base centred on the origin, resting on y = 0,
// facing -Z (towards a customer in front of the shelf). Sizes in world units (a shoe ~0.3 long).
// Shoes, socks and flip-flops come as pairs. Coloured by vertex colours: draw with an untextured
// white material. Equal looks share one mesh. An unknown kind gives a plain parcel.
std::shared_ptr<const eng::Mesh> ProductMesh(const ProductLook& look);

// How many shapes a kind has (styles wrap around: style 3 of a kind with 3 is style 0); 0 for a
// kind the models do not know.
int ProductStyleCount(const std::string& kind);

// A square picture of the product for panels and cards (transparent background), drawn in
// software, so it needs no window. Sizes from 1 to 2048; any other size gives an empty picture.
eng::Picture ProductIcon(const ProductLook& look, int size = 128);

// Rack kinds by stand id.
enum class RackKind { ShoeWall = 1, SockHatRack = 2, GlassesStand = 3 };

// A rack's model and where its shelves' places are, in the rack's own coordinates (origin on the
// floor at the rack's centre, front facing -Z).
struct ShelfLayout {
  std::vector<eng::Vec3> points;     // product places, left to right seen from the front (+X to -X)
  eng::Vec3 ticket{0.f};             // centre of the price ticket on the shelf's front edge
  eng::Vec3 size{1.f, 0.05f, 0.4f};  // the shelf board (for its collider)
  eng::Vec3 center{0.f};             // the board's centre
};
// The mesh is coloured by vertex colours (wood, painted metal): draw it with a white material,
// plain or with the shop's paint grain.
struct RackModel {
  std::shared_ptr<const eng::Mesh> mesh;     // the whole frame and boards, one mesh
  eng::Vec3 footprint{1.f, 2.f, 0.5f};       // width, height, depth (for colliders and place zones)
  std::vector<ShelfLayout> shelves;          // bottom to top
  eng::Vec3 customerStand{0.f, 0.f, -0.9f};  // where a customer stands to take products
  // The solid back panel, a rectangle inside it (centre, half width and half height as
  // vectors): what stands behind a rack is hidden by it.
  eng::Vec3 backCenter{0.f}, backHalfRight{0.f}, backHalfUp{0.f};
};
RackModel BuildRackModel(RackKind kind);

// The price ticket's card (the text is drawn on it by the game), facing -Z, origin at its centre;
// its face lies at z = -kTicketFace, so text just in front of that shows on the card.
std::shared_ptr<const eng::Mesh> TicketMesh();
inline constexpr float kTicketWidth = 0.2f;
inline constexpr float kTicketHeight = 0.085f;
inline constexpr float kTicketFace = 0.0027f;

}  // namespace content::models
