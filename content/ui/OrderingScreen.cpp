/*
 * Builds the ordering screen: a header with three tabs, a middle area with one page per tab, and a
 * bottom bar with the cart. The orderable products are first split into goods and furniture, and
 * each list feeds a grid of cards copied from one card built here. Tabs switch pages through their
 * whenActive and whenDisable events, so those handlers are attached before the first tab is
 * selected. The cart is a Store component on the panel, whose change event refreshes the box
 * count. The screen is left hidden and registered with UIManager, which must already exist.
 */
#include "content/ui/OrderingScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "content/Palette.h"
#include "content/catalogue/CatalogueAssets.h"
#include "content/ui/UiKit.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/Widgets.h"
#include "game/catalogue/Catalogue.h"
#include "game/core/UIManager.h"
#include "game/stock/Bank.h"
#include "game/stock/Box.h"
#include "game/stock/License.h"
#include "game/stock/Store.h"
#include "game/stock/StoreButton.h"
#include "game/stock/StoreProductUI.h"
#include "game/stock/StoreProductUIController.h"
#include "game/ui/PagedGrid.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;
using eng::ui::Color;
using eng::ui::TextAlign;

namespace {

// Canvas units. The smallest canvas (a 1920-pixel screen: 2400 x 1350) holds two columns and
// two rows of cards between the tab bar and the cart bar.
constexpr float kMargin = 20;
// The bar heights also set the middle area's insets, so raising either one takes height from the
// two rows of cards.
constexpr float kHeaderH = 170;
constexpr float kFooterH = 190;
constexpr float kTouch = 150;
// Two columns need 2 * 1000 + 40 = 2040 units of the 2300 that the smallest canvas leaves after
// the margins; a third column would need 3080.
const eng::Vec2 kCard{1000, 420};
// With the bank grid's gap of 80, both offers take 2 * 900 + 80 = 1880 units, so they fit side by
// side on the smallest canvas.
const eng::Vec2 kBankCard{900, 560};

// The two lists the card pages show, taken apart from the registry's orderable list by what
// their boxes hold: furniture comes in boxes that make no products.
struct OwnedLists {
  game::StoreProductListSO goods;
  game::StoreProductListSO furniture;
};

// Looks at the box template rather than at the product: only a box with canCreateEnable off makes
// it furniture. A product whose path has no template, or whose template has no Box, counts as
// goods, so it still gets a card.
bool IsFurniture(const eng::World& world, const game::StoreProduct& p) {
  const eng::GameObject* t = world.registry.Template(p.boxPath);
  const game::Box* box = t ? t->GetComponent<game::Box>() : nullptr;
  return box && !box->canCreateEnable;
}

// Builds both lists once and hands them to the registry as an asset, because the page controllers
// keep raw pointers to them after this function returns. If the full product list is not
// registered, both lists stay empty and the screen is still built.
OwnedLists* SplitLists(eng::World& world) {
  auto lists = std::make_shared<OwnedLists>();
  if (const auto* all = world.registry.Asset<game::StoreProductListSO>(kStoreProductListPath)) {
    // Before the first sort the configured order is in copyProduct; afterwards in sortProduct.
    const auto& source = all->copyProduct.empty() ? all->sortProduct : all->copyProduct;
    // Null entries are dropped and the configured order is kept within each list. Only copyProduct
    // is filled; sortProduct starts empty in both.
    for (game::StoreProductSO* so : source)
      if (so)
        (IsFurniture(world, so->storeProduct) ? lists->furniture : lists->goods)
            .copyProduct.push_back(so);
  }
  // Taken before the move below, which leaves the shared pointer empty.
  OwnedLists* out = lists.get();
  world.registry.AddAsset<OwnedLists>("Store/OrderingScreenLists", std::move(lists));
  return out;
}

// Places a label in a row of its own, measured from the parent's top left corner. The row carries
// the name with "Row" added and the label the plain name, which replaces any name set in the look;
// the look is copied, so one can serve several labels.
eng::ui::Text* TextAt(GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                      const LabelParams& look) {
  GameObject* row = Node(parent, {.name = name + "Row",
                                  .anchor = {0.f, 0.f},
                                  .position = pos,
                                  .size = size,
                                  .pivot = {0.f, 0.f}});
  LabelParams p = look;
  p.name = name;
  return Label(row, p);
}

// The scene card: every other card is a copy of it.
game::StoreProductUI* BuildCard(GameObject* parent, const std::string& name) {
  // The card is laid out in fixed units: the icon and the storage name fill the column from 30 to
  // 290, and everything else lies between 320 and 970, leaving 30 units at the right edge. A
  // change to kCard means placing these parts again.
  auto* back = Panel(parent, {.name = name,
                              .anchor = {0.f, 0.f},
                              .size = kCard,
                              .pivot = {0.f, 0.f},
                              .color = pal::NavyLight(),
                              .radius = 40});
  GameObject* card = back->gameObject();
  auto* ui = card->AddComponent<game::StoreProductUI>();

  // Decoration only, so it is taken out of touch handling. The icon over it is inset by 10 units
  // at the sides and 5 at the top and bottom.
  Panel(card, {.name = name + "IconBack",
               .anchor = {0.f, 0.f},
               .position = {30, 20},
               .size = {260, 250},
               .pivot = {0.f, 0.f},
               .color = pal::Cream(),
               .radius = 30})
      ->raycastTarget = false;
  ui->icon = Icon(card, {.name = name + "Icon",
                         .anchor = {0.f, 0.f},
                         .position = {40, 25},
                         .size = {240, 240},
                         .pivot = {0.f, 0.f}});
  ui->storageNameTxt = TextAt(card, name + "Storage", {30, 280}, {260, 120},
                              {.fontSize = 54, .color = pal::Muted()});

  // These two looks keep the figures in one style and the captions in another. The figures are
  // placed 290 units after their captions, at 610, so that they form a column.
  const LabelParams caption{.fontSize = 54, .color = pal::Muted(), .align = TextAlign::Left};
  const LabelParams value{
      .fontSize = 58, .color = pal::Cream(), .bold = true, .align = TextAlign::Left};
  ui->myNameTxt =
      TextAt(card, name + "Name", {320, 16}, {650, 84},
             {.fontSize = 62, .color = pal::Cream(), .bold = true, .align = TextAlign::Left});
  TextAt(card, name + "PerBoxCaption", {320, 100}, {290, 66},
         {.text = "Per box", .fontSize = 54, .color = pal::Muted(), .align = TextAlign::Left});
  ui->inTheBoxTxt = TextAt(card, name + "PerBox", {610, 100}, {130, 66}, value);
  TextAt(card, name + "UnitPriceCaption", {320, 162}, {290, 66},
         {.text = "Unit price",
          .fontSize = caption.fontSize,
          .color = caption.color,
          .align = TextAlign::Left});
  ui->unitPriceTxt = TextAt(card, name + "UnitPrice", {610, 162}, {130, 66}, value);
  TextAt(card, name + "PriceCaption", {750, 100}, {220, 66},
         {.text = "Price", .fontSize = 54, .color = pal::Muted(), .align = TextAlign::Right});
  ui->totalPriceTxt =
      TextAt(card, name + "PriceValue", {700, 158}, {270, 76},
             {.fontSize = 68, .color = pal::Gold(), .bold = true, .align = TextAlign::Right});

  // The quantity in boxes and the button that adds them, along the bottom.
  ui->minusButton = IconButton(card, {.name = name + "MinusButton",
                                      .anchor = {0.f, 0.f},
                                      .position = {320, 248},
                                      .size = kTouch,
                                      .pivot = {0.f, 0.f},
                                      .sprite = "minus"});
  ui->amountTxt = TextAt(card, name + "AmountValue", {470, 248}, {120, kTouch},
                         {.fontSize = 76, .color = pal::Cream(), .bold = true});
  ui->plusButton = IconButton(card, {.name = name + "PlusButton",
                                     .anchor = {0.f, 0.f},
                                     .position = {590, 248},
                                     .size = kTouch,
                                     .pivot = {0.f, 0.f},
                                     .sprite = "plus"});
  ui->addToCartButton = TextButton(card, {.name = name + "AddButton",
                                          .anchor = {0.f, 0.f},
                                          .position = {770, 248},
                                          .size = {200, kTouch},
                                          .pivot = {0.f, 0.f},
                                          .label = "Add",
                                          .color = pal::Orange(),
                                          .fontSize = 64});

  // The lock lies over the whole card, buttons included, so a locked product cannot be added.
  auto* lockBack = Panel(card, {.name = name + "LockCover",
                                .anchor = {0.f, 0.f},
                                .size = kCard,
                                .pivot = {0.f, 0.f},
                                .color = Color::Hex(0x0B1219, 0.78f),
                                .radius = 40});
  // The cover is created after the card's other parts, so it comes last among the children. Its
  // size and corner radius repeat the card's, and must change with them, or parts of the card
  // would show or stay reachable at the edges.
  GameObject* lock = lockBack->gameObject();
  auto* license = lock->AddComponent<game::License>();
  // The label starts without text; the License component receives it here and the card receives
  // the License, so the lock's wording is not decided in this builder.
  license->licenseText =
      Label(Fill(lock, name + "LockTextRow", 40),
            {.name = name + "LockText", .fontSize = 64, .color = pal::Cream(), .bold = true});
  ui->license = license;
  return ui;
}

// The pager stands in the cart bar and not under its page, so hiding the page does not hide it.
// Both are returned for the tab to switch together.
struct PageParts {
  GameObject* page = nullptr;
  GameObject* pager = nullptr;
};

// A page of cards: the grid between the bars and its page controls in the cart bar.
PageParts CardPage(GameObject* middle, GameObject* footer, const std::string& name,
                   game::StoreProductListSO* list) {
  GameObject* page = Fill(middle, name + "Page");
  GameObject* cards = Fill(page, name + "Cards");
  auto* grid = cards->AddComponent<game::PagedGrid>();
  grid->cellSize = kCard;
  grid->gap = 40;

  // The width is exactly the two buttons and the page number between them: 150 + 240 + 150 = 540.
  // Both card pages put their pager at this same spot, so only one may be shown at a time.
  GameObject* pager = Node(footer, {.name = name + "Pager",
                                    .anchor = {0.f, 0.5f},
                                    .position = {30, 0},
                                    .size = {540, kTouch},
                                    .pivot = {0.f, 0.5f}});
  grid->previousButton = IconButton(pager, {.name = name + "Previous",
                                            .anchor = {0.f, 0.5f},
                                            .size = kTouch,
                                            .pivot = {0.f, 0.5f},
                                            .sprite = "chevronLeft"});
  grid->pageTxt = Label(Node(pager, {.name = name + "PageRow", .size = {240, kTouch}}),
                        {.name = name + "PageText",
                         .text = "1 / 1",
                         .fontSize = 60,
                         .color = pal::Cream(),
                         .bold = true});
  grid->nextButton = IconButton(pager, {.name = name + "Next",
                                        .anchor = {1.f, 0.5f},
                                        .size = kTouch,
                                        .pivot = {1.f, 0.5f},
                                        .sprite = "chevronRight"});
  // The grid gets the whole pager as well as its buttons, so that it can hide them together when
  // they are not needed.
  grid->pager = pager;

  // The controller shares an object with the grid, and the one card built here is a child of that
  // object. The list is borrowed: it must outlive the controller, which is why the registry holds
  // it.
  auto* controller = cards->AddComponent<game::StoreProductUIController>();
  controller->storeProduct = BuildCard(cards, name + "Card");
  controller->products = list;
  return {page, pager};
}

// One of the bank's two offers.
eng::ui::Button* BankOffer(GameObject* parent, const std::string& name, const std::string& sprite,
                           const std::string& amount, Color accent) {
  // Returns the button with no handler attached; the caller decides what watching the ad gives.
  // The parts are stacked to fit the 560 units exactly: the hint ends at 290 + 80 = 370, where the
  // button starts (560 - 40 - 150).
  auto* back = Panel(parent, {.name = name,
                              .anchor = {0.f, 0.f},
                              .size = kBankCard,
                              .pivot = {0.f, 0.f},
                              .color = pal::NavyLight(),
                              .radius = 48});
  GameObject* card = back->gameObject();
  // A radius of half the size makes this a circle, in the accent colour at a quarter of full
  // opacity. The icon shares its centre: 60 + 100 and 75 + 85 both give 160 down from the top.
  Panel(card, {.name = name + "Accent",
               .anchor = {0.5f, 0.f},
               .position = {-170, 60},
               .size = {200, 200},
               .pivot = {0.5f, 0.f},
               .color = Color{accent.r, accent.g, accent.b, 0.25f},
               .radius = 100})
      ->raycastTarget = false;
  Icon(card, {.name = name + "Icon",
              .anchor = {0.5f, 0.f},
              .position = {-170, 75},
              .size = {170, 170},
              .pivot = {0.5f, 0.f},
              .sprite = sprite});
  TextAt(
      card, name + "Amount", {400, 80}, {440, 160},
      {.text = amount, .fontSize = 120, .color = accent, .bold = true, .align = TextAlign::Left});
  TextAt(card, name + "Hint", {40, 290}, {820, 80},
         {.text = "for one ad watched to the end", .fontSize = 54, .color = pal::Muted()});
  return TextButton(card, {.name = name + "Button",
                           .anchor = {0.5f, 1.f},
                           .position = {0, -40},
                           .size = {560, kTouch},
                           .pivot = {0.5f, 1.f},
                           .label = "Watch ad",
                           .color = pal::Orange(),
                           .fontSize = 64});
}

// Makes a tab and links it both ways: the tab knows its controller, and the controller lists the
// tab. Tabs enter that list in the order of the calls.
game::StoreButton* Tab(GameObject* header, game::StoreButtonsController* tabs,
                       const std::string& name, const std::string& label, float x) {
  auto* button = TextButton(header, {.name = "StoreTab" + name,
                                     .anchor = {0.f, 0.5f},
                                     .position = {x, 0},
                                     .size = {400, kTouch},
                                     .pivot = {0.f, 0.5f},
                                     .label = label,
                                     .color = pal::NavyLight(),
                                     .fontSize = 64});
  GameObject* g = button->gameObject();
  auto* tab = g->AddComponent<game::StoreButton>();
  tab->button = button;
  // The selected tab is underlined.
  auto* mark = Panel(g, {.name = "StoreTab" + name + "Selected",
                         .anchor = {0.5f, 1.f},
                         .position = {0, 16},
                         .size = {300, 12},
                         .pivot = {0.5f, 0.f},
                         .color = pal::Orange(),
                         .radius = 6});
  // The underline hangs below the button's lower edge, and must not take touches there.
  mark->raycastTarget = false;
  tab->outLine = mark->gameObject();
  tab->buttonsController = tabs;
  tabs->buttons.emplace_back(tab);
  return tab;
}

// Ties a tab to what it shows. The pointers are captured by value, since the handlers run long
// after this call; the second one may be null, as it is for the bank page, which has no pager.
void ShowWith(game::StoreButton* tab, GameObject* a, GameObject* b = nullptr) {
  // The page comes last: showing it lays its cards out and hides a pager it does not need.
  tab->whenActive.Add([a, b] {
    if (b) b->SetActive(true);
    a->SetActive(true);
  });
  // The pager goes away with its page; otherwise it would stay in the cart bar under the other
  // page's pager, or beside the bank.
  tab->whenDisable.Add([a, b] {
    a->SetActive(false);
    if (b) b->SetActive(false);
  });
}

}  // namespace

