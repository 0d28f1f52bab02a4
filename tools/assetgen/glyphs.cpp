/*
 * Builds shapes as closures that return a distance in pixels, negative inside, and rasterises
 * them. The combining functions copy the closures they are given, so a composed shape stays usable
 * after its parts have gone out of scope. drawShape calls the final closure once for each pixel of
 * a rectangle, at the pixel's centre, and blends the colour by the resulting coverage.
 */
#include "tools/assetgen/glyphs.h"

#include <cmath>

namespace assetgen {

void drawShape(Image& img, int x0, int y0, int w, int h, const Sdf& sdf, Color c, float alpha, float glow, float glowAlpha) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = sdf(x + 0.5f, y + 0.5f);
            // The edge fades over 1.2 px: full at d = -0.6, half at 0, none at 0.6.
            float a = coverage(d, 1.2f) * alpha;
            // Taking the larger value, not the sum, lets the halo take over from the fading edge
            // without brightening it.
            if (glow > 0 && d > 0) a = std::max(a, glowAlpha * alpha * std::exp(-d / glow));
            if (a > 0) img.blend(x0 + x, y0 + y, c, a);
        }
}

Sdf ring(float cx, float cy, float r, float width) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; };
}
Sdf disc(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf line(float ax, float ay, float bx, float by, float width) {
    return [=](float x, float y) { return sdSegment(x, y, ax, ay, bx, by) - width * 0.5f; };
}
Sdf unite(const Sdf& a, const Sdf& b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf subtract(const Sdf& a, const Sdf& b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf roundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) { return sdRoundRect(x, y, x0, y0, x1, y1, r); };
}
Sdf stroke(const Sdf& a, float width) {
    return [=](float x, float y) { return std::fabs(a(x, y)) - width * 0.5f; };
}
Sdf gear(float cx, float cy, float r, int teeth, float width) {
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy, d = std::hypot(dx, dy), a = std::atan2(dy, dx);
        // A whole number of teeth makes the cosine meet itself where atan2 jumps from pi to -pi.
        float t = 0.5f + 0.5f * std::cos(a * teeth);
        float tooth = smoothstep(0.35f, 0.65f, t);
        float outer = r + tooth * r * 0.22f;
        float body = d - outer;
        float hole = r * 0.42f - d;
        return std::max(body, hole) + 0.f * width;
    };
}
Sdf ellipseRing(float cx, float cy, float rx, float ry, float angle, float width) {
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        float u = dx * std::cos(angle) + dy * std::sin(angle), v = -dx * std::sin(angle) + dy * std::cos(angle);
        // Approximate distance to an ellipse: scale the implicit value by its gradient.
        float k = std::sqrt((u * u) / (rx * rx) + (v * v) / (ry * ry));
        float gx = u / (rx * rx), gy = v / (ry * ry);
        float g = std::hypot(gx, gy) / std::max(k, 1e-4f);
        // At the centre k and g are 0, so the clamp yields a distance near 10000 instead of
        // dividing by zero.
        return std::fabs((k - 1) / std::max(g, 1e-4f)) - width * 0.5f;
    };
}

}  // namespace assetgen
