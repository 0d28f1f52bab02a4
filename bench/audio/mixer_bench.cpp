// CPU time the mixer needs for one second of audio: 16 channels playing, two of them streaming
// music from Ogg files, the rest looping effects decoded whole. Pulled in 1024-frame buffers as
// SDL's device does. Time per iteration = CPU per second of audio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/ogg_writer.h"

namespace {

using engine::audio::Mixer;
using engine::audio::PlayOptions;

constexpr int kRate = 44100;

// Interleaved stereo: frame i fills samples 2i and 2i + 1, the right one at one and a half times
// `hz`. The level swells between 0.3 * 0.2 = 0.06 and 0.3 * 1.0 = 0.3 once every five seconds, so
// no sample reaches full scale.
std::vector<float> pad(int64_t frames, double hz) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double a = 0.3 * (0.6 + 0.4 * std::sin(2 * std::numbers::pi * 0.2 * t));
    out[2 * i] = static_cast<float>(a * std::sin(2 * std::numbers::pi * hz * t));
    out[2 * i + 1] = static_cast<float>(a * std::sin(2 * std::numbers::pi * hz * 1.5 * t));
  }
  return out;
}

// The process id in the folder name keeps two benchmarks running at once from writing over or
// deleting each other's files.
struct Files {
  std::filesystem::path dir;
  std::string music1, music2, effect;
  Files() {
    engine::Console console;
    dir = std::filesystem::temp_directory_path() /
          ("orbitarium_bench_audio_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    music1 = (dir / "base1.ogg").string();
    music2 = (dir / "base2.ogg").string();
    effect = (dir / "press.ogg").string();
    const auto m1 = pad(30 * kRate, 110.0), m2 = pad(30 * kRate, 146.8), fx = pad(kRate / 2, 880.0);
    engine::audio::writeOgg(music1, m1.data(), 30 * kRate, 2, kRate, console);
    engine::audio::writeOgg(music2, m2.data(), 30 * kRate, 2, kRate, console);
    engine::audio::writeOgg(effect, fx.data(), kRate / 2, 2, kRate, console);
  }
  ~Files() { std::filesystem::remove_all(dir); }
};

// Built on the first call and shared by the benchmarks after it, so the encoding happens once; the
// folder goes when the static is destroyed at exit.
const Files& files() {
  static Files f;
  return f;
}

// Streams take channels from 1 and effects from 8, so more than 7 streams would run into the
// effects. With 2 and 14 the channels are 1 to 2 and 8 to 21.
void mixOneSecond(benchmark::State& state, int streams, int wholes) {
  engine::Console console;
  Mixer mixer(console, 32, kRate);
  const Files& f = files();
  auto effect = mixer.loadSound(f.effect);
  std::vector<std::shared_ptr<engine::audio::Sound>> held;
  for (int i = 0; i < streams; ++i) {
    held.push_back(mixer.loadStream(i % 2 ? f.music2 : f.music1));
    mixer.play(held.back(), PlayOptions().setChannel(1 + i).setLoops(-1).setFadeInMs(8000));
  }
  for (int i = 0; i < wholes; ++i) {
    mixer.setVolume(8 + i, 0.5f);
    mixer.play(effect, PlayOptions().setChannel(8 + i).setLoops(-1));
  }
  // With 2 and 14 playing, 16 of the 32 must be free. After SkipWithError the timed loop makes no
  // iterations, so no return is needed.
  if (mixer.freeChannelCount() != 32 - streams - wholes)
    state.SkipWithError("sounds did not start");
  std::vector<float> buffer(1024 * 2);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += 1024) {
      // 44100 is 43 * 1024 + 68, so the 44th call asks for 68 frames and the iteration mixes
      // exactly one second.
      const int n = std::min(1024, kRate - done);
      mixer.mix(buffer.data(), n);
      benchmark::DoNotOptimize(buffer.data());
    }
    benchmark::ClobberMemory();
  }
}

void BM_Mix16ChannelsTwoStreaming(benchmark::State& state) {
  mixOneSecond(state, 2, 14);
}
void BM_Mix16ChannelsNoneStreaming(benchmark::State& state) {
  mixOneSecond(state, 0, 16);
}
void BM_MixTwoStreamsOnly(benchmark::State& state) {
  mixOneSecond(state, 2, 0);
}

BENCHMARK(BM_Mix16ChannelsTwoStreaming)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix16ChannelsNoneStreaming)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixTwoStreamsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
