#pragma once
// The scenes the whole-frame benchmark draws: the real app on the harness, brought to a
// given picture (a body in one of its views, with asteroids, the menu or the settings window).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/app_harness.h"

namespace framebench {

struct Scene {
  std::string name;  ///< shown in the table, e.g. "EARTH sphere"
  int body = 1;      ///< catalogue number of the body on screen
  bool flat = false;
  bool asteroids = false, menu = false, settings = false;
  /// A run left to itself from the start, as a user sees it (random body and view, the
  /// backdrop's cross-fade, the light overlay, random asteroids, the info panel typing): the
  /// picture `runMs` after start-up with the random source seeded by `seed`. 0: a settled scene.
  double runMs = 0;
  unsigned seed = 1;
};

/// Every body in both views, then Earth with asteroids, with the menu, with the settings window,
/// then runs left to themselves.
std::vector<Scene> allScenes();

/// A started app showing the scene, settled (the body has come in, windows are open).
std::unique_ptr<harness::AppHarness> prepare(const Scene& s);

}  // namespace framebench
