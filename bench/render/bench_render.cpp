// Renderer benchmarks, headless on the offscreen driver at 480 × 860.
//   bench_render [--benchmark_filter=...]
// Time per iteration is wall time including glFinish (llvmpipe rasterises on its own threads);
// the counters give the renderer's own CPU time, draw calls and covered pixels per frame.
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <memory>
#include <vector>

#include "engine/display/font_library.h"
#include "engine/display/image.h"
#include "engine/display/resources.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/system/console.h"

// Counts C++ heap allocations, so a frame in the steady state can be shown to make none
// (the GL driver's own C allocations are not seen here).
namespace {
std::atomic<long long> gAllocations{0};
}
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  std::abort();
}
// The replaced operator new allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

/// Deterministic pseudo-random numbers, so every run draws the same scene.
struct Lcg {
  unsigned s = 12345;
  float next() { s = s * 1664525u + 1013904223u; return static_cast<float>(s >> 8) / 16777216.0f; }
};

struct Rig {
  std::filesystem::path dir;
  Console console;
  std::unique_ptr<Resources> res;
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<Stage> stage;
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<Renderer> renderer;
  View view = View::fit(480, 860);

  bool open() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string tmpl = (std::filesystem::temp_directory_path() / "orbitarium-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return false;
    dir = tmpl;
    res = std::make_unique<Resources>(console, dir.string());
    fonts = std::make_unique<FontLibrary>(*res);
    stage = std::make_unique<Stage>(*res);
    window = std::make_unique<GlWindow>(console);
    GlWindowOptions o;
    o.width = 480;
    o.height = 860;
    if (!window->open(o)) return false;
    renderer = std::make_unique<Renderer>(*res, *fonts);
    return renderer->init();
  }
  ~Rig() {
    renderer.reset();
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  /// A soft round blob with alpha, the kind of picture the scene is made of.
  std::string blob(const std::string& name, int size, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
        const float d = 1 - 2 * std::sqrt(dx * dx + dy * dy);
        unsigned char* p = &px[(static_cast<size_t>(y) * size + x) * 4];
        p[0] = r; p[1] = g; p[2] = b;
        p[3] = static_cast<unsigned char>(d <= 0 ? 0 : (d >= 1 ? 255 : d * 255));
      }
    stbi_write_png((dir / name).string().c_str(), size, size, 4, px.data(), size * 4);
    return name;
  }
  void frame() {
    renderer->render(*stage, view);
    glFinish();
  }
};

void report(benchmark::State& state, const Rig& rig, double cpuMsTotal, long long allocations) {
  const RenderStats& s = rig.renderer->stats();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["drawn"] = s.objectsDrawn;
  state.counters["culled"] = s.objectsCulled;
  state.counters["covered_px"] = s.coveredPixels;
  state.counters["screens_covered"] = s.coveredPixels / (480.0 * 860.0);
  state.counters["cpu_ms"] = cpuMsTotal / static_cast<double>(state.iterations());
}

// 200 sprites and images of four pictures, sizes 20..140 units, blend modes in short runs
// (as layers of one effect tend to share a mode), over a full-screen backdrop.
void BM_Frame200MixedBlend(benchmark::State& state) {
  Rig rig;
  if (!rig.open()) { state.SkipWithError("no offscreen GL context"); return; }
  const std::string pics[4] = {rig.blob("a.png", 64, 255, 200, 120), rig.blob("b.png", 128, 120, 160, 255),
                               rig.blob("c.png", 32, 255, 255, 255), rig.blob("d.png", 64, 200, 80, 40)};
  const BlendMode modes[4] = {BlendMode::Normal, BlendMode::Add, BlendMode::Multiply, BlendMode::Screen};
  auto bg = RectShape::create(480, 860);
  bg->anchorX = bg->anchorY = 0;
  bg->fill = Paint::linear({0.05f, 0.05f, 0.15f, 1}, {0.1f, 0.0f, 0.2f, 1});
  rig.stage->root()->insert(bg);
  Lcg rnd;
  const bool runs = state.range(0) != 0;
  for (int i = 0; i < 200; ++i) {
    auto img = Image::create(*rig.res, pics[i % 4 == 3 ? 3 : (i / 7) % 3]);
    const float size = 20 + 120 * rnd.next();
    img->setSize(size, size);
    img->x = 480 * rnd.next();
    img->y = 860 * rnd.next();
    img->rotation = 360 * rnd.next();
    img->alpha = 0.5f + 0.5f * rnd.next();
    img->blend = modes[runs ? (i / 10) % 4 : static_cast<int>(rnd.next() * 4) % 4];
    rig.stage->root()->insert(img);
  }
  rig.frame();  // uploads
  double cpu = 0;
  const long long allocBefore = gAllocations.load();
  for (auto _ : state) {
    rig.frame();
    cpu += rig.renderer->stats().cpuMs;
  }
  report(state, rig, cpu, gAllocations.load() - allocBefore);
}
BENCHMARK(BM_Frame200MixedBlend)->Arg(1)->Arg(0)->ArgName("blend_runs")->Unit(benchmark::kMillisecond)->UseRealTime();

