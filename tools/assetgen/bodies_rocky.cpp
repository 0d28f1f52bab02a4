// Rocky and icy bodies: craters, maria, continents, polar caps.
#include <cmath>

#include "tools/assetgen/bodies.h"
#include "tools/assetgen/geography.h"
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

// Bright ray streaks thrown out of a young crater: narrow spokes fading with distance.
// craterDeg is the crater's radius, reachDeg how far the rays run (degrees of arc).
float rayPattern(Vec3 d, Vec3 centre, float craterDeg, float reachDeg, uint32_t seed) {
    float a = angleBetween(d, centre) * 180 / kPi;
    if (a > reachDeg) return 0;
    Vec3 up = std::fabs(centre.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 e1 = normalize(cross(up, centre)), e2 = cross(centre, e1);
    float th = std::atan2(dot(d, e2), dot(d, e1));
    float spokes = 0;
    for (int k = 0; k < 3; ++k) {
        float n = perlin({std::cos(th) * (4.f + 5.f * k), std::sin(th) * (4.f + 5.f * k), a * 0.04f + k}, seed + k);
        spokes += smoothstep(0.15f, 0.55f, n) * (1.f - 0.25f * k);
    }
    float fall = std::exp(-std::max(0.f, a - craterDeg) / (reachDeg * 0.3f));
    float halo = std::exp(-std::pow(std::max(0.f, a - craterDeg) / (craterDeg * 1.5f), 2.f));
    float floor = a < craterDeg ? 0.6f : 0.f;
    return clamp01(spokes * fall * 0.8f + halo * 0.7f + floor);
}

// The darkest part of a set of spots (1 deep inside any, 0 outside), with a soft edge
// roughened by noise so the outlines are not ellipses.
float spotCover(const std::vector<GeoSpot>& spots, const SpherePoint& p, float latDeg, float lonDeg, uint32_t seed, float soft = 0.25f,
                float rough = 1.f) {
    float best = 0;
    float n = rough * (0.3f * fbm(p.dir * 4.f, 5, seed) + 0.1f * fbm(p.dir * 16.f, 3, seed + 1));
    for (const GeoSpot& s : spots) best = std::max(best, smoothstep(1.f + soft, 1.f - soft, spotDistance(s, latDeg, lonDeg) + n));
    return best;
}

Image fromFields(const Field& shade, const std::function<Color(const SpherePoint&, int, int)>& base) {
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) { return base(p, x, y) * shade.at(x, y); });
}

}  // namespace

// How far a point lies inside Mercury's northern smooth plains (0..1), a ragged cap north of
// about 50 degrees.
float northPlains(const SpherePoint& p) {
    float lat = p.lat * 180 / kPi + 9.f * fbm(p.dir * 3.f, 4, 225) + 3.f * fbm(p.dir * 12.f, 3, 226);
    return smoothstep(44.f, 56.f, lat);
}