// The HUD object must carry a Canvas, which the fit takes as its base. The bank may be null: its
// page is still built, but its buttons then do nothing.
OrderingScreen BuildOrderingScreen(eng::World& world, game::Bank* bank, GameObject* hud) {
  OrderingScreen out;
  OwnedLists* lists = SplitLists(world);
  GameObject* canvas = MakeCanvas(world, "StoreCanvas", 20);
  // Two rows of cards between the bars need 1350 units of height.
  auto* fit = canvas->AddComponent<eng::ui::CanvasFit>();
  // The fit's own margin is zero because the 2400 by 1350 content size already includes kMargin
  // around the screen.
  fit->base = hud->GetComponent<eng::ui::Canvas>();
  fit->content = {2400.f, 1350.f};
  fit->margin = 0.f;
  out.canvas = canvas;

  // The whole screen takes every touch: nothing of the world or the HUD is reached through it.
  GameObject* panel = Fill(canvas, "ShopPanel");
  panel->AddComponent<eng::ui::Image>()->color = Color::Hex(0x0B1219, 0.6f);
  out.panel = panel;
  auto* screen = Panel(panel, {.name = "StoreScreen", .color = pal::Navy(), .radius = 50});
  screen->gameObject()->GetComponent<eng::ui::RectTransform>()->Stretch(kMargin, kMargin, kMargin,
                                                                        kMargin);
  screen->shadow = true;
  GameObject* s = screen->gameObject();

  GameObject* header = Node(s, {.name = "StoreHeader", .anchor = {0.f, 0.f}, .pivot = {0.f, 0.f}});
  {
    // The header is anchored to both sides, so its width follows the screen and a width delta of 0
    // adds nothing to it. Vertically both anchors are at the top, so there the delta is the height
    // itself. The footer does the same at the bottom.
    auto* rt = header->GetComponent<eng::ui::RectTransform>();
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 0.f};
    rt->sizeDelta = {0.f, kHeaderH};
  }
  GameObject* footer = Node(s, {.name = "StoreFooter", .anchor = {0.f, 1.f}, .pivot = {0.f, 1.f}});
  {
    auto* rt = footer->GetComponent<eng::ui::RectTransform>();
    rt->anchorMin = {0.f, 1.f};
    rt->anchorMax = {1.f, 1.f};
    rt->sizeDelta = {0.f, kFooterH};
  }
  // Made before the cart's controls so that it lies behind them.
  Panel(footer, {.name = "StoreFooterBack", .color = Color::Hex(0x000000, 0.18f), .radius = 0})
      ->gameObject()
      ->GetComponent<eng::ui::RectTransform>()
      ->Stretch(0, 0, 0, 0);
  GameObject* middle = Fill(s, "StoreMiddle");
  // On the smallest canvas the screen is 1350 - 40 = 1310 units high. Taking off 180 at the top
  // and 210 at the bottom leaves 920, and two rows of cards need 2 * 420 + 40 = 880.
  middle->GetComponent<eng::ui::RectTransform>()->Stretch(30, kHeaderH + 10, 30, kFooterH + 20);

  // --- The cart, in the bottom bar: what it holds, its sum, clear and buy. ---
  auto* store = panel->AddComponent<game::Store>();
  out.store = store;
  // The cart's parts are placed from the right edge inward: buy from 30 to 390, clear from 420 to
  // 720, the sum from 750 to 1130 and the count from 1150 to 1530. On the smallest canvas the bar
  // is 2360 units wide, so the count starts 830 from the left, clear of the pager, which ends at
  // 570.
  store->buyButton = TextButton(footer, {.name = "CartBuyButton",
                                         .anchor = {1.f, 0.5f},
                                         .position = {-30, 0},
                                         .size = {360, kTouch},
                                         .pivot = {1.f, 0.5f},
                                         .label = "Buy",
                                         .color = pal::Teal(),
                                         .fontSize = 68});
  store->clearButton = TextButton(footer, {.name = "CartClearButton",
                                           .anchor = {1.f, 0.5f},
                                           .position = {-420, 0},
                                           .size = {300, kTouch},
                                           .pivot = {1.f, 0.5f},
                                           .label = "Clear",
                                           .color = pal::Coral(),
                                           .fontSize = 64});
  GameObject* total = Node(footer, {.name = "CartTotalRow",
                                    .anchor = {1.f, 0.5f},
                                    .position = {-750, 0},
                                    .size = {380, kTouch},
                                    .pivot = {1.f, 0.5f}});
  Icon(total, {.name = "CartTotalIcon",
               .anchor = {0.f, 0.5f},
               .size = {96, 96},
               .pivot = {0.f, 0.5f},
               .sprite = "coin"});
  // The label starts 110 units in, past the 96-unit coin, and its 270 units fill the rest of the
  // 380-unit row.
  store->totalPriceTxt = TextAt(
      total, "CartTotal", {110, 0}, {270, kTouch},
      {.text = "0", .fontSize = 80, .color = pal::Gold(), .bold = true, .align = TextAlign::Left});
  GameObject* countRow = Node(footer, {.name = "CartCountRow",
                                       .anchor = {1.f, 0.5f},
                                       .position = {-1150, 0},
                                       .size = {380, kTouch},
                                       .pivot = {1.f, 0.5f}});
  auto* count = Label(countRow, {.name = "CartCount",
                                 .text = "Cart empty",
                                 .fontSize = 60,
                                 .color = pal::Cream(),
                                 .align = TextAlign::Right});
  // The label is rewritten from the cart's entries at each change, one entry counting as one box:
  // 0 gives "Cart empty", 1 gives "1 box" and 3 gives "3 boxes". The starting text above matches
  // an empty cart, as nothing sets it before the first change.
  store->onChanged.Add([store, count] {
    const std::size_t n = store->products.size();
    count->text = n == 0   ? std::string("Cart empty")
                  : n == 1 ? std::string("1 box")
                           : std::to_string(n) + " boxes";
  });
  // "Not Enough Money" and the like, over the cart bar where the player looks.
  auto* message = Panel(s, {.name = "StoreMessage",
                            .anchor = {1.f, 1.f},
                            .position = {-30, -kFooterH - 10},
                            .size = {900, 130},
                            .pivot = {1.f, 1.f},
                            .color = pal::Coral(),
                            .radius = 65});
  // The message overlaps the page area, so it lets touches through to the cards below it.
  message->raycastTarget = false;
  store->messagePanel = message->gameObject();
  store->messageTxt =
      Label(message->gameObject(),
            {.name = "StoreMessageText", .fontSize = 60, .color = pal::White(), .bold = true});

  // --- Pages and tabs. ---
  const PageParts goods = CardPage(middle, footer, "Product", &lists->goods);
  const PageParts furniture = CardPage(middle, footer, "Furniture", &lists->furniture);
  GameObject* bankPage = Fill(middle, "BankPage");
  GameObject* offers = Fill(bankPage, "BankOffers");
  // The bank reuses the card grid for its two fixed offers, but sets no pager and no product
  // controller.
  auto* offerGrid = offers->AddComponent<game::PagedGrid>();
  offerGrid->cellSize = kBankCard;
  offerGrid->gap = 80;
  // The amounts shown come from the Bank's own constants, so a changed reward changes the label
  // too.
  auto* moneyButton = BankOffer(offers, "BankMoney", "coin",
                                "+" + std::to_string(game::Bank::kMoneyReward), pal::Gold());
  auto* energyButton = BankOffer(offers, "BankEnergy", "energy",
                                 "+" + std::to_string(game::Bank::kEnergyReward), pal::Teal());
  if (bank) {
    moneyButton->onClick.Add([bank] { bank->TakeMoneyWithAds(); });
    energyButton->onClick.Add([bank] { bank->TakeEnergyWithAds(); });
  }

  // The tabs are 400 units wide and start 430 apart, at 30, 460 and 890, which leaves a gap of 30
  // between them.
  auto* tabs = header->AddComponent<game::StoreButtonsController>();
  game::StoreButton* goodsTab = Tab(header, tabs, "Products", "Products", 30);
  game::StoreButton* furnitureTab = Tab(header, tabs, "Furniture", "Furniture", 460);
  game::StoreButton* bankTab = Tab(header, tabs, "Bank", "Bank", 890);
  ShowWith(goodsTab, goods.page, goods.pager);
  ShowWith(furnitureTab, furniture.page, furniture.pager);
  ShowWith(bankTab, bankPage);
  // The bank tab does more than switch pages: becoming active also tells the store that the bank
  // was opened.
  bankTab->whenActive.Add([store] { store->OpenBank(); });
  // Selected only once all three tabs are listed and have their handlers. Nothing above hides a
  // page, so this first selection settles which one is seen when the screen opens.
  goodsTab->Active();

  auto* close = IconButton(header, {.name = "StoreCloseButton",
                                    .anchor = {1.f, 0.5f},
                                    .position = {-30, 0},
                                    .size = kTouch,
                                    .pivot = {1.f, 0.5f},
                                    .sprite = "cross"});
  // Closing only hides the panel; this handler does not touch the cart or the selected tab.
  close->onClick.Add([panel] { panel->SetActive(false); });

  // The panel is what gets hidden and registered, not the canvas, so opening the screen means
  // activating the same object that the close button turns off.
  panel->SetActive(false);
  game::UIManager::Instance()->shopPanel = panel;
  return out;
}

}  // namespace content
