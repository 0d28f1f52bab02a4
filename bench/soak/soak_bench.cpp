// 24 hours of the app running headless on the virtual clock without drawing, random asteroids
// on and every timer live. Reports the highest counts of display objects, tweens, timers,
// open files and busy channels over the whole run and over its last hour (equal peaks mean
// nothing piles up), and the wall time per simulated hour.
//   bench_soak                       the full day
//   bench_soak --benchmark_filter=/1  one hour
#include <benchmark/benchmark.h>

#include <cstdio>

#include "tests/scene/scene_fixture.h"
#include "tests/scene/soak_probe.h"

static void BM_Soak(benchmark::State& state) {
  const int hours = static_cast<int>(state.range(0));
  for (auto _ : state) {
    harness::AppHarness h;
    scenetest::toFirstFrame(h);
    const auto windows = soak::run(h, hours * 3600e3, 3600e3);
    soak::Counts all, first = windows.front(), last = windows.back();
    for (const auto& w : windows) all.max(w);
    std::printf("soak, %d h: highest %s\n", hours, all.text().c_str());
    std::printf("  first hour: %s\n  last hour:  %s\n", first.text().c_str(), last.text().c_str());
    const auto now = soak::sample(h);
    std::printf("  at the end: %s\n", now.text().c_str());
    state.counters["objects"] = all.objects;
    state.counters["sceneObjectsFirstHour"] = first.sceneObjects;
    state.counters["sceneObjectsLastHour"] = last.sceneObjects;
    state.counters["tweens"] = all.tweens;
    state.counters["timers"] = all.timers;
    state.counters["openFiles"] = all.openFiles;
    state.counters["busyChannels"] = all.busyChannels;
  }
}
BENCHMARK(BM_Soak)->Arg(24)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
