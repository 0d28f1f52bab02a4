// The desktop preview's screenshot key, on a real offscreen window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/runtime/sdl_host.h"
#include "scene/planet_data.h"
#include "scene/planet_maker.h"
#include "tests/scene/scene_fixture.h"

using harness::AppHarness;
using harness::HarnessOptions;

namespace {

// The order of a directory iteration is unspecified, so the tests take files[0] only after
// asserting that there is exactly one picture.
std::vector<std::filesystem::path> pngs(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".png") out.push_back(e.path());
  return out;
}

// Width and height from a PNG's header; {0, 0} when it is not a PNG.
std::pair<int, int> pngSize(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  unsigned char b[24] = {};
  f.read(reinterpret_cast<char*>(b), sizeof b);
  // A file shorter than 24 bytes sets the stream's fail state and ends here too, so the size
  // fields are never taken from a partial read.
  if (!f || b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {0, 0};
  // PNG stores its numbers with the highest byte first: the bytes 00 00 01 E0 give 1 × 256 + 224 =
  // 480. The width starts at byte 16, the height at byte 20.
  auto be = [&](int i) { return (b[i] << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]; };
  return {be(16), be(20)};
}

struct Window {
  explicit Window(HarnessOptions o) : h(o) {
    // SDL picks its drivers when it initialises, so both variables have to be set before the host
    // opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::HostOptions ho;
    ho.headless = true;
    ho.windowW = 480;
    ho.windowH = 860;
    host = std::make_unique<engine::SdlHost>(*h.rt, ho);
    // A failed open is only recorded here, because a constructor cannot use ASSERT; each test
    // checks the flag before anything else.
    opened = host->open();
    scenetest::toFirstFrame(h);
  }
  // The host was built on the harness's runtime and must go before it. Member order alone would do
  // that, but would let the app outlive the host.
  ~Window() {
    h.app.reset();
    host.reset();
  }
  AppHarness h;
  std::unique_ptr<engine::SdlHost> host;
  bool opened = false;
};

}  // namespace

TEST(ScreenshotKey, ReleasingPSavesTheScreenNamedByLanguageBodySizeAndClock) {
  Window w({});
  ASSERT_TRUE(w.opened);
  auto& a = *w.h.app;
  w.h.runFor(3000);
  const std::string name = a.PlanetData->get(a.PlanetMaker->planetNum)->name_en;
  w.h.rt->input.key("p", engine::KeyPhase::Down);
  w.h.runFor(300);
  EXPECT_TRUE(pngs(w.h.documents()).empty()) << "nothing before the key is released";
  const double released = w.h.rt->now();
  w.h.rt->input.key("p", engine::KeyPhase::Up);
  w.h.runFor(60);  // two frames: 67 ms
  EXPECT_TRUE(pngs(w.h.documents()).empty()) << "saved 100 ms after the release";
  w.h.runFor(60);
  auto files = pngs(w.h.documents());
  ASSERT_EQ(files.size(), 1u);
  const std::string file = files[0].filename().string();
  const std::string head = "en_" + name + "_480x860_";
  ASSERT_EQ(file.rfind(head, 0), 0u) << file;
  ASSERT_EQ(file.substr(file.size() - 4), ".png");
  // What is left between the head and ".png" is the clock in milliseconds.
  const double clock = std::stod(file.substr(head.size(), file.size() - 4 - head.size()));
  EXPECT_GE(clock, released + 100);
  // The save falls on the first frame at or after release + 100 ms, so it may be late by one frame
  // of 33.3 ms; the last 1 allows for rounding.
  EXPECT_LT(clock, released + 100 + 1000.0 / 30 + 1);
  EXPECT_EQ(pngSize(files[0]), std::make_pair(480, 860));
}

TEST(ScreenshotKey, ThePhoneHasNoScreenshotKey) {
  HarnessOptions o;
  o.platform = "Android";
  Window w(o);
  ASSERT_TRUE(w.opened);
  w.h.key("p");
  w.h.runFor(500);
  EXPECT_TRUE(pngs(w.h.documents()).empty());
}
