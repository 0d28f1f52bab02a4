// Rocky and icy bodies: craters, maria, continents, polar caps.
#include <cmath>

#include "tools/assetgen/bodies.h"
#include "tools/assetgen/sphere_map.h"

namespace assetgen {

namespace {

// Several crater generations, large and sparse to small and dense.
float craterRelief(Vec3 d, uint32_t seed, float density, float* rays, float scale = 1.f) {
    float h = 0;
    h += 1.6f * craters(d * (3.f * scale), seed + 1, density * 0.7f, rays);
    h += 0.8f * craters(d * (7.f * scale), seed + 2, density, rays);
    h += 0.4f * craters(d * (16.f * scale), seed + 3, density, nullptr);
    h += 0.2f * craters(d * (36.f * scale), seed + 4, density, nullptr);
    h += 0.1f * craters(d * (80.f * scale), seed + 5, density * 0.8f, nullptr);
    return h;
}

Image fromFields(const Field& shade, const std::function<Color(const SpherePoint&, int, int)>& base) {
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) { return base(p, x, y) * shade.at(x, y); });
}

}  // namespace

Image makeMercury() {
    Field rays{kBodyW, kBodyH, std::vector<float>(size_t(kBodyW) * kBodyH)};
    Field plains = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) { return fbm(p.dir * 1.8f, 5, 201); });
    Field hf = sphereField(kBodyW, kBodyH, [&](const SpherePoint& p) {
        int x = int((p.lon / (2 * kPi)) * kBodyW), y = int((0.5f - p.lat / kPi) * kBodyH);
        x = std::clamp(x, 0, kBodyW - 1);
        y = std::clamp(y, 0, kBodyH - 1);
        float smooth = smoothstep(0.1f, 0.5f, plains.at(x, y));  // smooth volcanic plains carry fewer craters
        float r = 0;
        float h = craterRelief(p.dir, 210, 0.55f - 0.3f * smooth, &r);
        rays.at(x, y) = r;
        return h + 0.15f * fbm(p.dir * 24.f, 4, 211);
    });
    Field shade = reliefShade(hf, 9.f);
    return fromFields(shade, [&](const SpherePoint& p, int x, int y) {
        float n = fbm(p.dir * 4.f, 5, 220);
        Color base = mix(rgb8(128, 120, 112), rgb8(166, 156, 142), 0.5f + 0.5f * n);
        base = mix(base, rgb8(112, 108, 104), smoothstep(0.1f, 0.5f, plains.at(x, y)) * 0.6f);
        float fresh = clamp01(rays.at(x, y));
        return mix(base, rgb8(205, 198, 186), fresh * 0.7f);
    });
}

Image makeMoon() {
    Field rays{kBodyW, kBodyH, std::vector<float>(size_t(kBodyW) * kBodyH)};
    Field maria = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        // Dark basins gather on one hemisphere, as on the near side.
        float bias = 0.35f * p.dir.z;
        return smoothstep(0.05f, 0.25f, fbm(p.dir * 1.5f + Vec3{0.3f, 0, 0}, 6, 301) + bias - 0.1f);
    });
    Field hf = sphereField(kBodyW, kBodyH, [&](const SpherePoint& p) {
        int x = std::clamp(int((p.lon / (2 * kPi)) * kBodyW), 0, kBodyW - 1);
        int y = std::clamp(int((0.5f - p.lat / kPi) * kBodyH), 0, kBodyH - 1);
        float r = 0;
        float h = craterRelief(p.dir, 310, 0.5f - 0.3f * maria.at(x, y), &r);
        rays.at(x, y) = r;
        return h - 0.4f * maria.at(x, y) + 0.1f * fbm(p.dir * 30.f, 3, 311);
    });
    Field shade = reliefShade(hf, 8.f);
    return fromFields(shade, [&](const SpherePoint& p, int x, int y) {
        float n = fbm(p.dir * 6.f, 5, 320);
        Color high = mix(rgb8(150, 148, 144), rgb8(190, 188, 182), 0.5f + 0.5f * n);
        Color mare = mix(rgb8(70, 72, 76), rgb8(98, 98, 100), 0.5f + 0.5f * fbm(p.dir * 9.f, 4, 321));
        Color c = mix(high, mare, maria.at(x, y));
        return mix(c, rgb8(225, 224, 220), clamp01(rays.at(x, y)) * 0.6f);
    });
}

