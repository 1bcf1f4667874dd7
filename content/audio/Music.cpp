/*
 * Synthesises a looping stereo track from a style made of tempo, chords, instruments and a random
 * seed. MakeMusic renders keys, bass and drums for one pass through the chords, folds what rings
 * past the end onto the start, lays copies end to end, then writes a melody over the whole length
 * and folds again. The parts share one Ctx with the timing, the buffers and a single random
 * generator, so the order of the calls and the number of draws in each part decide the notes and
 * levels that follow.
 */
#include "content/audio/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace content::audio {

using namespace eng::synth;

namespace {

enum class Keys { ElectricPiano, Pad, Pluck };
enum class Lead { Vibes, Flute, Marimba };
enum class Groove { Lounge, Bossa, Chill };

// The intervals in kind are semitones above root. The span only views them, so the array behind it
// has to outlive the Style.
struct Step {
  int root;
  std::span<const int> kind;
};

struct Style {
  float bpm;
  // Has to be a whole multiple of the progression's length, since MakeMusic divides the two as
  // integers: 16 bars over 8 chords give 2 passes. AddMelody also leaves 4 bars free and fills the
  // rest in pairs, so the count must be even.
  int bars;
  std::vector<Step> progression;  // one chord per bar, repeated
  int key;                        // pitch class of the scale's tonic
  Keys keys;
  Lead lead;
  Groove groove;
  float swing;  // 0 straight, 0.33 full triplet feel
  std::uint32_t seed;
};

constexpr int kMajorScale[] = {0, 2, 4, 5, 7, 9, 11};

// ---- Instruments -------------------------------------------------------------------------

Voice Make(Wave w, Adsr env, float fmRatio = 0, float fmIndex = 0, float fmDecay = 0) {
  Voice v;
  v.wave = w;
  v.env = env;
  v.fmRatio = fmRatio;
  v.fmIndex = fmIndex;
  v.fmDecay = fmDecay;
  return v;
}

Voice KeysVoice(Keys k) {
  switch (k) {
    case Keys::ElectricPiano:
      return Make(Wave::Sine, {0.003f, 1.1f, 0.18f, 0.35f}, 1.f, 1.5f, 0.3f);
    case Keys::Pluck:
      return Make(Wave::Sine, {0.002f, 0.6f, 0.f, 0.2f}, 2.f, 2.2f, 0.07f);
    case Keys::Pad:
    default: {
      Voice v = Make(Wave::Saw, {0.45f, 1.2f, 0.75f, 0.9f});
      v.vibratoHz = 0.35f;
      v.vibratoCents = 6.f;
      return v;
    }
  }
}

Voice LeadVoice(Lead l) {
  switch (l) {
    case Lead::Vibes: {
      Voice v = Make(Wave::Sine, {0.002f, 1.3f, 0.f, 0.35f}, 4.f, 0.7f, 0.1f);
      v.vibratoHz = 5.5f;
      v.vibratoCents = 5.f;
      return v;
    }
    case Lead::Flute: {
      Voice v = Make(Wave::Sine, {0.045f, 0.2f, 0.8f, 0.16f}, 1.f, 0.35f, 0.f);
      v.vibratoHz = 5.f;
      v.vibratoCents = 11.f;
      return v;
    }
    case Lead::Marimba:
    default:
      return Make(Wave::Sine, {0.001f, 0.5f, 0.f, 0.12f}, 4.f, 1.1f, 0.025f);
  }
}

Voice BassVoice() { return Make(Wave::Sine, {0.004f, 0.55f, 0.4f, 0.08f}, 1.f, 0.85f, 0.18f); }

struct Kit {
  Buffer kick, brush, hat, shaker, rim;
};

// Filters the noise after its envelope has been applied. The fixed seeds passed in leave the
// track's random generator alone, so changing a drum doesn't change the notes.
Buffer Noise(float gate, Adsr env, FilterKind kind, float hz, float q, std::uint32_t seed) {
  Voice v = Make(Wave::Noise, env);
  v.gate = gate;
  v.seed = seed;
  Buffer b = Render(v);
  ApplyFilter(b, kind, hz, q);
  return b;
}

Kit MakeKit() {
  Kit k;
  Voice kick = Make(Wave::Sine, {0.001f, 0.22f, 0.f, 0.05f});
  kick.hz = 115.f;
  kick.hzEnd = 47.f;
  kick.sweep = 0.09f;
  kick.gate = 0.25f;
  k.kick = Render(kick);
  Mix(k.kick, Noise(0.004f, {0.0005f, 0.004f, 0.f, 0.002f}, FilterKind::LowPass, 2500.f, 0.7f, 3),
      0.0, 0.25f);
  k.brush = Noise(0.2f, {0.012f, 0.16f, 0.f, 0.06f}, FilterKind::BandPass, 2800.f, 0.5f, 5);
  k.hat = Noise(0.03f, {0.001f, 0.03f, 0.f, 0.02f}, FilterKind::HighPass, 7500.f, 0.7f, 7);
  k.shaker = Noise(0.05f, {0.015f, 0.04f, 0.f, 0.03f}, FilterKind::BandPass, 6200.f, 1.2f, 9);
  Voice rim = Make(Wave::Sine, {0.001f, 0.025f, 0.f, 0.02f});
  rim.hz = 1750.f;
  rim.gate = 0.02f;
  k.rim = Render(rim);
  Mix(k.rim, Noise(0.02f, {0.001f, 0.02f, 0.f, 0.01f}, FilterKind::BandPass, 2200.f, 1.f, 11), 0.0,
      0.5f);
  return k;
}

// ---- Harmony helpers ---------------------------------------------------------------------

int PitchClass(int n) { return ((n % 12) + 12) % 12; }

bool InScale(int note, int key) {
  const int pc = PitchClass(note - key);
  return std::find(std::begin(kMajorScale), std::end(kMajorScale), pc) != std::end(kMajorScale);
}

bool InChord(int note, const Step& c) {
  for (int i : c.kind)
    if (PitchClass(note) == PitchClass(c.root + i)) return true;
  return false;
}

// The chord tone nearest `near`.
int NearestChordTone(int near, const Step& c) {
  // Searches outwards by semitones and tries the lower note first, so a tie goes down: from 62,
  // over root 48 with intervals 0, 4 and 7, both 60 and 64 are two away and 60 is returned.
  for (int d = 0; d < 12; ++d) {
    if (InChord(near - d, c)) return near - d;
    if (InChord(near + d, c)) return near + d;
  }
  return near;
}

// The note of pitch class `pc` nearest `near`.
int NearestOf(int near, int pc) {
  // d is the upward distance, 0 to 11. From 60, pitch class 5 is 5 up and gives 65; pitch class 7
  // is 7 up, so going down is shorter and gives 55.
  const int d = PitchClass(pc - near);
  return d <= 6 ? near + d : near + d - 12;
}

// Moves `steps` scale degrees from a note.
int ScaleStep(int note, int steps, int key) {
  const int dir = steps < 0 ? -1 : 1;
  // Each step walks semitones until it meets a scale note, so a start outside the scale is drawn
  // into it by the first step. Zero steps return the note untouched.
  for (int s = 0; s != steps; s += dir) {
    do note += dir;
    while (!InScale(note, key));
  }
  return note;
}

// The chord laid out close to the previous one (smooth voice leading), within [lo, hi].
std::vector<int> Voicing(const Step& c, const std::vector<int>& previous, int lo, int hi) {
  std::vector<int> best;
  float bestCost = 1e9f;
  // The first chord has no predecessor and aims for the middle of the range, 65 for AddKeys; later
  // ones aim for the mean pitch of the chord before.
  const float centre = previous.empty() ? (lo + hi) * 0.5f : [&] {
    float s = 0;
    for (int n : previous) s += n;
    return s / previous.size();
  }();
  for (int octave = -1; octave <= 1; ++octave)
    for (int inv = 0; inv < static_cast<int>(c.kind.size()); ++inv) {
      std::vector<int> v = Chord(c.root + 12 * octave, c.kind, inv);
      // Looks at the first and last notes alone, which bounds the chord as long as Chord lists its
      // notes from low to high.
      if (v.front() < lo || v.back() > hi) continue;
      float mean = 0;
      for (int n : v) mean += n;
      mean /= v.size();
      const float cost = std::fabs(mean - centre);
      if (cost < bestCost) {
        bestCost = cost;
        best = v;
      }
    }
  // When no inversion fits the range, the root position is used as it stands and may reach outside
  // lo and hi.
  if (best.empty()) best = Chord(c.root, c.kind);
  return best;
}

// Fades what rings on past `loop` to nothing over `tail` seconds, then folds it onto the start.
void LoopTail(Stereo& s, std::size_t loop, double tail) {
  // The length is set first because both fades run from loop to the end of the buffer; fading
  // before folding avoids a click where the wrapped part ends.
  s.Resize(loop + Frames(tail));
  FadeOut(std::span<float>(s.left).subspan(loop), tail);
  FadeOut(std::span<float>(s.right).subspan(loop), tail);
  WrapTail(s, loop);
}

// ---- Parts -------------------------------------------------------------------------------

struct Ctx {
  // Held by reference, so the Style has to outlive the Ctx.
  const Style& st;
  double beat, bar;
  Rng rng;
  int bars = 0;  // how many bars the part being written covers
  Stereo backing, pad, track;
  // Wraps around, so bar b + 1 after the last bar gives the first chord, and the bass leads into
  // the restart of the loop. bar must not be negative.
  const Step& ChordAt(int bar) const {
    return st.progression[static_cast<std::size_t>(bar) % st.progression.size()];
  }
  // Time of an eighth note within a bar, with swing on the off-beats.
  double Eighth(int barIndex, int eighth) const {
    const int beatIndex = eighth / 2;
    double t = barIndex * bar + beatIndex * beat;
    // Off-beats sit halfway through the beat plus half the swing: at 0.22 that is 0.61 of a beat,
    // so eighth 3 falls at 1.61 beats.
    if (eighth % 2) t += beat * (0.5 + st.swing * 0.5);
    return t;
  }
};

// voicing carries over from bar to bar, which is what keeps each chord near the one before it.
void AddKeys(Ctx& c) {
  const Voice base = KeysVoice(c.st.keys);
  std::vector<int> voicing;
  for (int b = 0; b < c.bars; ++b) {
    const Step& ch = c.ChordAt(b);
    voicing = Voicing(ch, voicing, 53, 77);
    if (c.st.keys == Keys::Pad) {
      Voice v = base;
      v.gate = static_cast<float>(c.bar * 0.92);
      // Two copies, 7 cents flat and sharp, go to opposite sides, and neighbouring notes swap
      // sides to spread the chord.
      for (float detune : {-0.07f, 0.07f})
        for (std::size_t i = 0; i < voicing.size(); ++i)
          Add(c.pad, v.At(voicing[i] + detune), b * c.bar, 0.22f,
              (i % 2 ? 0.45f : -0.45f) * (detune > 0 ? 1.f : -1.f));
      continue;
    }
    if (c.st.keys == Keys::ElectricPiano) {
      // Comping: a few patterns of (eighth, length in beats, level).
      static constexpr float kPatterns[][3][3] = {
          {{0, 1.6f, 1.f}, {3, 0.9f, 0.7f}, {5, 1.4f, 0.8f}},
          {{0, 2.5f, 1.f}, {5, 0.8f, 0.65f}, {7, 0.9f, 0.6f}},
          {{1, 1.2f, 0.85f}, {4, 1.8f, 0.9f}, {7, 0.5f, 0.5f}},
      };
      // The upper bound is the number of patterns, so it has to change with the table.
      const auto& p = kPatterns[c.rng.Range(0, 3)];
      for (auto& hit : p) {
        Voice v = base;
        v.gate = static_cast<float>(hit[1] * c.beat);
        AddChord(c.backing, voicing, v, c.Eighth(b, static_cast<int>(hit[0])), 0.5f * hit[2],
                 0.012f, 0.35f);
      }
      continue;
    }
    // Pluck: a bossa guitar figure, thumb on the root, fingers on the upper notes.
    static constexpr int kStabs[] = {0, 2, 3, 5, 6};
    Voice v = base;
    v.gate = static_cast<float>(c.beat * 0.6);
    std::vector<int> upper(voicing.begin() + (voicing.size() > 3 ? 1 : 0), voicing.end());
    for (int e : kStabs)
      AddChord(c.backing, upper, v, c.Eighth(b, e),
               (e % 2 ? 0.32f : 0.38f) + 0.05f * c.rng.Uniform(), 0.008f, 0.4f);
  }
}

void AddBass(Ctx& c) {
  const Voice base = BassVoice();
  for (int b = 0; b < c.bars; ++b) {
    const Step& ch = c.ChordAt(b);
    const Step& next = c.ChordAt(b + 1);
    const int root = 36 + PitchClass(ch.root);  // C2 to B2
    const int fifth = root + 7;
    const int nextRoot = 36 + PitchClass(next.root);
    // Approach the next chord from a scale step below or above.
    const int approach = ScaleStep(nextRoot, c.rng.Chance(0.5f) ? -1 : 1, c.st.key);
    struct N {
      int eighth;
      float beats;
      int note;
      float level;
    };
    std::vector<N> line;
    if (c.st.groove == Groove::Bossa)
      line = {{0, 1.4f, root, 1.f},
              {3, 0.45f, fifth, 0.75f},
              {4, 1.4f, fifth, 0.85f},
              {7, 0.45f, root, 0.7f}};
    else
      line = {{0, 1.8f, root, 1.f},
              {4, 1.2f, c.rng.Chance(0.5f) ? fifth : root + 12, 0.8f},
              {7, 0.45f, approach, 0.65f}};
    for (const N& n : line) {
      Voice v = base.At(static_cast<float>(n.note));
      v.gate = static_cast<float>(n.beats * c.beat);
      Add(c.backing, v, c.Eighth(b, n.eighth), 0.55f * n.level);
    }
  }
}

void AddDrums(Ctx& c, const Kit& kit) {
  for (int b = 0; b < c.bars; ++b) {
    auto hum = [&] { return 0.85f + 0.15f * c.rng.Uniform(); };
    for (int e = 0; e < 8; ++e) {
      const double t = c.Eighth(b, e);
      switch (c.st.groove) {
        case Groove::Lounge:
          if (e == 0 || e == 5) Mix(c.backing, kit.kick, t, 0.5f * hum());
          if (e == 2 || e == 6) Mix(c.backing, kit.brush, t, 0.11f * hum(), -0.15f);
          Mix(c.backing, kit.hat, t, (e % 2 ? 0.07f : 0.11f) * hum(), 0.3f);
          break;
        case Groove::Bossa: {
          if (e == 0 || e == 3 || e == 4 || e == 7)
            Mix(c.backing, kit.kick, t, (e % 4 ? 0.3f : 0.45f) * hum());
          // Clave over two bars: 3 then 2.
          static constexpr bool kClave[2][8] = {{1, 0, 0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0}};
          // The clave follows b % 2, so the progression needs an even number of bars for the two
          // halves to alternate across a repeat.
          if (kClave[b % 2][e]) Mix(c.backing, kit.rim, t, 0.14f * hum(), 0.25f);
          Mix(c.backing, kit.shaker, t, (e % 2 ? 0.09f : 0.06f) * hum(), -0.3f);
          Mix(c.backing, kit.shaker, t + c.beat * 0.25, 0.045f * hum(), -0.3f);
          break;
        }
        case Groove::Chill:
        default:
          if (e == 0 || e == 5) Mix(c.backing, kit.kick, t, 0.5f * hum());
          if (e == 4) Mix(c.backing, kit.brush, t, 0.13f * hum(), 0.1f);
          Mix(c.backing, kit.hat, t, (e % 2 ? 0.06f : 0.09f) * hum(), 0.35f);
          break;
      }
    }
  }
}

// A two-bar idea: where its notes fall (in eighths), how long they last (beats), how far each
// moves in scale steps from the last.
struct Motif {
  struct N {
    // Runs from 0 to 15 across both bars; PlayMotif splits it into a bar and an eighth within it.
    int eighth;
    float beats;
    int step;
  };
  std::vector<N> notes;
};

Motif MakeMotif(Rng& rng) {
  static const std::vector<std::pair<int, float>> kRhythms[] = {
      {{0, 1}, {3, 0.5f}, {4, 1.5f}, {8, 1}, {10, 1}, {12, 2}},
      {{1, 0.5f}, {2, 1}, {4, 2}, {9, 0.5f}, {10, 0.5f}, {11, 2.5f}},
      {{0, 1.5f}, {3, 0.5f}, {4, 0.5f}, {5, 1.5f}, {8, 3}},
      {{2, 0.5f}, {3, 0.5f}, {4, 0.5f}, {5, 1}, {7, 1}, {12, 1.5f}},
      {{0, 0.5f}, {1, 0.5f}, {2, 1.5f}, {6, 1}, {10, 0.5f}, {11, 2}},
  };
  const auto& r = kRhythms[rng.Range(0, 5)];
  Motif m;
  int total = 0;
  for (auto& [e, len] : r) {
    int step = rng.Range(-2, 3);
    // total counts scale steps from the motif's start. After steps of 2 and 2 it is 4, so a drawn
    // 1 becomes -1.
    if (total > 3) step = -std::abs(step);  // drift back towards the middle
    if (total < -3) step = std::abs(step);
    total += step;
    m.notes.push_back({e, len, step});
  }
  return m;
}

// pitch is both input and result: the last note played is handed back, and the next motif
// continues from there.
void PlayMotif(Ctx& c, const Motif& m, int firstBar, int& pitch, bool cadence) {
  const Voice base = LeadVoice(c.st.lead);
  constexpr int kLo = 67, kHi = 86;
  for (std::size_t i = 0; i < m.notes.size(); ++i) {
    const auto& n = m.notes[i];
    const int bar = firstBar + n.eighth / 8;
    const Step& ch = c.ChordAt(bar);
    int p = ScaleStep(pitch, n.step, c.st.key);
    const bool strong = n.eighth % 4 == 0;
    if (strong) p = NearestChordTone(p, ch);
    if (cadence && i + 1 == m.notes.size()) p = NearestOf(p, ch.root);  // come to rest
    while (p > kHi) p -= 12;
    while (p < kLo) p += 12;
    // Stored after snapping and octave folding, so the next step is measured from the note
    // actually played. Folding by 12 keeps the pitch class, and the range spans 19 semitones, so a
    // fold can't overshoot its other end.
    pitch = p;
    Voice v = base.At(static_cast<float>(p));
    v.gate = static_cast<float>(n.beats * c.beat * 0.9);
    const float level = (strong ? 0.42f : 0.34f) * (0.9f + 0.1f * c.rng.Uniform());
    AddEchoes(c.track, Render(v), c.Eighth(bar, n.eighth % 8), level, 0.12f, c.beat * 0.75, 2,
              0.4f);
  }
}

void AddMelody(Ctx& c) {
  // Four-bar phrases: the first is backing only, then A A', B B', A, ending on a cadence.
  Motif a = MakeMotif(c.rng), a2 = a, b = MakeMotif(c.rng), b2 = b, cad = MakeMotif(c.rng);
  a2.notes.back().step = -a2.notes.back().step - 1;
  b2.notes.back().step += 2;
  const Motif* plan[] = {&a, &a2, &b, &b2, &a};
  int pitch = NearestChordTone(74, c.ChordAt(4));
  // 16 bars give 6 motifs, the five of the plan and the cadence; 12 bars give 4, which are A, A',
  // B and the cadence.
  const int motifs = (c.st.bars - 4) / 2;
  for (int k = 0; k < motifs; ++k) {
    const bool last = k == motifs - 1;
    PlayMotif(c, last ? cad : *plan[std::min(k, 4)], 4 + 2 * k, pitch, last);
  }
}

Style StyleFor(int index) {
  using namespace chord;
  switch (index) {
    case 0:  // lounge, F major: Fmaj7 Em7 Dm9 C6/9 / Bbmaj7 Am7 Gm9 C9
      return {92.f,
              16,
              {{53, kMaj7},
               {52, kMin7},
               {50, kMin9},
               {48, kSix9},
               {46, kMaj7},
               {45, kMin7},
               {43, kMin9},
               {48, kDom9}},
              5,
              Keys::ElectricPiano,
              Lead::Vibes,
              Groove::Lounge,
              0.22f,
              1001};
    case 1:  // bossa, C major: Am9 D9 Gmaj7 Cmaj7 / Fmaj7 Dm7 Em7 Am7... back to Am9
      return {104.f,
              16,
              {{45, kMin9},
               {50, kDom9},
               {43, kMaj9},
               {48, kMaj7},
               {53, kMaj7},
               {50, kMin7},
               {52, kMin7},
               {45, kMin7}},
              0,
              Keys::Pluck,
              Lead::Flute,
              Groove::Bossa,
              0.f,
              2002};
    case 2:  // chill, D major: Dmaj9 Bm9 Gmaj7 A6/9
      return {80.f,
              12,
              {{50, kMaj9}, {47, kMin9}, {43, kMaj7}, {45, kSix9}},
              2,
              Keys::Pad,
              Lead::Marimba,
              Groove::Chill,
              0.12f,
              3003};
    default:
      // This empty Style has no chords and a tempo of 0, and MakeMusic divides by both, so it
      // rejects other indices before calling.
      return {};
  }
}

}  // namespace

