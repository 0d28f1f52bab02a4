#pragma once
// A picture as the linear filter reads it at each pixel of a target rectangle. A text is
// kept at a finer resolution than it is shown (the info panel's lines at about 2.7 texels a
// pixel across and 2 down), and the rasteriser's four reads a pixel spread over a picture
// several times the size of what it shows cost it about twice what a picture read one texel
// a pixel does. The same picture resampled at the pixels it covers, drawn one texel a pixel
// through the nearest texel, shows what the filter showed. No GL here.
#include <vector>

#include "engine/display/types.h"

namespace engine {

/// Whole target pixels x0 ≤ x < x1, y0 ≤ y < y1.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
};

/// A texel index as a sampler's wrapping folds it into 0 .. size − 1.
int wrapTexel(int q, int size, WrapMode m);

/// RGBA texels (`w` × `h`, beyond the edges as `wrapX` and `wrapY` take them) filtered as the
/// linear filter filters them
/// (weights in steps of 1/256, rows lerped after columns) at the centres of the target pixels
/// `box`, which `targetToTexels` maps into the picture's texels (texel (i, j) spans i .. i + 1),
/// the point first clamped to `uvBox` (texture coordinates 0..1: u0, v0, u1, v1) where given,
/// as the shader clamps a sheet's frame. RGBA, box.w() × box.h(), rows top first.
std::vector<unsigned char> resampleAtPixels(const unsigned char* rgba, int w, int h, const Affine& targetToTexels,
                                            const PixelBox& box, const float* uvBox = nullptr,
                                            WrapMode wrapX = WrapMode::Clamp, WrapMode wrapY = WrapMode::Clamp);

}  // namespace engine
