#pragma once
// The flat view: the body's surface as a landscape seen from low above, horizon near the
// top of the screen, the sun on the horizon. The ground is a snapshot drawn as a trapezoid
// (wide towards the viewer) through which surface and clouds stream downwards; the whole
// view sways slowly around a tilted base angle.
//
// Layer tree, drawing order (positions are relied on):
//   1 ground
//     1 inner
//       1 snapshot      512 × 350, top edge on the inner origin, masked by
//                       "gfx/planet_mask_flat.png" (clamped); wrap length h = 1024
//         1 surface     two copies of surfaceTex turned 90°, meeting at the top edge
//         2 clouds      two cloud-shadow copies (multiply), two cloud copies
//       2 groundShade   multiply, shadowAlpha × 0.8 × shade
//       3 rimShade
//       4 atmosphere    additive
//   2 sun               glow, small flare, large flare (additive; size and opacity pulse)
#include <memory>

#include "engine/display/image.h"
#include "engine/display/snapshot.h"
#include "scene/planet_object.h"

namespace scene {

class FlatPlanet : public PlanetObject {
public:
  static constexpr float kGroundW = 512, kGroundH = 350;
  /// How far each lower corner of the ground moves outwards, content units (1.2 × 512).
  static constexpr float kSpread = 1.2f * kGroundW;

  /// Builds the object and its layers for `rec` (defaults already stored in it), starts the
  /// ambience, sets the base scale and the trapezoid. Not yet in the tree; no move started.
  static std::shared_ptr<FlatPlanet> create(app::App& app, int num, const PlanetRecord& rec);

  bool flat() const override { return true; }
  void animate() override;
  void scroll() override;
  void moveIn() override;
  void moveOut() override;

  float rot = 0;  ///< base angle of the sway, degrees clockwise, −90..90, drawn at creation
  float sc = 1;   ///< base scale of the whole view: 1.3 × deviceW / 512

  std::shared_ptr<engine::Snapshot> snapshot() const { return snapshot_.get(); }
  std::shared_ptr<engine::Group> surfaceStrip() const { return surface_.get(); }
  std::shared_ptr<engine::Group> cloudStrip() const { return clouds_.get(); }

  void describeFields(engine::FieldSink& sink) const override;

private:
  FlatPlanet(app::App& app, int num);
  void build(const PlanetRecord& rec);

  bool glowing_ = false;
  float cloudAlpha_ = 0.9f, shadeBase_ = 0.8f;
  float glowSc_ = 1, flareSmallSc_ = 1, flareLargeSc_ = 1;  ///< base scales of the sun layers
  engine::Handle<engine::Snapshot> snapshot_;
  engine::Handle<engine::Group> surface_, clouds_;
  engine::Handle<engine::Image> groundShade_, glow_, flareSmall_, flareLarge_;
};

/// Wraps y into [0, length); a length of 0 or less leaves y alone.
float wrapStream(float y, float length);

}  // namespace scene
