// CPU work of one app frame (start-up step: splash gone, director and overlay running),
// drawing excluded; the renderer's own benchmark covers drawing.
#include <benchmark/benchmark.h>

#include "tests/harness/app_harness.h"

namespace {

void BM_AppFrame(benchmark::State& state) {
  harness::AppHarness h;
  h.start();
  h.runFor(4000);  // past the splash and its fade
  for (auto _ : state) h.rt->step();
  state.counters["objects"] = h.rt->stage.countObjects();
  state.counters["tweens"] = h.rt->tweens.count();
}
BENCHMARK(BM_AppFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
