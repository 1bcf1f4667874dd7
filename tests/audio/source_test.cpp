/*
 * Drives audio sources by stepping a world's clock and compares two views of each: the source's
 * own play state and time, and the voice the audio system holds for it. Control goes from a
 * source's Play, Pause or Stop, through a world step, to the voice, so most checks of voices
 * follow a step. Later tests build the audio system directly, to cover its mixers, its SDL back
 * end under a dummy driver and its fallback to silence. The last one checks how clips count and
 * scale samples.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using audio_test::AudioWorld;
using audio_test::Clip;

constexpr double kFrame = 1.0 / 60;

class AudioSourceTest : public ::testing::Test {
 protected:
  eng::AudioSource* NewSource(const char* name = "speaker") {
    return aw.world.CreateObject(name)->AddComponent<eng::AudioSource>();
  }
  // The two references below bind to this member, so it has to be declared before them: members
  // are initialised in order of declaration.
  AudioWorld aw;
  eng::World& world = aw.world;
  eng::AudioSystem& audio = *aw.audio;
  // Sources are given the raw pointer, so this member keeps the one-second clip alive while a test
  // runs.
  std::shared_ptr<eng::AudioClip> second = Clip(1.0);
};

TEST_F(AudioSourceTest, StopsAtTheClipsEndOrLoops) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    auto* s = NewSource();
    s->clip = second.get();
    s->loop = loop;
    s->Play();
    world.Step(0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, kFrame);
    EXPECT_TRUE(audio.voiceState(*s).active);

    // Now 1.1 s have passed on a 1 s clip: the looping source has wrapped to 0.1, the other has
    // stopped and gone back to 0. Two more seconds are two full rounds, so the same values hold
    // again.
    world.Step(0.6);
    EXPECT_EQ(s->isPlaying(), loop);
    EXPECT_NEAR(s->time(), loop ? 0.1 : 0.0, kFrame);
    EXPECT_EQ(audio.voiceState(*s).active, loop);  // the voice is released at the end

    world.Step(2.0);
    EXPECT_EQ(s->isPlaying(), loop);
    EXPECT_NEAR(s->time(), loop ? 0.1 : 0.0, kFrame);
    // Removing the source in each round is what lets the count after the loop reach zero, as the
    // looping one would still hold its voice.
    world.DestroyImmediate(s->gameObject());
  }
  EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStartAndStopEndsIt) {
  auto* s = NewSource();
  s->clip = second.get();
  s->Play();
  world.Step(0.6);
  // Play on a source that is already playing starts over and reuses its voice; the count of 1
  // below would be 2 if it added another.
  s->Play();
  EXPECT_NEAR(s->time(), 0.0, 1e-9);
  world.Step(0.6);
  EXPECT_TRUE(s->isPlaying());  // 1.2 s after the first start, 0.6 s after the second
  EXPECT_NEAR(s->time(), 0.6, kFrame);
  EXPECT_EQ(audio.voiceCount(), 1u);

  // The source's own state resets inside Stop. The voice is counted after a further step.
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);
  world.Step(kFrame);
  EXPECT_EQ(audio.voiceCount(), 0u);

  s->clip = nullptr;  // nothing to play: stays stopped
  s->Play();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, RunsOnGameTimeUnlessToldToIgnoreTheTimeScale) {
  auto* game = NewSource("game");
  auto* ui = NewSource("ui");
  ui->ignoreTimeScale = true;
  for (auto* s : {game, ui}) {
    s->clip = second.get();
    s->Play();
  }
  world.Step(0.25);
  // With the scale at 0 the half second passes for ui alone: 0.25 + 0.5 = 0.75, while game stays
  // at 0.25. After the scale returns, game reaches 0.75 and ui would be at 1.25, past the end of
  // its clip.
  world.time.timeScale = 0;
  world.Step(0.5);
  EXPECT_NEAR(game->time(), 0.25, kFrame);
  EXPECT_TRUE(game->isPlaying());
  EXPECT_TRUE(audio.voiceState(*game).paused);  // the device holds it too
  EXPECT_NEAR(ui->time(), 0.75, kFrame);
  EXPECT_FALSE(audio.voiceState(*ui).paused);

  world.time.timeScale = 1;
  world.Step(0.5);
  EXPECT_NEAR(game->time(), 0.75, kFrame);
  EXPECT_FALSE(audio.voiceState(*game).paused);
  EXPECT_FALSE(ui->isPlaying());  // ran out during the pause
}

TEST_F(AudioSourceTest, PauseKeepsThePosition) {
  auto* s = NewSource();
  s->clip = second.get();
  s->Pause();  // not playing: nothing to pause
  EXPECT_FALSE(s->isPaused());
  s->Play();
  world.Step(0.3);
  // A paused source reports false from isPlaying and true from isPaused. The two seconds spent
  // paused do not count, so 0.3 plus the later 0.5 gives 0.8.
  s->Pause();
  world.Step(2.0);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  EXPECT_NEAR(s->time(), 0.3, kFrame);
  EXPECT_TRUE(audio.voiceState(*s).paused);
  s->UnPause();
  world.Step(0.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.8, kFrame);
}

TEST_F(AudioSourceTest, HidingDisablingOrRemovingStopsIt) {
  auto* hidden = NewSource("hidden");
  auto* disabled = NewSource("disabled");
  auto* removed = NewSource("removed");
  // This source sits on a child of the removed object and must fall silent together with its
  // parent.
  auto* parentRemoved =
      world.CreateObject("child", removed->gameObject())->AddComponent<eng::AudioSource>();
  for (auto* s : {hidden, disabled, removed, parentRemoved}) {
    s->clip = second.get();
    s->loop = true;
    s->Play();
  }
  world.Step(kFrame);
  EXPECT_EQ(audio.voiceCount(), 4u);

  hidden->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  // Destroy takes effect during the next step, unlike DestroyImmediate. After that step the
  // pointers removed and parentRemoved dangle, so the rest of the test uses only hidden.
  world.Destroy(removed->gameObject());
  EXPECT_FALSE(hidden->isPlaying());
  EXPECT_FALSE(disabled->isPlaying());
  world.Step(kFrame);
  EXPECT_EQ(audio.voiceCount(), 0u);

  hidden->gameObject()->SetActive(true);  // coming back does not resume
  EXPECT_FALSE(hidden->isPlaying());
  hidden->gameObject()->SetActive(false);
  hidden->Play();  // nor can an inactive source start
  EXPECT_FALSE(hidden->isPlaying());
}

TEST_F(AudioSourceTest, CopiesKeepSettingsButStartSilent) {
  auto* s = NewSource();
  s->clip = second.get();
  s->volume = 0.4f;
  s->Play();
  // The original is playing when it is copied: clip and volume carry over, the play state does
  // not.
  auto* copy = world.Instantiate(*s->gameObject())->GetComponent<eng::AudioSource>();
  EXPECT_EQ(copy->clip, second.get());
  EXPECT_EQ(copy->volume, 0.4f);
  EXPECT_FALSE(copy->isPlaying());

  // A template lives outside the world. Instantiate makes a copy inside it, and playOnAwake starts
  // that copy without a call to Play.
  eng::GameObject tmpl("template");
  auto* tmplSource = tmpl.AddComponent<eng::AudioSource>();
  tmplSource->clip = second.get();
  tmplSource->playOnAwake = true;
  auto* made = world.Instantiate(tmpl)->GetComponent<eng::AudioSource>();
  EXPECT_TRUE(made->isPlaying());
  EXPECT_FALSE(tmplSource->isPlaying());  // templates never play
}

TEST_F(AudioSourceTest, VoiceVolumeIsSourceVolumeTimesMixerGain) {
  auto* s = NewSource();
  s->clip = second.get();
  s->loop = true;
  s->volume = 0.5f;
  s->mixer = audio.mixer(eng::AudioSystem::kMusicMixer);
  ASSERT_NE(s->mixer, nullptr);
  s->Play();
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(audio.voiceState(*s).volume, 0.5f);

  // -6.0206 dB halves the level, so 0.5 * 0.5 gives 0.25. The voice picks up a mixer change at the
  // next step.
  s->mixer->SetFloat("volume", -6.0206f);
  world.Step(kFrame);
  EXPECT_NEAR(audio.voiceState(*s).volume, 0.25f, 1e-4f);

  s->mixer->SetFloat("myvolume", -80.f);
  world.Step(kFrame);
  EXPECT_EQ(audio.voiceState(*s).volume, 0.f);
  EXPECT_TRUE(s->isPlaying());  // silent, not stopped

  // The volume parameter is still at -6.0206, so the sum is about 14 dB, a gain of about 5, which
  // is cut to 1.
  s->mixer->SetFloat("myvolume", 20.f);  // boosts are capped at full level
  s->volume = 1.f;
  world.Step(kFrame);
  EXPECT_EQ(audio.voiceState(*s).volume, 1.f);
}

TEST(AudioSystem, OwnsNamedMixersAndRegistersAsTheWorldsService) {
  eng::World world;
  {
    // The inner scope destroys the audio system while the world lives on, to show that it also
    // withdraws itself as the world's service.
    auto audio = eng::AudioSystem::Create(world, eng::AudioSystem::Backend::Null);
    EXPECT_EQ(world.service<eng::AudioSystem>(), audio.get());
    EXPECT_EQ(audio->backend(), eng::AudioSystem::Backend::Null);
    eng::AudioMixer* music = audio->mixer("Music");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(audio->mixer("Effects"), nullptr);
    EXPECT_NE(music, audio->mixer("Effects"));
    EXPECT_EQ(audio->mixer("Ambience"), nullptr);
    eng::AudioMixer* ambience = audio->AddMixer("Ambience");
    // Adding a name that exists returns the mixer already there, so pointers handed out earlier
    // keep their meaning.
    EXPECT_EQ(audio->AddMixer("Ambience"), ambience);
    EXPECT_EQ(audio->AddMixer("Music"), music);
  }
  EXPECT_EQ(world.service<eng::AudioSystem>(), nullptr);
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive this object; the callers pass
  // literals. The old value is copied into a string because setenv may invalidate what getenv
  // returned. An empty optional means the variable was unset, which is different from set to an
  // empty value, and the destructor then unsets it again.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AudioSystem, SdlBackEndPlaysThroughTheDummyDevice) {
  // Declared first and therefore destroyed last, so the variable stays set for as long as the
  // audio system exists.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  eng::World world;
  auto audio = eng::AudioSystem::Create(world, eng::AudioSystem::Backend::Sdl);
  // Create falls back to the Null back end when the device cannot be opened, and then there is
  // nothing to test here.
  if (audio->backend() != eng::AudioSystem::Backend::Sdl) GTEST_SKIP() << "no dummy driver";

  // Mono float at another rate and 16-bit stereo at the device rate: both conversions.
  auto mono = eng::AudioClip::FromFloat("mono", std::vector<float>(22050, 0.25f), 1, 22050);
  // 88200 values in two channels make 44100 frames.
  auto stereo = eng::AudioClip::FromInt16("stereo", std::vector<std::int16_t>(88200, 1000), 2);
  auto* a = world.CreateObject("a")->AddComponent<eng::AudioSource>();
  auto* b = world.CreateObject("b")->AddComponent<eng::AudioSource>();
  a->clip = mono.get();
  b->clip = stereo.get();
  for (auto* s : {a, b}) {
    s->loop = true;  // so the device, running in real time, cannot end it first
    s->mixer = audio->mixer("Effects");
    s->Play();
  }
  world.Step(kFrame);
  EXPECT_TRUE(audio->voiceState(*a).active);
  EXPECT_TRUE(audio->voiceState(*b).active);

  audio->mixer("Effects")->SetFloat("myvolume", -80.f);
  world.time.timeScale = 0;
  world.Step(kFrame);
  EXPECT_EQ(audio->voiceState(*a).volume, 0.f);
  EXPECT_TRUE(audio->voiceState(*a).paused);

  // The time scale is still 0 here, so the restart happens while the old voice is paused.
  a->Play();  // a restart on the same source keeps one voice
  world.Step(kFrame);
  EXPECT_EQ(audio->voiceCount(), 2u);
  b->Stop();
  world.Step(kFrame);
  EXPECT_FALSE(audio->voiceState(*b).active);
  EXPECT_EQ(audio->voiceCount(), 1u);

  world.DestroyImmediate(a->gameObject());
  EXPECT_EQ(audio->voiceCount(), 0u);  // silenced at once, not at the frame's end
  // Locals are destroyed in reverse order, so without this reset the clips would go before the
  // audio system that plays them.
  audio.reset();
}

TEST(AudioSystem, FallsBackToSilenceWhenNoDeviceOpens) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  eng::World world;
  auto audio = eng::AudioSystem::Create(world, eng::AudioSystem::Backend::Sdl);
  // The caller gets a working system rather than an error: sources still advance with the world's
  // clock and hold voices, they just make no sound.
  EXPECT_EQ(audio->backend(), eng::AudioSystem::Backend::Null);
  auto clip = Clip(1.0);
  auto* s = world.CreateObject("a")->AddComponent<eng::AudioSource>();
  s->clip = clip.get();
  s->Play();
  world.Step(0.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(audio->voiceState(*s).active);
  audio.reset();
}

TEST(AudioClip, ShapesAndSamples) {
  EXPECT_EQ(eng::AudioClip::FromFloat("bad", {0.f, 0.f, 0.f}, 2), nullptr);  // half a frame
  EXPECT_EQ(eng::AudioClip::FromFloat("bad", {0.f}, 3), nullptr);
  EXPECT_EQ(eng::AudioClip::FromInt16("bad", {0}, 1, 0), nullptr);

  // Four values in two channels are two frames, and at a rate of 2 they last one second. Integers
  // are divided by 32768, so 16384 reads as 0.5 and -32768 as -1.
  auto c = eng::AudioClip::FromInt16("s", {0, 16384, -32768, 32767}, 2, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->frames(), 2u);
  EXPECT_DOUBLE_EQ(c->length(), 1.0);
  EXPECT_FLOAT_EQ(c->Sample(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(c->Sample(1, 0), -1.f);
  EXPECT_EQ(c->Sample(2, 0), 0.f);  // past the end
  EXPECT_FLOAT_EQ(c->Peak(), 1.f);
  EXPECT_NE(c->id(), Clip(0.1)->id());
}

}  // namespace
