#pragma once
// The real app on the harness with a body on screen, and ways to pick bodies by what their
// records hold rather than by number.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "scene/planet_data.h"
#include "scene/planet_maker.h"
#include "scene/planet_object.h"
#include "tests/scene/scene_fixture.h"

namespace scenetest {

class PlanetRun {
public:
  /// `flat`: the app's flatChoice ("never", "always", "random"). Timed changes and random
  /// asteroids are off unless a test turns them on.
  explicit PlanetRun(const char* flat = "never", bool timedChanges = false) {
    h.start();
    a = h.app.get();
    a->flatChoice = flat;
    if (!timedChanges) a->Options.setPlanetChange(0);
    a->Options.setShowAsteroids(false);
    while (!a->directorAttached() || a->Anim->justStarted) h.rt->step();
  }

  scene::PlanetMaker& maker() const { return *a->PlanetMaker; }
  /// Child 1 of GrpPlanets, the newest body.
  std::shared_ptr<scene::PlanetObject> planet() const {
    return std::dynamic_pointer_cast<scene::PlanetObject>(a->GrpPlanets->child(1));
  }
  int count() const { return a->PlanetData->count(); }

  /// Runs until no move is under way (at most 5 s).
  void settle() {
    for (int i = 0; i < 150 && maker().moving; ++i) h.rt->step();
    ASSERT_FALSE(maker().moving);
  }
  /// Shows body `n` and waits until it has come in.
  void show(int n) {
    settle();
    maker().remove(n);
    for (int i = 0; i < 150 && (maker().moving || maker().planetNum != n); ++i) h.rt->step();
    ASSERT_EQ(maker().planetNum, n);
    ASSERT_FALSE(maker().moving);
  }
  /// Steps until child 1 of GrpPlanets is no longer `old` (at most 3 s); the new body.
  std::shared_ptr<scene::PlanetObject> nextBody(const std::shared_ptr<scene::PlanetObject>& old) {
    for (int i = 0; i < 90 && planet() == old; ++i) h.rt->step();
    EXPECT_NE(planet(), old);
    return planet();
  }
  /// The first body whose record passes `want`; 0 when none does.
  int find(const std::function<bool(const scene::PlanetRecord&)>& want) const {
    for (int n = 1; n <= count(); ++n)
      if (want(*a->PlanetData->get(n))) return n;
    return 0;
  }

  harness::AppHarness h;
  app::App* a = nullptr;
};

}  // namespace scenetest
