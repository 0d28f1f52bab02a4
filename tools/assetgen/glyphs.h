// Line-art glyphs drawn from signed distance functions: crisp at any size, with an
// optional soft glow (the menu draws them additively in the interface colour).
#pragma once
#include <functional>

#include "tools/assetgen/image.h"

namespace assetgen {

using Sdf = std::function<float(float x, float y)>;  // pixels, negative inside

// Fills the shape within the rectangle (x0, y0, w, h) of img; the SDF receives coordinates
// relative to the rectangle's top-left corner. glow > 0 adds a halo of that many pixels.
void drawShape(Image& img, int x0, int y0, int w, int h, const Sdf& sdf, Color c, float alpha = 1.f, float glow = 0.f,
               float glowAlpha = 0.35f);

// Building blocks.
Sdf ring(float cx, float cy, float r, float width);
Sdf disc(float cx, float cy, float r);
Sdf line(float ax, float ay, float bx, float by, float width);
Sdf unite(const Sdf& a, const Sdf& b);
Sdf subtract(const Sdf& a, const Sdf& b);
Sdf roundRect(float x0, float y0, float x1, float y1, float r);
Sdf stroke(const Sdf& a, float width);  // outline of a filled shape
Sdf gear(float cx, float cy, float r, int teeth, float width);
Sdf ellipseRing(float cx, float cy, float rx, float ry, float angle, float width);

}  // namespace assetgen
