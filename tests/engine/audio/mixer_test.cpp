// Mixer behaviour on sounds built from samples. Most mixers here run at 1000 Hz, so that one
// millisecond is one frame and ramps can be checked frame by frame.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/engine/audio/audio_fixtures.h"

using engine::audio::Completion;
using engine::audio::Mixer;
using engine::audio::PlayOptions;
using engine::audio::Sound;
using namespace audiotest;

namespace {

constexpr int kRate = 1000;

// Gives each test a 16-channel mixer and a list of the completions it delivered. Members are built
// in the order declared, so rc has to stay above mixer, which takes its console.
struct MixerTest : ::testing::Test {
  RecordingConsole rc;
  Mixer mixer{rc.console, 16, kRate};
  std::vector<Completion> done;

  // Replaces any handler already set in o and keeps its other options. Handlers run inside
  // dispatchCompletions on the calling thread, so done needs no lock.
  PlayOptions record(PlayOptions o = {}) {
    o.onComplete = [this](const Completion& c) { done.push_back(c); };
    return o;
  }
  static std::shared_ptr<Sound> ones(int64_t frames) {
    return Sound::fromPcm(constant(frames, 1.0f));
  }
};

TEST_F(MixerTest, OutputIsChannelVolumeTimesMasterVolume) {
  struct Case {
    float channel, master, expected;
  };
  // Each expected value is the sample 0.5 times both volumes: 0.5 * 0.4 * 0.5 = 0.1 in the fourth
  // case.
  const Case cases[] = {{1.0f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.25f}, {1.0f, 0.5f, 0.25f},
                        {0.4f, 0.5f, 0.1f}, {0.0f, 1.0f, 0.0f},  {1.0f, 0.0f, 0.0f},
                        {2.0f, 3.0f, 0.5f} /* both clamp to 1 */};
  auto half = Sound::fromPcm(constant(10000, 0.5f));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.channel << " master " << c.master);
    ASSERT_EQ(mixer.play(half, PlayOptions().setChannel(9)), 9);
    ASSERT_TRUE(mixer.setVolume(9, c.channel));
    mixer.setMasterVolume(c.master);
    const auto out = pull(mixer, 8);
    for (float v : out) ASSERT_FLOAT_EQ(v, c.expected);
    // The sound is far longer than the 8 frames pulled, so without this stop channel 9 would be
    // busy and refuse the next case's play.
    mixer.stop(9);
  }
}

TEST_F(MixerTest, ChannelsSumAndTheSumIsClamped) {
  auto a = Sound::fromPcm(constant(100, 0.3f));
  auto b = Sound::fromPcm(constant(100, 0.8f));
  auto neg = Sound::fromPcm(constant(100, -0.9f));
  mixer.play(a);
  auto out = pull(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], 0.3f);
  mixer.play(b);
  out = pull(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.1 clamped
  // Clears both positive sounds, so that the two negative ones add up to -1.8 and reach the lower
  // clamp.
  mixer.stop();
  mixer.play(neg);
  mixer.play(neg);
  out = pull(mixer, 4);
  EXPECT_FLOAT_EQ(out[1], -1.0f);
}

