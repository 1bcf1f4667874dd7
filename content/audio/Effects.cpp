/*
 * Synthesizes the short sound effects as mono sample buffers. MakeEffect finds a name in a table
 * and calls its maker, which layers tones, bells and noise bursts at start times given in seconds.
 * Each maker ends in Finish, which filters the mix, sets its peak and fades its tail. Random parts
 * use fixed seeds and nothing here is kept between calls, so effects don't depend on the order in
 * which they are made.
 */
#include "content/audio/Effects.h"

#include <cmath>

namespace content::audio {

using namespace eng::synth;

namespace {

// The envelope lists attack, decay, sustain and release. With a sustain of 0 the decay silences
// the note even while the gate is still open.
Voice Tone(Wave w, float hz, float gate, Adsr env, float gain = 1.f) {
  Voice v;
  v.wave = w;
  v.hz = hz;
  v.gate = gate;
  v.env = env;
  v.gain = gain;
  return v;
}

// A bell-like note: a sine whose modulation fades, bright at the strike and pure after.
Voice Bell(float midi, float gate, float decay, float ratio, float index, float fmDecay) {
  Voice v = Tone(Wave::Sine, MidiToHz(midi), gate, {0.002f, decay, 0.f, 0.12f});
  // The modulator runs at `ratio` times the note's frequency. A whole ratio such as 2 keeps the
  // overtones harmonic; 1.41 or 2.76 gives the clang of metal.
  v.fmRatio = ratio;
  v.fmIndex = index;
  v.fmDecay = fmDecay;
  return v;
}

// A burst of filtered noise.
Buffer NoiseBurst(float seconds, Adsr env, FilterKind kind, float fromHz, float toHz, float q,
                  std::uint32_t seed) {
  // Noise has no pitch, hence 0 Hz; its colour comes from the filter. Equal start and end
  // frequencies make the sweep a fixed filter.
  Voice v = Tone(Wave::Noise, 0.f, seconds, env);
  v.seed = seed;
  Buffer b = Render(v);
  ApplyFilterSweep(b, kind, fromHz, toHz, q);
  return b;
}

// Paper or cardboard texture: many tiny grains of band-passed noise at random moments.
Buffer Crackle(float seconds, int grains, float lowHz, float highHz, std::uint32_t seed) {
  Rng rng(seed);
  // The spare 0.05 s holds the last grain: one starting at the very end lasts at most 0.026 s plus
  // a release of 0.004 s.
  Buffer out(Frames(seconds) + Frames(0.05), 0.f);
  for (int i = 0; i < grains; ++i) {
    // The order of the random draws is part of the sound: adding or moving one changes the grains
    // after it.
    const float at = rng.Uniform() * seconds;
    const float len = 0.006f + rng.Uniform() * 0.02f;
    const float hz = lowHz + rng.Uniform() * (highHz - lowHz);
    Buffer g =
        NoiseBurst(len, {0.001f, len, 0.f, 0.004f}, FilterKind::BandPass, hz, hz, 1.2f, rng.Next());
    Mix(out, g, at, 0.4f + 0.6f * rng.Uniform());
  }
  return out;
}

// Noisy sounds get a lower ceiling: hiss above it reads as harsh on small speakers.
Buffer Finish(Buffer b, float peak, float ceilingHz = 14000.f) {
  // Filtering changes the peak, so it comes before Normalize. The fade is last and brings the end
  // down to silence, which avoids a click.
  LowPass(b, ceilingHz);
  Normalize(b, peak);
  FadeOut(b, 0.004);
  return b;
}

Buffer Click() {
  Buffer b;
  Voice pop = Tone(Wave::Sine, 1500.f, 0.02f, {0.001f, 0.025f, 0.f, 0.012f});
  // The pitch drops from 1500 to 650 Hz within 0.03 s, which turns a beep into a pop.
  pop.hzEnd = 650.f;
  pop.sweep = 0.03f;
  Add(b, pop, 0.0);
  Mix(b,
      NoiseBurst(0.006f, {0.0005f, 0.005f, 0.f, 0.003f}, FilterKind::HighPass, 3000.f, 3000.f, 0.7f,
                 11),
      0.0, 0.12f);
  return Finish(std::move(b), 0.6f);
}

Buffer KeyBeep() {
  Buffer b;
  const Adsr env{0.003f, 0.08f, 0.35f, 0.05f};
  Add(b, Tone(Wave::Sine, MidiToHz(88), 0.07f, env), 0.0);              // E6
  Add(b, Tone(Wave::Triangle, MidiToHz(100), 0.05f, env, 0.12f), 0.0);  // a touch of sparkle
  return Finish(std::move(b), 0.6f);
}

Buffer Accept() {
  Buffer b;
  const float notes[] = {79, 84, 88, 91};  // G5 C6 E6 G6
  for (int i = 0; i < 4; ++i) {
    // Notes start 0.065 s apart, each with a faint sine an octave above. Only the last is held and
    // rings on, at full gain.
    const bool last = i == 3;
    Voice v = Bell(notes[i], last ? 0.5f : 0.12f, last ? 0.45f : 0.18f, 2.f, 1.2f, 0.08f);
    Add(b, v, 0.065 * i, last ? 1.f : 0.8f);
    Add(b, Tone(Wave::Sine, MidiToHz(notes[i] + 12), 0.05f, {0.002f, 0.08f, 0.f, 0.05f}), 0.065 * i,
        0.12f);
  }
  return Finish(std::move(b), 0.8f);
}

Buffer Error() {
  Buffer b;
  const float notes[] = {64, 59};  // E4 down to B3: a soft "uh-oh"
  for (int i = 0; i < 2; ++i) {
    Voice v = Tone(Wave::Square, MidiToHz(notes[i]), 0.13f, {0.006f, 0.12f, 0.45f, 0.07f});
    // Each note sags by 3%, about half a semitone: E4 slides from roughly 330 to 320 Hz.
    v.hzEnd = v.hz * 0.97f;
    Add(b, v, 0.15 * i, 0.6f);
    Add(b, Tone(Wave::Triangle, MidiToHz(notes[i] - 12), 0.13f, {0.006f, 0.12f, 0.5f, 0.07f}),
        0.15 * i, 0.7f);
  }
  // This takes the buzz off the square waves; the ceiling in Finish is far too high to do it.
  LowPass(b, 1100.f);
  return Finish(std::move(b), 0.75f);
}

Buffer Cash() {
  Buffer b;
  // The drawer: a knock and two latch clicks.
  Voice thump = Tone(Wave::Sine, 190.f, 0.03f, {0.001f, 0.05f, 0.f, 0.03f});
  thump.hzEnd = 80.f;
  Add(b, thump, 0.0, 0.8f);
  Mix(b,
      NoiseBurst(0.03f, {0.001f, 0.02f, 0.f, 0.01f}, FilterKind::BandPass, 2600.f, 1800.f, 1.5f,
                 21),
      0.0, 0.5f);
  Mix(b,
      NoiseBurst(0.012f, {0.001f, 0.01f, 0.f, 0.005f}, FilterKind::HighPass, 4000.f, 4000.f, 0.7f,
                 22),
      0.055, 0.45f);
  // The bell rings twice, the second a little higher.
  const float rings[][2] = {{96.f, 100.f}, {98.f, 103.f}};
  for (int k = 0; k < 2; ++k) {
    // The bells start at 0.085 and 0.175 s, after the latch click at 0.055. Each ring strikes its
    // two notes together.
    const double at = 0.085 + 0.09 * k;
    for (float n : rings[k]) Add(b, Bell(n, 0.7f, 0.6f, 1.41f, 1.f, 0.15f), at, k ? 0.55f : 0.45f);
  }
  return Finish(std::move(b), 0.8f, 10000.f);
}

Buffer Note() {
  Buffer b = Crackle(0.22f, 26, 2200.f, 6000.f, 31);
  Buffer swish =
      NoiseBurst(0.2f, {0.06f, 0.1f, 0.3f, 0.08f}, FilterKind::BandPass, 1500.f, 4500.f, 0.9f, 32);
  Mix(b, swish, 0.0, 0.5f);
  return Finish(std::move(b), 0.6f, 8000.f);
}

Buffer Coin() {
  Buffer b;
  // Metal rings with partials that are not whole multiples.
  const float strikes[][2] = {{0.f, 2350.f}, {0.075f, 3150.f}};
  for (auto& s : strikes) {
    const float f = s[1];
    // Each row holds a frequency ratio, a decay in seconds and a gain. Higher partials are quieter
    // and die sooner, as in struck metal: for the first strike, 2350 Hz rings for 0.22 s but 12690
    // Hz for only 0.04 s.
    const float partials[][3] = {{1.f, 0.22f, 1.f}, {2.76f, 0.09f, 0.45f}, {5.4f, 0.04f, 0.2f}};
    for (auto& p : partials)
      Add(b, Tone(Wave::Sine, f * p[0], 0.01f, {0.001f, p[1], 0.f, p[1] * 0.8f}, p[2]), s[0]);
    Mix(b,
        NoiseBurst(0.004f, {0.0005f, 0.004f, 0.f, 0.002f}, FilterKind::HighPass, 5000.f, 5000.f,
                   0.7f, 41),
        s[0], 0.2f);
  }
  return Finish(std::move(b), 0.75f);
}

Buffer BoxOpen() {
  Buffer b = Crackle(0.13f, 30, 1500.f, 4500.f, 51);  // tape coming off
  Buffer flap =
      NoiseBurst(0.16f, {0.05f, 0.08f, 0.4f, 0.08f}, FilterKind::BandPass, 350.f, 1700.f, 1.1f, 52);
  // The flap begins before the tape noise ends at 0.13 s, so the two run together; the knock at
  // 0.27 s lands as the flap dies away.
  Mix(b, flap, 0.1, 0.9f);
  Voice knock = Tone(Wave::Sine, 150.f, 0.05f, {0.002f, 0.08f, 0.f, 0.05f});
  knock.hzEnd = 85.f;
  Add(b, knock, 0.27, 0.5f);
  return Finish(std::move(b), 0.7f, 7000.f);
}

Buffer BoxClose() {
  Buffer b =
      NoiseBurst(0.12f, {0.04f, 0.06f, 0.5f, 0.03f}, FilterKind::BandPass, 1600.f, 380.f, 1.1f, 61);
  // Scaled before the thump is mixed in, so that only the swish gets quieter.
  Gain(b, 0.7f);
  Voice thump = Tone(Wave::Sine, 125.f, 0.06f, {0.002f, 0.12f, 0.f, 0.06f});
  thump.hzEnd = 55.f;
  Add(b, thump, 0.11, 1.f);
  Mix(b,
      NoiseBurst(0.04f, {0.001f, 0.03f, 0.f, 0.02f}, FilterKind::LowPass, 700.f, 500.f, 0.7f, 62),
      0.11, 0.6f);
  return Finish(std::move(b), 0.75f);
}

Buffer Throw() {
  Buffer up =
      NoiseBurst(0.2f, {0.12f, 0.1f, 1.f, 0.02f}, FilterKind::BandPass, 300.f, 2000.f, 1.3f, 71);
  Buffer down =
      NoiseBurst(0.18f, {0.01f, 0.08f, 0.8f, 0.1f}, FilterKind::BandPass, 2000.f, 500.f, 1.3f, 72);
  Buffer b;
  // The two sweeps join at 0.2 s, where both filters stand at 2000 Hz. The first one's short
  // release overlaps the second one's attack, so they are heard as a single pass.
  Mix(b, up, 0.0);
  Mix(b, down, 0.2);
  return Finish(std::move(b), 0.6f, 8000.f);
}

Buffer Place() {
  Buffer b;
  Voice wood = Tone(Wave::Sine, 330.f, 0.01f, {0.001f, 0.07f, 0.f, 0.05f});
  wood.hzEnd = 290.f;
  Add(b, wood, 0.0);
  // A second, quieter partial at 759 Hz fades faster than the body and gives the hard edge of the
  // contact.
  Add(b, Tone(Wave::Sine, 330.f * 2.3f, 0.01f, {0.001f, 0.025f, 0.f, 0.02f}, 0.4f), 0.0);
  Mix(b,
      NoiseBurst(0.01f, {0.0005f, 0.008f, 0.f, 0.005f}, FilterKind::BandPass, 1300.f, 1300.f, 1.f,
                 81),
      0.0, 0.35f);
  return Finish(std::move(b), 0.7f);
}

Buffer Notification() {
  Buffer b;
  const float notes[] = {79, 86};  // G5 then D6
  for (int i = 0; i < 2; ++i) {
    Add(b, Bell(notes[i], 0.5f, 0.55f, 2.f, 1.f, 0.12f), 0.16 * i);
    Add(b, Tone(Wave::Sine, MidiToHz(notes[i] - 12), 0.3f, {0.01f, 0.4f, 0.f, 0.2f}), 0.16 * i,
        0.25f);
  }
  return Finish(std::move(b), 0.8f);
}

// The little bell over a shop door: two quick strikes of a bright, inharmonic bell.
Buffer DoorBell() {
  Buffer b;
  for (int i = 0; i < 2; ++i) {
    Add(b, Bell(88.f, 0.05f, 0.5f, 2.76f, 1.4f, 0.1f), 0.11 * i, i ? 0.7f : 1.f);
    // The upper bell comes 4 ms after the lower one, which slightly loosens the strike.
    Add(b, Bell(95.f, 0.03f, 0.3f, 3.1f, 0.8f, 0.06f), 0.11 * i + 0.004, 0.35f);
  }
  return Finish(std::move(b), 0.75f);
}

Buffer Remover() {
  Buffer b =
      NoiseBurst(0.3f, {0.01f, 0.25f, 0.f, 0.1f}, FilterKind::LowPass, 4500.f, 500.f, 0.8f, 91);
  Gain(b, 0.6f);
  Voice rise = Tone(Wave::Triangle, 420.f, 0.3f, {0.02f, 0.3f, 0.3f, 0.08f}, 0.3f);
  rise.hzEnd = 1700.f;
  Add(b, rise, 0.0);
  Rng rng(92);
  const int pentatonic[] = {0, 2, 4, 7, 9};
  for (int i = 0; i < 9; ++i) {
    // The first five notes use the octave from 84 and the last four the one from 96, so the
    // sparkle climbs although each step is random. The drawn index must stay below 5, the size of
    // the scale.
    const int n = 84 + 12 * (i / 5) + pentatonic[rng.Range(0, 5)];
    Add(b, Bell(static_cast<float>(n), 0.03f, 0.12f, 3.f, 0.6f, 0.05f), 0.12 + 0.04 * i,
        0.35f + 0.1f * rng.Uniform());
  }
  return Finish(std::move(b), 0.75f);
}

}  // namespace

// Names must match exactly. A new effect needs an entry here and in kEffectSounds, since
// MakeGameSound checks that list before it calls this.
Buffer MakeEffect(std::string_view name) {
  struct Entry {
    std::string_view name;
    Buffer (*make)();
  };
  static constexpr Entry kTable[] = {
      {"click", Click},     {"keyBeep", KeyBeep},   {"accept", Accept},
      {"error", Error},     {"cash", Cash},         {"note", Note},
      {"coin", Coin},       {"boxOpen", BoxOpen},   {"boxClose", BoxClose},
      {"throw", Throw},     {"place", Place},       {"notification", Notification},
      {"remover", Remover}, {"doorBell", DoorBell},
  };
  for (const Entry& e : kTable)
    if (e.name == name) return e.make();
  return {};
}

}  // namespace content::audio
