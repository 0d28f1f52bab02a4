/*
 * Maps grid positions to directions on a unit sphere and processes grids laid out over it. Both
 * fill functions call spherePoint for each texel and pass the result to the caller's function, so
 * anything computed from dir alone joins up across the left and right edges. Relief and blur keep
 * to that layout: columns form a ring, rows end at the poles.
 */
#include "tools/assetgen/sphere_map.h"

#include <cmath>

namespace assetgen {

SpherePoint spherePoint(int x, int y, int w, int h) {
    SpherePoint p;
    // Sampling at texel centres keeps lon evenly spaced across the seam: with w = 4 it gives 45,
    // 135, 225 and 315 degrees.
    p.lon = 2 * kPi * (x + 0.5f) / w;
    p.lat = kPi * 0.5f - kPi * (y + 0.5f) / h;
    float cl = std::cos(p.lat);
    p.dir = {cl * std::cos(p.lon), std::sin(p.lat), cl * std::sin(p.lon)};
    return p;
}

Field sphereField(int w, int h, const std::function<float(const SpherePoint&)>& f) {
    Field out{w, h, std::vector<float>(size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = f(spherePoint(x, y, w, h));
    return out;
}

Image sphereImage(int w, int h, const std::function<Color(const SpherePoint&, int, int)>& f) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, f(spherePoint(x, y, w, h), x, y), 1.f);
    return img;
}

Field reliefShade(const Field& hf, float strength) {
    Field out{hf.w, hf.h, std::vector<float>(hf.v.size())};
    const float lx = -0.6f, ly = -0.5f;  // light from the left and from above
    for (int y = 0; y < hf.h; ++y) {
        float lat = kPi * 0.5f - kPi * (y + 0.5f) / hf.h;
        // Texels cover less ground near the poles, so the same height step is a steeper slope
        // there. The floor of 0.15 caps the factor at about 6.7.
        float stretch = 1.f / std::max(0.15f, std::cos(lat));
        for (int x = 0; x < hf.w; ++x) {
            int xl = (x + hf.w - 1) % hf.w, xr = (x + 1) % hf.w;
            int yu = std::max(0, y - 1), yd = std::min(hf.h - 1, y + 1);
            float dx = (hf.at(xr, y) - hf.at(xl, y)) * 0.5f * stretch;
            float dy = (hf.at(x, yd) - hf.at(x, yu)) * 0.5f;
            // Slope facing the light brightens, away from it darkens.
            out.at(x, y) = 1.f - strength * (dx * lx + dy * ly);
        }
    }
    return out;
}

Field blurWrapped(const Field& f, int r, int passes) {
    Field a = f, b = f;
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < a.h; ++y) {
            float sum = 0;
            // Running sum for column 0; each step right then adds one column and drops one. Needs
            // r <= w, or the wrapped index goes negative.
            for (int k = -r; k <= r; ++k) sum += a.at((k + a.w) % a.w, y);
            for (int x = 0; x < a.w; ++x) {
                b.at(x, y) = sum / (2 * r + 1);
                sum += a.at((x + r + 1) % a.w, y) - a.at((x - r + a.w) % a.w, y);
            }
        }
        for (int x = 0; x < a.w; ++x)
            for (int y = 0; y < a.h; ++y) {
                float sum = 0;
                for (int k = -r; k <= r; ++k) sum += b.at(x, std::clamp(y + k, 0, a.h - 1));
                a.at(x, y) = sum / (2 * r + 1);
            }
    }
    return a;
}

// Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
float angleBetween(Vec3 a, Vec3 b) { return std::acos(std::clamp(dot(a, b), -1.f, 1.f)); }

Vec3 dirFromLatLon(float latDeg, float lonDeg) {
    float la = latDeg * kPi / 180, lo = lonDeg * kPi / 180;
    return {std::cos(la) * std::cos(lo), std::sin(la), std::cos(la) * std::sin(lo)};
}

Vec3 rotateAbout(Vec3 v, Vec3 k, float a) {
    float c = std::cos(a), s = std::sin(a);
    return v * c + cross(k, v) * s + k * (dot(k, v) * (1 - c));
}

}  // namespace assetgen
