// CPU work of one app frame: the frame step alone (director, tweens, timers, audio), and the
// step plus drawing offscreen, as the app stands after the splash.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "tests/harness/app_harness.h"

namespace {

void BM_AppFrameStep(benchmark::State& state) {
  harness::AppHarness h;
  h.start();
  h.runFor(4000);  // past the splash and its fade
  for (auto _ : state) h.rt->step();
  state.counters["objects"] = h.rt->stage.countObjects();
  state.counters["tweens"] = h.rt->tweens.count();
}
BENCHMARK(BM_AppFrameStep)->Unit(benchmark::kMicrosecond);

void BM_AppFrameStepAndDraw(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  harness::AppHarness h;
  engine::GlWindow win(h.rt->console);
  engine::GlWindowOptions wo;
  wo.headless = true;
  if (!win.open(wo)) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  engine::Renderer r(h.rt->resources, h.rt->fonts);
  r.init();
  h.start();
  h.runFor(4000);
  const engine::View v = engine::View::fit(480, 860);
  double cpu = 0;
  for (auto _ : state) {
    h.rt->step();
    r.render(h.rt->stage, v);
    cpu += r.stats().cpuMs;
  }
  state.counters["renderCpuMs"] = cpu / static_cast<double>(state.iterations());
  state.counters["drawCalls"] = r.stats().drawCalls;
  state.counters["coveredPx"] = r.stats().coveredPixels;
}
BENCHMARK(BM_AppFrameStepAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
