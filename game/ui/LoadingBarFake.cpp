#include "game/ui/LoadingBarFake.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace game {

void LoadingBarFake::Start() {
  if (loadingObject) loadingObject->SetActive(true);
  if (fillImage) fillImage->fillAmount = 0;
  StartCoroutine(Run());
}

eng::Task LoadingBarFake::Run() {
  // Adds each frame's time once, at the end of that frame, so the bar is done in the first
  // frame whose summed frame times reach its length.
  while (value < kSeconds) {
    co_await eng::EndOfFrame();
    value += world().time.deltaTime;
    if (fillImage) fillImage->fillAmount = value >= kSeconds ? 1.f : value / kSeconds;
  }
  loadingDone.Invoke();
  if (loadingObject) loadingObject->SetActive(false);
}

}  // namespace game
