#pragma once
// The globe view of a map strip: a point of the flat strip (longitude along x, latitude along
// y) placed on the visible half of a sphere, foreshortened towards the limb.

namespace engine {

struct GlobePoint {
  float x = 0, y = 0;  // on the disc, globe units, y down
  bool front = false;  // the place faces the viewer
};

/// x, y: the strip point in globe units, the globe's centre at the origin (x 0 is the
/// longitude facing the viewer, y 0 the equator). period: the strip's width for 360 degrees;
/// height: its height for 180 degrees; radius: the globe's radius.
GlobePoint projectOntoGlobe(float x, float y, float period, float height, float radius);

}  // namespace engine