TEST_F(MixerTest, VolumeOfAllChannelsPersistsAcrossPlaysAndBadNumbersSayWhy) {
  EXPECT_FLOAT_EQ(mixer.getVolume(3), 1.0f);  // default
  // Channel 0 stands for all channels here, whereas getVolume below rejects it because it has no
  // single volume to return.
  EXPECT_TRUE(mixer.setVolume(0, 0.25f));
  for (int ch = 1; ch <= 16; ++ch) EXPECT_FLOAT_EQ(mixer.getVolume(ch), 0.25f);
  mixer.setVolume(5, -3.0f);
  EXPECT_FLOAT_EQ(mixer.getVolume(5), 0.0f);

  auto s = Sound::fromPcm(constant(5, 1.0f));
  ASSERT_EQ(mixer.play(s, PlayOptions().setChannel(4)), 4);
  // Ten frames outlast the 5-frame sound, which frees channel 4 for the second play.
  pull(mixer, 10);
  ASSERT_EQ(mixer.play(s, PlayOptions().setChannel(4)), 4);
  EXPECT_FLOAT_EQ(pull(mixer, 1)[0], 0.25f);  // the channel kept its volume

  EXPECT_TRUE(rc.lines.empty());
  EXPECT_FALSE(mixer.setVolume(17, 1.0f));
  EXPECT_FLOAT_EQ(mixer.getVolume(0), 0.0f);
  EXPECT_EQ(mixer.play(s, PlayOptions().setChannel(-1)), 0);
  // One line each for setVolume on 17, getVolume on 0 and play on -1. The successful calls before
  // them, including the clamped volume, wrote nothing.
  ASSERT_EQ(rc.lines.size(), 3u);
  EXPECT_EQ(rc.lines[0], "audio: setVolume: no channel 17 (1 to 16)");
  EXPECT_FALSE(mixer.isChannelPlaying(99));
}

TEST_F(MixerTest, FadeInIsALinearRampEndingOnItsLastFrame) {
  ASSERT_NE(mixer.play(ones(500), PlayOptions().setFadeInMs(100)), 0);
  const auto out = pull(mixer, 300, 37);  // blocks that do not divide the ramp
  // Frame k has gain k / 100, so the first frame is silent, frame 99 plays at 0.99 and frame 100
  // is the first at full level.
  for (int k = 0; k < 100; ++k) ASSERT_FLOAT_EQ(out[2 * k], k / 100.0f) << k;
  for (int k = 100; k < 300; ++k) ASSERT_EQ(out[2 * k + 1], 1.0f) << k;
}

TEST_F(MixerTest, FadeOutRampsToSilenceAndStopsExactlyAtItsEnd) {
  const int ch = mixer.play(ones(1000), record());
  pull(mixer, 50);
  mixer.fadeOut(ch, 40);
  const auto ramp = pull(mixer, 39, 13);
  // The first faded frame still has full gain and the 39th has 2/40. The fortieth, pulled below,
  // ends the play.
  for (int j = 0; j < 39; ++j) ASSERT_FLOAT_EQ(ramp[2 * j], (40 - j) / 40.0f) << j;
  EXPECT_TRUE(mixer.isChannelPlaying(ch));
  pull(mixer, 1);
  EXPECT_FALSE(mixer.isChannelPlaying(ch));
  for (float v : pull(mixer, 10)) EXPECT_EQ(v, 0.0f);
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  // A play cut short by a fade is reported as not completed, just like a stopped one.
  EXPECT_FALSE(done[0].completed);
  EXPECT_EQ(done[0].channel, ch);
}

TEST_F(MixerTest, FadeOutStartsFromTheGainOfARunningFadeIn) {
  const int ch = mixer.play(ones(1000), PlayOptions().setFadeInMs(100));
  pull(mixer, 50);  // gain now 0.5
  mixer.fadeOut(ch, 50);
  const auto out = pull(mixer, 50);
  // The fade scales the gain reached so far: it falls from 0.5, not from 1, so there is no jump
  // upwards where the two ramps meet.
  for (int j = 0; j < 50; ++j) ASSERT_NEAR(out[2 * j], 0.5f * (50 - j) / 50.0f, 1e-6f) << j;
  EXPECT_FALSE(mixer.isChannelPlaying(ch));
}

TEST_F(MixerTest, ASoundEndingBeforeItsFadeOutCompletes) {
  const int ch = mixer.play(ones(60), record());
  pull(mixer, 50);
  // Only 10 of the 60 frames are left when this 40-frame fade begins, so the sound runs out first
  // and counts as completed.
  mixer.fadeOut(ch, 40);
  pull(mixer, 10);
  EXPECT_FALSE(mixer.isChannelPlaying(ch));
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
}