Image makeMercury() {
    // Caloris basin, the Tolstoj and Beethoven basins, the dark low-reflectance plains.
    const GeoSpot caloris{30.5f, -170.2f, 18, 18};
    const std::vector<GeoSpot> darkPlains = {{-16, -164, 9, 8}, {-20, -124, 10, 9}, {10, -60, 14, 10}, {-40, 60, 18, 10}, {5, 110, 16, 12}};
    struct Rayed {
        float lat, lon, r, reach;
    };
    const Rayed rayed[] = {{57.8f, 16.8f, 1.8f, 55}, {-33.9f, -12.5f, 1.3f, 35}, {-11.3f, -31.5f, 0.9f, 25}, {37, -127, 0.9f, 25}, {-2, 100, 1.0f, 20}};
    Field rays{kBodyW, kBodyH, std::vector<float>(size_t(kBodyW) * kBodyH)};
    Field hf = sphereField(kBodyW, kBodyH, [&](const SpherePoint& p) {
        int x = int((p.lon / (2 * kPi)) * kBodyW), y = int((0.5f - p.lat / kPi) * kBodyH);
        x = std::clamp(x, 0, kBodyW - 1);
        y = std::clamp(y, 0, kBodyH - 1);
        float lat = p.lat * 180 / kPi, lon = texelLon(x, kBodyW);
        float e = spotDistance(caloris, lat, lon);
        float inBasin = smoothstep(1.02f, 0.9f, e);
        // The northern smooth plains: lava flooded, so few craters and flat ground.
        float plains = std::max(inBasin, northPlains(p));
        float r = 0;
        float h = craterRelief(p.dir, 210, 0.5f - 0.35f * plains, &r) * (1 - 0.45f * northPlains(p));
        rays.at(x, y) = r;
        // The basin: a smooth floor with concentric fractures inside a ring of mountains.
        float rim = std::exp(-std::pow((e - 1.f) / 0.06f, 2.f)) * (0.6f + 0.6f * ridged(p.dir * 14.f, 4, 212));
        float fract = inBasin * 0.25f * ridged(p.dir * 18.f, 4, 213) * (0.4f + 0.6f * e);
        return h * (1 - 0.7f * inBasin) + 1.1f * rim + fract + 0.15f * fbm(p.dir * 24.f, 4, 211);
    });
    Field shade = reliefShade(hf, 9.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float lat = p.lat * 180 / kPi, lon = texelLon(x, kBodyW);
        float n = fbm(p.dir * 4.f, 5, 220);
        // Warm grey-brown, a little ochre on the smooth plains, bluish dark material.
        Color base = mix(rgb8(120, 106, 92), rgb8(168, 150, 128), 0.5f + 0.5f * n);
        // The low-reflectance material: patchy and streaked, its patches thinning out at the
        // edges rather than ending in an outline.
        // Near each tabled patch the noise decides: irregular lobes and islands, no ovals.
        float near = spotCover(darkPlains, p, lat, lon, 221, 0.9f, 0.f);
        float dark = smoothstep(0.4f, 0.8f, 0.75f * near + 0.55f * fbm(p.dir * 6.f, 5, 223) + 0.1f);
        base = mix(base, rgb8(78, 80, 90), dark * 0.8f);
        base = mix(base, rgb8(178, 160, 134) * (0.94f + 0.12f * fbm(p.dir * 20.f, 3, 224)), northPlains(p) * 0.45f);
        float basin = smoothstep(1.05f, 0.85f, spotDistance(caloris, lat, lon) + 0.05f * fbm(p.dir * 12.f, 3, 222));
        base = mix(base, rgb8(190, 158, 116), basin * 0.75f);
        base = base * shade.at(x, y);
        float fresh = clamp01(rays.at(x, y)) * 0.4f;
        for (const Rayed& c : rayed) fresh = std::max(fresh, rayPattern(p.dir, geoDir(c.lat, c.lon), c.r, c.reach, uint32_t(230 + c.reach)));
        return mix(base, rgb8(232, 224, 210), fresh * 0.8f);
    });
}

