/*
 * Lists the pictures to measure and brings a fresh app to each one. The list comes from a
 * temporary app started just to read the body names; a scene holds plain values that prepare later
 * turns into an app of its own. There a timed run returns early; otherwise the view is fixed, the
 * wanted body is brought in, and asteroids or windows are added on top.
 */
#include "bench/frame/frame_scenes.h"

#include <algorithm>
#include <cctype>

#include "menu/menu.h"
#include "scene/anim.h"
#include "scene/planet_data.h"
#include "scene/planet_maker.h"

namespace framebench {

namespace {
constexpr int kEarth = 4;

// Checks `done` before each step, so a condition already met costs no frame; after maxFrames it
// returns either way.
void stepUntil(harness::AppHarness& h, const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) h.rt->step();
}
}  // namespace

std::vector<Scene> allScenes() {
  harness::AppHarness h;
  h.start();
  const int n = h.app->PlanetData->count();
  std::vector<Scene> out;
  for (int flat = 0; flat < 2; ++flat) {
    for (int b = 1; b <= n; ++b) {
      Scene s;
      s.body = b;
      s.flat = flat == 1;
      s.name = h.app->PlanetData->get(b)->name_en + (s.flat ? " flat" : " sphere");
      out.push_back(s);
    }
  }
  const std::string earth = h.app->PlanetData->get(kEarth)->name_en;
  // One Scene is reused and copied into the list, so each flag must be cleared before the next is
  // set.
  Scene s;
  s.body = kEarth;
  s.asteroids = true;
  s.name = earth + " sphere + asteroids";
  out.push_back(s);
  s.asteroids = false;
  s.menu = true;
  s.name = earth + " sphere + menu";
  out.push_back(s);
  s.menu = false;
  s.settings = true;
  s.name = earth + " sphere + settings";
  out.push_back(s);
  for (const auto& [seed, ms] : {std::pair{1u, 10000.0}, std::pair{2u, 10000.0}, std::pair{3u, 20000.0}}) {
    Scene r;
    r.runMs = ms;
    r.seed = seed;
    r.name = "run, seed " + std::to_string(seed) + ", at " + std::to_string(static_cast<int>(ms / 1000)) + " s";
    out.push_back(r);
  }
  return out;
}

std::unique_ptr<harness::AppHarness> prepare(const Scene& s) {
  harness::HarnessOptions o;
  o.seed = s.seed;
  auto h = std::make_unique<harness::AppHarness>(o);
  h->start();
  if (s.runMs > 0) {
    h->runFor(s.runMs);
    return h;
  }
  app::App& a = *h->app;
  a.flatChoice = s.flat ? "always" : "never";
  a.Options.setPlanetChange(0);
  a.Options.setShowAsteroids(false);
  stepUntil(*h, [&] { return a.directorAttached() && !a.Anim->justStarted; }, 600);
  auto& maker = *a.PlanetMaker;
  stepUntil(*h, [&] { return !maker.moving; }, 300);
  // Takes the number of the body to come: the wait below ends once planetNum equals it and nothing
  // moves.
  maker.remove(s.body);
  stepUntil(*h, [&] { return !maker.moving && maker.planetNum == s.body; }, 300);
  h->runFor(1500);  // past the body's fade-in
  if (s.asteroids) {
    for (int i = 0; i < 4; ++i) {
      a.Anim->createAsteroids();
      h->runFor(400);
    }
  }
  if (s.menu || s.settings) {
    a.Menu->openMenu();
    h->runFor(600);
  }
  if (s.settings) {
    a.Menu->toggleSettings(true);
    h->runFor(800);
  }
  return h;
}

}  // namespace framebench
