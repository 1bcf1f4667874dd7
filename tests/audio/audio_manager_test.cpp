/*
 * Checks which track and which effect the audio manager plays, by stepping a world that uses the
 * silent audio back end. Make builds a manager with one source for effects and one for music; the
 * tests then advance frames and read the clip, the time and the voice state of those sources. The
 * clips are silent, so only their lengths and identities matter. The last test builds the manager
 * through the content code and checks how it is wired up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/audio/AudioSetup.h"
#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audio_test::AudioWorld;
using audio_test::Clip;

// Known to the tests so that they can repeat the world's random draws.
constexpr std::uint32_t kSeed = 11;

class AudioManagerTest : public ::testing::Test {
 protected:
  // A manager as a scene would set it up: effects source on its object, music on a child.
  game::AudioManager* Make(std::vector<eng::AudioClip*> tracks) {
    // The manager's fields are filled in after it is added but before this scope closes on return.
    // By then both sources already carry the manager's mixers, as SourcesGoThroughTheirMixers
    // checks without playing a frame.
    eng::World::ConstructionScope scope(world);
    eng::GameObject* g = world.CreateObject("AudioManager");
    effects = g->AddComponent<eng::AudioSource>();
    music = world.CreateObject("Music", g)->AddComponent<eng::AudioSource>();
    auto* m = g->AddComponent<game::AudioManager>();
    m->musicClipList = std::move(tracks);
    m->musicSource = music;
    m->soundMixer = aw.audio->mixer(eng::AudioSystem::kEffectsMixer);
    m->musicMixer = aw.audio->mixer(eng::AudioSystem::kMusicMixer);
    return m;
  }
  AudioWorld aw{kSeed};
  eng::World& world = aw.world;
  eng::AudioSource* effects = nullptr;
  eng::AudioSource* music = nullptr;
  // The manager is given raw pointers, so the clips are owned here and not by a single test.
  std::shared_ptr<eng::AudioClip> a = Clip(1.0, "a"), b = Clip(1.0, "b"), c = Clip(1.0, "c");
};

TEST_F(AudioManagerTest, OneTrackPlaysAgainAndAgain) {
  Make({a.get()});
  int starts = 0;
  double last = -1;
  for (int frame = 0; frame < 60 * 5 + 30; ++frame) {
    world.Frame(1.f / 60);
    ASSERT_TRUE(music->isPlaying()) << "frame " << frame;
    EXPECT_EQ(music->playingClip(), a.get());
    // Time runs backwards only when the track starts again. `last` begins at -1 so that the first
    // frame is not counted.
    if (music->time() < last) ++starts;
    last = music->time();
  }
  EXPECT_EQ(starts, 5);  // 5.5 s of one-second track: restarted at 1, 2, 3, 4 and 5 s
}

TEST_F(AudioManagerTest, FirstTrackIsTheFirstClipThenRandomDrawsFromTheWorld) {
  Make({a.get(), b.get(), c.get()});
  std::vector<const eng::AudioClip*> heard;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    world.Frame(1.f / 60);
    // A track is new while its time is below one frame. The small margin keeps a track that is
    // exactly one frame in from being counted twice through rounding.
    if (heard.empty() || music->time() < 1.f / 60 - 1e-6) heard.push_back(music->playingClip());
  }
  ASSERT_EQ(heard.size(), 30u);
  // The same draws from a random source seeded like the world's.
  eng::Random expected(kSeed);
  const eng::AudioClip* clips[] = {a.get(), b.get(), c.get()};
  EXPECT_EQ(heard[0], a.get());
  bool repeated = false;
  for (std::size_t i = 1; i < heard.size(); ++i) {
    // The first track uses no draw, so the first draw belongs to track 1. This holds only while
    // nothing else in the world draws from its random source. The upper bound 3 is exclusive,
    // giving indices 0 to 2.
    EXPECT_EQ(heard[i], clips[expected.Range(0, 3)]) << "track " << i;
    repeated |= heard[i] == heard[i - 1];
  }
  EXPECT_TRUE(repeated);  // a track may follow itself
}

TEST_F(AudioManagerTest, PausedGameHoldsTheMusicWhereItIs) {
  Make({a.get(), b.get()});
  world.Step(0.5);
  world.time.timeScale = 0;
  // Three times the length of the track: if the pause were taken for the end of the clip, a new
  // one would have begun.
  world.Step(3.0);
  EXPECT_EQ(music->playingClip(), a.get());
  EXPECT_NEAR(music->time(), 0.5, 1.0 / 60);
  world.time.timeScale = 1;
  // 0.5 s before the pause and 0.4 s after it make 0.9 s, still within the one-second track.
  world.Step(0.4);
  EXPECT_EQ(music->playingClip(), a.get());  // the rest of the track, not a new one
}

TEST_F(AudioManagerTest, OnlyTheLastEffectOfAFrameIsHeard) {
  auto* m = Make({a.get()});
  auto click = Clip(0.5, "click"), coin = Clip(0.5, "coin");
  world.Step(0.2);
  m->PlaySound(click.get());
  m->PlaySound(coin.get());
  world.Frame(1.f / 60);
  EXPECT_TRUE(effects->isPlaying());
  EXPECT_EQ(effects->playingClip(), coin.get());
  EXPECT_TRUE(aw.audio->voiceState(*effects).active);
  // Two and not three: the click was replaced before the frame and left no voice of its own.
  EXPECT_EQ(aw.audio->voiceCount(), 2u);  // the effect and the music
  EXPECT_TRUE(music->isPlaying());

  // The coin lasts 0.5 s and is about 0.32 s in, so the next call really interrupts it.
  world.Step(0.3);
  m->PlaySound(click.get());  // cuts the coin off and starts over
  EXPECT_EQ(effects->playingClip(), click.get());
  EXPECT_NEAR(effects->time(), 0.0, 1e-9);
}

TEST_F(AudioManagerTest, NoClipLeavesTheCurrentEffectPlaying) {
  auto* m = Make({a.get()});
  auto coin = Clip(0.5, "coin");
  m->PlaySound(coin.get());
  world.Step(0.2);
  // A null clip is ignored; it neither stops the coin nor starts it over.
  m->PlaySound(nullptr);
  world.Frame(1.f / 60);
  EXPECT_EQ(effects->playingClip(), coin.get());
  EXPECT_NEAR(effects->time(), 0.2 + 1.0 / 60, 1.0 / 60);
}

TEST_F(AudioManagerTest, SourcesGoThroughTheirMixers) {
  auto* m = Make({a.get()});
  auto coin = Clip(0.5, "coin");
  EXPECT_EQ(effects->mixer, m->soundMixer);
  EXPECT_EQ(music->mixer, m->musicMixer);
  // At -80 the voice volume is exactly 0. The music goes through the other mixer and keeps its
  // full volume.
  m->soundMixer->SetFloat("myvolume", -80.f);
  m->PlaySound(coin.get());
  world.Frame(1.f / 60);
  EXPECT_EQ(aw.audio->voiceState(*effects).volume, 0.f);
  EXPECT_EQ(aw.audio->voiceState(*music).volume, 1.f);
}

TEST_F(AudioManagerTest, NothingToPlayIsHarmless) {
  // With an empty list there is no first clip to take, and the music source stays silent.
  Make({});
  world.Step(1.0);
  EXPECT_FALSE(music->isPlaying());

  // No effects source on the manager's object: effects are dropped.
  auto* bare = world.CreateObject("bare")->AddComponent<game::AudioManager>();
  auto coin = Clip(0.5, "coin");
  bare->PlaySound(coin.get());
  world.Step(1.0);
}

TEST(AudioSetup, BuildsTheManagerFromTheRegistryAndTheAudioSystem) {
  AudioWorld aw;
  eng::World& world = aw.world;
  // Registered out of order: the list follows the paths.
  const auto t2 = Clip(1.0, "t2"), t1 = Clip(1.0, "t1");
  world.registry.AddAsset<eng::AudioClip>(content::GameSoundPath("Music/track2"), t2);
  world.registry.AddAsset<eng::AudioClip>(content::GameSoundPath("Music/track1"), t1);
  world.registry.AddAsset<eng::AudioClip>(content::GameSoundPath("click"), Clip(0.1));

  game::AudioManager* m = content::CreateAudioManager(world);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->musicClipList, (std::vector<eng::AudioClip*>{t1.get(), t2.get()}));
  EXPECT_EQ(m->soundMixer, aw.audio->mixer("Effects"));
  EXPECT_EQ(m->musicMixer, aw.audio->mixer("Music"));
  ASSERT_NE(m->musicSource, nullptr);
  EXPECT_EQ(m->musicSource->mixer, m->musicMixer);
  auto* effects = m->gameObject()->GetComponent<eng::AudioSource>();
  ASSERT_NE(effects, nullptr);
  // With a single shared source, an effect would cut off the music.
  EXPECT_NE(effects, m->musicSource);
  EXPECT_EQ(effects->mixer, m->soundMixer);

  world.Frame(1.f / 60);
  EXPECT_EQ(m->musicSource->playingClip(), t1.get());
  // Buttons on the pause panel still sound; the music holds.
  world.time.timeScale = 0;
  // Registered above through GameSoundPath("click") and fetched by its full name, which also ties
  // down the path that function makes.
  m->PlaySound(world.registry.Asset<eng::AudioClip>("Audio/click"));
  world.Step(0.05);
  // The clip lasts 0.1 s, so it cannot have ended within the 0.05 s step, and its time has moved
  // on although the time scale is 0.
  EXPECT_GT(effects->time(), 0.03);
  EXPECT_FALSE(aw.audio->voiceState(*effects).paused);
  EXPECT_TRUE(aw.audio->voiceState(*m->musicSource).paused);
}

}  // namespace
