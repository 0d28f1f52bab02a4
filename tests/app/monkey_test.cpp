// The monkey: a fixed seed, a few thousand random taps, drags, wheel turns and keys over
// every screen (menu, bar, orbit chart, settings window, exit dialog, adverts), in both
// editions and as desktop and phone. After each burst the app's invariants must hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <set>

#include "ads/ad_manager.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/core/widget.h"
#include "menu/menu.h"
#include "menu/settings_window.h"
#include "scene/planet_maker.h"
#include "tests/harness/app_harness.h"

namespace {

struct MonkeyCase {
  const char* name;
  bool freeEdition;
  const char* platform;
  unsigned seed;
};

void PrintTo(const MonkeyCase& c, std::ostream* os) { *os << c.name; }

class Monkey : public ::testing::TestWithParam<MonkeyCase> {
protected:
  static constexpr int kEvents = 4000;
  static constexpr int kBurst = 25;

  void SetUp() override {
    harness::HarnessOptions o;
    o.freeEdition = GetParam().freeEdition;
    o.platform = GetParam().platform;
    o.seed = GetParam().seed;
    h = std::make_unique<harness::AppHarness>(o);
    h->rt->errors.addHandler([this](const std::string& message, const std::string&) { errors.push_back(message); });
    h->start();
    h->runFor(4000);  // past the splash: the director runs
    rng.seed(GetParam().seed);
  }

  app::App& a() { return *h->app; }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  static engine::Point centreOf(const engine::DisplayObject& o) {
    const engine::Bounds b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }

  // Somewhere worth touching: a widget of whatever screen is open, a menu element, the body,
  // an advert, or anywhere at all.
  engine::Point target() {
    auto& m = *a().Menu;
    switch (pick(6)) {
      case 0: {
        std::vector<std::shared_ptr<glasswing::Widget>> widgets;
        for (const auto& [name, w] : a().GUI->Widgets)
          if (w) widgets.push_back(w);
        if (!widgets.empty()) return centreOf(*widgets[static_cast<size_t>(pick(static_cast<int>(widgets.size())))]);
        break;
      }
      case 1: {
        static const char* ids[] = {"PREV", "ORBITS", "OPTIONS", "NEXT"};
        if (pick(3) == 0) return centreOf(*m.menuButton());
        const auto b = m.button(ids[pick(4)]);
        // Where the button stands while the menu is open, and where it is now.
        if (pick(2) == 0) return {m.item(b.get())->ox, b->localToContent(0, 0).y};
        return centreOf(*b);
      }
      case 2:
        if (auto icon = m.planetIcon(1 + pick(10))) return centreOf(*icon);
        break;
      case 3:
        if (!a().GrpPlanets->children().empty()) return centreOf(*a().GrpPlanets->children()[0]);
        break;
      case 4:
        if (a().Ad) {
          if (a().Ad->SprInterstitial && pick(2) == 0) return centreOf(*a().Ad->SprInterstitial);
          if (a().Ad->SprBanner) return centreOf(*a().Ad->SprBanner);
        }
        break;
      default: break;
    }
    return {uniform(0, a().deviceW), uniform(0, a().deviceH)};
  }

  void event() {
    const int kind = pick(20);
    if (kind < 10) {
      const engine::Point p = target();
      h->tap(p.x, p.y);
    } else if (kind < 14) {
      engine::Point p = target();
      h->touch(engine::TouchPhase::Began, p.x, p.y);
      for (int i = 0, n = 1 + pick(6); i < n; ++i) {
        p.x += uniform(-60, 60);
        p.y += uniform(-60, 60);
        h->touch(engine::TouchPhase::Moved, p.x, p.y);
        h->runFrames(pick(2));
      }
      h->touch(pick(8) == 0 ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, p.x, p.y);
    } else if (kind < 16) {
      const engine::Point p = target();
      h->rt->input.wheel(p.x, p.y, uniform(-5, 5));
    } else if (kind < 18) {
      static const char* keys[] = {"back", "p", "escape", "space", "m", "left", "right"};
      h->key(keys[pick(7)]);
    } else {
      h->runFrames(1 + pick(60));  // let tweens, timers and timed changes happen
    }
    h->runFrames(pick(3));
  }

