#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace {

// Start-up cost: every effect and music track synthesized and registered.
void BM_RegisterGameSounds(benchmark::State& state) {
  for (auto _ : state) {
    eng::World world;
    content::RegisterGameSounds(world);
    benchmark::DoNotOptimize(world.registry.Asset<eng::AudioClip>("Audio/click"));
  }
  state.SetLabel("all effects and tracks");
}
BENCHMARK(BM_RegisterGameSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

// One track alone, on one thread.
void BM_MakeMusicTrack(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::MakeGameSound("Music/track1"));
}
BENCHMARK(BM_MakeMusicTrack)->Unit(benchmark::kMillisecond);

// Per-frame cost of the audio system with N sources playing (one restarted each frame).
void BM_AudioFrame(benchmark::State& state) {
  eng::World world;
  auto audio = eng::AudioSystem::Create(world, eng::AudioSystem::Backend::Null);
  auto clip = eng::AudioClip::FromFloat("c", std::vector<float>(44100, 0.f));
  std::vector<eng::AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = world.CreateObject("s")->AddComponent<eng::AudioSource>();
    s->clip = clip.get();
    s->loop = true;
    s->mixer = audio->mixer("Effects");
    s->Play();
    sources.push_back(s);
  }
  std::size_t k = 0;
  for (auto _ : state) {
    sources[k++ % sources.size()]->Play();
    world.Frame(1.f / 60);
  }
  audio.reset();
}
BENCHMARK(BM_AudioFrame)->Arg(2)->Arg(32);

}  // namespace
