// A gliding list of 10, 1000 and 100 000 items: the cost of one frame while it glides (the
// frame step alone, and with drawing offscreen), the cost of refilling every row, and the
// heap allocations of one gliding frame. The list is 200 units high (five rows in view, so
// even ten items scroll) and glides at one row a frame, so nearly every frame refills.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/widgets/list.h"

// Every heap allocation of the process is counted while `counting` is on.
namespace {
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using glasswing::Table;
using glasswing::Value;

constexpr double kRowsPerFrame = 1;

// The real theme, fonts and mask from the build's resource folder.
struct ListRig {
  engine::VirtualClock clock;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<glasswing::Glasswing> gui;
  std::shared_ptr<glasswing::List> list;

  explicit ListRig(int items) {
    engine::SystemServices s;
    s.resourceDir = GLASSWING_RES_DIR;
    rt = std::make_unique<engine::Runtime>(clock, std::move(s));
    rt->console.setHook([](const std::string&) {});
    const std::filesystem::path fonts = std::filesystem::path(GLASSWING_RES_DIR) / "fonts";
    rt->fonts.registerFont("Font_handgotn", (fonts / "Font_handgotn.otf").string());
    rt->fonts.setFallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    gui = std::make_unique<glasswing::Glasswing>(*rt);
    gui->LoadTheme("theme_1", "themes/theme_1/");
    auto t = Table::make();
    t->items().reserve(static_cast<size_t>(items));
    for (int i = 1; i <= items; ++i) t->push(Value("Item " + std::to_string(i)));
    list = gui->NewList(Table::make({{"theme", "theme_1"}, {"x", 40}, {"y", 100}, {"width", 400}, {"height", 200},
                                     {"list", Value(t)}, {"scrollbar", "onScroll"}, {"slideOut", 1}}));
    // A real fling starts the glide; slideOut 1 keeps its speed.
    auto a = list->localToContent(200, 150), b = list->localToContent(200, 110);
    rt->input.touch(engine::TouchPhase::Began, a.x, a.y, 0, rt->now());
    rt->step();
    rt->input.touch(engine::TouchPhase::Moved, b.x, b.y, 0, rt->now());
    rt->input.touch(engine::TouchPhase::Ended, b.x, b.y, 0, rt->now());
    list->speedY = -kRowsPerFrame * list->itemHeight();
    for (int i = 0; i < 60; ++i) frame();  // warm: every row has made its text once
  }
  /// One frame of the glide; at either end the glide turns round instead of stopping.
  void frame() {
    const double next = list->listY + 1.5 * list->speedY;
    if (next < list->listMinY || next > 0) list->speedY = -list->speedY;
    rt->step();
  }
};

void BM_ListGlideFrame(benchmark::State& state) {
  ListRig rig(static_cast<int>(state.range(0)));
  long long refills = 0;
  for (auto _ : state) {
    const int before = rig.list->lastOffset;
    rig.frame();
    refills += rig.list->lastOffset != before;
  }
  state.counters["refills_per_frame"] = static_cast<double>(refills) / static_cast<double>(state.iterations());
  state.counters["rows"] = rig.list->rows()->numChildren();
  state.counters["gliding"] = rig.list->Timer != 0;
}
BENCHMARK(BM_ListGlideFrame)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ListGlideAllocationsPerFrame(benchmark::State& state) {
  ListRig rig(static_cast<int>(state.range(0)));
  long long total = 0, frames = 0, listOwn = 0;
  for (auto _ : state) {
    allocations = 0;
    counting = true;
    rig.frame();
    counting = false;
    total += allocations;
    ++frames;
  }
  // The same frames with the list standing still: what the engine's frame costs by itself.
  rig.list->speedY = 0;
  for (int i = 0; i < 5; ++i) rig.frame();
  long long idle = 0;
  for (int i = 0; i < 100; ++i) {
    allocations = 0;
    counting = true;
    rig.rt->step();
    counting = false;
    idle += allocations;
  }
  listOwn = total - idle * frames / 100;
  state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(frames);
  state.counters["idle_frame_allocs"] = static_cast<double>(idle) / 100;
  state.counters["list_allocs_per_frame"] = static_cast<double>(listOwn) / static_cast<double>(frames);
}
BENCHMARK(BM_ListGlideAllocationsPerFrame)->Arg(10)->Arg(100000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_ListRefillAllRows(benchmark::State& state) {
  ListRig rig(static_cast<int>(state.range(0)));
  rig.list->speedY = 0;
  rig.frame();
  const int n = static_cast<int>(state.range(0));
  int top = 1;
  for (auto _ : state) {
    // Jump far, so that every row shows another item.
    top = top == 1 ? std::max(2, n - 5) : 1;
    rig.list->scrollTo(top);
    benchmark::DoNotOptimize(rig.list->itemOffset);
  }
}
BENCHMARK(BM_ListRefillAllRows)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ListGlideFrameAndDraw(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ListRig rig(static_cast<int>(state.range(0)));
  engine::GlWindow win(rig.rt->console);
  engine::GlWindowOptions wo;
  wo.headless = true;
  if (!win.open(wo)) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  engine::Renderer r(rig.rt->resources, rig.rt->fonts);
  r.init();
  const engine::View v = engine::View::fit(480, 860);
  for (int i = 0; i < 30; ++i) {
    rig.frame();
    r.render(rig.rt->stage, v);
  }
  double cpu = 0;
  for (auto _ : state) {
    rig.frame();
    r.render(rig.rt->stage, v);
    cpu += r.stats().cpuMs;
  }
  state.counters["renderCpuMs"] = cpu / static_cast<double>(state.iterations());
  state.counters["drawCalls"] = r.stats().drawCalls;
}
BENCHMARK(BM_ListGlideFrameAndDraw)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
