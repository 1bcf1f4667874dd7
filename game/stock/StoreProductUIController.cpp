#include "game/stock/StoreProductUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/catalogue/Catalogue.h"
#include "game/stock/StoreProductUI.h"
#include "game/ui/PagedGrid.h"

namespace game {

void StoreProductUIController::Create() {
  if (!products || !storeProduct) return;
  products->SortByLicence();
  const auto& list = products->sortProduct;
  if (list.empty()) {
    storeProduct->gameObject()->SetActive(false);  // nothing to offer on this page
    return;
  }
  storeProduct->Create(list.front(), nullptr);
  eng::GameObject* parent = storeProduct->gameObject()->parent();
  for (std::size_t i = 1; i < list.size(); ++i) {
    eng::GameObject* copy = world().Instantiate(*storeProduct->gameObject(), parent);
    if (auto* card = copy->GetComponent<StoreProductUI>()) card->Create(list[i], parent);
  }
  // The cards come to life with the screen's first showing: a page that lays them out places
  // them before that frame is drawn.
  if (parent)
    if (auto* grid = parent->GetComponent<PagedGrid>()) grid->Layout();
}

}  // namespace game
