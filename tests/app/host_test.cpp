// The real desktop host, headless: a scripted run of the app draws offscreen, saves a
// screenshot, writes a dump and stops at the script's quit.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <fstream>

#include "engine/display/text.h"
#include "engine/runtime/sdl_host.h"
#include "tests/harness/app_harness.h"

TEST(Host, ScriptedHeadlessRunShootsDumpsAndQuits) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  harness::TempDir docs;
  engine::VirtualClock clock;
  engine::SystemServices sys;
  sys.documentsDir = docs.path().string();
  sys.resourceDir = harness::resourceDir();
  engine::Runtime rt(clock, std::move(sys));
  engine::HostOptions ho;
  ho.headless = true;
  ho.windowW = 240;
  ho.windowH = 430;
  engine::SdlHost host(rt, ho);
  ASSERT_TRUE(host.open());
  EXPECT_FLOAT_EQ(rt.pixelScale(), 0.5f);
  const std::string shot = (docs.path() / "frame.png").string(), dump = (docs.path() / "state.json").string();
  host.script = std::make_unique<engine::Script>();
  std::string err;
  ASSERT_TRUE(host.script->parse("wait 500\nshot " + shot + "\ndump " + dump + "\nquit\nwait 100000\n", err)) << err;
  app::App a(rt, {});
  host.appState = [&] { return a.dumpState(); };
  a.start();
  EXPECT_EQ(host.run(), 0);
  EXPECT_LT(rt.now(), 700);  // the quit ended the run long before the last wait

  int w = 0, h = 0, comp = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &comp, 4);
  ASSERT_TRUE(px);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 430);
  stbi_image_free(px);

  std::ifstream f(dump);
  const auto j = nlohmann::json::parse(f);
  EXPECT_EQ(j["tree"]["name"], "content");
  EXPECT_EQ(j["tree"]["children"][0]["name"], "splash");
  EXPECT_EQ(j["state"]["Options"]["zoom"], 1);
  EXPECT_NEAR(j["state"]["clock"].get<double>(), 500, 40);
}

TEST(Host, DumpReplacesTextThatIsNotUtf8) {
  harness::TempDir docs;
  engine::VirtualClock clock;
  engine::SystemServices sys;
  sys.documentsDir = docs.path().string();
  sys.resourceDir = harness::resourceDir();
  engine::Runtime rt(clock, std::move(sys));
  // A caption cut inside "ä", a stray continuation byte and an overlong form.
  for (const char* bad : {"Gesamtlautst\xC3", "a\x80z", "\xC0\xAF"})
    rt.display()->insert(engine::Text::create(rt.fonts, bad, "", 12));
  engine::HostOptions ho;
  ho.headless = true;
  engine::SdlHost host(rt, ho);
  const std::string dump = (docs.path() / "state.json").string();
  ASSERT_TRUE(host.dump(dump));
  std::ifstream f(dump);
  const auto j = nlohmann::json::parse(f);
  std::vector<std::string> texts;
  for (const auto& c : j["tree"]["children"]) texts.push_back(c["text"]);
  std::sort(texts.begin(), texts.end());
  // nlohmann's replacement: one U+FFFD per invalid sequence, valid text kept as it was.
  EXPECT_EQ(texts, (std::vector<std::string>{"Gesamtlautst\xEF\xBF\xBD", "a\xEF\xBF\xBDz", "\xEF\xBF\xBD\xEF\xBF\xBD"}));
}