TEST_F(MixerTest, FadeOutOfZeroStopsAtOnceAndIdleChannelsAreLeftAlone) {
  const int ch = mixer.play(ones(100), record());
  mixer.fadeOut(ch, 0);
  EXPECT_FALSE(mixer.isChannelPlaying(ch));
  mixer.fadeOut(0, 100);  // nothing plays: no completions
  mixer.stop(3);
  // The one completion belongs to the play ended by the zero-length fade; the calls on idle
  // channels add none.
  EXPECT_EQ(mixer.dispatchCompletions(), 1);
}

TEST(MixerFadeAtCdRate, RampLengthsAreRoundedToWholeFrames) {
  RecordingConsole rc;
  Mixer mixer(rc.console);  // 44100 Hz
  ASSERT_EQ(mixer.sampleRate(), 44100);
  const int ch = mixer.play(Sound::fromPcm(constant(100000, 1.0f)), PlayOptions().setFadeInMs(10));
  auto out = pull(mixer, 442, 100);
  // 10 ms is 441 frames at this rate, so frame 440 is the last one below full gain.
  EXPECT_LT(out[2 * 440], 1.0f);
  EXPECT_FLOAT_EQ(out[2 * 440], 440.0f / 441.0f);
  EXPECT_EQ(out[2 * 441], 1.0f);
  mixer.fadeOut(ch, 1000);
  // The fade lasts 44100 frames, and one is held back to show that the channel plays up to the
  // very last. The sound is long enough not to end first.
  pull(mixer, 44099, 1024);
  EXPECT_TRUE(mixer.isChannelPlaying(ch));
  pull(mixer, 1);
  EXPECT_FALSE(mixer.isChannelPlaying(ch));
}

TEST_F(MixerTest, LoopsJoinPassesWithoutAGapOrAStep) {
  // 441 Hz at 1000 Hz does not fit whole periods; 50 Hz does (20 frames a period).
  const auto pass = sine(200, 50.0, kRate, 0.8f);
  auto s = Sound::fromPcm(pass);
  const int ch = mixer.play(s, record(PlayOptions().setLoops(2)));
  const auto out = pull(mixer, 700, 64);
  // Two loops mean three passes, 600 frames in all. A pass holds 200 frames or 400 samples, so i %
  // 400 finds the matching sample in it.
  for (int64_t i = 0; i < 600 * 2; ++i) ASSERT_EQ(out[i], pass[i % 400]) << i;
  for (int64_t i = 600 * 2; i < 700 * 2; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  // The steepest step within one pass is the yardstick for the joins at frames 200 and 400. This
  // works because the pass holds ten whole periods.
  const float inside = maxStep(pass, 0, 200);
  EXPECT_LE(maxStep(out, 195, 205), inside + 1e-6f);
  EXPECT_LE(maxStep(out, 395, 405), inside + 1e-6f);
  EXPECT_FALSE(mixer.isChannelPlaying(ch));
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
}

TEST_F(MixerTest, EndlessLoopRunsUntilStopped) {
  const int ch = mixer.play(ones(7), record(PlayOptions().setLoops(-1)));
  // Stops 3 frames into the 101st pass, so the channel is checked in the middle of a pass as well
  // as after many joins.
  pull(mixer, 7 * 100 + 3);
  EXPECT_TRUE(mixer.isChannelPlaying(ch));
  mixer.stop(ch);
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_FALSE(done[0].completed);
}

TEST_F(MixerTest, EmptySoundCompletesAtOnceEvenWhenLoopingForever) {
  // With no frames there is no pass to repeat, so endless looping must not keep the channel busy
  // or hold up the mixing. The play is still accepted and gets a channel.
  const int ch = mixer.play(Sound::fromPcm({}), record(PlayOptions().setLoops(-1)));
  ASSERT_NE(ch, 0);
  pull(mixer, 1);
  EXPECT_FALSE(mixer.isChannelPlaying(ch));
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
}

TEST_F(MixerTest, CompletionsArriveOnlyOnDispatchInTheOrderThePlaysEnded) {
  auto longer = ones(300), shortest = ones(100), middle = ones(200);
  ASSERT_EQ(mixer.play(longer, record(PlayOptions().setChannel(7))), 7);
  ASSERT_EQ(mixer.play(shortest, record(PlayOptions().setChannel(8))), 8);
  ASSERT_EQ(mixer.play(middle, record(PlayOptions().setChannel(9))), 9);
  std::vector<float> out(400 * 2);
  // The ends fall at frames 100, 200 and 300, which gives the channel order 8, 9, 7. That differs
  // from both the order of starting and the order of channel numbers, so neither can pass for the
  // order of ending.
  mixer.mix(out.data(), 400);  // all three end inside one call
  EXPECT_TRUE(done.empty());
  const auto self = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  mixer.play(ones(1), PlayOptions().setOnComplete([&](const Completion&) {
    threads.push_back(std::this_thread::get_id());
  }));
  pull(mixer, 1);
  // Three plays from the single mix call and the one-frame play after it. The handlers must have
  // run on this thread, and the second dispatch below finds nothing left.
  EXPECT_EQ(mixer.dispatchCompletions(), 4);
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0].channel, 8);
  EXPECT_EQ(done[0].sound, shortest);
  EXPECT_EQ(done[1].channel, 9);
  EXPECT_EQ(done[2].channel, 7);
  for (const auto& c : done) EXPECT_TRUE(c.completed);
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads[0], self);
  EXPECT_EQ(mixer.dispatchCompletions(), 0);
}

