// The Sun, Venus and the giant planets: granulation, veils and zonal bands.
#include <cmath>

#include "tools/assetgen/bodies.h"
#include "tools/assetgen/sphere_map.h"

namespace assetgen {

namespace {

struct Band {
    float lat;    // upper edge in degrees; bands run from the north pole down
    Color color;
};

// Colour of a zonal band pattern at a (warped) latitude, blended softly across band edges.
Color bandColor(const std::vector<Band>& bands, float latDeg, float softness) {
    Color c = bands.front().color;
    for (size_t i = 1; i < bands.size(); ++i)
        c = mix(c, bands[i].color, smoothstep(bands[i].lat + softness, bands[i].lat - softness, latDeg));
    return c;
}

// Features elongated along the parallels: sample noise squeezed in x and z.
float zonal(Vec3 d, float along, float across, int oct, uint32_t seed) {
    return fbm({d.x * along, d.y * across, d.z * along}, oct, seed);
}

// A storm: twists the sampling direction around the storm's centre.
Vec3 swirl(Vec3 d, Vec3 centre, float radius, float turns) {
    float a = angleBetween(d, centre);
    if (a > radius) return d;
    float t = 1 - a / radius;
    return rotateAbout(d, centre, turns * t * t * 2 * kPi);
}

Image gasGiant(const std::vector<Band>& bands, uint32_t seed, float warp, float contrast,
               const std::function<Color(const SpherePoint&, Vec3 warped, Color)>& extra) {
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int, int) {
        Vec3 d = p.dir;
        float latDeg = p.lat * 180 / kPi;
        // Turbulent edges between bands: each band edge is shifted by elongated noise.
        // Eddies: the sampling point is pushed around by a curl-like second noise.
        Vec3 q = d + Vec3{fbm(d * 9.f, 3, seed + 5), 0, fbm(d * 9.f + Vec3{4, 4, 4}, 3, seed + 6)} * 0.06f;
        float w = warp * (zonal(q, 2.5f, 7.f, 5, seed) + 0.6f * zonal(q, 8.f, 24.f, 5, seed + 1));
        Color c = bandColor(bands, latDeg + w * 12.f, 2.2f);
        float fine = zonal(q, 5.f, 40.f, 6, seed + 2) + 0.5f * fbm(q * 30.f, 3, seed + 3);
        float along = fbm(Vec3{d.x * 3.f, d.y * 12.f, d.z * 3.f}, 4, seed + 4);
        c = c * (1 + contrast * fine + contrast * 0.8f * along);
        return extra(p, d, c);
    });
}

}  // namespace

Image makeSun() {
    struct Spot {
        Vec3 dir;
        float r;
    };
    std::vector<Spot> spots;
    for (int i = 0; i < 12; ++i) {
        uint32_t h = hash32(1000 + i);
        float lat = (10 + 22 * hashUnit(h)) * (hashUnit(hash32(h + 1)) < 0.5f ? -1.f : 1.f);
        float lon = 360 * hashUnit(hash32(h + 2));
        float r = 0.025f + 0.06f * hashUnit(hash32(h + 3));
        spots.push_back({dirFromLatLon(lat, lon), r});
        // Spots come in groups: a smaller follower trails each leader, with a scatter of
        // pores between and behind them.
        float flat = lat + 2 * (hashUnit(hash32(h + 4)) - 0.5f), flon = lon + 6 + 4 * hashUnit(hash32(h + 5));
        spots.push_back({dirFromLatLon(flat, flon), r * 0.6f});
        for (int k = 0; k < 4; ++k) {
            uint32_t hk = hash32(h + 10 + k);
            float t = hashUnit(hk) * 1.3f;
            float plat = mixf(lat, flat, t) + 2.5f * (hashUnit(hash32(hk + 1)) - 0.5f);
            float plon = mixf(lon, flon, t) + 2.f * (hashUnit(hash32(hk + 2)) - 0.5f);
            spots.push_back({dirFromLatLon(plat, plon), r * (0.18f + 0.15f * hashUnit(hash32(hk + 3)))});
        }
    }
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int, int) {
        Vec3 d = p.dir;
        Cells g = cellular(d * 45.f + Vec3{fbm(d * 20.f, 3, 11) * 0.3f, 0, 0}, 12);
        float gran = clamp01((g.f2 - g.f1) * 2.2f);
        float super = fbm(d * 5.f, 6, 14);
        float v = 0.58f + 0.22f * gran + 0.22f * super;
        // Bright faculae and dark spots.
        float umbra = 0, pen = 0, fac = 0;
        const float ragged = 0.15f * fbm(d * 40.f, 3, 15);
        for (const Spot& s : spots) {
            float a = angleBetween(d, s.dir) / s.r + ragged;
            umbra = std::max(umbra, smoothstep(0.45f, 0.3f, a));
            pen = std::max(pen, smoothstep(1.f, 0.8f, a));
            fac = std::max(fac, std::exp(-(a - 1.6f) * (a - 1.6f) / 0.5f));
        }
        float filaments = 0.5f + 0.5f * std::sin(std::atan2(d.y, d.x + d.z) * 300.f);
        v += 0.12f * fac * clamp01(super + 0.5f);
        v *= 1 - pen * (0.45f + 0.1f * filaments);
        v *= 1 - umbra * 0.75f;
        Color hot = rgb8(255, 214, 120), mid = rgb8(246, 150, 40), cool = rgb8(150, 52, 8);
        Color c = v > 0.6f ? mix(mid, hot, smoothstep(0.6f, 1.f, v)) : mix(cool, mid, smoothstep(0.15f, 0.6f, v));
        return c;
    });
}