Image makeCeres() {
    Field hf = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        return craterRelief(p.dir, 710, 0.45f, nullptr, 1.2f) + 0.2f * fbm(p.dir * 12.f, 4, 711);
    });
    Field shade = reliefShade(hf, 7.f);
    const Vec3 occator = dirFromLatLon(20, 240), second = dirFromLatLon(-12, 60);
    return fromFields(shade, [&](const SpherePoint& p, int, int) {
        float n = fbm(p.dir * 5.f, 5, 720);
        Color c = mix(rgb8(82, 80, 78), rgb8(120, 116, 110), 0.5f + 0.5f * n);
        // The bright salt deposits in a few craters.
        float a = angleBetween(p.dir, occator), b = angleBetween(p.dir, second);
        float spot = std::exp(-a * a / 0.0009f) + 0.6f * std::exp(-b * b / 0.0005f);
        spot += 0.35f * std::exp(-a * a / 0.006f) * (0.5f + 0.5f * fbm(p.dir * 40.f, 3, 721));
        return mix(c, rgb8(235, 235, 230), clamp01(spot));
    });
}

Image makeEarth() {
    Field elev = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        Vec3 w{fbm(p.dir * 1.3f, 4, 401), fbm(p.dir * 1.3f + Vec3{5, 1, 2}, 4, 402), fbm(p.dir * 1.3f + Vec3{2, 7, 3}, 4, 403)};
        Vec3 q = p.dir * 1.6f + w * 0.55f;
        return fbm(q, 8, 404) - 0.06f;
    });
    Field hf = elev;
    for (float& v : hf.v) v = std::max(v, 0.f);
    Field shade = reliefShade(hf, 5.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float e = elev.at(x, y);
        float alat = std::fabs(p.lat) * 180 / kPi;
        float iceLine = 72 + 6 * fbm(p.dir * 5.f, 4, 410);
        if (e < 0) {
            float depth = smoothstep(0.f, -0.35f, e);
            Color sea = mix(rgb8(28, 92, 128), rgb8(8, 28, 72), depth);
            sea = mix(sea, rgb8(40, 70, 100), smoothstep(55, 75, alat) * 0.5f);
            if (alat > iceLine + 3) return mix(sea, rgb8(226, 236, 244), smoothstep(iceLine + 3, iceLine + 6, alat));
            return sea;
        }
        float moist = fbm(p.dir * 3.f + Vec3{9, 9, 9}, 5, 411) + 0.3f - 0.9f * std::exp(-((alat - 25) * (alat - 25)) / 120.f);
        Color forest = rgb8(34, 78, 30), grass = rgb8(96, 122, 52), desert = rgb8(196, 166, 112), tundra = rgb8(120, 112, 92);
        Color land = mix(desert, grass, smoothstep(-0.25f, 0.1f, moist));
        land = mix(land, forest, smoothstep(0.1f, 0.45f, moist) * (1 - smoothstep(45, 62, alat)));
        land = mix(land, tundra, smoothstep(52, 66, alat));
        float mountain = ridged(p.dir * 6.f, 6, 412) * smoothstep(0.05f, 0.35f, e);
        land = mix(land, rgb8(110, 96, 80), clamp01(mountain * 1.2f));
        land = mix(land, rgb8(236, 240, 244), smoothstep(0.62f, 0.75f, mountain + e * 0.5f));
        land = land * shade.at(x, y);
        if (alat > iceLine) return mix(land, rgb8(232, 240, 246), smoothstep(iceLine, iceLine + 3, alat));
        // Shallow coast: a slightly lighter fringe.
        return mix(rgb8(60, 120, 120), land, smoothstep(0.f, 0.012f, e));
    });
}

Image makeMars() {
    Field hf = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        float h = 0.6f * craterRelief(p.dir, 610, 0.35f, nullptr) + 0.3f * fbm(p.dir * 8.f, 5, 611);
        // A long canyon system along the equator.
        float lonDeg = p.lon * 180 / kPi, latDeg = p.lat * 180 / kPi;
        float along = smoothstep(250, 265, lonDeg) * (1 - smoothstep(320, 335, lonDeg));
        float wob = 3.f * fbm(p.dir * 6.f, 3, 612);
        float c = std::exp(-std::pow((latDeg + 8 + wob) / 2.8f, 2.f)) * along * (0.6f + 0.4f * fbm(p.dir * 20.f, 3, 613));
        return h - 1.2f * c;
    });
    Field shade = reliefShade(hf, 6.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float alb = fbm(p.dir * 1.7f + Vec3{fbm(p.dir * 3.f, 3, 620) * 0.4f, 0, 0}, 6, 621);
        Color light = mix(rgb8(196, 110, 62), rgb8(222, 146, 92), 0.5f + 0.5f * fbm(p.dir * 7.f, 4, 622));
        Color dark = mix(rgb8(92, 52, 34), rgb8(122, 70, 44), 0.5f + 0.5f * fbm(p.dir * 9.f, 4, 623));
        Color c = mix(light, dark, smoothstep(0.05f, 0.35f, alb));
        c = c * shade.at(x, y);
        float latDeg = p.lat * 180 / kPi;
        float cap = latDeg > 0 ? 78 + 4 * fbm(p.dir * 6.f, 4, 624) : -82 - 3 * fbm(p.dir * 6.f, 4, 625);
        float ice = latDeg > 0 ? smoothstep(cap, cap + 2.5f, latDeg) : smoothstep(-cap, -cap + 2.5f, -latDeg);
        return mix(c, rgb8(240, 236, 230), ice * 0.95f);
    });
}