TEST_F(MixerTest, HandlersMayPlayAndTheirPlaysCompleteAtALaterDispatch) {
  auto s = ones(10);
  int nested = -1;
  mixer.play(s, PlayOptions().setOnComplete([&](const Completion&) {
    // A dispatch from inside a handler delivers nothing and returns 0, so handlers do not nest.
    nested = mixer.dispatchCompletions();
    mixer.play(s, record());
    // Ends the play just started while the outer dispatch is still running. Its completion has to
    // wait for the next dispatch, or a handler that keeps starting plays could hold the outer one
    // for ever.
    mixer.stop();
  }));
  pull(mixer, 10);
  EXPECT_EQ(mixer.dispatchCompletions(), 1);
  EXPECT_EQ(nested, 0);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(mixer.dispatchCompletions(), 1);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_FALSE(done[0].completed);
}

TEST_F(MixerTest, AnyChannelSkipsTheReservedOnes) {
  EXPECT_EQ(mixer.reserveChannels(6), 6);
  EXPECT_EQ(mixer.freeChannelCount(), 10);
  EXPECT_EQ(mixer.findFreeChannel(), 7);
  auto s = ones(1000);
  for (int expected = 7; expected <= 16; ++expected) EXPECT_EQ(mixer.play(s), expected);
  EXPECT_EQ(mixer.freeChannelCount(), 0);
  EXPECT_EQ(mixer.findFreeChannel(), 0);
  EXPECT_EQ(mixer.play(s), 0);                               // dropped, and it never completes
  EXPECT_EQ(mixer.play(s, PlayOptions().setChannel(3)), 3);  // reserved ones on request
  // Reserved channels are left out of this count: it stays 0 although most of the first six are
  // idle.
  EXPECT_EQ(mixer.freeChannelCount(), 0);
  mixer.stop(12);
  EXPECT_EQ(mixer.freeChannelCount(), 1);
  EXPECT_EQ(mixer.findFreeChannel(), 12);
  // Only the stop of channel 12 has ended a play so far; the dropped play adds nothing and the
  // others are still running.
  EXPECT_EQ(mixer.dispatchCompletions(), 1);
  // The number reserved is clamped to 0 to 16, and the return value tells what was really set.
  EXPECT_EQ(mixer.reserveChannels(40), 16);
  EXPECT_EQ(mixer.reserveChannels(-2), 0);
}

