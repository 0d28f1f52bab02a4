// A window of 200 widgets: creation, flow layout and removal; and one touch dispatch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/runtime/runtime.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/core/window.h"
#include "glasswing/widgets/button.h"
#include "glasswing/widgets/label.h"

namespace {

using glasswing::Table;
using glasswing::Value;

// A runtime whose resource folder holds the theme definition (the sheets are not needed to
// lay widgets out; a missing sheet is reported once and drawn as nothing).
struct Rig {
  engine::VirtualClock clock;
  std::filesystem::path res;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<glasswing::Glasswing> gui;

  Rig() {
    res = std::filesystem::temp_directory_path() / ("glasswing-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(res / "themes" / "theme_1");
    std::filesystem::copy_file(std::filesystem::path(GLASSWING_THEME_SOURCE) / "theme_1.json",
                               res / "themes" / "theme_1" / "theme_1.json",
                               std::filesystem::copy_options::overwrite_existing);
    engine::SystemServices s;
    s.resourceDir = res.string();
    rt = std::make_unique<engine::Runtime>(clock, std::move(s));
    rt->fonts.setFallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    rt->console.setHook([](const std::string&) {});
    gui = std::make_unique<glasswing::Glasswing>(*rt);
    gui->LoadTheme("theme_1", "themes/theme_1/");
  }
  ~Rig() {
    gui.reset();
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(res, ec);
  }

  // Half labels, half buttons, in a mix of widths that wraps into many lines.
  std::shared_ptr<glasswing::Window> buildWindow() {
    auto win = gui->NewWindow(Table::make({{"name", "W"}, {"theme", "theme_1"}, {"width", "90%"}, {"height", "auto"},
                                           {"margin", 15}, {"caption", "Two hundred"}}));
    static const char* widths[] = {"50%", "25%", "100%", "33%", "20%"};
    for (int i = 0; i < 200; ++i) {
      auto p = Table::make({{"theme", "theme_1"}, {"parentGroup", "W"}, {"width", widths[i % 5]},
                            {"caption", "Item " + std::to_string(i)}, {"bottomMargin", 2}});
      if (i % 2) gui->NewButton(p);
      else gui->NewLabel(p);
    }
    return win;
  }
};

void BM_LayoutWindowOf200(benchmark::State& state) {
  Rig rig;
  auto win = rig.buildWindow();
  for (auto _ : state) {
    win->layout(true);
    benchmark::DoNotOptimize(win->Props->get("Shape")["h"].num());
  }
  state.counters["height"] = win->Props->get("Shape")["h"].num();
}
BENCHMARK(BM_LayoutWindowOf200)->Unit(benchmark::kMicrosecond);

void BM_CreateLayoutRemoveWindowOf200(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    auto win = rig.buildWindow();
    win->layout(true);
    win->destroy();
  }
}
BENCHMARK(BM_CreateLayoutRemoveWindowOf200)->Unit(benchmark::kMillisecond);

// One touch event (a press, then its release) on a button of the 200-widget window.
void BM_TouchDispatch(benchmark::State& state) {
  Rig rig;
  auto win = rig.buildWindow();
  win->layout(true);
  // widget 2 of the window (the first is a label): a button
  auto target = std::dynamic_pointer_cast<glasswing::Button>(rig.gui->GetHandle("Widget3"));
  if (!target) {
    state.SkipWithError("no button to touch");
    return;
  }
  const auto p = target->localToContent(10, 10);
  int presses = 0;
  target->Props->set("onPress", Value::fn([&](const Value&) { ++presses; }));
  win->Props->set("tapToFront", false);
  bool began = true;
  for (auto _ : state) {
    rig.rt->input.touch(began ? engine::TouchPhase::Began : engine::TouchPhase::Ended, p.x, p.y, 0, rig.rt->now());
    began = !began;
  }
  state.counters["presses"] = presses;
}
BENCHMARK(BM_TouchDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace
