/*
 * Builds the house ad's screen and wires up the ad service that shows it. BuildAds makes the
 * panel, wraps it in a provider shared by both rewarded loaders, and puts the loaders, the online
 * check and the controller on one object. The panel builder gives a HouseAd component the goods to
 * promote and pointers to the widgets it must drive, then hides the root. The tiles leave here
 * without text or pictures, so the goods and the widgets meet only in HouseAd.
 */
#include "content/ads/HouseAdPanel.h"

#include <memory>

#include "content/Palette.h"
#include "content/catalogue/CatalogueAssets.h"
#include "content/ui/UiKit.h"
#include "game/ads/AdsController.h"
#include "game/ads/ConnectController.h"
#include "game/ads/HouseAd.h"
#include "game/catalogue/Catalogue.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/coin/MoneyController.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;
using eng::ui::Color;
using eng::ui::TextAlign;

namespace {

// The number of tiles built, whatever the number of goods: neither count is derived from the
// other.
constexpr int kTiles = 6;
constexpr float kHeader = 300;    // title and countdown
constexpr float kFooter = 150;    // the status line
constexpr float kTileText = 186;  // a tile's name and price, below its picture
constexpr float kSide = 110;

// An element spanning a share of its parent: anchors from `min` to `max`, less `inset` units.
GameObject* Span(GameObject* parent, const std::string& name, Vec2 min, Vec2 max, float inset = 0) {
  GameObject* g = Node(parent, {.name = name});
  auto* rt = g->GetComponent<w::RectTransform>();
  rt->anchorMin = min;
  rt->anchorMax = max;
  rt->anchoredPosition = {0, 0};
  // With the anchors apart, the size is counted from the anchored span, so a negative value
  // shrinks it: an inset of 10 gives -20 on each axis, 10 off each side of a centred element.
  rt->sizeDelta = {-2 * inset, -2 * inset};
  return g;
}

// The goods worth promoting: everything the shop sells but its furniture, the groups taken in
// turn so that one showing mixes shoes, socks, hats and glasses.
std::vector<game::HouseAd::Good> Goods(const eng::World& world) {
  std::vector<game::HouseAd::Good> out;
  // Without a registered catalogue the list is empty, and the panel is still built around it.
  const auto* registered = world.registry.Asset<game::ProductDatasAll>(kProductDatasAllPath);
  if (!registered) return out;
  // The groups as configured name their folders; loading finds the templates in them.
  game::ProductDatasAll all = *registered;
  // Load runs on the copy, which is why the asset is copied first: the registered one is only
  // reachable here as const.
  all.Load(world.registry);
  std::vector<std::vector<game::HouseAd::Good>> byGroup;
  std::size_t total = 0;
  for (const game::ProductDatas& group : all.productDatas) {
    // Each group gets a list even if nothing in it can be sold; the rounds below simply pass over
    // an empty one.
    auto& goods = byGroup.emplace_back();
    for (const game::ProductBehaviour* p : group.productBehaviours)
      if (p && p->canSell())
        goods.push_back(
            {p->product.name, p->product.icon, game::FormatAmount(p->product.marketPrice, true)});
    total += goods.size();
  }
  // Round r takes the r-th good of each group that still has one. Groups of A1 A2 A3, B1 and C1 C2
  // come out as A1 B1 C1 A2 C2 A3. Every round adds at least one good until `total` is reached, so
  // the loop ends, and with a total of 0 it never starts.
  for (std::size_t round = 0; out.size() < total; ++round)
    for (const auto& goods : byGroup)
      if (round < goods.size()) out.push_back(goods[round]);
  return out;
}

// Builds one tile and returns the widgets that HouseAd fills. The index keeps the object names
// distinct. Each graphic in the tile is taken out of raycasts, so a touch on it reaches the opaque
// backdrop instead.
game::HouseAd::Tile Tile(GameObject* grid, int index) {
  const std::string n = "HouseAdTile" + std::to_string(index);
  // Each tile starts out spanning the whole grid, so the tiles lie on top of each other until
  // their anchors are changed through the returned rect.
  GameObject* tile = Span(grid, n, {0, 0}, {1, 1});
  auto* back = tile->AddComponent<w::Image>();
  back->color = pal::NavyLight();
  back->cornerRadius = 56;
  back->shadow = true;
  back->raycastTarget = false;
  // The picture on a cream plate over the tile, the name and the price in fixed rows below it,
  // so that the text keeps its size on the shortest tiles (a wide, low screen).
  GameObject* plate = Fill(tile, n + "Plate");
  // The margins run left, top, right, bottom. The large bottom one clears the text rows: counted
  // up from the tile's lower edge, the price pill covers 18 to 88, the name row 92 to 168, and the
  // plate begins at 186.
  plate->GetComponent<w::RectTransform>()->Stretch(26, 26, 26, kTileText);
  auto* plateImg = plate->AddComponent<w::Image>();
  plateImg->color = pal::Cream();
  plateImg->cornerRadius = 40;
  plateImg->raycastTarget = false;
  GameObject* iconObj = Fill(plate, n + "Icon", 18);
  auto* icon = iconObj->AddComponent<w::Image>();
  // Product pictures of other proportions fit inside the square-cornered space of the plate
  // without being distorted.
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  icon->color = pal::White();
  GameObject* nameRow = Node(tile, {.name = n + "NameRow",
                                    .anchor = {0.5f, 1.f},
                                    .position = {0, -92},
                                    .size = {0, 76},
                                    .pivot = {0.5f, 1.f}});
  auto* nameRt = nameRow->GetComponent<w::RectTransform>();
  // The row is created on a point anchor, then its anchors are pulled apart to follow the tile's
  // width. The -40 now means 20 units off each side: a tile 700 wide gives a name row of 660. The
  // height stays 76 because both anchors share the same y.
  nameRt->anchorMin = {0, 1};
  nameRt->anchorMax = {1, 1};
  nameRt->sizeDelta = {-40, 76};
  auto* name =
      Label(nameRow,
            {.name = n + "Name", .text = "", .fontSize = 60, .color = pal::Cream(), .bold = true});
  name->raycastTarget = false;
  auto* pillImg = Panel(tile, {.name = n + "PricePill",
                               .anchor = {0.5f, 1.f},
                               .position = {0, -18},
                               .size = {340, 70},
                               .pivot = {0.5f, 1.f},
                               .color = Color::Hex(0x000000, 0.28f),
                               .radius = 35});
  pillImg->raycastTarget = false;
  auto* price =
      Label(pillImg->gameObject(),
            {.name = n + "Price", .text = "", .fontSize = 56, .color = pal::Gold(), .bold = true});
  price->raycastTarget = false;
  return {
      .rect = tile->GetComponent<w::RectTransform>(), .icon = icon, .name = name, .price = price};
}

}  // namespace

