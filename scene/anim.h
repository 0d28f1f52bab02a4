#pragma once
// The scene director: runs once per frame after the splash, builds the scene on its first
// run, then drives the per-frame animation and the timed decisions (backdrop change, next
// planet, random asteroid, interstitial). It also runs the coloured light overlay.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/display/image.h"

namespace app { class App; }

namespace scene {

class AsteroidObject;

class Anim {
public:
  explicit Anim(app::App& app) : app_(app) {}

  bool justStarted = true;   ///< true until the first frame has built the scene
  double lastBGChange = 0;   ///< clock time of the last backdrop change, ms
  long long frame = 1;       ///< frame counter, increased at the start of every frame

  /// The per-frame handler.
  void onEnterFrame();
  /// Starts one overlay cycle: dark, rising, full, falling, then the next cycle.
  void setOverlay();

  // --- asteroids (asteroids.cpp) ---------------------------------------------------------------
  /// Launches one asteroid from a random corner, unless GrpAsteroids holds 10 or more objects.
  void createAsteroids();
  /// Leaves one smoke puff at the asteroid; `position` (its place in the layer) is not used.
  void smokeTrail(const std::shared_ptr<AsteroidObject>& asteroid, int position);
  /// The flash and sound of an impact, only when the body is squarely in view.
  void fx_asteroidImpact(const std::shared_ptr<AsteroidObject>& asteroid);

  // --- info panel (info_panel.cpp) -----------------------------------------------------------
  /// Clears the panel and types in the name and facts of body `n` (catalogue number).
  void showPlanetInfo(int n);
  /// Removes everything in GrpInfo, cancelling each object's tweens first.
  void clearPlanetInfo();

  /// The four overlay tints (red, green, blue).
  static constexpr float kOverlayTints[4][3] = {{0.6f, 0.6f, 1}, {1, 0.6f, 0.6f}, {1, 0.6f, 1}, {0.6f, 1, 0.6f}};

  nlohmann::json state() const;

private:
  void buildScene(double t);
  void flashLine(const std::shared_ptr<engine::Group>& line, float lineHeight);
  app::App& app_;
  std::shared_ptr<engine::Image> overlayPicture_;
};

}  // namespace scene
