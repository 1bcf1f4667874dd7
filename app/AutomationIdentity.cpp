// The shop's identity as automation sees it.
#include "app/Automation.h"
#include "engine/core/World.h"
#include "engine/scene/TextMesh.h"
#include "game/identity/StoreName.h"

namespace app {

Automation::Json Automation::ShopNameJson(eng::World& world) {
  const auto* sign = world.FindObjectOfType<game::StoreName>();
  if (!sign) return Json();
  // What the board shows, which is the stored name as the rule cleans it.
  return sign->storeNameTxt ? Json(sign->storeNameTxt->text) : Json(sign->shownName());
}

}  // namespace app
