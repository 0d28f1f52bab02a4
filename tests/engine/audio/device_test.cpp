// The output devices: the null device following a (virtual) clock, SDL's device with the dummy
// driver, and the fallback when SDL has no audio.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "tests/engine/audio/audio_fixtures.h"

using engine::audio::Completion;
using engine::audio::Mixer;
using engine::audio::NullAudioDevice;
using engine::audio::PlayOptions;
using engine::audio::Sound;
using namespace audiotest;

namespace {

TEST(NullAudioDevice, MovesTheMixerOnExactlyByTheClocksTime) {
  RecordingConsole rc;
  Mixer mixer(rc.console);
  NullAudioDevice device(mixer);
  int completions = 0;
  // Adding the flag counts just the plays that ran to their end; a stopped one would add 0.
  auto count = [&](const Completion& c) { completions += c.completed; };
  // 100 ms at 44100 Hz is 4410 frames; three 30 fps frames are 100 ms.
  mixer.play(Sound::fromPcm(constant(4410, 0.1f)),
             PlayOptions().setChannel(1).setOnComplete(count));
  // One frame longer than the 100 ms given below, so this channel must still be playing when
  // channel 1 has ended. The pair pins the position to exactly 4410 frames.
  mixer.play(Sound::fromPcm(constant(4411, 0.1f)),
             PlayOptions().setChannel(2).setOnComplete(count));
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_TRUE(mixer.isChannelPlaying(1)) << frame;
    // Each step is 1470 frames, so channel 1 has 1470 left at the last check inside the loop.
    device.advance(1000.0 / 30.0);
    mixer.dispatchCompletions();
  }
  EXPECT_FALSE(mixer.isChannelPlaying(1));
  EXPECT_TRUE(mixer.isChannelPlaying(2));
  EXPECT_EQ(completions, 1);
  EXPECT_DOUBLE_EQ(device.elapsedMs(), 100.0);

  // Fractions of a frame carry over: a hundred 0.01 ms steps are 1 ms, 44 whole frames.
  mixer.play(Sound::fromPcm(constant(44, 0.1f)), PlayOptions().setChannel(3).setOnComplete(count));
  // A step of 0.01 ms is 0.441 frames. Dropping the fraction each time would move nothing, while a
  // hundred steps carried over make 44.1 frames: enough for the 44-frame sound, one short for this
  // one.
  mixer.play(Sound::fromPcm(constant(45, 0.1f)), PlayOptions().setChannel(4).setOnComplete(count));
  const double before = device.elapsedMs();
  for (int i = 0; i < 100; ++i) device.advance(0.01);
  // A negative step must not turn the clock back; the elapsed time checked below is still 1 ms.
  device.advance(-5.0);
  mixer.dispatchCompletions();
  EXPECT_NEAR(device.elapsedMs() - before, 1.0, 1e-9);
  EXPECT_FALSE(mixer.isChannelPlaying(3));
  EXPECT_TRUE(mixer.isChannelPlaying(4));
  EXPECT_FALSE(device.isRealTime());
  EXPECT_TRUE(rc.lines.empty());
}

