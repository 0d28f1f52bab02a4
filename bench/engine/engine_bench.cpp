// Costs of the engine's per-frame machinery without drawing: walking and hit-testing a big
// tree, advancing many tweens and timers, and measuring and rasterising text. Allocation counts show whether the steady
// state of the managers allocates.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/display/shapes.h"
#include "engine/runtime/runtime.h"

namespace {
std::atomic<long long> allocations{0};
}

// The replacement new below takes its memory from malloc, so free is the matching release;
// GCC cannot see that through the replacement and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// 10 000 nodes: 100 groups of 99 rects each, spread over the screen, every rect listening.
std::shared_ptr<Group> bigTree(Runtime& rt) {
  auto root = rt.display();
  for (int g = 0; g < 100; ++g) {
    auto grp = Group::create();
    grp->x = static_cast<float>((g % 10) * 48);
    grp->y = static_cast<float>((g / 10) * 86);
    for (int i = 0; i < 99; ++i) {
      auto r = RectShape::create(8, 8);
      r->x = static_cast<float>((i % 9) * 5);
      r->y = static_cast<float>((i / 9) * 7);
      r->onTouch = [](const TouchEvent&) { return false; };
      grp->insert(r);
    }
    root->insert(grp);
  }
  return root;
}

void BM_TreeWalk10k(benchmark::State& state) {
  VirtualClock clock;
  Runtime rt(clock, {});
  bigTree(rt);
  for (auto _ : state) benchmark::DoNotOptimize(rt.stage.countObjects());
  state.counters["nodes"] = rt.stage.countObjects();
}
BENCHMARK(BM_TreeWalk10k);

void BM_HitTest10k(benchmark::State& state) {
  VirtualClock clock;
  Runtime rt(clock, {});
  bigTree(rt);
  float x = 0;
  for (auto _ : state) {
    auto hits = rt.stage.hits(x, 300, [](const DisplayObject& o) { return static_cast<bool>(o.onTouch); });
    benchmark::DoNotOptimize(hits.size());
    x = x > 470 ? 0 : x + 3.7f;
  }
}
BENCHMARK(BM_HitTest10k);

void BM_TouchDispatch10k(benchmark::State& state) {
  VirtualClock clock;
  Runtime rt(clock, {});
  bigTree(rt);
  for (auto _ : state) {
    rt.input.touch(TouchPhase::Began, 200, 300);
    rt.input.touch(TouchPhase::Ended, 200, 300);
  }
}
BENCHMARK(BM_TouchDispatch10k);

// 10 000 running tweens; each lasts far longer than the measurement, so the set is steady.
void BM_Tweens10k(benchmark::State& state) {
  VirtualClock clock;
  Runtime rt(clock, {});
  std::vector<std::shared_ptr<RectShape>> objs;
  for (int i = 0; i < 10000; ++i) {
    auto r = RectShape::create(1, 1);
    rt.display()->insert(r);
    TweenSpec s;
    s.to.x = 100;
    s.to.alpha = 0;
    s.time = 1e12;
    s.easing = Easing::InOutSine;
    rt.tweenTo(r, s);
    objs.push_back(r);
  }
  double t = 0;
  rt.tweens.update(t);  // all started
  long long before = allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    t += 1000.0 / 30;
    rt.tweens.update(t);
    ++frames;
  }
  state.counters["tweens"] = rt.tweens.count();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / std::max(1LL, frames);
}
BENCHMARK(BM_Tweens10k);

// Timers: 1000 repeating timers firing every frame, with one-shots coming and going.
void BM_Timers1k(benchmark::State& state) {
  TimerManager tm;
  int fired = 0;
  for (int i = 0; i < 1000; ++i) tm.performWithDelay(0, 1000.0 / 30, [&fired] { ++fired; }, 0);
  double t = 0;
  tm.update(t);
  long long before = allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    t += 1000.0 / 30;
    tm.update(t);
    ++frames;
  }
  state.counters["fired_per_frame"] = static_cast<double>(fired) / std::max(1LL, frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / std::max(1LL, frames);
}
BENCHMARK(BM_Timers1k);

// Text through the font chain: measuring a line (what layout and the text field's caret do)
// and rasterising it, in German only (every character in the own font) and with symbols
// and emoji that come from the fallbacks.
const char* const kTextLines[] = {"Größe über Maß: Grüße aus dem Weltraum, 42 Planeten",
                                  "Größe \xF0\x9F\x9A\x80 über \xE2\x9C\x93 Maß \xE2\x98\x80 Grüße \xF0\x9F\x8C\x8D"};

void BM_TextMeasure(benchmark::State& state) {
  VirtualClock clock;
  Runtime rt(clock, SystemServices{});
  const std::string line = kTextLines[state.range(0)];
  rt.fonts.measure("sans", 24, line);  // faces load once
  for (auto _ : state) benchmark::DoNotOptimize(rt.fonts.measure("sans", 24, line));
}
BENCHMARK(BM_TextMeasure)->Arg(0)->Arg(1);

void BM_TextRender(benchmark::State& state) {
  VirtualClock clock;
  Runtime rt(clock, SystemServices{});
  const std::string line = kTextLines[state.range(0)];
  rt.fonts.render("sans", 24, line, 0, TextAlign::Left, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(rt.fonts.render("sans", 24, line, 0, TextAlign::Left, 0, 0));
}
BENCHMARK(BM_TextRender)->Arg(0)->Arg(1);

}  // namespace
