#include "tools/assetgen/clouds.h"

#include <cmath>

namespace assetgen {

constexpr int kW = 1024, kH = 512;

namespace {

float zonalN(Vec3 d, float along, float across, int oct, uint32_t seed) {
    return fbm({d.x * along, d.y * across, d.z * along}, oct, seed);
}

// Earth: weather systems, a wet equatorial band and storm tracks, dry subtropics.
Field earthClouds() {
    std::vector<std::pair<Vec3, float>> cyclones;
    for (int i = 0; i < 10; ++i) {
        uint32_t h = hash32(5000 + i);
        float lat = (35 + 25 * hashUnit(h)) * (i % 2 ? -1.f : 1.f);
        cyclones.push_back({dirFromLatLon(lat, 360 * hashUnit(hash32(h + 1))), (i % 2 ? -1.f : 1.f) * (0.6f + 0.6f * hashUnit(hash32(h + 2)))});
    }
    return sphereField(kW, kH, [&](const SpherePoint& p) {
        Vec3 d = p.dir;
        for (auto& [c, turns] : cyclones) {
            float a = angleBetween(d, c);
            if (a < 0.3f) {
                float t = 1 - a / 0.3f;
                d = rotateAbout(d, c, turns * 0.5f * t * t * t * 2 * kPi);
            }
        }
        float alat = std::fabs(p.lat) * 180 / kPi;
        float climate = 0.25f * std::exp(-alat * alat / 60.f) + 0.2f * std::exp(-(alat - 55) * (alat - 55) / 150.f) -
                        0.2f * std::exp(-(alat - 25) * (alat - 25) / 80.f);
        Vec3 w{fbm(d * 2.f, 4, 501), fbm(d * 2.f + Vec3{3, 3, 3}, 4, 502), 0};
        float n = fbm({(d.x + w.x * 0.3f) * 2.5f, d.y * 4.f, (d.z + w.y * 0.3f) * 2.5f}, 8, 503);
        float wisps = 0.25f * fbm(d * 14.f, 4, 504);
        return smoothstep(-0.1f, 0.7f, n + climate + wisps) * 0.95f;
    });
}

// Thin dust and haze: faint, sparse veils.
Field hazeClouds() {
    return sphereField(kW, kH, [](const SpherePoint& p) {
        Vec3 d = p.dir;
        float n = fbm(d * 2.2f + Vec3{fbm(d * 4.f, 3, 511) * 0.4f, 0, 0}, 7, 512);
        return 0.55f * smoothstep(0.1f, 0.7f, n);
    });
}

// Gas giants: streaky haze that follows the bands.
Field bandClouds() {
    return sphereField(kW, kH, [](const SpherePoint& p) {
        Vec3 d = p.dir;
        float n = zonalN(d, 3.f, 22.f, 7, 521) + 0.4f * zonalN(d, 10.f, 60.f, 4, 522);
        return 0.7f * smoothstep(0.05f, 0.8f, n);
    });
}

// Plasma filaments: thin bright threads, mostly dark.
Field plasmaClouds() {
    return sphereField(kW, kH, [](const SpherePoint& p) {
        Vec3 d = p.dir;
        Vec3 w{fbm(d * 3.f, 4, 531), fbm(d * 3.f + Vec3{4, 1, 7}, 4, 532), fbm(d * 3.f + Vec3{2, 8, 1}, 4, 533)};
        float r = ridged(d * 3.f + w * 0.6f, 6, 534);
        float patch = smoothstep(-0.2f, 0.5f, fbm(d * 1.5f, 4, 535));
        return std::pow(clamp01(r), 3.f) * patch * 0.9f;
    });
}

// Venus: a thick veil with the sideways chevron, mostly covering.
Field veilClouds() {
    return sphereField(kW, kH, [](const SpherePoint& p) {
        Vec3 q = rotateAbout(p.dir, {0, 1, 0}, std::fabs(p.lat) * 1.6f + 0.5f);
        float w = fbm(q * 2.f, 4, 541);
        float n = zonalN(q + Vec3{w * 0.6f, 0, w * 0.6f}, 2.f, 6.f, 7, 542);
        return 0.25f + 0.65f * smoothstep(-0.5f, 0.7f, n);
    });
}

// Ice giants: a few long bright streaks at favoured latitudes.
Field streakClouds() {
    return sphereField(kW, kH, [](const SpherePoint& p) {
        float latDeg = p.lat * 180 / kPi;
        float lanes = std::exp(-std::pow((latDeg - 28) / 7.f, 2.f)) + std::exp(-std::pow((latDeg + 40) / 8.f, 2.f)) +
                      0.6f * std::exp(-std::pow((latDeg + 12) / 4.f, 2.f));
        float n = zonalN(p.dir, 4.f, 50.f, 6, 551);
        return clamp01(smoothstep(0.2f, 0.7f, n) * lanes * 1.1f);
    });
}

}  // namespace

const std::vector<CloudInfo>& cloudLayers() {
    static const std::vector<CloudInfo> list = {
        {1, "Earth weather", earthClouds},     {2, "thin dust and haze", hazeClouds},
        {3, "gas giant band haze", bandClouds}, {4, "plasma filaments (Sun)", plasmaClouds},
        {5, "Venus veil", veilClouds},          {6, "ice giant streaks", streakClouds},
    };
    return list;
}

Image cloudImage(const Field& f) {
    Image img(f.w, f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            float v = clamp01(f.at(x, y));
            img.set(x, y, {v, v, v * 0.98f + 0.02f * v * v});
        }
    return img;
}

Image cloudShadowImage(const Field& f) {
    Field b = blurWrapped(f, 3, 2);
    Image img(f.w, f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            float v = 1 - 0.8f * clamp01(b.at(x, y));
            img.set(x, y, {v, v, v});
        }
    return img;
}

}  // namespace assetgen
