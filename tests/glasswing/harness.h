#pragma once
// A real toolkit on a real runtime for tests: a virtual clock, a temporary resource folder
// holding the shipped theme definition and stand-in sheets of the right sizes, a console
// that records its lines, and touches through the runtime's input router.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/runtime/runtime.h"
#include "glasswing/core/border.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/core/window.h"
#include "glasswing/widgets/button.h"
#include "glasswing/widgets/label.h"

namespace glasswing::test {

inline void writeSheet(const std::filesystem::path& p, int size) {
  std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4, 255);
  stbi_write_png(p.string().c_str(), size, size, 4, px.data(), size * 4);
}

class Harness : public ::testing::Test {
protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glasswing-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    res_ = tmpl;
    const auto themeDir = res_ / "themes" / "theme_1";
    std::filesystem::create_directories(themeDir);
    std::filesystem::copy_file(std::filesystem::path(GLASSWING_THEME_SOURCE) / "theme_1.json", themeDir / "theme_1.json");
    writeSheet(themeDir / "gfx_widgets.png", 512);
    writeSheet(themeDir / "gfx_icons.png", 512);
    writeSheet(themeDir / "gfx_mask.png", 256);
    makeRuntime(480, 860);
  }
  void TearDown() override {
    gui.reset();
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(res_, ec);
  }

  /// Builds runtime and toolkit for a screen of w × h pixels (content letterboxed in it).
  void makeRuntime(int w, int h, const std::string& environment = "simulator") {
    gui.reset();
    rt.reset();
    engine::SystemServices s;
    s.resourceDir = res_.string();
    s.environment = environment;
    rt = std::make_unique<engine::Runtime>(clock, std::move(s));
    rt->setScreenPixels(w, h);
    rt->fonts.setFallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    rt->console.setHook([this](const std::string& line) { lines.push_back(line); });
    gui = std::make_unique<Glasswing>(*rt);
    gui->SetSoundPlayer([this](const std::string& n) { sounds.push_back(n); });
    gui->LoadTheme("theme_1", "themes/theme_1/");
  }

  // --- input and time -------------------------------------------------------------------
  void touch(engine::TouchPhase ph, float x, float y) { rt->input.touch(ph, x, y, 0, rt->now()); }
  void press(float x, float y) { touch(engine::TouchPhase::Began, x, y); }
  void move(float x, float y) { touch(engine::TouchPhase::Moved, x, y); }
  void release(float x, float y) { touch(engine::TouchPhase::Ended, x, y); }
  void tap(float x, float y) {
    press(x, y);
    release(x, y);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt->step();
  }
  /// Content coordinates of a point given in a widget's own units.
  static engine::Point at(const Widget& w, float lx, float ly) { return w.localToContent(lx, ly); }
  static engine::Point centre(const Widget& w) {
    auto s = w.Props->get("Shape");
    return w.localToContent(static_cast<float>(s["w"].num() / 2), static_cast<float>(s["h"].num() / 2));
  }

  // --- console ------------------------------------------------------------------------------
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  bool logged(const std::string& line) const { return count(line) > 0; }

  /// Shape field of a widget.
  static double shapeOf(const Widget& w, const char* k) { return w.Props->get("Shape")[k].num(); }

  std::filesystem::path res_;
  engine::VirtualClock clock;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<Glasswing> gui;
  std::vector<std::string> lines;
  std::vector<std::string> sounds;
};

}  // namespace glasswing::test