Image makeVenus() {
    return sphereImage(kBodyW, kBodyH, [](const SpherePoint& p, int, int) {
        Vec3 d = p.dir;
        float latDeg = p.lat * 180 / kPi, lonDeg = p.lon * 180 / kPi;
        // The cloud tops lag behind towards both poles, so streaks bend into chevrons (V).
        Vec3 q = rotateAbout(d, {0, 1, 0}, std::fabs(p.lat) * 1.4f);
        float w = fbm(q * 2.f, 5, 31);
        float n = zonal(q + Vec3{w * 0.5f, 0, w * 0.5f}, 2.2f, 6.f, 6, 32);
        float n2 = fbm(q * 5.f, 4, 33);
        // The sideways Y: a dark stem along the equator that forks towards both poles.
        float t = std::fmod(lonDeg + 360.f, 360.f);
        float armLat = std::max(0.f, t - 140.f) * 0.3f;
        float fork = std::exp(-std::pow((std::fabs(latDeg) - armLat) / (9.f + 0.05f * armLat), 2.f));
        fork *= smoothstep(20.f, 60.f, t) * (1 - smoothstep(270.f, 320.f, t));
        fork *= 0.7f + 0.3f * fbm(d * 6.f, 3, 34);
        Color dark = rgb8(196, 150, 92), light = rgb8(244, 224, 176);
        Color c = mix(dark, light, smoothstep(-0.9f, 0.8f, n + 0.25f * n2 - 1.1f * fork));
        c = mix(c, rgb8(236, 222, 190), smoothstep(50, 80, std::fabs(latDeg)) * 0.5f);
        return c;
    });
}

// An eddy at a band edge: the sampling point turns round the centre, most near it.
struct Eddy {
    float lat, lon, radius, turns;  // degrees, degrees, degrees of latitude, turns at the centre
};

// Turns (latDeg, lonDeg) round every eddy it lies in; eddies are twice as wide as high.
void stir(const std::vector<Eddy>& eddies, float& latDeg, float& lonDeg) {
    for (const Eddy& e : eddies) {
        float dy = latDeg - e.lat;
        if (std::fabs(dy) > e.radius) continue;
        float dx = std::remainder(lonDeg - e.lon, 360.f) * 0.5f;
        float r = std::hypot(dx, dy) / e.radius;
        if (r >= 1) continue;
        float t = (1 - r) * (1 - r);
        float ang = e.turns * 2 * kPi * t * (3 - 2 * t) * 0.5f;
        float c = std::cos(ang), sn = std::sin(ang);
        float nx = dx * c - dy * sn, ny = dx * sn + dy * c;
        latDeg = e.lat + ny;
        lonDeg = e.lon + nx * 2;
    }
}

