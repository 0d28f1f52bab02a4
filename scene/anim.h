#pragma once
// The scene director: runs once per frame after the splash, builds the scene on its first
// run, then drives the per-frame animation and the timed decisions (backdrop change, next
// planet, random asteroid, interstitial). It also runs the coloured light overlay.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/display/image.h"

namespace app { class App; }

namespace scene {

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

  /// The four overlay tints (red, green, blue).
  static constexpr float kOverlayTints[4][3] = {{0.6f, 0.6f, 1}, {1, 0.6f, 0.6f}, {1, 0.6f, 1}, {0.6f, 1, 0.6f}};

  nlohmann::json state() const;

private:
  void buildScene(double t);
  app::App& app_;
  std::shared_ptr<engine::Image> overlayPicture_;
};

}  // namespace scene
