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
};

/// Every body in both views, then Earth with asteroids, with the menu, with the settings window.
std::vector<Scene> allScenes();

/// A started app showing the scene, settled (the body has come in, windows are open).
std::unique_ptr<harness::AppHarness> prepare(const Scene& s);

}  // namespace framebench
