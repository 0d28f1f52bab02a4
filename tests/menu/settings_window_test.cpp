// The settings window opened from the menu: its sliders and switches act at once, and every
// way of closing it stores the options file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "glasswing/core/window.h"
#include "menu/settings_window.h"
#include "menu_fixture.h"
#include "shell/crypt.h"

using menutest::MenuApp;

namespace {

struct SettingsApp : MenuApp {
  SettingsApp() {
    openMenu();
    tapBar("OPTIONS");
    h.runFrames(2);
  }
  std::shared_ptr<glasswing::Widget> widget(const std::string& name) { return a().GUI->GetHandle(name); }
  std::shared_ptr<glasswing::Window> window() {
    return std::dynamic_pointer_cast<glasswing::Window>(widget(menu::kSettingsWindowName));
  }
  /// The window's widget with that caption.
  std::shared_ptr<glasswing::Widget> captioned(const char* key) {
    const std::string caption = (*a().Texts)[key];
    for (const auto& [name, w] : a().GUI->Widgets)
      if (w->prop("caption").text() == caption && w->typ != glasswing::TYPE_WINDOW) return w;
    return nullptr;
  }
  nlohmann::json stored() { return nlohmann::json::parse(shell::crypt(h.read("settings_free"))); }
};

}  // namespace

TEST(SettingsWindow, OpensOverAClearedPanelWithTheCurrentValues) {
  SettingsApp p;
  auto win = p.window();
  ASSERT_TRUE(win);
  EXPECT_EQ(win->prop("caption").text(), (*p.a().Texts)["SETTINGS"]);
  EXPECT_EQ(win->parent(), p.a().GrpWindows.get());
  EXPECT_EQ(p.infoLines(), 0);
  EXPECT_DOUBLE_EQ(p.widget("SLD_VOLUME2")->numProp("value"), p.a().Options.musicVolume());
  EXPECT_TRUE(p.captioned("SHOW_INFO")->prop("toggleState").isTrue());
  EXPECT_FALSE(p.captioned("SHOW_STATUSBAR")->prop("toggleState").isTrue());
  // Volume rows side by side, the switches and the button below them, all inside the window.
  auto label = p.captioned("VOLUME_MAIN"), slider = p.widget("SLD_VOLUME1"), close = p.captioned("CLOSE");
  auto shape = [](const std::shared_ptr<glasswing::Widget>& w, const char* k) { return w->Props->get("Shape")[k].num(); };
  EXPECT_DOUBLE_EQ(shape(label, "y"), shape(slider, "y"));
  EXPECT_LE(shape(label, "x") + shape(label, "w"), shape(slider, "x"));
  EXPECT_GT(shape(p.widget("SLD_VOLUME2"), "y"), shape(slider, "y"));
  auto lastSwitch = p.captioned("SHOW_STATUSBAR");
  EXPECT_GE(shape(close, "y"), shape(lastSwitch, "y") + shape(lastSwitch, "h"));
  EXPECT_LT(close->contentBounds().yMax, win->contentBounds().yMax + 1);
  // A new body shows no lines while the window is open.
  p.a().PlanetMaker->removeNext();
  p.h.runFor(4000);
  EXPECT_EQ(p.infoLines(), 0);
}

TEST(SettingsWindow, VolumesApplyAtOnce) {
  SettingsApp p;
  auto& mixer = p.a().rt.mixer;
  p.drag(*p.widget("SLD_VOLUME1"), 0.5f, 0.5f, 0.5f, 0.5f);
  EXPECT_NEAR(p.a().Options.mainVolume(), 0.5, 1e-9);
  EXPECT_NEAR(mixer.getMasterVolume(), 0.5, 1e-6);
  p.drag(*p.widget("SLD_VOLUME2"), 0.5f, 0.5f, -0.5f, 0.5f);
  EXPECT_DOUBLE_EQ(p.a().Options.musicVolume(), 0);
  for (int ch : {1, 2, 3, 4}) EXPECT_FLOAT_EQ(mixer.getVolume(ch), 0) << ch;
  p.drag(*p.widget("SLD_VOLUME2"), 0.5f, 0.5f, 1.5f, 0.5f);
  EXPECT_FLOAT_EQ(mixer.getVolume(1), 1);
  EXPECT_FLOAT_EQ(mixer.getVolume(3), 1);  // a sounding hit follows at the full value
  p.a().audio->nextHitSound();
  const int hit = mixer.isChannelPlaying(3) ? (mixer.isChannelPlaying(4) ? 4 : 3) : 4;
  EXPECT_FLOAT_EQ(mixer.getVolume(hit), 0.5f);  // the next hit sets its channel back to half

  // Effects: a playing ambient loop keeps its volume, the next body's loop takes the new one.
  const float loop = mixer.getVolume(5) + mixer.getVolume(6);
  p.drag(*p.widget("SLD_VOLUME3"), 0.5f, 0.5f, -0.5f, 0.5f);
  EXPECT_DOUBLE_EQ(p.a().Options.fxVolume(), 0);
  EXPECT_FLOAT_EQ(mixer.getVolume(5) + mixer.getVolume(6), loop);
  EXPECT_FALSE(p.h.read("settings_free").empty());
  EXPECT_NE(p.stored()["fxVolume"], 0);  // not stored until the window closes
}