Image makeJupiter() {
    const std::vector<Band> bands = {
        {90, rgb8(132, 132, 136)}, {58, rgb8(166, 156, 142)}, {48, rgb8(200, 176, 146)}, {40, rgb8(160, 120, 92)},
        {33, rgb8(222, 206, 182)}, {26, rgb8(176, 118, 80)},  {19, rgb8(232, 220, 198)}, {14, rgb8(160, 92, 58)},
        {7, rgb8(240, 226, 200)},  {-6, rgb8(206, 170, 128)}, {-8, rgb8(150, 90, 58)},   {-19, rgb8(236, 222, 196)},
        {-27, rgb8(168, 118, 84)}, {-34, rgb8(224, 204, 176)}, {-42, rgb8(178, 140, 104)}, {-52, rgb8(196, 178, 152)},
        {-60, rgb8(136, 134, 134)},
    };
    // Eddies along every band edge between the 55th parallels, turning with the shear there
    // (alternating from edge to edge), so the edges curl into waves and hooks.
    std::vector<Eddy> eddies;
    for (size_t i = 1; i < bands.size(); ++i) {
        float lat = bands[i].lat;
        if (std::fabs(lat) > 55) continue;
        const int n = 7 + int(hashUnit(hash32(uint32_t(i * 31))) * 8);
        for (int j = 0; j < n; ++j) {
            uint32_t h = hash32(uint32_t(i * 97 + j * 13 + 7));
            float lon = (j + 0.9f * hashUnit(h)) * 360.f / n;
            float radius = 2.f + 3.5f * hashUnit(hash32(h + 1));
            float k = hashUnit(hash32(h + 2));
            float turns = (0.12f + 0.55f * k * k) * (i % 2 ? 1.f : -1.f);
            eddies.push_back({lat + 1.6f * (hashUnit(hash32(h + 3)) - 0.5f), lon, radius, turns});
        }
    }
    // Each festoon's tip curls up in an eddy of its own.
    for (int k = 0; k < 12; ++k) eddies.push_back({1.5f, (k + 0.5f) * 30.f - 16.f, 4.f, -0.7f});
    const Vec3 grs = dirFromLatLon(-22.5f, 200);
    const Vec3 ovalBA = dirFromLatLon(-33, 260);
    const uint32_t seed = 801;
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int, int) {
        float latDeg = p.lat * 180 / kPi, lonDeg = p.lon * 180 / kPi;
        // Band edges wave smoothly: long waves of a few degrees, each latitude its own phase.
        float sl = latDeg, so = lonDeg;
        sl += 1.3f * std::sin(p.lon * (5 + std::floor(std::fabs(latDeg) / 9)) + latDeg * 0.21f) +
              1.1f * fbm(Vec3{p.dir.x * 2.f, p.dir.y * 6.f, p.dir.z * 2.f}, 3, seed);
        stir(eddies, sl, so);
        Vec3 q = dirFromLatLon(sl, so);
        Color c = bandColor(bands, sl + 0.8f * fbm(q * 16.f, 3, seed + 1), 2.f);
        // Streaks drawn out along the flow, following the stirred coordinates.
        float fine = zonal(q, 4.f, 30.f, 5, seed + 2) + 0.4f * fbm(q * 24.f, 3, seed + 3);
        float along = fbm(Vec3{q.x * 3.f, q.y * 12.f, q.z * 3.f}, 4, seed + 4);
        c = c * (1 + 0.07f * fine + 0.06f * along);
        // Festoons: dark blue-grey plumes trailing from the north belt's southern edge into
        // the bright equatorial zone, about a dozen round the planet, each curling westward
        // into a hook.
        {
            float phase = so / 30.f + 0.2f * fbm(p.dir * 3.f, 3, 812);
            float cell = phase - std::floor(phase);
            float u = (cell - 0.5f) * 30.f;                // degrees from the plume's axis
            float along = clamp01((9.f - sl) / 12.f);      // 0 inside the belt's edge, 1 towards the equator
            float axis = u + along * along * 24.f + 2.f * fbm(q * 10.f, 3, 813);
            float width = 2.5f + 4.5f * along;
            float plume = std::exp(-axis * axis / (width * width)) * smoothstep(-5.f, -1.f, sl) * smoothstep(11.f, 8.f, sl);
            plume *= 0.75f + 0.45f * fbm(q * 24.f, 3, 815);
            plume *= 0.6f + 0.4f * hashUnit(hash32(uint32_t(std::floor(phase) + 50)));
            // Rooted in the belt's brown, turning blue-grey as they reach into the zone.
            c = mix(c, mix(rgb8(140, 96, 78), rgb8(88, 94, 122), smoothstep(0.15f, 0.6f, along)), clamp01(plume * 0.95f));
        }
        // The polar regions: grey-blue, mottled with small storms.
        c = mix(c, rgb8(126, 130, 140) * (0.9f + 0.2f * fbm(p.dir * 14.f, 4, 814)), smoothstep(55, 75, std::fabs(latDeg)) * 0.6f);
        // The great red storm: an oval twisted into its surroundings.
        float dlat = latDeg + 22.5f;
        float dlon = std::remainder(lonDeg - 200, 360.f);
        float e = std::sqrt((dlon / 14.f) * (dlon / 14.f) + (dlat / 7.f) * (dlat / 7.f));
        if (e < 1.8f) {
            Vec3 s = swirl(p.dir, grs, 0.33f, -0.6f);
            float curl = fbm(s * 30.f, 4, 810);
            float core = smoothstep(1.f, 0.55f, e + 0.08f * curl);
            float collar = std::exp(-std::pow((e - 1.05f) / 0.18f, 2.f));
            c = mix(c, rgb8(238, 218, 190), collar * 0.7f);
            c = mix(c, mix(rgb8(184, 76, 48), rgb8(214, 118, 78), 0.5f + 0.5f * curl), core);
        }
        float ob = angleBetween(p.dir, ovalBA);
        c = mix(c, rgb8(236, 226, 214), smoothstep(0.06f, 0.03f, ob) * 0.8f);
        // Small white ovals in the southern belts.
        Cells oc = cellular(Vec3{p.dir.x * 7, p.dir.y * 14, p.dir.z * 7}, 811);
        if ((oc.id % 7) == 0 && std::fabs(latDeg + 40) < 6) c = mix(c, rgb8(240, 234, 224), smoothstep(0.25f, 0.12f, oc.f1));
        return c;
    });
}

