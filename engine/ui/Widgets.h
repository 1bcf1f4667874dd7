#pragma once
// The retained interface model: elements are components on scene objects under a Canvas.
// Layout is in canvas units; screen pixels = canvas units * canvas scale factor.
// Coordinates: origin at the top-left, x to the right, y downwards.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Multicast.h"

namespace eng::ui {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color Hex(unsigned rgb, float a = 1.f) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
  }
};

// Where an element sits inside its parent's rect: anchors are fractions of the parent
// (0,0 top-left, 1,1 bottom-right); with both anchors equal the element has a fixed size.
class RectTransform : public ComponentT<RectTransform> {
 public:
  static constexpr const char* kTypeName = "RectTransform";
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.f, 0.f};  // pivot offset from the anchor point(s), canvas units
  Vec2 sizeDelta{100.f, 100.f};     // size beyond the anchors' span, canvas units

  // The rect in screen pixels, from the canvas down through the parents.
  Rect ScreenRect() const;
  // Convenience setters.
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
  void Place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});

  // One step of the layout: the pixel rect of an element inside its parent's pixel rect.
  // Without a RectTransform an object takes its parent's rect.
  static Rect Resolve(const Rect& parentPx, const RectTransform* rt, float scaleFactor);
};

// Root of an interface tree. The screen size comes from the UiSystem.
class Canvas : public ComponentT<Canvas> {
 public:
  static constexpr const char* kTypeName = "Canvas";
  float scaleFactor = 1.f;
  int sortOrder = 0;  // higher draws on top and is hit first
};

// Fades and locks a whole subtree.
class CanvasGroup : public ComponentT<CanvasGroup> {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Something drawn.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;  // takes pointer hits (and so blocks what is behind it)
  float cornerRadius = 0.f;   // canvas units
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public ComponentT<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";
  std::string sprite;  // a picture registered with the renderer by name; empty: plain colour
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.f;  // 0..1, used when filled
  bool preserveAspect = false;
  bool shadow = false;  // a soft drop shadow below (panels, cards)
};

enum class TextAlign { Left, Center, Right };

class Text : public ComponentT<Text, Graphic> {
 public:
  static constexpr const char* kTypeName = "Text";
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 36.f;  // canvas units
  bool bold = false;
  TextAlign align = TextAlign::Center;
  bool wrap = false;
};

// One pointer (finger or mouse) as a control sees it; positions in screen pixels.
struct PointerEvent {
  int pointerId = 0;
  Vec2 position{};
  Vec2 pressPosition{};  // where this pointer went down
  bool over = false;     // this control is the top-most one under the pointer now
};

// Base of the controls a player can press.
class Selectable : public Component {
 public:
  bool interactable = true;
  // True when the control takes input now: interactable, active, and no canvas group above
  // it has switched interaction off.
  bool IsInteractable() const;

  // The UiSystem gives a control the pointers that went down on it while it was interactable;
  // the control keeps each one, wherever it moves, until it is lifted (then OnPointerUp, also
  // when the control was switched off meanwhile). Controls such as on-screen sticks override these.
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
};

class Button : public ComponentT<Button, Selectable> {
 public:
  static constexpr const char* kTypeName = "Button";
  Multicast<> onClick;
  void OnCloned() override {
    onClick.Clear();
    held_.clear();
  }
  // Presses the button as a player's tap would; false when it takes no input now.
  bool Press();
  // A pointer holds the button down and is over it (drawn pressed).
  bool pressed() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 private:
  struct Hold {
    int pointerId;
    bool over;
  };
  std::vector<Hold> held_;
};

class Slider : public ComponentT<Slider, Selectable> {
 public:
  static constexpr const char* kTypeName = "Slider";
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  Multicast<float> onValueChanged;
  // The finger that moved the slider let go (or the slider was switched off under it), with
  // the value it was left at: the moment to keep a value that a drag changes many times.
  Multicast<float> onEndDrag;
  float value() const { return value_; }
  // Kept within [minValue, maxValue]; raises onValueChanged when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  // A pointer holds the slider.
  bool dragging() const { return !held_.empty(); }
  void OnCloned() override {
    onValueChanged.Clear();
    onEndDrag.Clear();
    held_.clear();
  }
  void OnDisable() override;

  // Drawing: the rect is the track, the knob sits at the value.
  Color trackColor = Color::Hex(0x000000, 0.28f);
  Color fillColor = Color::Hex(0x2EC4B6);
  Color knobColor = Color::Hex(0xFFFFFF);

  // A press or drag sets the value from the pointer's x on the track.
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 private:
  float Clamp(float v) const;
  float value_ = 0.f;
  std::vector<int> held_;  // pointer ids
};

// A one-line text field.
class TextInput : public ComponentT<TextInput, Selectable> {
 public:
  static constexpr const char* kTypeName = "TextInput";
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
  bool focused = false;
  float fontSize = 28.f;  // canvas units
  Color textColor = Color::Hex(0x1E2430);
  Multicast<const std::string&> onValueChanged;
  Multicast<const std::string&> onEndEdit;
  // Replaces the text as typing would (limit applied, control characters dropped) and raises
  // onValueChanged when it changed.
  void SetText(const std::string& s);
  // Removes the last character (not byte).
  void Backspace();
  void OnCloned() override {
    onValueChanged.Clear();
    onEndEdit.Clear();
    focused = false;
  }

  // A tap focuses the field (through the UiSystem, which unfocuses any other).
  void OnPointerDown(const PointerEvent& e) override;
};

}  // namespace eng::ui
