// Helpers for equirectangular maps sampled on the unit sphere, so that the left and
// right edges meet without a seam and the poles do not pinch.
#pragma once
#include <functional>
#include <vector>

#include "tools/assetgen/image.h"
#include "tools/assetgen/noise.h"

namespace assetgen {

// A texel's place on the sphere. lat, lon in radians (lat +pi/2 at the top row).
struct SpherePoint {
    Vec3 dir;
    float lat = 0, lon = 0;
};

SpherePoint spherePoint(int x, int y, int w, int h);

// A scalar field over an equirectangular grid.
struct Field {
    int w = 0, h = 0;
    std::vector<float> v;
    float& at(int x, int y) { return v[size_t(y) * w + x]; }
    float at(int x, int y) const { return v[size_t(y) * w + x]; }
};

Field sphereField(int w, int h, const std::function<float(const SpherePoint&)>& f);
Image sphereImage(int w, int h, const std::function<Color(const SpherePoint&, int x, int y)>& f);

// Relief lighting of a height field (light from the upper left of the map): 1 is flat,
// above 1 faces the light. strength scales the slope.
Field reliefShade(const Field& height, float strength);

// Box blur that wraps left to right and clamps top and bottom.
Field blurWrapped(const Field& f, int radius, int passes);

// Angular distance in radians between two directions.
float angleBetween(Vec3 a, Vec3 b);
Vec3 dirFromLatLon(float latDeg, float lonDeg);
// Rotates v about the unit axis k by angle a (radians).
Vec3 rotateAbout(Vec3 v, Vec3 k, float a);

}  // namespace assetgen