Image makeMoon() {
    // The maria of the near side (centred on longitude 0) and the few of the far side.
    const std::vector<GeoSpot> maria = {
        {33, -16, 19, 16},     // Imbrium
        {28, 17.5f, 11, 11},   // Serenitatis
        {8.5f, 31, 13, 10},    // Tranquillitatis
        {18, 5, 8, 6}, {20, 24, 6, 6}, {0, 40, 8, 6},  // the joins between them
        {17, 59, 8, 6.5f},     // Crisium
        {-8, 51, 7, 11},       // Fecunditatis
        {-15, 35.5f, 5, 5},    // Nectaris
        {-21, -16.6f, 10, 9},  // Nubium
        {-24.4f, -38.6f, 6, 6}, // Humorum
        {-10, -23, 5, 4},      // Cognitum
        {7.5f, -31, 7, 5},     // Insularum
        {13, 3.6f, 4, 3},      // Vaporum
        {57, -35, 12, 5}, {56, -10, 12, 5}, {57, 15, 12, 5}, {58, 38, 8, 4},  // Frigoris
        {20, -57, 16, 26},     // Oceanus Procellarum
        {-2, -45, 12, 11}, {30, -40, 10, 12}, {-12, -38, 8, 8},
        {0, 8, 4, 4},          // Sinus Medii
        {-19.4f, -92.8f, 4, 4}, // Orientale's dark centre
        {27, 148, 4, 4},       // Moscoviense
        {-20.4f, 129, 2.5f, 2.5f}, // Tsiolkovskiy
    };
    const GeoSpot aitken{-53, -169, 40, 30};
    struct Rayed {
        float lat, lon, r, reach;
    };
    const Rayed rayed[] = {{-43.3f, -11.2f, 1.6f, 70}, {9.6f, -20.1f, 1.6f, 25}, {8.1f, -38, 0.9f, 18}, {23.7f, -47.4f, 0.8f, 12}};
    Field maria2 = sphereField(kBodyW, kBodyH, [&](const SpherePoint& p) {
        return spotCover(maria, p, p.lat * 180 / kPi, std::remainder(p.lon * 180 / kPi - 180, 360.f), 301, 0.35f, 1.5f);
    });
    Field rays{kBodyW, kBodyH, std::vector<float>(size_t(kBodyW) * kBodyH)};
    Field hf = sphereField(kBodyW, kBodyH, [&](const SpherePoint& p) {
        int x = std::clamp(int((p.lon / (2 * kPi)) * kBodyW), 0, kBodyW - 1);
        int y = std::clamp(int((0.5f - p.lat / kPi) * kBodyH), 0, kBodyH - 1);
        float r = 0;
        float m = maria2.at(x, y);
        float h = craterRelief(p.dir, 310, 0.5f - 0.35f * m, &r);
        rays.at(x, y) = r;
        return h * (1 - 0.6f * m) - 0.4f * m + 0.1f * fbm(p.dir * 30.f, 3, 311);
    });
    Field shade = reliefShade(hf, 8.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float lat = p.lat * 180 / kPi, lon = texelLon(x, kBodyW);
        float n = fbm(p.dir * 6.f, 5, 320);
        Color high = mix(rgb8(138, 136, 132), rgb8(178, 176, 170), 0.5f + 0.5f * n);
        high = mix(high, rgb8(128, 126, 124), smoothstep(1.2f, 0.6f, spotDistance(aitken, lat, lon)) * 0.4f);
        Color mare = mix(rgb8(62, 64, 70), rgb8(96, 96, 98), 0.5f + 0.5f * fbm(p.dir * 9.f, 4, 321));
        Color c = mix(high, mare, maria2.at(x, y)) * shade.at(x, y);
        // Rays are albedo, not relief: laid over the shading so they stay bright on every slope.
        float fresh = clamp01(rays.at(x, y)) * 0.35f;
        for (const Rayed& k : rayed) fresh = std::max(fresh, rayPattern(p.dir, geoDir(k.lat, k.lon), k.r, k.reach, uint32_t(330 + k.reach)));
        return mix(c, rgb8(236, 235, 230), fresh * 0.75f);
    });
}

Image makeCeres() {
    // Occator (its faculae drawn larger than life so they read at the app's size), Haulani,
    // Ahuna Mons and the worn Kerwan basin.
    const GeoSpot kerwan{-10.8f, 123.9f, 15, 15};
    const GeoSpot occator{19.8f, -120.7f, 6, 6};
    const Vec3 cerealia = geoDir(19.8f, -120.7f), vinalia = geoDir(20.5f, -116.5f), haulani = geoDir(5.8f, 10.8f),
               ahuna = geoDir(-10.5f, -44);
    Field hf = sphereField(kBodyW, kBodyH, [&](const SpherePoint& p) {
        float lat = p.lat * 180 / kPi, lon = std::remainder(p.lon * 180 / kPi - 180, 360.f);
        float e = spotDistance(occator, lat, lon), k = spotDistance(kerwan, lat, lon);
        float crater = (e < 1 ? (e * e - 1) * 0.8f : 0.f) + 0.5f * std::exp(-std::pow((e - 1) / 0.12f, 2.f));
        float basin = 0.5f * (k < 1 ? (k * k - 1) * 0.6f : 0.f) + 0.2f * std::exp(-std::pow((k - 1) / 0.15f, 2.f));
        float mons = 0.8f * std::exp(-std::pow(angleBetween(p.dir, ahuna) / 0.03f, 2.f));
        return craterRelief(p.dir, 710, 0.4f, nullptr, 1.2f) * (1 - 0.5f * smoothstep(1.f, 0.8f, k)) + crater + basin + mons +
               0.2f * fbm(p.dir * 12.f, 4, 711);
    });
    Field shade = reliefShade(hf, 7.f);
    return fromFields(shade, [&](const SpherePoint& p, int, int) {
        float n = fbm(p.dir * 5.f, 5, 720);
        Color c = mix(rgb8(78, 76, 74), rgb8(118, 114, 108), 0.5f + 0.5f * n);
        // The bright salt deposits: Cerealia in the middle of Occator, Vinalia to its east.
        float a = angleBetween(p.dir, cerealia), b = angleBetween(p.dir, vinalia);
        float spot = smoothstep(0.065f, 0.04f, a + 0.01f * fbm(p.dir * 60.f, 3, 721));
        spot = std::max(spot, 0.85f * smoothstep(0.055f, 0.025f, b + 0.015f * fbm(p.dir * 50.f, 3, 722)));
        spot += 0.3f * std::exp(-a * a / 0.01f) * (0.5f + 0.5f * fbm(p.dir * 40.f, 3, 723));
        float hl = rayPattern(p.dir, haulani, 1.8f, 22, 724);
        c = mix(c, rgb8(150, 160, 170), hl * 0.5f);
        float mons = std::exp(-std::pow(angleBetween(p.dir, ahuna) / 0.035f, 2.f));
        c = mix(c, rgb8(170, 168, 162), mons * 0.6f);
        return mix(c, rgb8(246, 246, 240), clamp01(spot));
    });
}