// Moving time on without samples must keep the very same timeline as mixing: the same
// channels playing after every step and the same completions in the same order.
TEST(NullAudioDevice, AdvancingKeepsTheTimelineOfMixing) {
  RecordingConsole rc;
  Mixer mixed(rc.console, 12, 1000), advanced(rc.console, 12, 1000);
  std::vector<std::pair<int, bool>> endsMixed, endsAdvanced;
  // The fixed seed gives the same sequence of actions in every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::vector<float> buf;
  for (int step = 0; step < 300; ++step) {
    const int len = 1 + static_cast<int>(rng() % 300);
    // Gives -1 to 2, where -1 loops without end; such plays leave their channel only by a fade or
    // a stop.
    const int loops = static_cast<int>(rng() % 4) - 1;
    const int fadeIn = static_cast<int>(rng() % 50);
    // Half of the values start a play, 3 fades a channel out, 4 stops one but just in every fifth
    // step, and 5 lets time pass without a command.
    const int action = static_cast<int>(rng() % 6);
    const int ch = 1 + static_cast<int>(rng() % 12);
    const int ms = static_cast<int>(rng() % 80);
    const int frames = 1 + static_cast<int>(rng() % 120);
    // The random values are drawn before this loop, so both mixers get identical commands. Drawing
    // inside it would give each mixer its own timeline.
    for (auto [m, ends] : {std::pair{&mixed, &endsMixed}, std::pair{&advanced, &endsAdvanced}}) {
      auto rec = [ends](const Completion& c) { ends->emplace_back(c.channel, c.completed); };
      if (action < 3)
        m->play(Sound::fromPcm(constant(len, 0.1f)),
                PlayOptions().setLoops(loops).setFadeInMs(fadeIn).setOnComplete(rec));
      if (action == 3) m->fadeOut(ch, ms);
      if (action == 4 && step % 5 == 0) m->stop(ch);
    }
    buf.resize(static_cast<size_t>(frames) * 2);
    mixed.mix(buf.data(), frames);
    advanced.advance(frames);
    mixed.dispatchCompletions();
    advanced.dispatchCompletions();
    for (int c = 1; c <= 12; ++c)
      ASSERT_EQ(mixed.isChannelPlaying(c), advanced.isChannelPlaying(c)) << step << " " << c;
  }
  // Two empty lists would be equal as well, so this makes sure that the comparison below has
  // enough endings to mean something.
  EXPECT_GT(endsMixed.size(), 100u);
  EXPECT_EQ(endsMixed, endsAdvanced);
}

// Sets an environment variable for the length of a scope, then restores the old value or removes
// the variable if there was none. The name is kept as a pointer, so it must outlive the object, as
// a string literal does.
struct ScopedEnv {
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SdlAudioDevice, PullsFromTheMixerInRealTimeWithTheDummyDriver) {
  // Must come before the device is opened, since SDL picks its driver from this variable. Being
  // declared first, it is also restored last, after the device and the mixer are gone.
  ScopedEnv env("SDL_AUDIODRIVER", "dummy");
  RecordingConsole rc;
  Mixer mixer(rc.console);
  auto device = engine::audio::openAudioDevice(mixer, rc.console);
  ASSERT_TRUE(device);
  EXPECT_STREQ(device->name(), "sdl");
  EXPECT_TRUE(device->isRealTime());
  EXPECT_TRUE(rc.lines.empty());

  bool completed = false;
  mixer.play(Sound::fromPcm(sine(2205, 441, 44100)),
             PlayOptions().setOnComplete([&](const Completion& c) { completed = c.completed; }));
  // The sound lasts 50 ms, but the device runs on real time, so the loop waits for the completion
  // and gives up after ten seconds instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!completed && std::chrono::steady_clock::now() < deadline) {
    device->advance(10.0);  // ignored by a real-time device
    mixer.dispatchCompletions();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(completed);
  device.reset();  // closes before the mixer goes
}

TEST(SdlAudioDevice, WithoutSdlAudioTheNullDeviceTakesOverAfterOneLine) {
  ScopedEnv env("SDL_AUDIODRIVER", "no_such_driver");
  RecordingConsole rc;
  Mixer mixer(rc.console);
  auto device = engine::audio::openAudioDevice(mixer, rc.console);
  ASSERT_TRUE(device);
  EXPECT_STREQ(device->name(), "null");
  ASSERT_EQ(rc.lines.size(), 1u);
  EXPECT_EQ(rc.lines[0].rfind("audio: ", 0), 0u) << rc.lines[0];

  bool completed = false;  // the mixer still advances, so completions still arrive
  mixer.play(Sound::fromPcm(constant(441, 0.1f)),
             PlayOptions().setOnComplete([&](const Completion& c) { completed = c.completed; }));
  // 10 ms at 44100 Hz is 441 frames, exactly the length of the sound.
  device->advance(10.0);
  mixer.dispatchCompletions();
  EXPECT_TRUE(completed);
}

}  // namespace