TEST_F(MixerTest, ABusyChannelIsNotInterrupted) {
  auto first = ones(100), second = Sound::fromPcm(constant(1000, 0.5f));
  mixer.play(first, record(PlayOptions().setChannel(2)));
  EXPECT_EQ(mixer.play(second, record(PlayOptions().setChannel(2))), 0);
  // Samples of 1.0 show that the first sound is still the one heard; the refused one would give
  // 0.5. Pulling all 100 frames also ends it and frees the channel.
  EXPECT_FLOAT_EQ(pull(mixer, 100)[0], 1.0f);
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);  // the refused play never completes
  EXPECT_EQ(done[0].sound, first);
  EXPECT_TRUE(done[0].completed);
  EXPECT_EQ(mixer.play(second, PlayOptions().setChannel(2)), 2);  // free again
  EXPECT_TRUE(rc.lines.empty());
}

TEST_F(MixerTest, StopEndsEveryChannelAsNotCompleted) {
  for (int i = 0; i < 3; ++i) mixer.play(ones(100), record());
  mixer.stop();
  EXPECT_EQ(mixer.freeChannelCount(), 16);
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 3u);
  for (const auto& c : done) EXPECT_FALSE(c.completed);
}

TEST_F(MixerTest, ReleaseStopsItsChannelsAndTheSoundPlaysNoMore) {
  auto s = ones(100);
  mixer.play(s, record(PlayOptions().setChannel(1)));
  mixer.play(s, record(PlayOptions().setChannel(2)));
  // Ends both plays as not completed and drops the samples, although the test still holds its
  // pointer to the sound.
  mixer.release(s);
  EXPECT_FALSE(mixer.isChannelPlaying(1));
  EXPECT_FALSE(mixer.isChannelPlaying(2));
  EXPECT_TRUE(s->isReleased());
  EXPECT_TRUE(s->samples().empty());
  EXPECT_EQ(mixer.play(s), 0);
  EXPECT_EQ(mixer.play(nullptr), 0);
  // Releasing a second time or releasing null must do no harm, and the count below shows that it
  // adds no completions.
  mixer.release(s);
  mixer.release(nullptr);
  EXPECT_EQ(mixer.dispatchCompletions(), 2);
  for (const auto& c : done) EXPECT_FALSE(c.completed);
  EXPECT_TRUE(rc.lines.empty());
}

// The main thread changes and reads state while another thread mixes, as with a real device:
// every play that started must complete exactly once, and nothing may be torn or freed early.
TEST_F(MixerTest, EveryPlayCompletesOnceWhileAnotherThreadMixes) {
  std::atomic<bool> running{true};
  // Mixes without pause until told to stop, so its blocks fall at arbitrary points between the
  // calls below.
  std::thread audio([&] {
    std::vector<float> buf(64 * 2);
    while (running) mixer.mix(buf.data(), 64);
  });
  int started = 0;
  for (int i = 0; i < 2000; ++i) {
    auto s = ones(1 + i % 50);
    // Lengths of 1 to 50 frames, with at most one extra pass and fades of up to 4 frames, let many
    // plays end within a single 64-frame block.
    const int ch =
        mixer.play(s, record(PlayOptions().setLoops(i % 3 == 0 ? 1 : 0).setFadeInMs(i % 5)));
    // A play can be refused when no channel is free. It returns 0 and gets no completion, so it
    // must not be counted.
    started += ch != 0;
    if (i % 7 == 0 && ch) mixer.fadeOut(ch, 3);
    // The other thread may be mixing this very sound, which is the case where samples could be
    // freed too early.
    if (i % 11 == 0) mixer.release(s);
    if (i % 13 == 0) mixer.stop(1 + i % 16);
    mixer.isChannelPlaying(1 + i % 16);
    mixer.freeChannelCount();
    mixer.dispatchCompletions();
  }
  // Ends whatever still plays, so that each started play has its completion queued. The last
  // dispatch comes after the join, when no more mixing can add to the queue.
  mixer.stop();
  running = false;
  audio.join();
  mixer.dispatchCompletions();
  EXPECT_EQ(static_cast<int>(done.size()), started);
}

}  // namespace