std::shared_ptr<eng::AudioClip> MakeMusic(int index, std::string name) {
  if (index < 0 || index > 2) return nullptr;
  const Style st = StyleFor(index);
  Ctx c{st, 60.0 / st.bpm, 4 * 60.0 / st.bpm, Rng(st.seed), 0, {}, {}, {}};
  const double tail = 3.0;  // releases, echoes and reverb that ring past a loop point
  const int cycleBars = static_cast<int>(st.progression.size());
  const std::size_t cycle = Frames(cycleBars * c.bar);
  // Built from the already rounded cycle, not from the bars, so copies laid cycle frames apart
  // fill the loop exactly.
  const std::size_t loop = cycle * static_cast<std::size_t>(st.bars / cycleBars);

  // The backing is one pass through the chords, made loopable and repeated; the melody runs
  // over the whole track. Work stays on the short pass where it can: memory traffic, not
  // arithmetic, is what start-up pays for.
  c.bars = cycleBars;
  c.backing.Resize(cycle + Frames(tail));
  AddKeys(c);
  AddBass(c);
  AddDrums(c, MakeKit());
  // The pad is filtered before it joins the backing, so bass and drums keep their high
  // frequencies.
  if (st.keys == Keys::Pad) {
    ApplyFilter(c.pad.left, FilterKind::LowPass, 1300.f, 0.6f);
    ApplyFilter(c.pad.right, FilterKind::LowPass, 1300.f, 0.6f);
    Mix(c.backing, c.pad, 0.0, 0.8f);
    c.pad = {};
  }
  // Comes before LoopTail so that the reverb's own ring is folded into the loop as well.
  Reverb(c.backing, 0.6f, 0.55f);
  LoopTail(c.backing, cycle, tail);

  c.track.Resize(loop + Frames(tail));
  for (std::size_t at = 0; at < loop; at += cycle)
    Mix(c.track, c.backing, static_cast<double>(at) / kRate);
  c.backing = {};
  c.bars = st.bars;
  AddMelody(c);
  LoopTail(c.track, loop, tail);
  // Brings the loudest sample to 0.7: a peak of 1.4 gives a gain of 0.5. Silence gets a gain of 1,
  // which avoids dividing by zero.
  const float peak = Peak(c.track);
  return ToClip(std::move(name), c.track, peak > 0.f ? 0.7f / peak : 1.f);
}

}  // namespace content::audio