game::HouseAd* BuildHouseAdPanel(eng::World& world, float countdownSeconds) {
  // Above the HUD and every panel: while it shows, nothing else is seen or touched.
  GameObject* canvas = MakeCanvas(world, "HouseAdCanvas", 1000);
  GameObject* root = Fill(canvas, "HouseAd");
  auto* dim = root->AddComponent<w::Image>();
  dim->color = pal::Navy();  // opaque, and it takes every touch
  auto* ad = root->AddComponent<game::HouseAd>();
  ad->countdownSeconds = countdownSeconds;
  // The goods are collected once, here, so the catalogue must be registered before the panel is
  // built; products registered later don't appear.
  ad->goods = Goods(world);

  // A warm band behind the title, in the shop's colours.
  auto* band = Node(root, {.name = "HouseAdBand", .anchor = {0.5f, 0.f}, .pivot = {0.5f, 0.f}});
  auto* bandRt = band->GetComponent<w::RectTransform>();
  bandRt->anchorMin = {0, 0};
  bandRt->anchorMax = {1, 0};
  // The width follows the screen through the anchors. The height is 280, which leaves 20 units
  // between the band and the grid, whose top margin is the full 300.
  bandRt->sizeDelta = {0, kHeader - 20};
  auto* bandImg = band->AddComponent<w::Image>();
  bandImg->color = pal::NavyLight();
  bandImg->raycastTarget = false;
  auto* stripe = Node(band, {.name = "HouseAdStripe", .anchor = {0.5f, 1.f}, .pivot = {0.5f, 1.f}});
  auto* stripeRt = stripe->GetComponent<w::RectTransform>();
  stripeRt->anchorMin = {0, 1};
  stripeRt->anchorMax = {1, 1};
  stripeRt->sizeDelta = {0, 14};
  auto* stripeImg = stripe->AddComponent<w::Image>();
  stripeImg->color = pal::Orange();
  stripeImg->raycastTarget = false;

  // The badge spans 110 to 280 from the left edge, and both text rows start at 320, which leaves a
  // gap of 40.
  Icon(root, {.name = "HouseAdBadge",
              .anchor = {0.f, 0.f},
              .position = {kSide, 55},
              .size = {170, 170},
              .pivot = {0.f, 0.f},
              .sprite = "star"});
  GameObject* titleRow = Node(root, {.name = "HouseAdTitleRow",
                                     .anchor = {0.f, 0.f},
                                     .position = {kSide + 210, 40},
                                     .size = {1500, 130},
                                     .pivot = {0.f, 0.f}});
  Label(titleRow, {.name = "HouseAdTitle",
                   .text = "New on our shelves",
                   .fontSize = 104,
                   .color = pal::Cream(),
                   .bold = true,
                   .align = TextAlign::Left});
  GameObject* subRow = Node(root, {.name = "HouseAdSubtitleRow",
                                   .anchor = {0.f, 0.f},
                                   .position = {kSide + 210, 168},
                                   .size = {1500, 90},
                                   .pivot = {0.f, 0.f}});
  Label(subRow, {.name = "HouseAdSubtitle",
                 .text = "Shoes, socks, hats and shades at fair prices",
                 .fontSize = 58,
                 .color = pal::Muted(),
                 .align = TextAlign::Left});

  // Top right: the countdown ring, then the close button.
  auto* ringBack = Panel(root, {.name = "HouseAdCountdown",
                                .anchor = {1.f, 0.f},
                                .position = {-kSide - 210, 55},
                                .size = {170, 170},
                                .pivot = {1.f, 0.f},
                                .color = Color::Hex(0x000000, 0.3f),
                                .radius = 85});
  ringBack->raycastTarget = false;
  // The ring is three stacked discs, each with a radius of half its size. The teal one is cut to a
  // sector by its radial fill, and the smaller navy one, added after it, covers the middle. What
  // remains is a rim of (170 - 134) / 2 = 18 units. Adding the inner disc first would let the teal
  // hide it and the number.
  auto* ring = Panel(
      ringBack->gameObject(),
      {.name = "HouseAdCountdownRing", .size = {170, 170}, .color = pal::Teal(), .radius = 85});
  ring->fillMethod = eng::ui::FillMethod::Radial360;
  ring->filled = true;
  ring->raycastTarget = false;
  auto* inner = Panel(
      ringBack->gameObject(),
      {.name = "HouseAdCountdownInner", .size = {134, 134}, .color = pal::Navy(), .radius = 67});
  inner->raycastTarget = false;
  auto* countdown = Label(inner->gameObject(), {.name = "HouseAdCountdownText",
                                                .text = "5",
                                                .fontSize = 80,
                                                .color = pal::Cream(),
                                                .bold = true});
  // The button reaches 110 + 160 = 270 units in from the right edge and the ring starts at 320, so
  // 50 units separate them.
  auto* close = IconButton(root, {.name = "HouseAdCloseButton",
                                  .anchor = {1.f, 0.f},
                                  .position = {-kSide, 60},
                                  .size = 160,
                                  .pivot = {1.f, 0.f},
                                  .sprite = "cross"});

  // The goods, between the header and the status line.
  GameObject* grid = Fill(root, "HouseAdGrid");
  // Side margins are 80, narrower than the header's 110. The top and bottom margins keep the tiles
  // off the title and the status line.
  grid->GetComponent<w::RectTransform>()->Stretch(kSide - 30, kHeader, kSide - 30, kFooter);
  for (int i = 0; i < kTiles; ++i) ad->tiles.push_back(Tile(grid, i));

  // This row ends 25 + 100 = 125 units above the bottom edge, inside the 150 kept free by the
  // grid.
  GameObject* statusRow = Node(root, {.name = "HouseAdStatusRow",
                                      .anchor = {0.5f, 1.f},
                                      .position = {0, -25},
                                      .size = {2200, 100},
                                      .pivot = {0.5f, 1.f}});
  auto* status = Label(
      statusRow,
      {.name = "HouseAdStatus", .text = "", .fontSize = 64, .color = pal::Gold(), .bold = true});

  // These are plain pointers. They hold as long as the canvas does, since the ad and all these
  // widgets sit beneath it.
  ad->grid = grid->GetComponent<w::RectTransform>();
  ad->closeButton = close;
  ad->countdownTxt = countdown;
  ad->countdownRing = ring;
  ad->statusTxt = status;
  // The handler captures the ad by pointer; the button is a child of the ad's own object, so the
  // two share one hierarchy.
  close->onClick.Add([ad] { ad->Close(); });
  root->SetActive(false);
  // The canvas is kept rather than just the panel, because the panel is its child and the provider
  // goes on pointing to it after a scene change.
  world.DontDestroyOnLoad(canvas);
  return ad;
}