  void checkInvariants(int done) {
    SCOPED_TRACE("after event " + std::to_string(done));
    auto& app = a();
    ASSERT_TRUE(errors.empty()) << errors.front();

    // One body at most, and it is the planet object of the sequence.
    EXPECT_LE(app.GrpPlanets->children().size(), 1u);

    // The registry and the display tree agree: every registered widget is in the tree, and
    // every widget in the tree is registered under its name; no name shows twice.
    std::set<const glasswing::Widget*> inTree;
    std::map<std::string, int> namesInTree;
    std::function<void(const engine::DisplayObject&)> walk = [&](const engine::DisplayObject& o) {
      if (const auto* w = dynamic_cast<const glasswing::Widget*>(&o)) {
        inTree.insert(w);
        ++namesInTree[w->name()];
      }
      if (const auto* g = dynamic_cast<const engine::Group*>(&o))
        for (const auto& c : g->children()) walk(*c);
    };
    walk(*h->rt->display());
    for (const auto& [name, w] : app.GUI->Widgets) {
      ASSERT_TRUE(w) << name;
      EXPECT_FALSE(w->removed()) << name << " is registered but removed";
      EXPECT_TRUE(inTree.count(w.get())) << name << " is registered but not in the tree";
    }
    for (const glasswing::Widget* w : inTree) {
      const auto it = app.GUI->Widgets.find(w->name());
      EXPECT_TRUE(it != app.GUI->Widgets.end() && it->second.get() == w) << w->name() << " is in the tree only";
    }
    int dialogs = 0;
    for (const auto& [name, n] : namesInTree) {
      EXPECT_EQ(n, 1) << name << " shows " << n << " times";
      dialogs += name.rfind("AlertWin", 0) == 0;
    }
    EXPECT_LE(dialogs, 1) << "more than one dialog";
    EXPECT_LE(namesInTree[menu::kSettingsWindowName], 1);

    // The menu's states agree: nothing of it is open under a closed menu.
    const auto& m = *app.Menu;
    if (!m.open) {
      EXPECT_FALSE(m.GrpOrbits->visible) << "the orbit chart is open under a closed menu";
      EXPECT_FALSE(app.GUI->GetHandle(menu::kSettingsWindowName)) << "settings open under a closed menu";
    }

    // No browser: the run's opener is still the one that only logs, and it was asked only
    // for the app's own addresses.
    const auto* opener = dynamic_cast<const engine::LoggingUrlOpener*>(h->rt->system.urlOpener.get());
    ASSERT_TRUE(opener);
    for (const std::string& url : opener->opened())
      EXPECT_TRUE(url == app.appUrlFree || url == app.appUrlPremium || (app.Ad && url == app.Ad->adClickURL)) << url;
    urlsAsked = opener->opened().size();
    seen.menuOpen += m.open;
    seen.chartOpen += m.GrpOrbits->visible;
    seen.settingsOpen += static_cast<bool>(app.GUI->GetHandle(menu::kSettingsWindowName));
    seen.dialogOpen += dialogs;
    seen.bodies.insert(app.PlanetMaker->planetNum);
  }

  // How often each screen was met at a check: a monkey that never reaches a screen tests
  // nothing there.
  struct Seen {
    int menuOpen = 0, chartOpen = 0, settingsOpen = 0, dialogOpen = 0;
    std::set<int> bodies;
  } seen;

  std::unique_ptr<harness::AppHarness> h;
  std::mt19937 rng;
  std::vector<std::string> errors;
  size_t urlsAsked = 0;
};

TEST_P(Monkey, InvariantsHoldAfterEveryBurst) {
  for (int done = 0; done < kEvents;) {
    for (int i = 0; i < kBurst; ++i, ++done) event();
    checkInvariants(done);
    if (HasFatalFailure() || HasFailure()) return;
  }
  // Left alone, the app settles on exactly one body.
  h->runFor(20000);
  checkInvariants(kEvents);
  EXPECT_EQ(a().GrpPlanets->children().size(), 1u);
  const int checks = kEvents / kBurst;
  std::printf("menu open %d, chart %d, settings %d, dialog %d of %d checks; %zu bodies; %zu addresses\n",
              seen.menuOpen, seen.chartOpen, seen.settingsOpen, seen.dialogOpen, checks, seen.bodies.size(), urlsAsked);
  EXPECT_GT(seen.menuOpen, 0);
  EXPECT_GT(seen.chartOpen, 0);
  EXPECT_GT(seen.settingsOpen, 0);
  EXPECT_GT(seen.bodies.size(), 3u);
  if (std::string(GetParam().platform) == "Android") {
    EXPECT_GT(seen.dialogOpen, 0);  // the back key's exit dialog
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEditionAndPlatform, Monkey,
                         ::testing::Values(MonkeyCase{"FreeDesktop", true, "Linux", 101},
                                           MonkeyCase{"FreePhone", true, "Android", 202},
                                           MonkeyCase{"PremiumDesktop", false, "Linux", 303},
                                           MonkeyCase{"PremiumPhone", false, "Android", 404}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
