#pragma once
// The interface's service: screen size, pointers (several fingers at once), hit testing, the
// focused text field, and lookups by name for automation. Works without a window: the window
// (or a test) feeds pointer events in screen pixels.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Widgets.h"

namespace eng::ui {

// Canvas groups met on the way from a canvas down to an element.
struct GroupState {
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Adds the groups on `g` (enabled ones only).
  GroupState Under(const GameObject& g) const;
  // The groups on `g` and all of its ancestors.
  static GroupState Of(const GameObject& g);
};

// Active top-level canvases, lowest sortOrder first (scene order among equals): draw order.
std::vector<Canvas*> CanvasesInDrawOrder(const World& world);
// True when `g` roots a canvas tree of its own (so the walk of an outer canvas skips it).
bool IsCanvasRoot(const GameObject& g);

struct ElementInfo {
  std::string name, kind, text;
  Rect rect;
  bool interactable = false;
};

class UiSystem : public System {
 public:
  // Adds itself to the world's systems; must not outlive the world.
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The interface service of a world, or nullptr.
  static UiSystem* Of(const World* world);
  World& world() const { return world_; }

  void SetScreenSize(int w, int h);
  Vec2 screenSize() const { return screen_; }  // pixels; 1280x720 until set

  // Pointers, in screen pixels.
  void PointerDown(int pointerId, Vec2 px);
  void PointerMove(int pointerId, Vec2 px);
  void PointerUp(int pointerId, Vec2 px);
  // Routes a window event (pointers, typed text, Backspace/Enter/Escape while a field has
  // focus, resizes). True when the interface took it, so the game should not act on it.
  bool HandleEvent(const InputEvent& e);

  // The top-most raycast target under a point (nullptr: the world is under it).
  GameObject* Raycast(Vec2 px) const;
  // The control a press at that point would go to (it may not be interactable).
  Selectable* SelectableAt(Vec2 px) const;
  bool IsOverUi(Vec2 px) const { return Raycast(px) != nullptr; }
  // The pointer is down and its press started on the interface.
  bool PointerOnUi(int pointerId) const;

  // Text fields: focusing one unfocuses the previous one, which raises its onEndEdit.
  void Focus(TextInput* input);
  TextInput* focused() const { return focused_.get(); }
  bool wantsTextInput() const { return focused() != nullptr; }
  void TypeText(const std::string& utf8);
  void Backspace();
  void Submit();  // Enter: raises onEndEdit and unfocuses

  // Automation.
  std::vector<ElementInfo> VisibleElements() const;
  // An active object under an active canvas, by name or by a path of names ("Panel/Ok").
  GameObject* FindElement(std::string_view name) const;
  bool Click(std::string_view name, std::string* error);
  bool SetValue(std::string_view name, const std::string& textOrNumber, std::string* error);

  void EndFrame(World&) override;

  // The pointer id automation presses use; real pointers never take it.
  static constexpr int kAutomationPointer = -1000;

 private:
  struct Pointer {
    Ref<Selectable> target;
    Vec2 pressPos{};
    bool onUi = false;
  };
  GameObject* Find(std::string_view name, bool includeInactive) const;
  // Checks that `g` would take a player's input now; fills `error` when not.
  bool CheckUsable(std::string_view name, GameObject* g, Selectable* s, std::string* error) const;

  World& world_;
  Vec2 screen_{1280.f, 720.f};
  std::unordered_map<int, Pointer> pointers_;
  Ref<TextInput> focused_;
};

}  // namespace eng::ui
