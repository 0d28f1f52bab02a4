#pragma once
// Shared helpers for the audio tests: a console that records its lines, sounds built from
// samples, Ogg files written into a fresh folder, and pulling samples out of a mixer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/system/console.h"

namespace audiotest {

/// A console whose lines are kept for inspection instead of printed.
struct RecordingConsole {
  RecordingConsole();
  engine::Console console;
  std::vector<std::string> lines;
};

/// `frames` stereo frames of the constant `value` (left and right alike).
std::vector<float> constant(int64_t frames, float value);
/// A stereo sine of `hz` at `rate`, amplitude `amp`; right channel phase-shifted a quarter turn.
std::vector<float> sine(int64_t frames, double hz, int rate, float amp = 0.5f);
/// Mono samples of a sine (for files written with one channel).
std::vector<float> monoSine(int64_t frames, double hz, int rate, float amp = 0.5f);

/// Pulls `frames` frames from the mixer in blocks of `block` frames.
std::vector<float> pull(engine::audio::Mixer& mixer, int64_t frames, int block = 512);

/// The largest absolute difference between consecutive samples of one channel in
/// [from, to) frames of interleaved stereo.
float maxStep(const std::vector<float>& stereo, int64_t from, int64_t to);

/// A fresh empty folder under the system's temporary folder, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

/// Writes an Ogg Vorbis file (fails the test on error).
void writeOggFile(const std::string& path, const std::vector<float>& interleaved, int channels,
                  int rate);

}  // namespace audiotest
