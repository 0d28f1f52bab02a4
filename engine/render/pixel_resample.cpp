/*
 * Computes on the CPU what a linear texture filter would return at each pixel centre of a box.
 * resampleAtPixels() maps each centre into the picture, splits the position into a texel index and
 * a 1/256 weight, and blends four texels whose indices wrapTexel() folds into the picture.
 */
#include "engine/render/pixel_resample.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Needs size > 0. With size 4, index -1 becomes 3 under Repeat, and 0 under Mirror and Clamp;
// index 4 becomes 0, 3 and 3.
int wrapTexel(int q, int size, WrapMode m) {
  // % keeps the sign of a negative index, hence the added size and second %.
  if (m == WrapMode::Repeat) return ((q % size) + size) % size;
  if (m == WrapMode::Mirror) {
    const int p = ((q % (2 * size)) + 2 * size) % (2 * size);
    return p < size ? p : 2 * size - 1 - p;
  }
  return std::clamp(q, 0, size - 1);
}

std::vector<unsigned char> resampleAtPixels(const unsigned char* rgba, int w, int h, const Affine& m, const PixelBox& box,
                                            const float* uvBox, WrapMode wrapX, WrapMode wrapY) {
  const int x0 = box.x0, y0 = box.y0, outW = box.w(), outH = box.h();
  // Negative sizes become 0 before the cast, which would otherwise turn them into huge ones. An
  // empty picture gives zeroed pixels.
  std::vector<unsigned char> out(static_cast<size_t>(std::max(outW, 0)) * static_cast<size_t>(std::max(outH, 0)) * 4);
  if (w <= 0 || h <= 0 || outW <= 0 || outH <= 0) return out;
  auto texel = [&](int x, int y) {
    x = wrapTexel(x, w, wrapX);
    y = wrapTexel(y, h, wrapY);
    return rgba + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
  };
  for (int j = 0; j < outH; ++j)
    for (int i = 0; i < outW; ++i) {
      const double px = x0 + i + 0.5, py = y0 + j + 0.5;
      double tu = static_cast<double>(m.a) * px + static_cast<double>(m.c) * py + m.tx;
      double tv = static_cast<double>(m.b) * px + static_cast<double>(m.d) * py + m.ty;
      if (uvBox) {  // an open box (±kNoUvClamp) clamps nothing
        // The box is in 0..1 and the point in texels, so the limits are scaled by the picture's
        // size.
        tu = std::clamp(tu, static_cast<double>(uvBox[0]) * w, static_cast<double>(uvBox[2]) * w);
        tv = std::clamp(tv, static_cast<double>(uvBox[1]) * h, static_cast<double>(uvBox[3]) * h);
      }
      // Where the filter's four texels start, in 1/256 of a texel.
      const double u = (tu - 0.5) * 256, v = (tv - 0.5) * 256;
      // Texel centres lie at halves. For tu = 2.25, u is 448: index 1, weight 192, so a quarter of
      // texel 1 and three quarters of texel 2. floor keeps this right below zero: tu = 0.25 gives
      // -64, index -1, weight 192.
      const long long su = std::llround(std::floor(u)), sv = std::llround(std::floor(v));
      const int ix = static_cast<int>(su >> 8), iy = static_cast<int>(sv >> 8);
      const int wx = static_cast<int>(su & 0xFF), wy = static_cast<int>(sv & 0xFF);
      // Each neighbour is wrapped on its own, so at an edge the pair may join opposite sides.
      const unsigned char *p00 = texel(ix, iy), *p10 = texel(ix + 1, iy), *p01 = texel(ix, iy + 1),
                          *p11 = texel(ix + 1, iy + 1);
      unsigned char* o = &out[(static_cast<size_t>(j) * static_cast<size_t>(outW) + static_cast<size_t>(i)) * 4];
      // Rows lerped after columns, at the weights' 1/256 steps, rounded once: llvmpipe filters
      // one- and two-channel pictures in floating point.
      for (int ch = 0; ch < 4; ++ch) {
        const double top = p00[ch] + (p10[ch] - p00[ch]) * wx / 256.0, bottom = p01[ch] + (p11[ch] - p01[ch]) * wx / 256.0;
        // A blend of bytes with weights below 1 stays within 0..255, so the cast loses nothing.
        o[ch] = static_cast<unsigned char>(std::lround(top + (bottom - top) * wy / 256.0));
      }
    }
  return out;
}

}  // namespace engine
