// Loading and streaming real Ogg Vorbis files that the tests write themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine/audio/mixer.h"
#include "tests/engine/audio/audio_fixtures.h"

using engine::audio::Completion;
using engine::audio::Mixer;
using engine::audio::PlayOptions;
using engine::audio::Sound;
using namespace audiotest;

namespace {

// The mixer and most of the files share this rate, so those sounds reach the output without
// conversion and can be compared bit for bit with the decoded samples.
constexpr int kRate = 44100;

// Music-like content: two drifting partials under a slow swell, so that every block differs.
std::vector<float> music(int64_t frames) {
  // The samples are interleaved: frame i has its left value at 2*i and its right value at 2*i + 1.
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double swell = 0.5 + 0.4 * std::sin(2 * std::numbers::pi * 0.3 * t);
    // The second partial's factor (1 + 0.01 * t) makes its pitch climb with time, so a stream that
    // resumes at a wrong frame does not match by chance. The left peak is at most 0.9 * 0.6 =
    // 0.54, well short of clipping.
    out[2 * i] = static_cast<float>(
        swell * (0.4 * std::sin(2 * std::numbers::pi * 220 * t) +
                 0.2 * std::sin(2 * std::numbers::pi * 331 * t * (1 + 0.01 * t))));
    out[2 * i + 1] =
        static_cast<float>(swell * 0.5 * std::sin(2 * std::numbers::pi * 277 * t + 0.5));
  }
  return out;
}

// The files are encoded once for the whole suite and shared through the static dir, while each
// test gets its own mixer, console record and completion list. Tests that need a damaged or
// invalid file add it under a name of its own, so the shared ones stay as written.
class SoundFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new TempDir();
    writeOggFile(dir->file("tone.ogg"), sine(kRate, 441.0, kRate), 2, kRate);
    writeOggFile(dir->file("long.ogg"), music(12 * kRate), 2, kRate);
    writeOggFile(dir->file("mono22k.ogg"), monoSine(11025, 441.0, 22050), 1, 22050);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static TempDir* dir;

  // Members are built in this order and destroyed in reverse, so the console exists before the
  // mixer that takes it and outlives it.
  RecordingConsole rc;
  Mixer mixer{rc.console, 8, kRate};
  std::vector<Completion> done;
  // Replaces any onComplete in the options passed in and keeps the rest, so it can wrap other
  // settings such as loops. Tests call dispatchCompletions() before they read done.
  engine::audio::PlayOptions record(engine::audio::PlayOptions o = {}) {
    o.onComplete = [this](const Completion& c) { done.push_back(c); };
    return o;
  }
};
TempDir* SoundFiles::dir = nullptr;

TEST_F(SoundFiles, AWholeSoundRoundTripsThroughAnOggFile) {
  auto s = mixer.loadSound(dir->file("tone.ogg"));
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->isStream());
  EXPECT_EQ(s->frames(), kRate);
  const auto source = sine(kRate, 441.0, kRate);
  double err = 0;
  // Sums the squared error over both channels; the root of its mean must stay below 0.01. Exact
  // equality with the source is impossible after lossy coding.
  for (size_t i = 0; i < source.size(); ++i) err += std::pow(s->samples()[i] - source[i], 2);
  EXPECT_LT(std::sqrt(err / source.size()), 0.01);  // lossy, but the same tone

  mixer.play(s, record());
  const auto out = pull(mixer, kRate, 1000);
  // Compared with the decoded samples, not with the source, so this can be exact: playing with
  // default options must not alter a single value.
  EXPECT_EQ(out, s->samples());
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
  EXPECT_TRUE(rc.lines.empty());
}

TEST_F(SoundFiles, AMissingOrUnreadableFileGivesNullptrAndOneLine) {
  {
    // Both streams are temporaries that close at the end of their statement, so the content is on
    // disk before the loads below.
    std::ofstream(dir->file("text.ogg")) << "this is not a sound";
    std::ofstream(dir->file("empty.ogg"));
  }
  struct Case {
    std::string path, line;
  };
  const Case cases[] = {
      {dir->file("missing.ogg"), "audio: cannot open " + dir->file("missing.ogg")},
      {dir->file("text.ogg"), "audio: cannot read " + dir->file("text.ogg") + " (not Ogg Vorbis)"},
      {dir->file("empty.ogg"),
       "audio: cannot read " + dir->file("empty.ogg") + " (not Ogg Vorbis)"},
  };
  for (const Case& c : cases) {
    for (bool stream : {false, true}) {
      SCOPED_TRACE(c.path + (stream ? " as stream" : " whole"));
      // Cleared for each case, so that the count of one line below belongs to this load alone.
      rc.lines.clear();
      auto s = stream ? mixer.loadStream(c.path) : mixer.loadSound(c.path);
      EXPECT_EQ(s, nullptr);
      ASSERT_EQ(rc.lines.size(), 1u);
      EXPECT_EQ(rc.lines[0], c.line);
      // A failed load hands the caller a null sound, and playing or releasing it must be harmless:
      // no channel (0), no completion and no second console line.
      EXPECT_EQ(mixer.play(s, record()), 0);  // the app goes on: a silent no-op
      mixer.release(s);
      pull(mixer, 100);
      EXPECT_EQ(mixer.dispatchCompletions(), 0);
      EXPECT_EQ(rc.lines.size(), 1u);
    }
  }
}