Image makeMars() {
    // Longitudes east of the prime meridian, -180..180.
    const GeoSpot olympus{18.65f, -133.8f, 5.5f, 5};
    const std::vector<GeoSpot> tharsisMontes = {{-8.3f, -120.9f, 2.6f, 2.6f}, {1.5f, -113, 2.3f, 2.3f}, {11.9f, -104.5f, 2.4f, 2.4f}, {40.5f, -109.6f, 5, 4}};
    const GeoSpot tharsis{2, -110, 32, 28}, hellas{-42.4f, 70.5f, 20, 16}, argyre{-49.7f, -42.8f, 9, 8};
    const Outline valles = {{-102, -7}, {-92, -6.5f}, {-84, -7.5f}, {-74, -9.5f}, {-64, -12.5f}, {-55, -13.5f}, {-46, -12}, {-38, -7}};
    // Dark albedo regions: Syrtis Major, Meridiani, Sabaeus, Acidalium, Erythraeum, Tyrrhenum,
    // Cimmerium, Sirenum, Utopia.
    const std::vector<GeoSpot> dark = {
        {10, 69, 7, 11},   {2, 68, 10, 6},   {-3, 2, 12, 5},   {-8, 30, 18, 6},    {45, -30, 14, 10}, {-25, -30, 14, 8},
        {-20, 110, 16, 9}, {-22, 145, 18, 8}, {-30, -150, 18, 7}, {45, 118, 18, 7}, {-28, -5, 16, 6},
    };
    Field hf = sphereField(kBodyW, kBodyH, [&](const SpherePoint& p) {
        float lat = p.lat * 180 / kPi, lon = std::remainder(p.lon * 180 / kPi - 180, 360.f);
        // Fewer craters in the young northern lowlands and on the volcanic rise.
        float young = smoothstep(-10, 25, lat + 8 * fbm(p.dir * 3.f, 4, 614)) + smoothstep(1.2f, 0.8f, spotDistance(tharsis, lat, lon));
        float h = 0.45f * (1 - 0.7f * clamp01(young)) * craterRelief(p.dir, 610, 0.25f, nullptr) + 0.3f * fbm(p.dir * 8.f, 5, 611);
        h += 0.6f * smoothstep(1.3f, 0.3f, spotDistance(tharsis, lat, lon));
        float eo = spotDistance(olympus, lat, lon);
        h += 1.6f * std::exp(-eo * eo * 1.2f) * smoothstep(1.15f, 0.9f, eo + 0.05f * fbm(p.dir * 30.f, 3, 615)) - 0.5f * smoothstep(0.18f, 0.08f, eo);
        for (const GeoSpot& m : tharsisMontes) {
            float e = spotDistance(m, lat, lon);
            h += 1.4f * std::exp(-e * e * 1.5f) - 0.6f * smoothstep(0.3f, 0.12f, e);
        }
        float eh = spotDistance(hellas, lat, lon), ea = spotDistance(argyre, lat, lon);
        h -= 1.1f * smoothstep(1.1f, 0.6f, eh) + 0.7f * smoothstep(1.1f, 0.6f, ea);
        h += 0.3f * std::exp(-std::pow((eh - 1.05f) / 0.1f, 2.f)) + 0.3f * std::exp(-std::pow((ea - 1.05f) / 0.1f, 2.f));
        float vd = polylineDistance(valles, lat + 0.8f * fbm(p.dir * 12.f, 3, 612), lon);
        float width = 2.4f + 1.2f * fbm(p.dir * 5.f, 3, 613);
        h -= 0.45f * smoothstep(width, 0.f, vd);
        return h;
    });
    Field shade = reliefShade(hf, 6.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float lat = p.lat * 180 / kPi, lon = texelLon(x, kBodyW);
        Color light = mix(rgb8(196, 112, 64), rgb8(226, 150, 96), 0.5f + 0.5f * fbm(p.dir * 7.f, 4, 622));
        Color darkC = mix(rgb8(88, 54, 38), rgb8(120, 72, 48), 0.5f + 0.5f * fbm(p.dir * 9.f, 4, 623));
        float d = spotCover(dark, p, lat, lon, 621, 0.5f);
        d = std::max(d, 0.35f * smoothstep(0.1f, 0.4f, fbm(p.dir * 2.5f, 5, 620)) * smoothstep(10, -20, lat));
        Color c = mix(light, darkC, clamp01(d));
        // Dust-bright basins and volcano summits, a canyon floor in shadow.
        c = mix(c, rgb8(230, 170, 120), smoothstep(1.f, 0.5f, spotDistance(hellas, lat, lon)) * 0.5f);
        float vd = polylineDistance(valles, lat, lon);
        c = mix(c, rgb8(96, 54, 38), smoothstep(3.2f, 0.6f, vd + 0.8f * fbm(p.dir * 18.f, 3, 627)) * 0.7f);
        c = c * shade.at(x, y);
        float cap = lat > 0 ? 80 + 3 * fbm(p.dir * 6.f, 4, 624) : -84 - 2 * fbm(p.dir * 6.f, 4, 625);
        float ice = lat > 0 ? smoothstep(cap, cap + 2.5f, lat) : smoothstep(-cap, -cap + 2.f, -lat);
        // The south cap sits off the pole, towards longitude -40.
        if (lat < 0) ice = std::max(ice, smoothstep(1.1f, 0.8f, spotDistance({-86, -40, 6, 3}, lat, lon) + 0.2f * fbm(p.dir * 10.f, 3, 626)));
        return mix(c, rgb8(240, 236, 230), ice * 0.95f);
    });
}

