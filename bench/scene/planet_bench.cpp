// The body on screen: CPU of one app frame with a sphere or a flat view shown (director,
// tweens, timers; drawing excluded), and what drawing that frame costs the renderer: draw
// calls, snapshot passes, covered pixels (overdraw) and culled objects.
//   bench_scene [--save-frames DIR] [--benchmark_filter=...]
// --save-frames writes the last frame each render benchmark drew, to look at.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "scene/flat_planet.h"
#include "scene/planet_maker.h"
#include "tests/harness/app_harness.h"

namespace {

std::string gSaveDir;

/// The app past its splash with one body at rest on screen, no automatic change.
std::unique_ptr<harness::AppHarness> appWithBody(const char* view, int body) {
  auto h = std::make_unique<harness::AppHarness>();
  h->start();
  h->app->flatChoice = view;
  h->app->Options.setPlanetChange(0);
  h->app->Options.setShowAsteroids(false);
  h->runFor(2500);  // the first, random body has come in
  h->app->PlanetMaker->remove(body);
  h->runFor(4000);  // out, in, and the entry fade done
  return h;
}

void frameCpu(benchmark::State& state, const char* view) {
  auto h = appWithBody(view, static_cast<int>(state.range(0)));
  for (auto _ : state) h->rt->step();
  state.counters["objects"] = h->rt->stage.countObjects();
  state.counters["tweens"] = h->rt->tweens.count();
}
void BM_FrameSphere(benchmark::State& state) { frameCpu(state, "never"); }
void BM_FrameFlat(benchmark::State& state) { frameCpu(state, "always"); }
// 4: Earth (clouds, atmosphere); 9: Saturn (ring and its shadow); 1: the Sun (corona, glow).
BENCHMARK(BM_FrameSphere)->Arg(4)->Arg(9)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFlat)->Arg(4)->Unit(benchmark::kMicrosecond);

void render(benchmark::State& state, const char* view) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto h = appWithBody(view, static_cast<int>(state.range(0)));
  if (auto flat = std::dynamic_pointer_cast<scene::FlatPlanet>(h->app->GrpPlanets->child(1))) {
    flat->rot = 0;  // the horizon level, as the view rests between its sways
    h->runFrames(1);
  }
  engine::GlWindow window(h->rt->console);
  engine::GlWindowOptions wo;
  if (!window.open(wo)) {
    state.SkipWithError("no offscreen GL window");
    return;
  }
  engine::Renderer renderer(h->rt->resources, h->rt->fonts);
  if (!renderer.init()) {
    state.SkipWithError("renderer init failed");
    return;
  }
  const engine::View v = engine::View::fit(480, 860);
  renderer.render(h->rt->stage, v);  // uploads the textures once
  // Only the planet layer, so the figures are the body's own.
  for (const auto& g : {h->app->GrpSpace, h->app->GrpOverlay, h->app->GrpAsteroids, h->app->GrpInfo}) g->isVisible = false;
  for (auto _ : state) {
    h->rt->step();
    renderer.render(h->rt->stage, v);
  }
  const auto& s = renderer.stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["snapshotPasses"] = s.snapshotPasses;
  state.counters["objectsDrawn"] = s.objectsDrawn;
  state.counters["objectsCulled"] = s.objectsCulled;
  state.counters["coveredScreens"] = s.coveredPixels / (480.0 * 860.0);
  state.counters["renderCpuMs"] = s.cpuMs;
  if (!gSaveDir.empty())
    renderer.capturePng(gSaveDir + "/" + view + "_" + std::to_string(state.range(0)) + ".png");
}
void BM_RenderSphere(benchmark::State& state) { render(state, "never"); }
void BM_RenderFlat(benchmark::State& state) { render(state, "always"); }
BENCHMARK(BM_RenderSphere)->Arg(4)->Arg(9)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFlat)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--save-frames") == 0 && i + 1 < argc) {
      gSaveDir = argv[i + 1];
      for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
      argc -= 2;
      break;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