TEST_F(SoundFiles, AStreamPlaysTheSameSamplesAsTheFileDecodedWhole) {
  auto whole = mixer.loadSound(dir->file("long.ogg"));
  auto stream = mixer.loadStream(dir->file("long.ogg"));
  ASSERT_TRUE(whole && stream);
  EXPECT_TRUE(stream->isStream());
  EXPECT_TRUE(stream->samples().empty());  // nothing decoded up front
  ASSERT_EQ(stream->frames(), whole->frames());
  EXPECT_EQ(stream->frames(), 12 * kRate);

  const int ch = mixer.play(stream, record());
  // Stops one frame short of the end to pin down when the channel goes idle. Of the 529199 frames,
  // 681 blocks of 777 cover 529137 and a block of 62 is left over.
  const auto out = pull(mixer, stream->frames() - 1, 777);  // odd blocks across decoder chunks
  EXPECT_TRUE(mixer.isChannelPlaying(ch));
  const auto last = pull(mixer, 1);
  EXPECT_FALSE(mixer.isChannelPlaying(ch));
  // The frame held back is two floats, hence the + 2. A mismatch must end the test here, because
  // std::equal reads as many values from whole as out has.
  ASSERT_EQ(out.size() + 2, whole->samples().size());
  EXPECT_TRUE(std::equal(out.begin(), out.end(), whole->samples().begin()));
  EXPECT_EQ(last[0], whole->samples()[out.size()]);
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
  EXPECT_EQ(done[0].sound, stream);
}

TEST_F(SoundFiles, ALoopingStreamWrapsSampleContinuously) {
  auto whole = mixer.loadSound(dir->file("tone.ogg"));
  auto stream = mixer.loadStream(dir->file("tone.ogg"));
  ASSERT_TRUE(whole && stream);
  // Two loops come on top of the first pass, so the tone sounds three times: 132300 frames,
  // followed by silence.
  mixer.play(stream, record(PlayOptions().setLoops(2)));
  const int64_t n = whole->frames();
  const auto out = pull(mixer, 3 * n + 100, 1000);
  const auto& pass = whole->samples();
  // The modulus folds the output back onto one pass: with n = 44100, index 88200 is the first left
  // value of the second pass and must equal pass[0].
  for (int64_t i = 0; i < 3 * n * 2; ++i) ASSERT_EQ(out[i], pass[i % (2 * n)]) << i;
  for (int64_t i = 3 * n * 2; i < (3 * n + 100) * 2; ++i) ASSERT_EQ(out[i], 0.0f);
  // The largest step inside the tone is the yardstick for the seams. One period of 441 Hz is 100
  // frames, so the second holds 441 whole periods and its end leads straight into its start.
  const float inside = maxStep(pass, 0, n);
  EXPECT_LE(maxStep(out, n - 4, n + 4), inside * 1.5f);  // no click at the seam
  EXPECT_LE(maxStep(out, 2 * n - 4, 2 * n + 4), inside * 1.5f);
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
}

TEST_F(SoundFiles, AStreamAdvancedWithoutSamplesResumesAtTheRightFrame) {
  auto whole = mixer.loadSound(dir->file("long.ogg"));
  auto stream = mixer.loadStream(dir->file("long.ogg"));
  ASSERT_TRUE(whole && stream);
  mixer.play(stream, PlayOptions().setLoops(1));
  // 529200 + 123457 = 652657 frames, which one loop makes room for. Output must then begin 123457
  // frames into the file, at float index 246914.
  const int64_t skip = whole->frames() + 123457;  // into the second pass
  mixer.advance(skip);
  const auto out = pull(mixer, 5000, 1000);
  const auto& pass = whole->samples();
  const int64_t from = (skip - whole->frames()) * 2;
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], pass[from + i]) << i;
}