// 10 000 nodes over a field ten screens wide and tall: 100 groups of 99 rects and images,
// most of them outside the screen and culled.
void BM_Tree10000(benchmark::State& state) {
  Rig rig;
  if (!rig.open()) { state.SkipWithError("no offscreen GL context"); return; }
  const std::string pic = rig.blob("a.png", 32, 255, 255, 255);
  Lcg rnd;
  for (int g = 0; g < 100; ++g) {
    auto grp = Group::create();
    grp->x = 4800 * rnd.next() - 2400;
    grp->y = 8600 * rnd.next() - 4300;
    rig.stage->root()->insert(grp);
    for (int i = 0; i < 99; ++i) {
      std::shared_ptr<DisplayObject> o;
      if (i % 2) {
        auto r = RectShape::create(10, 10);
        r->setFillColor(rnd.next(), rnd.next(), rnd.next());
        o = r;
      } else {
        auto img = Image::create(*rig.res, pic, 12, 12);
        o = img;
      }
      o->x = 600 * rnd.next() - 300;
      o->y = 600 * rnd.next() - 300;
      grp->insert(o);
    }
  }
  rig.frame();
  double cpu = 0;
  const long long allocBefore = gAllocations.load();
  for (auto _ : state) {
    rig.frame();
    cpu += rig.renderer->stats().cpuMs;
  }
  report(state, rig, cpu, gAllocations.load() - allocBefore);
}
BENCHMARK(BM_Tree10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A planet-like stack: a masked disc group holding two long scrolling strips and four
// full-disc multiply/screen layers, a halo and a glow outside the mask, a snapshot trapezoid.
void BM_PlanetStack(benchmark::State& state) {
  Rig rig;
  if (!rig.open()) { state.SkipWithError("no offscreen GL context"); return; }
  const std::string tex = rig.blob("surface.png", 256, 180, 120, 90);
  const std::string disc = rig.blob("mask.png", 256, 255, 255, 255);
  auto body = Group::create();
  body->x = 240;
  body->y = 430;
  rig.stage->root()->insert(body);
  auto clip = Group::create();
  Mask m;
  m.path = disc;
  m.xScale = m.yScale = 860.0f / 256;
  clip->mask = m;
  body->insert(clip);
  const BlendMode layers[6] = {BlendMode::Normal, BlendMode::Normal, BlendMode::Normal,
                               BlendMode::Multiply, BlendMode::Multiply, BlendMode::Screen};
  for (int i = 0; i < 6; ++i) {
    auto img = Image::create(*rig.res, tex, i < 2 ? 1720 : 860, 860);
    img->x = i == 1 ? 1720 : 0;
    img->blend = layers[i];
    img->alpha = i < 2 ? 1 : 0.6f;
    clip->insert(img);
  }
  auto halo = Image::create(*rig.res, disc, 990, 990);
  halo->blend = BlendMode::Add;
  halo->alpha = 0.4f;
  body->insert(halo);
  auto step = [&] {
    auto& strip = *clip->child(1);
    strip.x -= 0.67f;
    clip->child(2)->x -= 0.67f;
  };
  rig.frame();
  double cpu = 0;
  const long long allocBefore = gAllocations.load();
  for (auto _ : state) {
    step();
    rig.frame();
    cpu += rig.renderer->stats().cpuMs;
  }
  report(state, rig, cpu, gAllocations.load() - allocBefore);
}
BENCHMARK(BM_PlanetStack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
