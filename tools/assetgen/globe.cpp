/*
 * Paints a lit globe onto an image from a longitude/latitude map, with an optional ring and glow.
 * Depth comes from the order of drawing: rear half of the ring, glow, disc, front half of the
 * ring. Each sample inside the disc becomes a point on a unit sphere, which is turned back by tilt
 * and spin to find its place on the map. Lighting uses the point before that turn, so the light
 * stays fixed to the picture.
 */
#include "tools/assetgen/globe.h"

#include <cmath>

#include "tools/assetgen/noise.h"

namespace assetgen {

namespace {

// Points towards the light: upper left and in front, as y grows downwards and z towards the
// viewer.
const Vec3 kLight = normalize({-0.6f, -0.5f, 0.62f});

void drawRingPart(Image& img, float cx, float cy, float r, bool front, const Color& col) {
    // Radians for the tilt; open squashes the ring's short axis to 0.3 of the long one.
    const float open = 0.3f, tilt = -0.35f;
    int ext = int(r * 2.3f);
    for (int y = int(cy) - ext; y <= int(cy) + ext; ++y)
        for (int x = int(cx) - ext; x <= int(cx) + ext; ++x) {
            float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            // Rotate into the ring's frame.
            float u = dx * std::cos(tilt) + dy * std::sin(tilt), v = (-dx * std::sin(tilt) + dy * std::cos(tilt)) / open;
            float rr = std::hypot(u, v);
            if (rr < 1.3f || rr > 2.15f) continue;
            // The lower half in the ring's frame passes in front of the globe.
            bool isFront = v > 0;
            if (isFront != front) continue;
            float dens = (rr < 1.55f ? 0.35f : rr < 1.9f ? 0.85f : rr < 1.96f ? 0.1f : 0.6f);
            dens *= smoothstep(1.3f, 1.34f, rr) * (1 - smoothstep(2.1f, 2.15f, rr));
            if (!front && dx * dx + dy * dy < 1) continue;  // hidden behind the globe
            img.blend(x, y, col, dens);
        }
}

}  // namespace

void drawGlobe(Image& img, const Image& surface, float cx, float cy, float r, const GlobeStyle& st) {
    const Color ringCol{0.88f, 0.8f, 0.66f};
    if (st.ring) drawRingPart(img, cx, cy, r, false, ringCol);
    if (st.emissive) {
        for (int y = 0; y < img.h(); ++y)
            for (int x = 0; x < img.w(); ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                if (d < 1) continue;
                // Distance counts in radii: 0.8 at the limb, about 0.14 half a radius further out,
                // and nothing from 1.9 on.
                float g = std::exp(-(d - 1) * 3.5f) * 0.8f;
                img.addGlow(x, y, {1.f, 0.7f, 0.3f}, g * (1 - smoothstep(1.6f, 1.9f, d)));
            }
    }
    int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(img.w() - 1, int(cx + r + 2));
    int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(img.h() - 1, int(cy + r + 2));
    const int ss = 3;  // supersampling of the limb
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Color acc{};
            float cov = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    float nx = (x + (i + 0.5f) / ss - cx) / r, ny = (y + (j + 0.5f) / ss - cy) / r;
                    float q = nx * nx + ny * ny;
                    if (q >= 1) continue;
                    Vec3 n{nx, ny, std::sqrt(1 - q)};
                    // Undo the tilt, then read latitude and longitude.
                    float ct = std::cos(st.tilt), s = std::sin(st.tilt);
                    Vec3 b{n.x, n.y * ct - n.z * s, n.y * s + n.z * ct};
                    // Minus because image y points down and latitude up; the clamp keeps rounding
                    // errors out of asin.
                    float lat = std::asin(std::clamp(-b.y, -1.f, 1.f));
                    float lon = std::atan2(b.x, b.z) + st.spin;
                    // Taking off the floor keeps u in one turn for negative longitudes too: a
                    // quarter turn west gives 0.75.
                    float u = lon / (2 * kPi) - std::floor(lon / (2 * kPi));
                    float v = 0.5f - lat / kPi;
                    Pixel p = surface.sample(u * surface.w(), v * surface.h(), true);
                    Color c{p.r, p.g, p.b};
                    if (st.emissive) {
                        c = c * (0.55f + 0.45f * std::pow(n.z, 0.6f)) * 1.15f;
                    } else {
                        float l = std::max(0.f, dot(n, kLight));
                        c = c * (st.ambient + (1 - st.ambient) * l);
                        Vec3 h = normalize(kLight + Vec3{0, 0, 1});
                        c = c + Color{1, 1, 1} * (0.12f * std::pow(std::max(0.f, dot(n, h)), 30.f));
                        // Strongest at the limb, where n.z nears 0, with 30 percent left on the
                        // night side.
                        float rim = std::pow(1 - n.z, 3.f) * (0.3f + 0.7f * l);
                        c = c + st.atmosphere * rim;
                    }
                    acc = acc + c;
                    cov += 1;
                }
            if (cov == 0) continue;
            // Colour is averaged over the samples that hit, and their share becomes the opacity: 3
            // of 9 gives one third, without darkening the edge.
            img.blend(x, y, acc * (1.f / cov), cov / (ss * ss));
        }
    if (st.ring) drawRingPart(img, cx, cy, r, true, ringCol);
}

}  // namespace assetgen