Image makeSaturn() {
    const std::vector<Band> bands = {
        {90, rgb8(150, 160, 160)}, {72, rgb8(180, 172, 146)}, {60, rgb8(206, 188, 146)}, {50, rgb8(190, 168, 124)},
        {40, rgb8(220, 200, 156)}, {30, rgb8(200, 176, 130)}, {20, rgb8(232, 214, 170)}, {10, rgb8(226, 204, 154)},
        {-10, rgb8(216, 190, 140)}, {-20, rgb8(234, 216, 172)}, {-32, rgb8(204, 180, 134)}, {-45, rgb8(222, 202, 158)},
        {-58, rgb8(196, 178, 140)}, {-72, rgb8(172, 164, 140)},
    };
    return gasGiant(bands, 901, 0.3f, 0.04f, [](const SpherePoint&, Vec3, Color c) { return c; });
}

Image makeUranus() {
    const std::vector<Band> bands = {
        {90, rgb8(196, 230, 230)}, {60, rgb8(170, 220, 226)}, {30, rgb8(150, 206, 218)}, {-30, rgb8(144, 200, 214)},
        {-60, rgb8(156, 208, 218)},
    };
    return gasGiant(bands, 1001, 0.2f, 0.015f, [](const SpherePoint& p, Vec3 d, Color c) {
        // A bright polar hood and a few faint methane clouds.
        c = mix(c, rgb8(214, 238, 236), smoothstep(55, 85, p.lat * 180 / kPi) * 0.6f);
        float cl = smoothstep(0.45f, 0.7f, zonal(d, 5.f, 24.f, 4, 1010));
        return mix(c, rgb8(230, 246, 246), cl * 0.5f);
    });
}

Image makeNeptune() {
    const std::vector<Band> bands = {
        {90, rgb8(70, 104, 190)}, {65, rgb8(56, 92, 186)}, {45, rgb8(72, 118, 206)}, {25, rgb8(50, 86, 178)},
        {-10, rgb8(46, 80, 172)}, {-30, rgb8(64, 106, 198)}, {-50, rgb8(44, 76, 166)}, {-70, rgb8(62, 98, 186)},
    };
    const Vec3 spot = dirFromLatLon(-20, 120);
    const Vec3 small = dirFromLatLon(-55, 300);
    return gasGiant(bands, 1101, 0.35f, 0.05f, [&](const SpherePoint& p, Vec3 d, Color c) {
        float dlat = p.lat * 180 / kPi + 20, dlon = std::remainder(p.lon * 180 / kPi - 120, 360.f);
        float e = std::sqrt((dlon / 12.f) * (dlon / 12.f) + (dlat / 6.f) * (dlat / 6.f));
        Vec3 s = swirl(d, spot, 0.3f, 0.5f);
        float curl = fbm(s * 25.f, 3, 1110);
        c = mix(c, rgb8(26, 40, 110), smoothstep(1.1f, 0.4f, e + 0.15f * curl) * 0.9f);
        // Bright companion clouds beside the dark spot and high streaks.
        float comp = std::exp(-((dlon + 2) * (dlon + 2) / 40.f + (dlat - 7) * (dlat - 7) / 3.f));
        c = mix(c, rgb8(236, 242, 255), clamp01(comp) * 0.8f);
        float sm = angleBetween(d, small);
        c = mix(c, rgb8(40, 60, 130), smoothstep(0.07f, 0.035f, sm));
        float streak = smoothstep(0.5f, 0.8f, zonal(d, 4.f, 40.f, 4, 1111));
        return mix(c, rgb8(210, 226, 250), streak * 0.6f);
    });
}

}  // namespace assetgen
