#include "shell/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/ogg_writer.h"
#include "temp_dir.h"

using shell::SoundSystem;

namespace {

// A resource folder with real Ogg files: short effects, one base track and one hit.
struct SoundFixture : ::testing::Test {
  shell::test::TempDir res;
  engine::VirtualClock clock;
  std::unique_ptr<engine::Runtime> rt;
  shell::Options options = shell::Options::defaults();
  std::unique_ptr<SoundSystem> snd;

  void writeTone(const std::string& name, double seconds, float freq) {
    const int rate = 44100;
    const auto frames = static_cast<int64_t>(seconds * rate);
    std::vector<float> pcm(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i)
      pcm[i * 2] = pcm[i * 2 + 1] = 0.5f * std::sin(2 * 3.14159265f * freq * static_cast<float>(i) / rate);
    engine::Console c;
    ASSERT_TRUE(engine::audio::writeOgg((res.path() / "snd" / (name + ".ogg")).string(), pcm.data(), frames, 2, rate, c));
  }

  void SetUp() override {
    std::filesystem::create_directories(res.path() / "snd");
    writeTone("press", 0.2, 880);
    writeTone("asteroid", 0.5, 220);
    writeTone("base1", 2.0, 110);
    writeTone("hit1", 1.0, 660);
    engine::SystemServices sys;
    sys.resourceDir = res.path().string();
    rt = std::make_unique<engine::Runtime>(clock, std::move(sys));
    rt->mixer.reserveChannels(SoundSystem::kReservedChannels);
    snd = std::make_unique<SoundSystem>(*rt, options, [](int lo, int) { return lo; });
    snd->setSoundList({"PRESS|press", "ASTEROID|asteroid"});
    snd->loadSounds();
  }
  void TearDown() override {
    snd.reset();
    rt.reset();
  }
  void runFor(double ms) {
    const double until = rt->now() + ms - 1e-6;
    while (rt->now() < until) rt->step();
  }
};

}  // namespace

TEST_F(SoundFixture, StepByStepLoaderTakesOneEntryPerCall) {
  SoundSystem other(*rt, options, [](int lo, int) { return lo; });
  other.setSoundList({"PRESS|press", "ASTEROID|asteroid", "NONE|missing"});
  int calls = 0;
  engine::Console::setEcho(false);
  while (other.loadNextSound()) ++calls;
  engine::Console::setEcho(true);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(other.soundsLoaded, 3);
  EXPECT_TRUE(other.Sounds["PRESS"]);
  EXPECT_FALSE(other.Sounds["NONE"]);  // missing file: registered as silent, reported once
  other.playSound("NONE");               // and playing it does nothing
  EXPECT_EQ(rt->mixer.freeChannelCount(), 26);
}

TEST_F(SoundFixture, EffectsPlayOnUnreservedChannelsAtTheFxVolume) {
  options.setFxVolume(0.6);
  snd->playSound("PRESS");
  EXPECT_TRUE(rt->mixer.isChannelPlaying(7));
  EXPECT_FALSE(rt->mixer.isChannelPlaying(1));
  EXPECT_FLOAT_EQ(rt->mixer.getVolume(7), 0.6f);
}

TEST_F(SoundFixture, DelayedEffectSoundsLaterAtTheVolumeOfThatMoment) {
  snd->playSound("ASTEROID", 300);
  options.setFxVolume(0.3);
  runFor(250);
  EXPECT_FALSE(rt->mixer.isChannelPlaying(7));
  runFor(100);
  EXPECT_TRUE(rt->mixer.isChannelPlaying(7));
  EXPECT_FLOAT_EQ(rt->mixer.getVolume(7), 0.3f);
}

TEST_F(SoundFixture, LimitDropsCopiesWhileOneSoundsAndFreesWhenItEnds) {
  const auto* press = snd->Sounds["PRESS"].get();
  snd->playSound("PRESS", 0, 1);
  snd->playSound("PRESS", 0, 1);
  EXPECT_EQ(snd->sndPlaying[press], 1);
  EXPECT_FALSE(rt->mixer.isChannelPlaying(8));
  runFor(300);  // the 0.2 s effect has ended and its completion arrived
  EXPECT_EQ(snd->sndPlaying[press], 0);
  snd->playSound("PRESS", 0, 1);
  EXPECT_EQ(snd->sndPlaying[press], 1);
}

TEST_F(SoundFixture, NoFreeChannelDropsTheEffectAndLeavesItsCount) {
  const auto* press = snd->Sounds["PRESS"].get();
  for (int i = 0; i < 26; ++i) snd->playSound("PRESS");
  EXPECT_EQ(rt->mixer.freeChannelCount(), 0);
  EXPECT_EQ(snd->sndPlaying[press], 26);
  snd->playSound("PRESS");
  EXPECT_EQ(snd->sndPlaying[press], 26);
}

TEST_F(SoundFixture, HitsAlternateWhileTheFirstStillSoundsAtHalfMusicVolume) {
  options.setMusicVolume(0.8);
  snd->nextHitSound();
  EXPECT_TRUE(rt->mixer.isChannelPlaying(3));
  EXPECT_FLOAT_EQ(rt->mixer.getVolume(3), 0.4f);
  snd->nextHitSound();  // channel 3 still sounds
  EXPECT_TRUE(rt->mixer.isChannelPlaying(4));
  runFor(1200);  // both 1 s hits ended and were released; the schedule waits 6 s
  EXPECT_FALSE(rt->mixer.isChannelPlaying(3));
  EXPECT_FALSE(rt->mixer.isChannelPlaying(4));
  runFor(4900);  // the next hits are due 6 s after their schedule step (the test's random source)
  EXPECT_TRUE(rt->mixer.isChannelPlaying(3));
}

TEST_F(SoundFixture, BaseMusicCrossFadesBetweenChannelsOneAndTwo) {
  options.setMusicVolume(0.85);
  snd->nextBaseSound();
  EXPECT_TRUE(rt->mixer.isChannelPlaying(1));
  EXPECT_FLOAT_EQ(rt->mixer.getVolume(1), 0.85f);
  // the first track fades in from silence: the first samples are far quieter than later ones
  std::vector<float> buf(2 * 4410);
  rt->mixer.mix(buf.data(), 4410);
  float early = 0;
  for (float v : buf) early = std::max(early, std::fabs(v));
  EXPECT_LT(early, 0.02f);
  auto first = snd->SndBase;
  runFor(25100);  // the schedule's next step: 25–50 s later (the test's random source picks 25 s)
  EXPECT_TRUE(rt->mixer.isChannelPlaying(2));
  EXPECT_EQ(snd->SndBaseLast, first);
  EXPECT_TRUE(rt->mixer.isChannelPlaying(1));  // fading out
  runFor(8100);
  EXPECT_FALSE(rt->mixer.isChannelPlaying(1));
  EXPECT_FALSE(snd->SndBaseLast);  // released after 8010 ms
}
