/*
 * Builds the sample data, scratch folders and Ogg files that the audio tests feed to a mixer, and
 * reads the mixed result back. Stereo buffers are interleaved, so frame i sits at indexes 2i and
 * 2i + 1. RecordingConsole gathers console lines through a hook, and writeOggFile uses one so that
 * a failed write shows its first line in the test's failure.
 */
#include "tests/engine/audio/audio_fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <numbers>

#include "engine/audio/ogg_writer.h"

namespace audiotest {

RecordingConsole::RecordingConsole() {
  // The hook captures this, so the object has to stay at the address it was built at.
  console.setHook([this](const std::string& line) { lines.push_back(line); });
}

std::vector<float> constant(int64_t frames, float value) {
  return std::vector<float>(static_cast<size_t>(frames) * 2, value);
}

std::vector<float> sine(int64_t frames, double hz, int rate, float amp) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int64_t i = 0; i < frames; ++i) {
    const double ph = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate;
    out[2 * i] = amp * static_cast<float>(std::sin(ph));
    out[2 * i + 1] = amp * static_cast<float>(std::cos(ph));
  }
  return out;
}

std::vector<float> monoSine(int64_t frames, double hz, int rate, float amp) {
  std::vector<float> out(static_cast<size_t>(frames));
  for (int64_t i = 0; i < frames; ++i)
    out[i] = amp * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
  return out;
}

std::vector<float> pull(engine::audio::Mixer& mixer, int64_t frames, int block) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int64_t at = 0; at < frames; at += block) {
    // The last block is cut to what is left: 300 frames in blocks of 37 give eight full blocks and
    // one of 4.
    const int n = static_cast<int>(std::min<int64_t>(block, frames - at));
    mixer.mix(out.data() + at * 2, n);
  }
  return out;
}

float maxStep(const std::vector<float>& stereo, int64_t from, int64_t to) {
  float m = 0.0f;
  // Frame 0 has no frame before it, so the scan begins at frame 1 at the earliest. With a larger
  // from, the step into that frame counts too.
  for (int64_t i = std::max<int64_t>(from, 1); i < to; ++i)
    for (int c = 0; c < 2; ++c)
      m = std::max(m, std::fabs(stereo[2 * i + c] - stereo[2 * (i - 1) + c]));
  return m;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("orbitarium_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
  // With an error_code a failed removal does not throw, which in a destructor would end the
  // program.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void writeOggFile(const std::string& path, const std::vector<float>& interleaved, int channels,
                  int rate) {
  RecordingConsole rc;
  const auto frames = static_cast<int64_t>(interleaved.size()) / channels;
  ASSERT_TRUE(engine::audio::writeOgg(path, interleaved.data(), frames, channels, rate, rc.console))
      << (rc.lines.empty() ? "" : rc.lines.front());
}

}  // namespace audiotest