game::AdsController* BuildAds(eng::World& world, const AdsSettings& settings) {
  // The settings of a later call are ignored, even if they differ from the first.
  if (game::AdsController::HasInstance()) return game::AdsController::Instance();
  game::HouseAd* panel = BuildHouseAdPanel(world, settings.countdownSeconds);
  // One provider, and so one panel, serves both kinds of reward. Both loaders share its ownership,
  // but it holds the panel by plain pointer.
  auto provider = std::make_shared<game::HouseAdProvider>(panel);

  GameObject* obj = world.CreateObject("AdsController");
  auto* connect = obj->AddComponent<game::ConnectController>();
  connect->timeoutSeconds = settings.onlineCheckTimeout;
  connect->SetAddress(settings.onlineCheckAddress);  // checked when the settings were read
  auto* general = obj->AddComponent<game::RewardedController>();
  general->rewardedId = settings.rewardedId;
  auto* garbage = obj->AddComponent<game::RewardedGarbageController>();
  garbage->garbageRewardedId = settings.garbageRewardedId;
  // The cast gives both list entries the same pointer type, without which the list's element type
  // could not be deduced.
  for (game::RewardedController* loader :
       {general, static_cast<game::RewardedController*>(garbage)}) {
    loader->provider = provider;
    loader->testDeviceIds = settings.testDeviceIds;
    loader->connect = connect;
  }
  // The controller comes last, when both loaders already have their provider, ids and online
  // check.
  auto* ads = obj->AddComponent<game::AdsController>();
  ads->rewardedController = general;
  ads->rewardedGarbageController = garbage;
  return ads;
}

}  // namespace content
