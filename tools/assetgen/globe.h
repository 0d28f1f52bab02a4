// Small lit globes rendered from a body's surface map (icons, splash, adverts).
#pragma once
#include "tools/assetgen/image.h"

namespace assetgen {

struct GlobeStyle {
    float spin = 0;          // longitude turned towards the viewer, radians
    float tilt = 0.35f;      // axial tilt towards the viewer, radians
    bool emissive = false;   // a star: no night side, limb darkening, glow around
    bool ring = false;       // a thin ring around the globe
    Color atmosphere{0, 0, 0};  // rim glow colour (black for none)
    float ambient = 0.06f;
};

// Draws a globe of radius r (px) centred at (cx, cy) over img.
void drawGlobe(Image& img, const Image& surface, float cx, float cy, float r, const GlobeStyle& style);

}  // namespace assetgen
