#include "content/scenes/GameScene.h"

#include <string>
#include <vector>

#include "content/Palette.h"
#include "content/ads/HouseAdPanel.h"
#include "content/audio/AudioSetup.h"
#include "content/audio/GameSounds.h"
#include "content/catalogue/CatalogueAssets.h"
#include "content/checkout/CheckoutParts.h"
#include "content/customers/CustomerScene.h"
#include "content/day/DayCycle.h"
#include "content/player/PlayerBuilder.h"
#include "content/scenes/SceneConfig.h"
#include "content/shelves/RackTemplates.h"
#include "content/shop/Shop.h"
#include "content/shop/ShopParts.h"
#include "content/stock/BoxTemplates.h"
#include "content/ui/AimPoint.h"
#include "content/ui/BoxRemover.h"
#include "content/ui/CheckoutPanels.h"
#include "content/ui/DeliveryPanels.h"
#include "content/ui/GameHud.h"
#include "content/ui/HandButtons.h"
#include "content/ui/NamePanel.h"
#include "content/ui/OrderingScreen.h"
#include "content/ui/PricePanel.h"
#include "content/ui/UiKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/TextMesh.h"
#include "engine/scene/VirtualCamera.h"
#include "engine/ui/PortraitPlace.h"
#include "engine/ui/WrapRow.h"
#include "game/ads/HouseAd.h"
#include "game/ai/NavMeshUpdate.h"
#include "game/checkout/BoxStackPoint.h"
#include "game/checkout/Case.h"
#include "game/checkout/Cash.h"
#include "game/checkout/Cashier.h"
#include "game/checkout/CreateDollar.h"
#include "game/checkout/CreditCard.h"
#include "game/checkout/Monitor.h"
#include "game/checkout/OnCase.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/customers/AI_Controller.h"
#include "game/identity/StoreName.h"
#include "game/identity/StoreNamePanel.h"
#include "game/input/TouchManager.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/pointing/FrontObjectDetector.h"
#include "game/pointing/SelectDetector.h"
#include "game/pointing/TryOutLine.h"
#include "game/progress/LevelController.h"
#include "game/shelves/DataController.h"
#include "game/stock/Bank.h"
#include "game/stock/CarryDetector.h"
#include "game/stock/Delivery.h"
#include "game/stock/Garbage.h"
#include "game/stock/Laptop.h"
#include "game/stock/NextDelivery.h"
#include "game/stock/Order.h"
#include "game/stock/SelectableObject.h"
#include "game/ui/AimPoint.h"
#include "game/ui/SceneControl.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;

namespace {

// The top bar's left group: money, energy, then the level badge, 40 units apart, in one row
// where the screen has room for it beside the round buttons on the right (2060 units; the
// narrowest canvas a landscape screen gives, 1485 pixels wide at scale 0.7, has 2120), else in
// two or more rows, with the hint line under the last.
constexpr float kPillWidth = 520;
constexpr float kBadgeWidth = 460;
constexpr float kTopBarGap = 40;

constexpr eng::Vec3 kBoxCarryOffset{0.3f, -0.68f, -1.05f};  // from the eye
constexpr float kCarryAhead = 2.2f;   // from the body's centre to the moved rack's
constexpr float kBelowFloor = -0.5f;  // a lying box lower than this fell through the floor

// A rounded pill with an icon on the left and a value text, for the top bar.
struct WalletPillParams {
  std::string name{};
  eng::Vec2 position{0, 0};
  std::string sprite{};
  eng::ui::Color accent{};
};

eng::ui::Text* WalletPill(GameObject* parent, const WalletPillParams& p) {
  auto* back = Panel(parent, {.name = p.name,
                              .anchor = {0.f, 0.f},
                              .position = p.position,
                              .size = {kPillWidth, kTouchSize},
                              .pivot = {0.f, 0.f},
                              .color = pal::HudBack(),
                              .radius = kTouchSize / 2});
  GameObject* pill = back->gameObject();
  Panel(pill, {.name = p.name + "Accent",
               .anchor = {0.f, 0.5f},
               .position = {75, 0},
               .size = {118, 118},
               .color = p.accent,
               .radius = 59});
  Icon(pill, {.name = p.name + "Icon",
              .anchor = {0.f, 0.5f},
              .position = {75, 0},
              .size = {104, 104},
              .sprite = p.sprite});
  GameObject* row = Node(pill, {.name = p.name + "Value",
                                .anchor = {0.f, 0.5f},
                                .position = {150, 0},
                                .size = {kPillWidth - 180, 110},
                                .pivot = {0.f, 0.5f}});
  return Label(row, {.name = p.name + "Text",
                     .text = "0",
                     .fontSize = 68,
                     .color = pal::Cream(),
                     .bold = true,
                     .align = eng::ui::TextAlign::Left});
}

}  // namespace

