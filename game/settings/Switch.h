#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/Data.h"

namespace eng {
class AudioMixer;
class GameObject;
class Light;
namespace ui {
class Button;
class Slider;
}  // namespace ui
}  // namespace eng

namespace game {

// An on/off setting kept as a stored integer (1 on, 0 off), restored and applied at every start.
class Switch : public eng::Component {
 public:
  eng::Link<eng::ui::Button> button;
  eng::Link<eng::GameObject> on;   // shown while on
  eng::Link<eng::GameObject> off;  // shown while off
  DataNames dataNames = DataNames::music;

  virtual void SetValue(float volume) = 0;
  virtual void FirstOpenData();
  virtual void Close();
  virtual void Open();
  void Click();
  bool isOpen();

  void Start() override;

 protected:
  std::string dataName;
};

// Music or sound effects on and off, through a mixer's "myvolume" (0 dB or -80 dB).
class AudioSourceSwitch : public eng::ComponentT<AudioSourceSwitch, Switch> {
 public:
  static constexpr const char* kTypeName = "AudioSourceSwitch";
  eng::AudioMixer* audioMixer = nullptr;
  void SetValue(float volume) override;
  void Open() override;
  void Close() override;
};

// A mixer's "volume" parameter; switching itself changes no level.
class AudioSwitch : public eng::ComponentT<AudioSwitch, Switch> {
 public:
  static constexpr const char* kTypeName = "AudioSwitch";
  eng::AudioMixer* audioGroup = nullptr;
  void SetValue(float volume) override;
};

// 60 or 30 frames per second.
class FpsSwitch : public eng::ComponentT<FpsSwitch, Switch> {
 public:
  static constexpr const char* kTypeName = "FpsSwitch";
  void SetValue(float volume) override;
  void Open() override;
  void Close() override;
};

// Soft shadows from every light that existed when the switch was made, or none; off at first.
class ShadowSwitch : public eng::ComponentT<ShadowSwitch, Switch> {
 public:
  static constexpr const char* kTypeName = "ShadowSwitch";
  std::vector<eng::Light*> myLights;
  void Awake() override;
  void SetValue(float volume) override;
  void FirstOpenData() override;
  void Open() override;
  void Close() override;
};

// The frame-time readout in a corner of the screen; off at first. The window reads the stored
// value, so there is nothing to apply here.
class FrameTimeSwitch : public eng::ComponentT<FrameTimeSwitch, Switch> {
 public:
  static constexpr const char* kTypeName = "FrameTimeSwitch";
  void SetValue(float /*volume*/) override {}
  void FirstOpenData() override;
};

// The look-sensitivity slider: a stored float that sets the player's turning speed. A drag
// turns the view at the new speed at once and stores it once, when the finger lets go.
class Sensivity : public eng::ComponentT<Sensivity> {
 public:
  static constexpr const char* kTypeName = "Sensivity";
  eng::Link<eng::ui::Slider> slider;
  float startValue = 150;
  DataNames dataNames = DataNames::sensivity;
  Data data{std::string()};

  void OnEnable() override;
  void OnDisable() override;
  void OnValueChange(float single);
  void OnEndDrag(float single);

 private:
  void ApplyToPlayer(float value);
  void StorePending();
  bool bound_ = false;
  bool pending_ = false;  // a value the store has not seen yet
  float pendingValue_ = 0;
};

// The settings panel.
class Settings : public eng::ComponentT<Settings> {
 public:
  static constexpr const char* kTypeName = "Settings";
  eng::Link<eng::GameObject> panel;
  void Open();
  void Close();
};

}  // namespace game