Image makePluto() {
    const Vec3 heart = dirFromLatLon(18, 180);
    Field hf = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        return 0.4f * craterRelief(p.dir, 1210, 0.3f, nullptr) + 0.3f * fbm(p.dir * 10.f, 5, 1211);
    });
    Field shade = reliefShade(hf, 5.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float latDeg = p.lat * 180 / kPi;
        float n = fbm(p.dir * 3.f, 6, 1220);
        Color base = mix(rgb8(178, 146, 112), rgb8(210, 186, 156), 0.5f + 0.5f * n);
        // Dark reddish plains in a broken belt along the equator.
        float belt = std::exp(-std::pow((latDeg + 5) / 22.f, 2.f));
        float dark = smoothstep(-0.1f, 0.25f, fbm(p.dir * 2.2f, 6, 1221) + belt * 0.6f - 0.25f);
        Color c = mix(base, mix(rgb8(70, 36, 24), rgb8(104, 58, 38), 0.5f + 0.5f * n), dark * belt * 1.2f > 1 ? 1.f : dark * belt * 1.2f);
        // The bright heart-shaped ice plain: two lobes.
        Vec3 lobe2 = dirFromLatLon(8, 205);
        float a = angleBetween(p.dir, heart), b = angleBetween(p.dir, lobe2);
        float lobes = std::max(smoothstep(0.55f, 0.42f, a + 0.1f * fbm(p.dir * 6.f, 4, 1222)),
                               smoothstep(0.4f, 0.3f, b + 0.08f * fbm(p.dir * 6.f, 4, 1223)));
        Color ice = mix(rgb8(236, 226, 210), rgb8(250, 244, 234), 0.5f + 0.5f * fbm(p.dir * 16.f, 4, 1224));
        c = c * shade.at(x, y);
        c = mix(c, ice, lobes);
        // Frost towards the poles.
        return mix(c, rgb8(226, 214, 196), smoothstep(55, 80, std::fabs(latDeg)) * 0.6f);
    });
}

Image makeEris() {
    Field hf = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        return 0.3f * craterRelief(p.dir, 1310, 0.25f, nullptr) + 0.25f * fbm(p.dir * 9.f, 5, 1311);
    });
    Field shade = reliefShade(hf, 4.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float n = fbm(p.dir * 2.5f, 6, 1320);
        Color c = mix(rgb8(196, 192, 186), rgb8(236, 234, 230), 0.5f + 0.5f * n);
        float patch = smoothstep(0.2f, 0.5f, fbm(p.dir * 1.8f, 5, 1321));
        c = mix(c, rgb8(186, 170, 150), patch * 0.6f);
        return c * shade.at(x, y);
    });
}

Image makeHaumea() {
    const Vec3 spot = dirFromLatLon(-10, 110);
    Field hf = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        return 0.35f * craterRelief(p.dir, 1410, 0.3f, nullptr) + 0.3f * ridged(p.dir * 5.f, 5, 1411);
    });
    Field shade = reliefShade(hf, 4.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float n = fbm(p.dir * 4.f, 6, 1420);
        Color c = mix(rgb8(190, 198, 206), rgb8(236, 240, 246), 0.5f + 0.5f * n);
        // Crystalline ice glints.
        float glint = std::pow(clamp01(fbm(p.dir * 40.f, 3, 1421)), 3.f);
        c = mix(c, rgb8(250, 252, 255), glint);
        float a = angleBetween(p.dir, spot) + 0.12f * fbm(p.dir * 5.f, 4, 1422);
        c = mix(c, rgb8(140, 66, 56), smoothstep(0.42f, 0.25f, a) * 0.85f);
        return c * shade.at(x, y);
    });
}

}  // namespace assetgen
