/*
 * Runs the settings controls: on/off switches backed by a stored 1 or 0, a sensitivity slider and
 * a panel. Start binds the button, stores a first value if the key has none, then calls the
 * virtual Open or Close, so a switch that overrides them both stores its state and applies it
 * through SetValue. Click takes the same path. The slider applies its value at once but keeps the
 * write pending until the drag ends or the component is disabled.
 */
#include "game/settings/Switch.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/scene/Light.h"
#include "engine/ui/Widgets.h"
#include "game/player/Movement.h"

namespace game {

namespace {
void Show(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

bool Switch::isOpen() {
  dataName = ToString(dataNames);
  // A stored value other than 1 counts as off.
  return Data(dataName).value() == 1;
}

void Switch::Click() {
  if (isOpen())
    Close();
  else
    Open();
}

void Switch::FirstOpenData() {
  // Uses the dataName that Start has just set, so it must not run before that assignment.
  Data d(dataName);
  if (!d.hasKey()) d.SetValue(1);
}

void Switch::Open() {
  dataName = ToString(dataNames);
  Data(dataName).SetValue(1);
  Show(on, true);
  Show(off, false);
}

void Switch::Close() {
  dataName = ToString(dataNames);
  Data(dataName).SetValue(0);
  Show(on, false);
  Show(off, true);
}

void Switch::Start() {
  dataName = ToString(dataNames);
  if (button) button->onClick.Add(this, &Switch::Click);
  FirstOpenData();
  if (isOpen())
    Open();
  else
    Close();
}

void AudioSourceSwitch::SetValue(float volume) {
  // The argument is a flag here, not a level: exactly 1 gives 0 dB, and anything else, such as the
  // -80 from Close, gives kSilentDb.
  if (audioMixer)
    audioMixer->SetFloat("myvolume", volume == 1.f ? 0.f : eng::AudioMixer::kSilentDb);
}
void AudioSourceSwitch::Open() {
  Switch::Open();
  SetValue(1);
}
void AudioSourceSwitch::Close() {
  Switch::Close();
  SetValue(-80);
}

void AudioSwitch::SetValue(float volume) {
  if (audioGroup) audioGroup->SetFloat("volume", volume);
}

void FpsSwitch::SetValue(float volume) { world().time.targetFrameRate = static_cast<int>(volume); }
void FpsSwitch::Open() {
  Switch::Open();
  SetValue(60);
}
void FpsSwitch::Close() {
  Switch::Close();
  SetValue(30);
}

void ShadowSwitch::Awake() { myLights = world().FindObjectsOfType<eng::Light>(); }

void ShadowSwitch::SetValue(float volume) {
  for (eng::Light* l : myLights)
    if (l) l->shadows = volume == 1.f ? eng::LightShadows::Soft : eng::LightShadows::None;
}
void ShadowSwitch::FirstOpenData() {
  Data d(dataName);
  if (!d.hasKey()) d.SetValue(0);
}
void ShadowSwitch::Open() {
  Switch::Open();
  SetValue(1);
}
void ShadowSwitch::Close() {
  Switch::Close();
  SetValue(0);
}

void FrameTimeSwitch::FirstOpenData() {
  Data d(dataName);
  if (!d.hasKey()) d.SetValue(0);
}

void Sensivity::ApplyToPlayer(float value) {
  if (auto* movement = world().FindObjectOfType<Movement>()) movement->rotateSpeed = value;
}

void Sensivity::OnEnable() {
  data = Data(ToString(dataNames), startValue);
  if (slider) {
    // OnEnable runs again each time the component is enabled; binding once keeps a change from
    // being handled several times.
    if (!bound_) {
      bound_ = true;
      slider->onValueChanged.Add(this, &Sensivity::OnValueChange);
      slider->onEndDrag.Add(this, &Sensivity::OnEndDrag);
    }
    // Restoring without notification keeps OnValueChange from writing the loaded value straight
    // back.
    slider->SetValueWithoutNotify(data.valueF());
    ApplyToPlayer(slider->value());
  } else {
    ApplyToPlayer(data.valueF());
  }
}

void Sensivity::OnDisable() { StorePending(); }

void Sensivity::OnValueChange(float single) {
  // Every step of a drag is one durable write otherwise, dozens a second.
  pending_ = true;
  pendingValue_ = single;
  if (slider) ApplyToPlayer(slider->value());
  // A change made outside a drag has no end-of-drag event to wait for, so it is stored now.
  if (!slider || !slider->dragging()) StorePending();
}

void Sensivity::OnEndDrag(float /*single*/) { StorePending(); }

void Sensivity::StorePending() {
  if (!pending_) return;
  // Cleared here so that OnDisable after OnEndDrag does not write the same value twice.
  pending_ = false;
  data = Data(ToString(dataNames));
  data.SetValueF(pendingValue_);
}

void Settings::Open() { Show(panel, true); }
void Settings::Close() { Show(panel, false); }

}  // namespace game