void BuildGameScene(eng::World& world, const SceneConfig& config) {
  // Services first, so that nothing asks for one before it has registered.
  world.CreateObject("GameActions")->AddComponent<game::GameActions>();
  auto* gm = world.CreateObject("GameManager")->AddComponent<game::GameManager>();
  auto* uiManager = world.CreateObject("UIManager")->AddComponent<game::UIManager>();
  world.CreateObject("TouchManager")->AddComponent<game::TouchManager>();
  gm->audioManager = CreateAudioManager(world);
  gm->navMeshUpdate = world.CreateObject("NavMeshUpdate")->AddComponent<game::NavMeshUpdate>();
  {
    // Configured before it wakes (the scene is built in one construction scope): it loads the
    // catalogue registered at start-up, the price list and the racks.
    auto* data = world.CreateObject("DataController")->AddComponent<game::DataController>();
    if (auto* all = world.registry.Asset<game::ProductDatasAll>(kProductDatasAllPath))
      data->productDatasAll = *all;
    data->racks = RegisterRackTemplates(world);
  }

  // The ad service lives for the whole run; the bank's actions reach it through the controller.
  BuildAds(world, config.ads);
  auto* bank = world.CreateObject("Bank")->AddComponent<game::Bank>();

  const ShopLayout shop = BuildShop(world);
  if (auto* nav = world.service<eng::NavSurface>()) {
    // Rebuilt whenever a rack is put down: keep it to where customers walk.
    nav->settings.useBounds = true;
    nav->settings.bounds.min = shop.walkMin;
    nav->settings.bounds.max = shop.walkMax;
  }

  // --- Customers ---
  BuildCustomers(world, shop, *gm);

  GameObject* hud = MakeCanvas(world, "HUD", 10);
  GameObject* top = Node(
      hud,
      {.name = "TopBar", .anchor = {0.5f, 0.f}, .size = {0, kTopBarBottom}, .pivot = {0.5f, 0.f}});
  top->GetComponent<eng::ui::RectTransform>()->anchorMin = {0.f, 0.f};
  top->GetComponent<eng::ui::RectTransform>()->anchorMax = {1.f, 0.f};

  auto* money = WalletPill(top, {.name = "Money",
                                 .position = {kTopBarMargin, kTopBarMargin},
                                 .sprite = "coin",
                                 .accent = eng::ui::Color::Hex(0xF6C445, 0.25f)});
  auto* energy =
      WalletPill(top, {.name = "Energy",
                       .position = {kTopBarMargin + kPillWidth + kTopBarGap, kTopBarMargin},
                       .sprite = "energy",
                       .accent = eng::ui::Color::Hex(0x3FB8AF, 0.25f)});

  auto* levelBack =
      Panel(top, {.name = "LevelBadge",
                  .anchor = {0.f, 0.f},
                  .position = {kTopBarMargin + 2 * (kPillWidth + kTopBarGap), kTopBarMargin},
                  .size = {kBadgeWidth, kTouchSize},
                  .pivot = {0.f, 0.f},
                  .color = pal::HudBack(),
                  .radius = kTouchSize / 2});
  // The level badge: the star, "Level" and the number on one line, the experience bar under
  // them.
  GameObject* badge = levelBack->gameObject();
  Icon(badge, {.name = "LevelIcon",
               .anchor = {0.f, 0.5f},
               .position = {75, 0},
               .size = {90, 90},
               .sprite = "star"});
  Label(Node(badge, {.name = "LevelLabelRow",
                     .anchor = {0.f, 0.f},
                     .position = {140, 22},
                     .size = {160, 64},
                     .pivot = {0.f, 0.f}}),
        {.name = "LevelLabel",
         .text = "Level",
         .fontSize = 48,
         .color = pal::Cream(),
         .align = eng::ui::TextAlign::Left});
  GameObject* levelRow = Node(badge, {.name = "LevelRow",
                                      .anchor = {0.f, 0.f},
                                      .position = {300, 14},
                                      .size = {kBadgeWidth - 300 - 40, 76},
                                      .pivot = {0.f, 0.f}});
  auto* levelText = Label(levelRow, {.name = "LevelText",
                                     .text = "1",
                                     .fontSize = 64,
                                     .color = pal::Cream(),
                                     .bold = true,
                                     .align = eng::ui::TextAlign::Left});
  constexpr eng::Vec2 kBarSize{kBadgeWidth - 140 - 45, 26};
  auto* track = Panel(badge, {.name = "LevelBar",
                              .anchor = {0.f, 1.f},
                              .position = {140, -30},
                              .size = kBarSize,
                              .pivot = {0.f, 1.f},
                              .color = eng::ui::Color::Hex(0x0B1219, 0.55f),
                              .radius = kBarSize.y / 2});
  track->raycastTarget = false;
  auto* fill = Panel(
      track->gameObject(),
      {.name = "LevelBarFill", .size = kBarSize, .color = pal::Gold(), .radius = kBarSize.y / 2});
  fill->raycastTarget = false;
  fill->filled = true;
  fill->fillMethod = eng::ui::FillMethod::Horizontal;
  fill->fillAmount = 0.f;
  // The level and the experience it shows live in the store; the controller registers itself
  // with the UI manager as it wakes.
  auto* levels = badge->AddComponent<game::LevelController>();
  levels->min = 0.f;
  levels->slider = fill;
  levels->levelTxt = levelText;
  // The scene's fixed label ("FakeLevelId") has no text of its own on this HUD: beside the real
  // level it would only contradict it.
  auto* sceneControl = hud->AddComponent<game::SceneControl>();
  uiManager->sceneControl = sceneControl;
  const HudParts controls = BuildGameControls(world, hud);
  auto* row = top->AddComponent<eng::ui::WrapRow>();
  row->margin = kTopBarMargin;
  row->gap = kTopBarGap;
  row->reserveRight = 2 * kTouchSize + 40 + kTopBarGap;  // settings and pause
  row->below = {controls.hintLine};
  BuildPricePanel(hud, config.priceEnergy);
  eng::GameObject* playerBody =
      BuildPlayer(world, shop.playerStart, shop.playerYaw, controls.sticks);
  world.CreateObject("SelectDetector")->AddComponent<game::SelectDetector>();
  AddCrowdPresence(world, *playerBody);

  HandButtons hands;
  // --- Hands: what the player holds, the box and furniture buttons, the hold on a rack. ---
  {
    auto* player = playerBody->AddComponent<game::Player>();
    player->movement = playerBody->GetComponent<game::Movement>();
    if (eng::GameObject* vcam = world.Find("PlayerCamera", true))
      player->myCamera = vcam->GetComponent<eng::VirtualCamera>();
    // A held box sits low and to the right of the view, within arm's reach.
    eng::GameObject* view = player->movement ? player->movement->frontCamera.get() : playerBody;
    eng::GameObject* boxSpot = world.CreateObject("BoxCarryPosition", view);
    boxSpot->SetLocalPosition(kBoxCarryOffset);
    player->boxCarryPosition = boxSpot;
    // Moved furniture stands on the floor ahead of the body, clear of it whichever way it is
    // turned.
    eng::GameObject* carrySpot = world.CreateObject("CarryParent", playerBody);
    carrySpot->SetLocalPosition({0.f, 0.f, -kCarryAhead});
    player->carryParent = carrySpot;

    hands = BuildHandButtons(hud, *controls.selectable);
    auto* detector = world.CreateObject("CarryDetector")->AddComponent<game::CarryDetector>();
    detector->layer = game::FrontObjectDetector::DefaultLayerMask(world);
    detector->fillImage = hands.ring;
  }
  auto& m = uiManager->moneyController;
  m.dataNames = game::DataNames::money;
  m.activeValue = config.money.activeValue;
  m.isDecimal = config.money.isDecimal;
  m.totalMoneyText = {money};
  auto& e = uiManager->energyController;
  e.dataNames = game::DataNames::energy;
  e.activeValue = config.energy.activeValue;
  e.isDecimal = config.energy.isDecimal;
  e.totalMoneyText = {energy};

  // --- Deliveries: the order book at the delivery point and its HUD panels. ---
  {
    eng::GameObject* point = world.Find("DeliveryPoint", true);
    // Boxes appear a little above the marked square and settle on the floor.
    eng::GameObject* book = world.CreateObject("OrderBook", point);
    book->SetLocalPosition({0.f, 1.3f, 0.f});
    auto* order = book->AddComponent<game::Order>();
    order->boxDataController.boxTemplates = RegisterBoxTemplates(world);
    // A box thrown out of reach (through the door to the road, or below the floor) comes
    // back to the delivery point.
    auto* throwSound = world.registry.Asset<eng::AudioClip>(GameSoundPath("throw"));
    // Boxes and the player's body pass through each other: a box let go of where the body is
    // (thrown while looking down) must not shove the player through the floor, and a box on
    // the floor never traps the player.
    const int boxLayer = world.AddLayer("Box");
    if (auto* physics = world.service<eng::PhysicsWorld>())
      physics->IgnoreLayerCollision(boxLayer, world.NameToLayer("Player"));
    for (eng::GameObject* t : order->boxDataController.boxTemplates) {
      auto* sel = t ? t->GetComponent<game::SelectableObject>() : nullptr;
      if (!sel) continue;
      t->SetLayer(boxLayer);
      sel->throwSound = throwSound;
      sel->keepInShop = true;
      sel->keepMin = {shop.walkMin.x, kBelowFloor, shop.walkMin.z};
      sel->keepMax = shop.walkMax;
    }
    gm->order = order;
    const DeliveryPanels panels = BuildDeliveryPanels(hud);
    // Hung close under the hint line, so that it follows the top bar and never meets the line.
    auto* notice = panels.delivery->gameObject()->GetComponent<eng::ui::RectTransform>();
    row->below.push_back(notice);
    row->belowDrops = {0.f, controls.hintLine->sizeDelta.y + 10.f};
    // Upright, the sticks leave no room between them: the countdown hangs under the notice.
    auto* countdown = panels.nextDelivery->gameObject()->AddComponent<eng::ui::PortraitPlace>();
    countdown->under = notice;
    countdown->gap = 20.f;
    countdown->rightMargin = kTopBarMargin;
  }

  // The ordering screen (its pages sort the orderable list by the box templates registered
  // above) and the remover's refill offer sit on canvases of their own.
  const OrderingScreen ordering = BuildOrderingScreen(world, bank, hud);
  const BoxRemoverParts remover = BuildBoxRemover(hud);
  if (GameObject* slot = hud->Find("BoxRemoverSlot"))
    KeepHandButtonsClear(*hands.stack, hud, slot, slot->Find("BoxRemover"));
  // The house ad lives on its own canvas for the whole run; while it shows there is nothing to
  // aim at either.
  auto* houseAd = world.FindObjectOfType<game::HouseAd>(true);
  BuildAimPoint(hud, {hud->Find("PricePanel"), hud->Find("SettingsPanel"), hud->Find("PausePanel"),
                      houseAd ? houseAd->gameObject() : nullptr, ordering.panel, remover.panel});
  // The laptop on the desk opens the ordering screen; the bin takes empty boxes.
  if (eng::GameObject* laptop = world.Find("Laptop", true)) {
    laptop->AddComponent<game::TryOutLine>();
    laptop->AddComponent<game::Laptop>();
  }
  if (eng::GameObject* bin = world.Find("GarbageBin", true)) {
    bin->AddComponent<game::TryOutLine>();
    auto* garbage = bin->AddComponent<game::Garbage>();
    garbage->myParticle = bin->Find("GarbageTrigger/GarbagePuff");
    if (eng::GameObject* mouth = bin->Find("GarbageTrigger"))
      mouth->AddComponent<game::GarbageMouth>()->garbage = garbage;
  }

  // --- Checkout ---
  // The counter with its station, line, monitor, box stack, change pile and payment panels.
  if (eng::GameObject* counter = world.Find("CheckoutCounter", true)) {
    auto clip = [&world](const char* name) {
      return world.registry.Asset<eng::AudioClip>(GameSoundPath(name));
    };
    // The counter lights up as a whole while looked at. Its own meshes are merged with the
    // building's, so the outline goes around a box just inside it: hidden by the counter, but
    // outlined where it is hidden too.
    if (auto* body = counter->GetComponent<eng::BoxCollider>()) {
      // Inside the wooden body, clear of its front panel and top (which overhang by 5 cm).
      const eng::Vec3 inner = body->size() - eng::Vec3(0.14f, 0.18f, 0.2f);
      eng::GameObject* shell = world.CreateObject("CounterOutlineShape", counter);
      shell->SetLocalPosition({body->center().x, inner.y * 0.5f + 0.09f, body->center().z});
      eng::Material m;
      m.baseColor = {0.8f, 0.7f, 0.55f, 1.f};
      auto* r = shell->AddComponent<eng::MeshRenderer>(
          std::make_shared<eng::Mesh>(eng::MeshKit::Box(inner)), m);
      r->castShadows = false;
      shell->AddComponent<game::TryOutLine>();
    }
    auto* onCase = counter->AddComponent<game::OnCase>();
    auto* theCase = counter->AddComponent<game::Case>();
    onCase->myCase = theCase;
    onCase->playerOn = counter->Find("CheckoutStation");
    if (eng::GameObject* cam = counter->Find("CheckoutCamera")) {
      // Turned a little towards the monitor and up to the customer's hands: the products, the
      // customer, the change pile and the screen all in view beside a payment panel on the left.
      const eng::Vec3 from = cam->localPosition();
      cam->SetLocalRotation(shop::LookAlong(eng::Vec3(0.1f, 1.1f, -0.5f) - from));
      auto* vcam = cam->AddComponent<eng::VirtualCamera>();
      vcam->fieldOfView = 68.f;
      vcam->SetEnabled(false);
      onCase->virtualCamera = vcam;
    }
    if (eng::GameObject* stack = counter->Find("BoxStack"))
      theCase->boxStackPoint = stack->AddComponent<game::BoxStackPoint>();
    theCase->lookAtPoint = counter->Find("CheckoutLookAt");
    theCase->startSpawnPoint = counter->Find("CounterSpawnPoint");
    for (int i = 0;
         eng::GameObject* g = counter->Find("CounterPlacePoint/CounterPlace" + std::to_string(i));
         ++i)
      theCase->points.emplace_back(g);
    for (int i = 0; eng::GameObject* g = world.Find("WaitingPoint" + std::to_string(i), true); ++i)
      theCase->stayPoints.emplace_back(g);

    // The change pile lies on the cashier's side, right of the products; notes come from the
    // customer's side.
    eng::GameObject* dollars = world.CreateObject("ChangePile", counter);
    auto* createDollar = dollars->AddComponent<game::CreateDollar>();
    createDollar->targetPos = world.CreateObject("ChangePileTarget", counter);
    createDollar->targetPos->SetLocalPosition({0.42f, 1.003f, 0.2f});
    createDollar->createPos = world.CreateObject("ChangePileFrom", counter);
    createDollar->createPos->SetLocalPosition({0.42f, 1.1f, -0.55f});
    theCase->createDollar = createDollar;

    eng::GameObject* screen = counter->Find("CashierScreen");
    if (!screen) screen = world.CreateObject("CashierScreen", counter);
    auto* monitor = screen->AddComponent<game::Monitor>();
    std::vector<eng::GameObject*> keyedTexts;
    BuildMonitorScreens(world, monitor->gameObject(), *monitor, keyedTexts);
    monitor->clickSound = clip("click");
    monitor->myCase = theCase;
    theCase->monitor = monitor;

    eng::GameObject* cashier = world.CreateObject("Cashier");
    auto* cash = cashier->AddComponent<game::Cash>();
    cash->cashSound = clip("cash");
    cash->dollarSound = clip("note");
    cash->coinSound = clip("coin");
    cash->bipSound = clip("keyBeep");
    cash->acceptSound = clip("accept");
    cash->errorSound = clip("error");
    auto* card = cashier->AddComponent<game::CreditCard>();
    card->buttonSound = clip("keyBeep");
    card->acceptSound = clip("accept");
    card->errorSound = clip("error");
    for (eng::GameObject* t : keyedTexts)
      card->priceTxtMeshs.emplace_back(t->GetComponent<eng::TextMesh>());
    cash->AddMonitor(monitor);
    card->AddMonitor(monitor);
    monitor->cash = cash;
    monitor->card = card;
    auto* hub = cashier->AddComponent<game::Cashier>();
    hub->cash = cash;
    hub->creditCard = card;

    const CheckoutPanels panels =
        BuildCheckoutPanels(hud, *cash, *card, RegisterMoneyTemplates(world));
    theCase->leaveButton = panels.leaveButton;
    // No aim point in the station: the leave button is shown there, a payment panel instead
    // while the customer pays.
    if (auto* aim = hud->GetComponent<game::AimPoint>())
      for (eng::GameObject* g :
           {panels.leaveButton->gameObject(), panels.cashPanel, panels.keypadPanel})
        aim->coveringPanels.emplace_back(g);
    // Shoes show on the counter as a shoe box, stacked.
    eng::GameObject* shoeBox = RegisterCounterBoxTemplate(world);
    for (eng::GameObject* t : world.registry.TemplatesIn("Products"))
      if (auto* shoe = t->GetComponent<game::Shoe>(); shoe && shoe->onCaseObject.empty())
        shoe->onCaseObject.emplace_back(shoeBox);
    game::AI_Controller::Instance()->my_Case = theCase;
  }

  // --- Shop name ---
  // The board over the shop front shows the stored name; tapped, it opens the name panel,
  // which covers the aim point while it is open.
  {
    game::StoreNamePanel* namePanel = BuildStoreNamePanel(hud);
    if (auto* aim = hud->GetComponent<game::AimPoint>())
      aim->coveringPanels.emplace_back(namePanel->gameObject());
    if (eng::GameObject* sign = world.Find("StoreNameSign", true)) {
      sign->AddComponent<game::TryOutLine>();
      sign->AddComponent<game::StoreName>();
    }
  }
  // --- Day and night ---
  // The clock over the walking stick; night brings the lamps, the lit windows and the end-day
  // button (content/day/DayCycle.cpp).
  BuildDayCycle(world, hud, shop);
}

}  // namespace content