TEST(SettingsWindow, SwitchesApplyAtOnce) {
  SettingsApp p;
  p.tapWidget(*p.captioned("SHOW_STATUSBAR"));
  EXPECT_TRUE(p.a().Options.statusBar());
  EXPECT_TRUE(p.a().rt.system.statusBarVisible);
  p.tapWidget(*p.captioned("SHOW_OVERLAYS"));
  EXPECT_FALSE(p.a().Options.showOverlay());
  EXPECT_FALSE(p.a().GrpOverlay->isVisible);
  p.tapWidget(*p.captioned("SHOW_ASTEROIDS"));
  EXPECT_FALSE(p.a().Options.showAsteroids());
  p.tapWidget(*p.captioned("SHOW_INFO"));
  EXPECT_FALSE(p.a().Options.showInfo());
  p.tapWidget(*p.captioned("SHOW_OVERLAYS"));
  EXPECT_TRUE(p.a().Options.showOverlay());
  EXPECT_TRUE(p.a().GrpOverlay->isVisible);
}

TEST(SettingsWindow, EveryWayOfClosingStoresTheOptions) {
  struct Way {
    const char* name;
    std::function<void(SettingsApp&)> close;
  };
  const Way ways[] = {
      {"close button", [](SettingsApp& p) { p.tapWidget(*p.captioned("CLOSE")); }},
      {"settings button", [](SettingsApp& p) { p.tapBar("OPTIONS"); }},
      {"orbits button", [](SettingsApp& p) { p.tapBar("ORBITS"); }},
      {"closing the menu", [](SettingsApp& p) { p.tapMenu(); }},
      {"window's own close", [](SettingsApp& p) { p.window()->close(); }},
  };
  for (const Way& w : ways) {
    SettingsApp p;
    p.tapWidget(*p.captioned("SHOW_STATUSBAR"));
    p.a().Options.setShade(0.45);  // a menu slider's change rides along with the store
    ASSERT_FALSE(p.stored()["statusBar"].get<bool>()) << w.name;
    w.close(p);
    p.h.runFrames(1);
    EXPECT_FALSE(p.window()) << w.name;
    EXPECT_FALSE(p.widget("SLD_VOLUME1")) << w.name;  // its widgets went with it
    EXPECT_TRUE(p.stored()["statusBar"].get<bool>()) << w.name;
    EXPECT_EQ(p.stored()["shade"], 0.45) << w.name;
  }
}

TEST(SettingsWindow, StoredStatusBarIsAppliedAtTheNextStart) {
  SettingsApp p;
  p.tapWidget(*p.captioned("SHOW_STATUSBAR"));
  p.tapWidget(*p.captioned("CLOSE"));
  harness::AppHarness again({}, p.h.documents());
  again.start();
  EXPECT_TRUE(again.app->Options.statusBar());
  EXPECT_TRUE(again.rt->system.statusBarVisible);
}

TEST(SettingsWindow, AFailedSaveStillClosesAndKeepsTheValues) {
  SettingsApp p;
  p.tapWidget(*p.captioned("SHOW_ASTEROIDS"));
  // A plain file where the documents folder was: nothing can be written into it.
  const auto docs = p.h.documents();
  std::filesystem::remove_all(docs);
  { std::ofstream(docs.string()) << "x"; }
  std::vector<std::string> lines;
  auto& console = p.a().rt.console;
  engine::Console::Hook previous;
  previous = console.setHook([&](const std::string& line) {
    lines.push_back(line);
    if (previous) previous(line);
  });
  p.tapWidget(*p.captioned("CLOSE"));
  console.setHook(previous);
  EXPECT_FALSE(p.window());
  EXPECT_FALSE(p.a().Options.showAsteroids());
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("saveTable(): FILE ERROR: ") != std::string::npos; }),
            lines.end());
  std::filesystem::remove(docs);
}