Image makePluto() {
    // Tombaugh Regio, the heart, centred near 180 east: Sputnik Planitia is its western lobe.
    const Outline heart = {{-197, 40}, {-190, 47}, {-180, 45}, {-170, 40}, {-163, 44}, {-150, 45}, {-135, 38}, {-125, 25},
                           {-128, 10}, {-140, -2}, {-155, -10}, {-168, -15}, {-177, -5}, {-188, 5}, {-197, 20}};
    const Outline sputnik = {{-195, 40}, {-188, 46}, {-175, 43}, {-167, 35}, {-168, 15}, {-175, 0}, {-184, 8}, {-194, 22}};
    // The dark equatorial belt: its half width in degrees at each longitude (east), widest at
    // Cthulhu, narrowing to threads westward and broken by the heart.
    struct BeltPoint {
        float lon, half, centre;
    };
    const BeltPoint belt[] = {{-200, 0, -8},  {-180, 0, -10}, {-150, 0, -12}, {-125, 3, -10}, {-105, 7, -8}, {-85, 10, -6},
                              {-60, 8, -4},   {-35, 6, -3},   {-10, 9, -4},   {15, 11, -5},   {40, 14, -6},  {65, 18, -4},
                              {90, 21, -3},   {115, 20, -5},  {140, 15, -8},  {160, 6, -10},  {175, 0, -10}};
    auto beltAt = [&](float lon, float& half, float& centre) {
        lon = std::remainder(lon + 12.f, 360.f) - 12.f;  // into the table's range, -192..168
        if (lon < belt[0].lon) lon += 360;
        for (size_t i = 1; i < std::size(belt); ++i)
            if (lon <= belt[i].lon) {
                float t = smoothstep(belt[i - 1].lon, belt[i].lon, lon);
                half = mixf(belt[i - 1].half, belt[i].half, t);
                centre = mixf(belt[i - 1].centre, belt[i].centre, t);
                return;
            }
        half = 0;
        centre = -8;
    };
    Field heartF = outlineField({heart}, kBodyW, kBodyH, 3), sputnikF = outlineField({sputnik}, kBodyW, kBodyH, 2);
    Field hf = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        return 0.4f * craterRelief(p.dir, 1210, 0.3f, nullptr) + 0.3f * fbm(p.dir * 10.f, 5, 1211);
    });
    Field shade = reliefShade(hf, 5.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float lat = p.lat * 180 / kPi, lon = texelLon(x, kBodyW);
        float n = fbm(p.dir * 3.f, 6, 1220);
        Color base = mix(rgb8(176, 144, 112), rgb8(212, 188, 158), 0.5f + 0.5f * n);
        float half, centre;
        beltAt(lon, half, centre);
        // Scalloped edges: the latitude is pushed about by noise, more on the northern side,
        // and bright craters and frost patches break the dark ground up.
        float wob = 5.f * fbm(p.dir * 5.f, 5, 1221) + 2.f * fbm(p.dir * 14.f, 3, 1226);
        float off = lat + wob - centre;
        float edge = half * (off > 0 ? 0.85f : 1.f);
        float dark = half > 0.5f ? smoothstep(edge + 3.5f, edge - 3.f, std::fabs(off)) : 0.f;
        dark *= 0.7f + 0.3f * smoothstep(edge, 0.f, std::fabs(off));  // darkest along the middle
        dark *= 1 - 0.35f * smoothstep(0.4f, 0.65f, fbm(p.dir * 20.f, 3, 1227));
        Color c = mix(base, mix(rgb8(62, 30, 20), rgb8(98, 52, 34), 0.5f + 0.5f * n), dark * 0.95f);
        c = c * shade.at(x, y);
        float inHeart = raggedEdge(heartF, x, y, 3.f, 1222, 0.2f);
        float smooth = raggedEdge(sputnikF, x, y, 1.5f, 1223, 0.15f);
        Color ice = mix(rgb8(230, 218, 200), rgb8(248, 240, 228), 0.5f + 0.5f * fbm(p.dir * 16.f, 4, 1224));
        // Sputnik's convection cells: faint polygons in the smooth nitrogen ice.
        Cells cell = cellular(p.dir * 40.f, 1225);
        Color plain = mix(rgb8(252, 248, 238), rgb8(214, 206, 194), smoothstep(0.06f, 0.0f, cell.f2 - cell.f1) * 0.6f);
        c = mix(c, ice, inHeart * 0.9f);
        c = mix(c, plain, smooth);
        // Grey-yellow frost round the north pole.
        return mix(c, rgb8(206, 196, 170), smoothstep(55, 80, lat) * 0.5f);
    });
}

