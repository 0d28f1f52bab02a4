#include "tools/assetgen/clouds.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

constexpr int kW = 1024, kH = 512;

namespace {

float zonalN(Vec3 d, float along, float across, int oct, uint32_t seed) {
    return fbm({d.x * along, d.y * across, d.z * along}, oct, seed);
}

// An elliptical patch round (lat, lon) with half sizes in degrees: 1 at the centre, fading out.
float patch(float lat, float lon, float cLat, float cLon, float dLat, float dLon) {
    float y = (lat - cLat) / dLat, x = std::remainder(lon - cLon, 360.f) / dLon;
    return std::exp(-(x * x + y * y));
}

// Earth: the wet equatorial band (ITCZ) of towering cumulus clusters just north of the
// equator, cloud-free deserts under the subtropical highs (the Sahara and Arabia, Australia,
// the Kalahari, the Atacama), stratocumulus decks off the western coasts, and spiral storms
// along the mid-latitude tracks, busiest in the Southern Ocean. Longitudes are geographic
// (the strip starts at 180 W, as the surface does).
Field earthClouds() {
    struct Cyclone {
        Vec3 centre;
        float turns, radius;
    };
    std::vector<Cyclone> cyclones;
    for (int i = 0; i < 14; ++i) {
        uint32_t h = hash32(5000 + i);
        const bool south = i % 2;
        float lat = (40 + 22 * hashUnit(h)) * (south ? -1.f : 1.f);
        // Cyclones turn anticlockwise in the north, clockwise in the south (seen from above).
        cyclones.push_back({dirFromLatLon(lat, 360 * hashUnit(hash32(h + 1))), (south ? -1.f : 1.f) * (0.55f + 0.45f * hashUnit(hash32(h + 2))),
                            0.2f + 0.12f * hashUnit(hash32(h + 3))});
    }
    return sphereField(kW, kH, [&](const SpherePoint& p) {
        Vec3 d = p.dir;
        float storm = 0;
        for (const Cyclone& c : cyclones) {
            float a = angleBetween(d, c.centre);
            if (a < c.radius) {
                float t = 1 - a / c.radius;
                d = rotateAbout(d, c.centre, c.turns * t * t * 2 * kPi);
                // A dense spiral head round a clear eye.
                storm = std::max(storm, smoothstep(0.f, 0.5f, t) * (1 - smoothstep(0.9f, 0.98f, t)));
            }
        }
        float lat = p.lat * 180 / kPi, lon = p.lon * 180 / kPi - 180;
        float alat = std::fabs(lat);
        // The ITCZ wanders a few degrees about 6 N.
        float itczLat = 6 + 3 * std::sin(p.lon * 2 + 1) + 2 * fbm(p.dir * 3.f, 3, 505);
        float itcz = std::exp(-std::pow((lat - itczLat) / 5.f, 2.f));
        float towers = smoothstep(-0.05f, 0.45f, fbm(p.dir * 11.f, 4, 506));
        float tracks = 0.22f * std::exp(-(alat - 52) * (alat - 52) / 140.f) + (lat < 0 ? 0.12f : 0.f) * std::exp(-(alat - 55) * (alat - 55) / 80.f);
        float highs = 0.24f * std::exp(-(alat - 25) * (alat - 25) / 70.f);
        float deserts = std::max({patch(lat, lon, 23, 15, 10, 30), patch(lat, lon, 22, 45, 8, 14), patch(lat, lon, -25, 133, 8, 14),
                                  patch(lat, lon, -24, 20, 7, 8), patch(lat, lon, -23, -70, 8, 5), patch(lat, lon, 30, -110, 5, 8)});
        float decks = std::max({patch(lat, lon, 25, -125, 9, 12), patch(lat, lon, -18, -82, 9, 12), patch(lat, lon, -18, 5, 8, 10)});
        Vec3 w{fbm(d * 2.f, 4, 501), fbm(d * 2.f + Vec3{3, 3, 3}, 4, 502), 0};
        float n = fbm({(d.x + w.x * 0.3f) * 2.5f, d.y * 4.f, (d.z + w.y * 0.3f) * 2.5f}, 8, 503);
        float wisps = 0.25f * fbm(d * 14.f, 4, 504);
        float deck = decks * 0.6f * smoothstep(-0.1f, 0.35f, fbm(p.dir * 22.f, 4, 507) + 0.1f * fbm(p.dir * 60.f, 2, 508));
        float v = smoothstep(-0.1f, 0.7f, n + tracks - highs + wisps + 0.2f * storm - 0.75f * deserts);
        v = std::max({v * (1 - 0.85f * deserts), itcz * towers * 0.9f * (1 - 0.5f * deserts), deck});
        return v * 0.95f;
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
