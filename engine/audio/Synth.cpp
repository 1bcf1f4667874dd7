/*
 * Makes sounds by arithmetic: renders oscillator voices with envelopes into float buffers, shapes
 * them with filters, echoes, reverb and fades, and packs the result into clips. The Add and Mix
 * functions sum into what a buffer already holds and lengthen it when needed, so a piece is
 * layered at start times given in seconds. RenderCore() does the work for Render() and for both
 * forms of Add() that take a voice. Sums may pass 1 along the way; only the stereo ToClip() clamps
 * them, so levels are best settled with Normalize() before that.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace eng::synth {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
// How far (in time constants) decays and releases fall: e^-4.6 is about -40 dB.
constexpr float kDecayDepth = 4.6f;
// e^-3 is about 0.05; Adsr::At() also multiplies by a straight line that reaches 0, which finishes
// the fall.
constexpr float kReleaseDepth = 3.f;

// Decays that reach denormal numbers slow the arithmetic a hundredfold: stop them at zero.
inline float Flush(float x) { return std::fabs(x) < 1e-12f ? 0.f : x; }

// x minus its whole part, for x >= 0; branch-free so that loops over it vectorise.
inline float Frac(float x) { return x - static_cast<float>(static_cast<int>(x)); }
// Any x above -8 (phases plus a modulation of a few cycles).
inline float Wrap01(float x) { return Frac(x + 8.f); }

// sin(2 pi p) for p in [0, 1): folded to a quarter wave, then a 9th-order series (error below
// 4e-6), with no table and no branch.
inline float Sin01(float p) {
  // At p = 0.25, x and a are both 0.5 and z is pi/2, the peak. At p = 0.75, x is -0.5, and copying
  // its sign turns the same peak into -1.
  const float x = 1.f - 2.f * p;                          // sin(2 pi p) = sin(pi x)
  const float a = 0.5f - std::fabs(std::fabs(x) - 0.5f);  // sin(pi |x|) = sin(pi a), a in [0, 0.5]
  const float z = std::numbers::pi_v<float> * a;
  const float z2 = z * z;
  const float s =
      z * (1.f + z2 * (-1.f / 6 + z2 * (1.f / 120 + z2 * (-1.f / 5040 + z2 * (1.f / 362880)))));
  return std::copysign(s, x);
}

// Band-limits the jump of a square or saw wave at phase 0 (polynomial step).
inline float Blep(float t, float dt) {
  // Just after the jump the result climbs from -1 to 0, and just before it from 0 to 1. Added to a
  // step from -1 to 1, it makes both sides meet at 0, which spreads the jump over about two
  // samples.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

// At() divides by the attack, so it never goes below 1 ms; that also softens the click of an
// instant start.
float AttackSeconds(const Adsr& e) { return std::max(e.attack, 0.001f); }

// Pitch, vibrato, modulation depth and envelope move at this control rate; the oscillators run
// per sample within a block.
constexpr std::size_t kBlock = 32;

// Carried from block to block so that the wave goes on without a seam. Phases are in cycles, from
// 0 to below 1.
struct Osc {
  float phase = 0.f, modPhase = 0.f;
  Rng rng;
};

// One block of the raw oscillator at a fixed step `dt` (cycles per sample); the FM depth goes
// linearly from idx0 to idx1 over the block.
template <Wave W, bool Fm>
void OscBlock(const Voice& v, Osc& o, float dt, float idx0, float idx1, float* out, std::size_t n) {
  float phase = o.phase;
  if constexpr (W == Wave::Sine) {
    if constexpr (Fm) {
      const float mod = o.modPhase;
      // Half a cycle per sample is the highest frequency the rate can carry, so the modulator
      // stops there.
      const float mdt = std::min(dt * v.fmRatio, 0.5f);
      const float didx = n ? (idx1 - idx0) / n : 0.f;
      const int count = static_cast<int>(n);  // a signed index lets the loop vectorise
      for (int i = 0; i < count; ++i) {
        // Phases come from the index and not from a running sum, so no pass depends on the one
        // before and the loop can vectorise.
        const float fi = static_cast<float>(i);
        const float m = Sin01(Frac(mod + mdt * fi));
        out[i] = Sin01(Wrap01(Frac(phase + dt * fi) + (idx0 + didx * fi) * m));
      }
      o.modPhase = Frac(mod + mdt * n);
    } else {
      const int count = static_cast<int>(n);
      for (int i = 0; i < count; ++i) out[i] = Sin01(Frac(phase + dt * static_cast<float>(i)));
    }
    phase = Frac(phase + dt * n);
  } else if constexpr (W == Wave::Square) {
    const float pw = std::clamp(v.pulseWidth, 0.05f, 0.95f);
    for (std::size_t i = 0; i < n; ++i) {
      float x = phase < pw ? 1.f : -1.f;
      x += Blep(phase, dt);
      // p2 is the phase measured from the falling edge: it wraps to 0 when phase reaches pw. The
      // fall needs the opposite correction to the rise, hence the subtraction.
      float p2 = phase + 1.f - pw;
      if (p2 >= 1.f) p2 -= 1.f;
      out[i] = x - Blep(p2, dt);
      phase += dt;
      if (phase >= 1.f) phase -= 1.f;
    }
  } else if constexpr (W == Wave::Saw) {
    for (std::size_t i = 0; i < n; ++i) {
      // The saw drops from 1 to -1 at the wrap, so the correction is subtracted.
      out[i] = 2.f * phase - 1.f - Blep(phase, dt);
      phase += dt;
      if (phase >= 1.f) phase -= 1.f;
    }
  } else if constexpr (W == Wave::Triangle) {
    for (std::size_t i = 0; i < n; ++i) {
      // The shift makes the wave start at 0 and rise, as the sine does: phase 0 gives p = 0.75 and
      // output 0, phase 0.25 gives the peak of 1.
      float p = phase + 0.75f;
      if (p >= 1.f) p -= 1.f;
      out[i] = 4.f * std::fabs(p - 0.5f) - 1.f;
      phase += dt;
      if (phase >= 1.f) phase -= 1.f;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = o.rng.Bipolar();
  }
  o.phase = phase;
}

using OscFn = void (*)(const Voice&, Osc&, float, float, float, float*, std::size_t);

// Chosen once per voice, which keeps the wave test out of the sample loops. Only the sine has an
// FM form, and it is used only when both ratio and index have an effect.
OscFn PickOsc(const Voice& v) {
  switch (v.wave) {
    case Wave::Sine:
      return v.fmRatio > 0.f && v.fmIndex != 0.f ? OscBlock<Wave::Sine, true>
                                                 : OscBlock<Wave::Sine, false>;
    case Wave::Square:
      return OscBlock<Wave::Square, false>;
    case Wave::Saw:
      return OscBlock<Wave::Saw, false>;
    case Wave::Triangle:
      return OscBlock<Wave::Triangle, false>;
    case Wave::Noise:
    default:
      return OscBlock<Wave::Noise, false>;
  }
}

// Renders `v` into out (and outR when given), adding gain-scaled samples.
void RenderCore(const Voice& v, float* outL, float* outR, std::size_t n, float gl, float gr) {
  const OscFn osc = PickOsc(v);
  Osc o{0.f, 0.f, Rng(v.seed)};
  // Without a sweep time of its own, the glide lasts as long as the voice.
  const float sweepSeconds = v.sweep > 0.f ? v.sweep : v.length();
  const bool sweep = v.hzEnd > 0.f && v.hz > 0.f && sweepSeconds > 0.f;
  // Cents to a relative change in pitch, to first order: 100 cents give about 0.058.
  const float vibDepth = v.vibratoCents * std::numbers::ln2_v<float> / 1200.f;
  const float fmIndex = v.fmIndex / kTwoPi;  // in cycles
  auto depthAt = [&](float t) {
    return v.fmDecay > 0.f ? fmIndex * std::exp(-t / v.fmDecay) : fmIndex;
  };
  float buf[kBlock];
  float level0 = v.env.At(0.f, v.gate), depth0 = depthAt(0.f);
  for (std::size_t b = 0; b < n; b += kBlock) {
    const std::size_t m = std::min(kBlock, n - b);
    const float t1 = static_cast<float>(b + m) / kRate;
    // Pitch is taken at the middle of the block, while envelope and FM depth are taken at its
    // edges and joined by straight lines.
    const float tm = (static_cast<float>(b) + 0.5f * m) / kRate;
    float hz = v.hz;
    // Glides by equal ratios, as the ear hears pitch: from 400 to 100 Hz it passes 200 halfway.
    // The min() holds the end pitch once the sweep is over.
    if (sweep) hz *= std::pow(v.hzEnd / v.hz, std::min(tm / sweepSeconds, 1.f));
    if (vibDepth != 0.f) hz *= 1.f + vibDepth * Sin01(Wrap01(v.vibratoHz * tm));
    const float depth1 = depthAt(t1);
    osc(v, o, std::min(hz / kRate, 0.5f), depth0, depth1, buf, m);
    depth0 = depth1;
    // The envelope, straight between block edges.
    const float level1 = v.env.At(t1, v.gate);
    const float step = (level1 - level0) / m;
    const float g0 = level0 * v.gain, gs = step * v.gain;
    float* l = outL + b;
    const int count = static_cast<int>(m);
    if (outR) {
      float* r = outR + b;
      for (int i = 0; i < count; ++i) {
        const float y = buf[i] * (g0 + gs * static_cast<float>(i));
        l[i] += y * gl;
        r[i] += y * gr;
      }
    } else {
      for (int i = 0; i < count; ++i) l[i] += buf[i] * (g0 + gs * static_cast<float>(i)) * gl;
    }
    // The next block starts at the level where this one ended, so the envelope has no steps.
    level0 = level1;
  }
}

void PanGains(float pan, float& gl, float& gr) {
  // Pan becomes an angle from 0 to pi/2, which keeps the total power even. The centre gives a gain
  // of 1 on both sides, hard left about 1.41 and 0.
  const float a = (std::clamp(pan, -1.f, 1.f) + 1.f) * std::numbers::pi_v<float> / 4.f;
  gl = std::cos(a) * std::numbers::sqrt2_v<float>;
  gr = std::sin(a) * std::numbers::sqrt2_v<float>;
}

void Grow(Buffer& b, std::size_t n) {
  if (b.size() < n) b.resize(n, 0.f);
}
void Grow(Stereo& s, std::size_t n) {
  if (s.frames() < n) s.Resize(n);
}

}  // namespace

// Note 69 is 440 Hz and 12 notes double it, so note 81 is 880.
float MidiToHz(float note) { return 440.f * std::exp2((note - 69.f) / 12.f); }

std::size_t Frames(double seconds) {
  // Zero and negative times give 0, so a sound placed before the start begins at frame 0.
  return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kRate));
}

std::uint32_t Rng::Next() {
  // Xorshift: a state of 0 would stay 0 for good, but no other state ever leads to it.
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}
// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float Rng::Uniform() { return (Next() >> 8) * (1.f / 16777216.f); }
float Rng::Bipolar() { return Uniform() * 2.f - 1.f; }
int Rng::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The upper bound is left out: Range(3, 7) gives 3 to 6.
  return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo));
}

float Adsr::At(float t, float gate) const {
  if (t < 0.f) return 0.f;
  const float a = AttackSeconds(*this);
  const float s = std::clamp(sustain, 0.f, 1.f);
  auto held = [&](float x) {
    if (x < a) return x / a;
    return decay <= 0.f ? s : s + (1.f - s) * std::exp(-kDecayDepth * (x - a) / decay);
  };
  if (t < gate) return held(t);
  const float u = release > 0.f ? (t - gate) / release : 1.f;
  if (u >= 1.f) return 0.f;
  // The release starts from the level reached at the gate, so a note cut short does not jump: with
  // an attack of 0.1 s and a gate of 0.05 s it falls from 0.5. The last factor brings it to
  // exactly 0.
  return held(gate) * std::exp(-kReleaseDepth * u) * (1.f - u);
}

Voice Voice::At(float midiNote) const {
  Voice v = *this;
  const float hz2 = MidiToHz(midiNote);
  // Keeps the ratio of the glide: a voice from 440 to 220 Hz moved to note 81 goes from 880 to
  // 440. It uses the old hz, so it must come before that is replaced.
  if (hzEnd > 0.f && hz > 0.f) v.hzEnd = hzEnd * hz2 / hz;
  v.hz = hz2;
  return v;
}

Buffer Render(const Voice& v) {
  Buffer b(Frames(v.length()), 0.f);
  RenderCore(v, b.data(), nullptr, b.size(), 1.f, 0.f);
  return b;
}

void Add(Buffer& dst, const Voice& v, double at, float gain) {
  const std::size_t start = Frames(at), n = Frames(v.length());
  // Must come before data() is taken, since growing may move the samples.
  Grow(dst, start + n);
  RenderCore(v, dst.data() + start, nullptr, n, gain, 0.f);
}

void Add(Stereo& dst, const Voice& v, double at, float gain, float pan) {
  const std::size_t start = Frames(at), n = Frames(v.length());
  Grow(dst, start + n);
  float gl, gr;
  PanGains(pan, gl, gr);
  RenderCore(v, dst.left.data() + start, dst.right.data() + start, n, gain * gl, gain * gr);
}

void Mix(Buffer& dst, std::span<const float> src, double at, float gain) {
  const std::size_t start = Frames(at);
  // src must not view dst itself, because growing could leave it pointing at freed memory.
  Grow(dst, start + src.size());
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void Mix(Stereo& dst, std::span<const float> src, double at, float gain, float pan) {
  const std::size_t start = Frames(at);
  Grow(dst, start + src.size());
  float gl, gr;
  PanGains(pan, gl, gr);
  gl *= gain;
  gr *= gain;
  for (std::size_t i = 0; i < src.size(); ++i) {
    dst.left[start + i] += src[i] * gl;
    dst.right[start + i] += src[i] * gr;
  }
}

void Mix(Stereo& dst, const Stereo& src, double at, float gain) {
  const std::size_t start = Frames(at);
  Grow(dst, start + src.frames());
  for (std::size_t i = 0; i < src.frames(); ++i) {
    dst.left[start + i] += src.left[i] * gain;
    dst.right[start + i] += src.right[i] * gain;
  }
}

std::vector<int> Chord(int root, std::span<const int> intervals, int inversion) {
  std::vector<int> notes;
  for (int i : intervals) notes.push_back(root + i);
  // Each turn lifts the lowest note by an octave: 60, 64, 67 inverted once becomes 64, 67, 72.
  // Sorting inside the loop finds the new lowest note each time.
  for (int k = 0; k < inversion && !notes.empty(); ++k) {
    std::sort(notes.begin(), notes.end());
    notes.front() += 12;
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

void AddChord(Stereo& dst, std::span<const int> notes, const Voice& v, double at, float gain,
              float strum, float spread) {
  if (notes.empty()) return;
  // Dividing by the root of the count keeps the loudness of large and small chords close: four
  // notes at gain 1 get 0.5 each.
  const float each = gain / std::sqrt(static_cast<float>(notes.size()));
  const std::size_t n = notes.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Notes are spaced evenly across the field: three with a spread of 0.6 sit at -0.6, 0 and 0.6.
    // A single note stays central, which also avoids dividing by zero.
    const float pan = n > 1 ? spread * (2.f * i / (n - 1) - 1.f) : 0.f;
    Add(dst, v.At(static_cast<float>(notes[i])), at + strum * i, each, pan);
  }
}

Filter::Filter(FilterKind kind, float cutoffHz, float q) : kind_(kind) { SetCutoff(cutoffHz, q); }

void Filter::SetCutoff(float hz, float q) {
  // The tangent below shoots up at half the sample rate, so the cutoff is held just under it. The
  // filter's memory is left alone, so the cutoff may change in mid-sound.
  hz = std::clamp(hz, 10.f, 0.49f * kRate);
  g_ = std::tan(std::numbers::pi_v<float> * hz / kRate);
  k_ = 1.f / std::max(q, 0.05f);
  a1_ = 1.f / (1.f + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

// A state-variable filter: v1 is the band-pass part, v2 the low-pass part, and the high-pass is
// what remains of the input. ic1_ and ic2_ carry over between calls, so samples must arrive in
// order and each signal needs its own Filter.
float Filter::Process(float v0) {
  const float v3 = v0 - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = Flush(2.f * v1 - ic1_);
  ic2_ = Flush(2.f * v2 - ic2_);
  switch (kind_) {
    case FilterKind::LowPass:
      return v2;
    case FilterKind::BandPass:
      return k_ * v1;  // unity gain at the centre
    case FilterKind::HighPass:
    default:
      return v0 - k_ * v1 - v2;
  }
}

void ApplyFilter(std::span<float> buf, FilterKind kind, float cutoffHz, float q) {
  Filter f(kind, cutoffHz, q);
  for (float& x : buf) x = f.Process(x);
}

void ApplyFilterSweep(std::span<float> buf, FilterKind kind, float fromHz, float toHz, float q) {
  Filter f(kind, fromHz, q);
  const std::size_t n = buf.size();
  constexpr std::size_t kBlock = 32;  // coefficients change smoothly enough at this rate
  for (std::size_t i = 0; i < n; ++i) {
    // The cutoff moves by equal ratios, so both frequencies must be above zero. A single sample
    // keeps fromHz, as n - 1 would be 0.
    if (i % kBlock == 0 && n > 1)
      f.SetCutoff(fromHz * std::pow(toHz / fromHz, static_cast<float>(i) / (n - 1)), q);
    buf[i] = f.Process(buf[i]);
  }
}

void AddEchoes(Stereo& dst, Buffer sound, double at, float gain, float pan, double delay,
               int repeats, float feedback) {
  Mix(dst, sound, at, gain, pan);
  if (repeats <= 0) return;
  const float side = pan <= 0.f ? 0.6f : -0.6f;
  // The dry sound is already mixed in. The buffer was passed by value, so dulling it for the
  // repeats leaves the caller's copy as it was.
  LowPass(sound, 4000.f);
  for (int k = 1; k <= repeats; ++k) {
    // With gain 1 and feedback 0.5 the repeats come at 0.5, 0.25 and so on. They switch sides each
    // time, the first opposite to the dry sound.
    gain *= feedback;
    Mix(dst, sound, at + delay * k, gain, k % 2 ? side : -side);
  }
}

namespace {
// A delay line that returns what entered buf.size() samples ago and feeds it back through a
// one-pole low-pass, so later echoes lose treble. buf must have its size before the first call.
struct Comb {
  std::vector<float> buf;
  std::size_t i = 0;
  float store = 0.f;
  float Process(float x, float fb, float damp) {
    const float y = buf[i];
    store = y * (1.f - damp) + store * damp;
    buf[i] = x + store * fb;
    if (++i == buf.size()) i = 0;
    return y;
  }
};
struct Allpass {
  std::vector<float> buf;
  std::size_t i = 0;
  float Process(float x) {
    const float b = buf[i];
    buf[i] = x + b * 0.5f;
    if (++i == buf.size()) i = 0;
    return b - x;
  }
};
}  // namespace

void Reverb(Stereo& s, float size, float mix) {
  static constexpr std::size_t kCombs[] = {1116, 1277, 1422, 1557};
  static constexpr std::size_t kAllpasses[] = {556, 341};
  constexpr std::size_t kStereoSpread = 23;
  // Ranges from 0.7 to 0.98; it has to stay below 1 for the tail to die away.
  const float fb = 0.7f + 0.28f * std::clamp(size, 0.f, 1.f);
  constexpr float kDamp = 0.35f, kInput = 0.03f;
  Comb cl[4], cr[4];
  Allpass al[2], ar[2];
  for (int k = 0; k < 4; ++k) {
    cl[k].buf.assign(kCombs[k], 0.f);
    // The right side's lines are 23 samples longer, so the two tails differ and sound wide even
    // from a mono input.
    cr[k].buf.assign(kCombs[k] + kStereoSpread, 0.f);
  }
  for (int k = 0; k < 2; ++k) {
    al[k].buf.assign(kAllpasses[k], 0.f);
    ar[k].buf.assign(kAllpasses[k] + kStereoSpread, 0.f);
  }
  // Works in place and adds no frames, so the tail is cut where the buffer ends; leave silence
  // there for it to ring into.
  for (std::size_t i = 0; i < s.frames(); ++i) {
    const float in = (s.left[i] + s.right[i]) * kInput;
    float wl = 0.f, wr = 0.f;
    for (int k = 0; k < 4; ++k) {
      wl += cl[k].Process(in, fb, kDamp);
      wr += cr[k].Process(in, fb, kDamp);
    }
    for (int k = 0; k < 2; ++k) {
      wl = al[k].Process(wl);
      wr = ar[k].Process(wr);
    }
    s.left[i] += wl * mix;
    s.right[i] += wr * mix;
  }
}

float Peak(std::span<const float> b) {
  float p = 0.f;
  for (float x : b) p = std::max(p, std::fabs(x));
  return p;
}
float Peak(const Stereo& s) { return std::max(Peak(s.left), Peak(s.right)); }

float Rms(std::span<const float> b) {
  if (b.empty()) return 0.f;
  double sum = 0;
  for (float x : b) sum += double(x) * x;
  return static_cast<float>(std::sqrt(sum / b.size()));
}

void Gain(std::span<float> b, float g) {
  for (float& x : b) x *= g;
}

void Normalize(std::span<float> b, float peak) {
  const float p = Peak(b);
  if (p > 0.f) Gain(b, peak / p);
}

void Normalize(Stereo& s, float peak) {
  const float p = Peak(s);
  // Silence is left as it is, which avoids dividing by zero. One factor serves both sides, so the
  // stereo balance holds.
  if (p <= 0.f) return;
  Gain(s.left, peak / p);
  Gain(s.right, peak / p);
}

void FadeIn(std::span<float> b, double seconds) {
  const std::size_t n = std::min(b.size(), Frames(seconds));
  for (std::size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / n;
}

void FadeOut(std::span<float> b, double seconds) {
  const std::size_t n = std::min(b.size(), Frames(seconds));
  // Counts back from the end, so the last sample becomes 0.
  for (std::size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / n;
}

void WrapTail(Buffer& b, std::size_t loopFrames) {
  if (loopFrames == 0) {
    b.clear();
    return;
  }
  // The tail is laid over the start, so the loop runs on without a cut: with 100 loop frames,
  // frame 130 adds to 30 and frame 250 to 50.
  for (std::size_t i = loopFrames; i < b.size(); ++i) b[i % loopFrames] += b[i];
  b.resize(loopFrames, 0.f);
}

void WrapTail(Stereo& s, std::size_t loopFrames) {
  WrapTail(s.left, loopFrames);
  WrapTail(s.right, loopFrames);
}

std::shared_ptr<AudioClip> ToClip(std::string name, std::span<const float> mono) {
  return AudioClip::FromFloat(std::move(name), std::vector<float>(mono.begin(), mono.end()), 1,
                              kRate);
}

std::shared_ptr<AudioClip> ToClip(std::string name, const Stereo& s, float gain) {
  std::vector<std::int16_t> pcm(s.frames() * 2);
  auto q = [gain](float x) {
    const float y = std::clamp(x * gain, -1.f, 1.f) * 32767.f;
    // The cast drops the fraction, so half is added away from zero first to round to the nearest:
    // 0.5 scales to 16383.5 and becomes 16384.
    return static_cast<std::int16_t>(y + (y < 0.f ? -0.5f : 0.5f));
  };
  for (std::size_t i = 0; i < s.frames(); ++i) {
    pcm[2 * i] = q(s.left[i]);
    pcm[2 * i + 1] = q(s.right[i]);
  }
  return AudioClip::FromInt16(std::move(name), std::move(pcm), 2, kRate);
}

}  // namespace eng::synth
