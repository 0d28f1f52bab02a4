#pragma once
// The turning sphere: no 3D, a stack of flat pictures in a circular mask. Surface and clouds
// are two-copy strips of a seamlessly tiling texture sliding sideways behind the mask; fixed
// shading on top makes the disc read as a lit ball.
//
// Layer tree, drawing order (positions are relied on elsewhere, e.g. impact flashes read the
// body group's x and scale):
//   1 body               scale = zoom (breathing), rotation = tilt; x moves only on exit
//     1 disc             masked by "gfx/planet_mask.png" (clamped), scaled deviceH / 512
//       1 surface        two copies of surfaceTex, deviceH high, one period apart
//       2 shine
//       3 clouds         two cloud-shadow copies (multiply, at +8, +8), two cloud copies
//       4 rimShade       multiply
//       5 nightShadow    multiply, shadowAlpha × shade
//       6 ringShadow     group: ring shadow picture, or empty
//     2 atmosphere       additive, outside the mask
//     3 ringOrCorona     group: ring (normal), corona (additive), or empty
//     4 sun              group: glow, small flare, large flare (all additive)
#include <memory>

#include "engine/display/image.h"
#include "scene/planet_object.h"

namespace scene {

class SpherePlanet : public PlanetObject {
public:
  /// Builds the object and its layers for `rec` (defaults already stored in it), starts the
  /// ambience, and places it at the screen centre. Not yet in the tree; no move started.
  static std::shared_ptr<SpherePlanet> create(app::App& app, int num, const PlanetRecord& rec);

  bool flat() const override { return false; }
  void animate() override;
  void scroll() override;
  void moveIn() override;
  void moveOut() override;

  /// Strip periods, content units: the scaled width of one surface / one cloud copy.
  float surfacePeriod = 0, cloudPeriod = 0;

  // Layers by role (the tree owns them).
  std::shared_ptr<engine::Group> body() const { return body_.get(); }
  std::shared_ptr<engine::Group> surfaceStrip() const { return surface_.get(); }
  std::shared_ptr<engine::Group> cloudStrip() const { return clouds_.get(); }

private:
  SpherePlanet(app::App& app, int num);
  void build(const PlanetRecord& rec);

  // What animate needs of the record, copied at creation.
  bool glowing_ = false;
  float shadowAlpha_ = 1, cloudAlpha_ = 0.9f, coronaAlpha_ = 0;
  engine::Handle<engine::Group> body_, surface_, clouds_, ringOrCorona_;
  engine::Handle<engine::Image> nightShadow_, glow_, flareSmall_, flareLarge_;
};

/// Wraps x into (−period, 0]; a period of 0 or less leaves x alone.
float wrapStrip(float x, float period);

}  // namespace scene