Image makeEris() {
    // Bright fresh methane frost all over: the most even, palest body of the set.
    Field hf = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        return 0.12f * craterRelief(p.dir, 1310, 0.2f, nullptr) + 0.1f * fbm(p.dir * 9.f, 5, 1311);
    });
    Field shade = reliefShade(hf, 3.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float n = fbm(p.dir * 2.5f, 6, 1320);
        Color c = mix(rgb8(226, 224, 218), rgb8(246, 245, 240), 0.5f + 0.5f * n);
        float patch = smoothstep(0.25f, 0.55f, fbm(p.dir * 1.8f, 5, 1321));
        c = mix(c, rgb8(214, 206, 194), patch * 0.35f);
        return c * shade.at(x, y);
    });
}

Image makeHaumea() {
    // Crystalline water ice, bluish, with facets that catch the light, and the dark red spot.
    const GeoSpot spot{-10, 110, 24, 16};
    Field hf = sphereField(kBodyW, kBodyH, [](const SpherePoint& p) {
        Cells c = cellular(p.dir * 9.f, 1412);
        return 0.25f * craterRelief(p.dir, 1410, 0.25f, nullptr) + 0.35f * ridged(p.dir * 5.f, 5, 1411) + 0.5f * c.f1;
    });
    Field shade = reliefShade(hf, 6.f);
    return sphereImage(kBodyW, kBodyH, [&](const SpherePoint& p, int x, int y) {
        float lat = p.lat * 180 / kPi, lon = texelLon(x, kBodyW);
        float n = fbm(p.dir * 4.f, 6, 1420);
        Color c = mix(rgb8(150, 176, 206), rgb8(220, 234, 248), 0.5f + 0.5f * n);
        // Facets: each cell of the ice a slightly different tint, edges glinting.
        Cells cell = cellular(p.dir * 22.f, 1421);
        c = c * (0.86f + 0.24f * hashUnit(cell.id));
        c = mix(c, rgb8(250, 252, 255), smoothstep(0.05f, 0.0f, cell.f2 - cell.f1) * 0.7f);
        float a = spotDistance(spot, lat, lon) + 0.25f * fbm(p.dir * 5.f, 4, 1422);
        c = mix(c, mix(rgb8(108, 36, 30), rgb8(150, 62, 48), 0.5f + 0.5f * n), smoothstep(1.1f, 0.8f, a) * 0.9f);
        return c * shade.at(x, y);
    });
}

}  // namespace assetgen
