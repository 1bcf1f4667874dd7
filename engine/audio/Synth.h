#pragma once
// A small synthesizer for making clips in code: oscillators, envelopes, pitch sweeps, filters,
// note and chord helpers, echo and reverb, levels. Everything is deterministic: the same calls
// give the same samples on every run.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
}

namespace eng::synth {

inline constexpr int kRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Equal temperament, 69 = A4 = 440 Hz.
float MidiToHz(float note);
std::size_t Frames(double seconds);

// A small fast generator for noise and composition choices (xorshift32).
class Rng {
 public:
  explicit Rng(std::uint32_t seed = 1) : s_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t Next();
  float Uniform();            // [0, 1)
  float Bipolar();            // [-1, 1)
  int Range(int lo, int hi);  // [lo, hi), lo when empty
  bool Chance(float p) { return Uniform() < p; }

 private:
  std::uint32_t s_;
};

// Attack, decay, sustain, release. Attack is linear; decay and release are exponential, the
// release reaching exactly 0 at its end.
struct Adsr {
  float attack = 0.005f;  // seconds (at least 1 ms is used, so no note starts with a click)
  float decay = 0.1f;     // seconds to fall (most of the way) to the sustain level
  float sustain = 1.f;    // level while held, 0 to 1
  float release = 0.05f;  // seconds after the gate closes
  // Level `t` seconds after the note starts, for a note held `gate` seconds.
  float At(float t, float gate) const;
};

// One note: an oscillator with an envelope, an optional pitch sweep, vibrato and sine
// frequency modulation (bells, electric piano).
struct Voice {
  Wave wave = Wave::Sine;
  float hz = 440.f;
  float hzEnd = 0.f;  // exponential pitch sweep to this; 0: no sweep
  float sweep = 0.f;  // seconds the sweep takes; 0: the whole note
  float gate = 0.2f;  // seconds held before the release
  Adsr env;
  float gain = 1.f;
  float pulseWidth = 0.5f;  // square wave duty cycle
  float vibratoHz = 0.f;
  float vibratoCents = 0.f;
  float fmRatio = 0.f;     // modulator frequency / carrier frequency; 0: no modulation
  float fmIndex = 0.f;     // modulation depth in radians
  float fmDecay = 0.f;     // seconds for the depth to fall by e; 0: constant
  std::uint32_t seed = 1;  // noise wave

  float length() const { return gate + env.release; }
  Voice At(float midiNote) const;  // a copy at another pitch (a sweep keeps its ratio)
};

using Buffer = std::vector<float>;  // mono samples at kRate

struct Stereo {
  Buffer left, right;
  std::size_t frames() const { return left.size(); }
  void Resize(std::size_t n) {
    left.resize(n, 0.f);
    right.resize(n, 0.f);
  }
};

// Notes.
Buffer Render(const Voice& v);
// Mixes a note in at `at` seconds, growing the buffer as needed. pan: -1 left to 1 right.
void Add(Buffer& dst, const Voice& v, double at, float gain = 1.f);
void Add(Stereo& dst, const Voice& v, double at, float gain = 1.f, float pan = 0.f);
void Mix(Buffer& dst, std::span<const float> src, double at, float gain = 1.f);
void Mix(Stereo& dst, std::span<const float> src, double at, float gain = 1.f, float pan = 0.f);
void Mix(Stereo& dst, const Stereo& src, double at, float gain = 1.f);

// Chords: intervals in semitones above the root.
namespace chord {
inline constexpr int kMajor[] = {0, 4, 7};
inline constexpr int kMinor[] = {0, 3, 7};
inline constexpr int kSus2[] = {0, 2, 7};
inline constexpr int kMaj7[] = {0, 4, 7, 11};
inline constexpr int kMin7[] = {0, 3, 7, 10};
inline constexpr int kDom7[] = {0, 4, 7, 10};
inline constexpr int kMaj9[] = {0, 4, 7, 11, 14};
inline constexpr int kMin9[] = {0, 3, 7, 10, 14};
inline constexpr int kDom9[] = {0, 4, 7, 10, 14};
inline constexpr int kSix9[] = {0, 4, 7, 9, 14};
}  // namespace chord
// MIDI notes of a chord; each inversion moves the lowest note up an octave.
std::vector<int> Chord(int root, std::span<const int> intervals, int inversion = 0);
// Plays the notes together, or spread by `strum` seconds from the lowest; the chord's level is
// `gain` whatever its size.
void AddChord(Stereo& dst, std::span<const int> notes, const Voice& v, double at, float gain = 1.f,
              float strum = 0.f, float spread = 0.f);

// Filters: a state-variable filter that stays stable while its cutoff moves. Each passes its
// band at unity gain; q above 0.7071 adds a resonant peak (low and high pass) or narrows the band.
enum class FilterKind { LowPass, HighPass, BandPass };
class Filter {
 public:
  Filter(FilterKind kind, float cutoffHz, float q = 0.7071f);
  void SetCutoff(float hz, float q);
  float Process(float x);

 private:
  FilterKind kind_;
  float g_ = 0, k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0;
};
void ApplyFilter(std::span<float> buf, FilterKind kind, float cutoffHz, float q = 0.7071f);
// The cutoff moves exponentially from `fromHz` to `toHz` over the buffer.
void ApplyFilterSweep(std::span<float> buf, FilterKind kind, float fromHz, float toHz,
                      float q = 0.7071f);
inline void LowPass(std::span<float> b, float hz) { ApplyFilter(b, FilterKind::LowPass, hz); }
inline void HighPass(std::span<float> b, float hz) { ApplyFilter(b, FilterKind::HighPass, hz); }

// Space.
// Mixes a mono sound in with `repeats` echoes `delay` seconds apart, bouncing between the sides,
// each `feedback` times as loud as the one before; the echoes are darker than the sound.
void AddEchoes(Stereo& dst, Buffer sound, double at, float gain, float pan, double delay,
               int repeats, float feedback);
// A small room: `mix` of wet signal; `size` 0 to 1 sets the decay.
void Reverb(Stereo& s, float size, float mix);

// Levels.
float Peak(std::span<const float> b);
float Peak(const Stereo& s);
float Rms(std::span<const float> b);
void Gain(std::span<float> b, float g);
void Normalize(std::span<float> b, float peak = 0.89f);  // silence stays silent
void Normalize(Stereo& s, float peak = 0.89f);
void FadeIn(std::span<float> b, double seconds);
void FadeOut(std::span<float> b, double seconds);
// Folds what rings on past `loopFrames` back onto the start and cuts there, so the clip loops
// without a seam.
void WrapTail(Stereo& s, std::size_t loopFrames);
void WrapTail(Buffer& b, std::size_t loopFrames);

// Clips: mono as float, stereo as 16-bit (half the memory, the device's own format).
std::shared_ptr<AudioClip> ToClip(std::string name, std::span<const float> mono);
std::shared_ptr<AudioClip> ToClip(std::string name, const Stereo& s, float gain = 1.f);

}  // namespace eng::synth