TEST_F(SoundFiles, AStreamPlaysOnOneChannelAtATimeAndRestartsFromItsStart) {
  auto stream = mixer.loadStream(dir->file("tone.ogg"));
  auto whole = mixer.loadSound(dir->file("tone.ogg"));
  ASSERT_TRUE(stream && whole);
  ASSERT_EQ(mixer.play(stream, PlayOptions().setChannel(1)), 1);
  pull(mixer, 3000);
  // The refusal returns 0 and names the busy channel, even though the channel asked for is a
  // different one.
  EXPECT_EQ(mixer.play(stream, PlayOptions().setChannel(2)), 0);
  ASSERT_EQ(rc.lines.size(), 1u);
  EXPECT_EQ(rc.lines[0], "audio: " + dir->file("tone.ogg") + " is already playing on channel 1");
  // Stopped and played again it starts over.
  mixer.stop(1);
  // 3000 frames were already taken from this stream, so matching the start of the file shows that
  // play() rewinds it. The second restart repeats this on another channel.
  ASSERT_EQ(mixer.play(stream, PlayOptions().setChannel(1)), 1);
  auto out = pull(mixer, 100);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), whole->samples().begin()));
  mixer.stop(1);
  ASSERT_EQ(mixer.play(stream, PlayOptions().setChannel(2)), 2);
  out = pull(mixer, 100);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), whole->samples().begin()));
}

TEST_F(SoundFiles, ReleasingAPlayingStreamStopsItAndClosesIt) {
  auto stream = mixer.loadStream(dir->file("long.ogg"));
  ASSERT_TRUE(stream);
  const int ch = mixer.play(stream, record(PlayOptions().setLoops(-1)));
  // Only 2000 frames of a 12 second file have been played, so the channel can go idle below only
  // because of the release.
  pull(mixer, 2000);
  mixer.release(stream);
  EXPECT_FALSE(mixer.isChannelPlaying(ch));
  // The test still holds its pointer, but the released stream reports no frames and can't be
  // played again.
  EXPECT_EQ(stream->frames(), 0);
  EXPECT_EQ(mixer.play(stream), 0);
  mixer.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  // The completion is still delivered after a release, marked as not having run to the end.
  EXPECT_FALSE(done[0].completed);
}

// A file damaged in the middle still has its length in its last page: it plays for that long,
// silent past the damage, and says so once.
TEST_F(SoundFiles, ADamagedFileKeepsItsLengthAndSaysSoOnce) {
  const std::string path = dir->file("damaged.ogg");
  std::filesystem::copy_file(dir->file("long.ogg"), path);
  {
    // Opening for both reading and writing keeps the existing content; output mode alone would
    // truncate the file. The block closes it before the loads.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(f.tellg());
    // Zeroes the middle third in place, so the file size, the headers at the front and the last
    // page at the back are unchanged.
    f.seekp(size / 3);
    const std::string zeros(static_cast<size_t>(size / 3), '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
  auto whole = mixer.loadSound(path);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->frames(), 12 * kRate);
  ASSERT_EQ(rc.lines.size(), 1u);
  EXPECT_EQ(rc.lines[0], "audio: " + path + " ends before its header says; loaded what it holds");

  auto stream = mixer.loadStream(path);
  ASSERT_TRUE(stream);
  // Two passes over one stream: each completes, but the damage is reported in the first only. With
  // the line from loadSound that makes two lines in all.
  for (int pass = 0; pass < 2; ++pass) {
    mixer.play(stream, record());
    const auto out = pull(mixer, stream->frames(), 4096);
    EXPECT_FALSE(mixer.isChannelPlaying(1));
    EXPECT_EQ(out.back(), 0.0f);
    mixer.dispatchCompletions();
  }
  ASSERT_EQ(done.size(), 2u);
  EXPECT_TRUE(done[1].completed);
  ASSERT_EQ(rc.lines.size(), 2u);
  EXPECT_EQ(rc.lines[1], "audio: " + path + " ends before its header says; played silence");
}

TEST_F(SoundFiles, AFileAtAnotherRateIsConvertedToTheMixersRateInStereo) {
  auto whole = mixer.loadSound(dir->file("mono22k.ogg"));
  auto stream = mixer.loadStream(dir->file("mono22k.ogg"));
  ASSERT_TRUE(whole && stream);
  EXPECT_EQ(whole->frames(), kRate / 2);  // 0.5 s
  EXPECT_EQ(stream->frames(), whole->frames());
  const auto& s = whole->samples();
  int crossings = 0;
  for (int64_t i = 1; i < whole->frames(); ++i) {
    EXPECT_EQ(s[2 * i], s[2 * i + 1]);  // mono to both sides
    // Counts sign changes in the left channel. Half a second of 441 Hz is 220.5 periods with two
    // crossings each, which gives the 441 expected below.
    crossings += (s[2 * i - 2] < 0) != (s[2 * i] < 0);
  }
  EXPECT_NEAR(crossings, 441, 3);  // still 441 Hz, not twice that
  // Interpolated, not held: a 0.5 sine at 441 Hz moves at most 0.031 per frame at 44100 Hz,
  // while repeating each source frame would make every other step twice that.
  EXPECT_LT(maxStep(s, 0, whole->frames()), 0.045f);
  mixer.play(stream);
  const auto out = pull(mixer, whole->frames(), 999);
  // Converting in blocks of 999 must give exactly what converting the whole file gave, so
  // interpolation has to carry over from one block to the next.
  EXPECT_EQ(out, s);
}

}  // namespace
