// The Earth from its coastlines: continents where they are, deserts and forests by the
// climate belts, ice only at the poles.
#include <cmath>

#include "tools/assetgen/bodies.h"
#include "tools/assetgen/geography.h"

namespace assetgen {

Image makeEarth() {
    const int w = kBodyW, h = kBodyH;
    Field land = outlineField(earthLand(), w, h, 2);
    Field seas = outlineField(earthInlandSeas(), w, h, 1);
    for (size_t i = 0; i < land.v.size(); ++i) land.v[i] *= 1 - seas.v[i];
    Field desert = outlineField(earthDeserts(), w, h, 10);
    Field greenland = outlineField({earthLand()[1]}, w, h, 2);
    Field high = outlineField(earthMountains(), w, h, 5);
    // Land coverage with a ragged coast, and a height for relief and shallow seas.
    Field cover{w, h, std::vector<float>(size_t(w) * h)};
    Field elev{w, h, std::vector<float>(size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float lat = texelLat(y, h), lon = texelLon(x, w);
            float c = raggedEdge(land, x, y, 2.5f, 401, 0.08f);
            float ant = smoothstep(0.5f, -0.5f, lat - antarcticCoast(lon) + 2.f * fbm(geoDir(lat, lon) * 9.f, 4, 402));
            c = std::max(c, ant);
            cover.at(x, y) = c;
            SpherePoint p = spherePoint(x, y, w, h);
            float relief = 0.25f * fbm(p.dir * 6.f, 6, 403) + high.at(x, y) * (0.5f + 0.5f * ridged(p.dir * 9.f, 6, 404));
            elev.at(x, y) = c * std::max(0.f, relief);
        }
    Field shelf = blurWrapped(cover, 4, 2);
    Field shade = reliefShade(elev, 5.f);
    return sphereImage(w, h, [&](const SpherePoint& p, int x, int y) {
        float lat = texelLat(y, h), alat = std::fabs(lat);
        float c = cover.at(x, y);
        // Ocean: deep blue, lighter over the shelves next to the coast.
        float shallow = smoothstep(0.05f, 0.6f, shelf.at(x, y));
        Color sea = mix(rgb8(10, 30, 78), rgb8(24, 84, 126), shallow);
        sea = mix(sea, rgb8(34, 62, 96), smoothstep(50, 70, alat) * 0.5f);
        sea = sea * (0.92f + 0.08f * fbm(p.dir * 5.f, 4, 405));
        // Land by climate: wet tropics, dry belts (tabled deserts), temperate, boreal, tundra.
        float dry = smoothstep(0.1f, 0.9f, desert.at(x, y) + 0.35f * fbm(p.dir * 10.f, 5, 413));
        float moist = 0.5f + 0.5f * fbm(p.dir * 4.f, 5, 411) - 1.2f * dry;
        Color forest = rgb8(30, 74, 30), grass = rgb8(98, 122, 54), sand = rgb8(206, 172, 116), tundra = rgb8(122, 116, 96);
        Color ground = mix(sand, grass, smoothstep(-0.1f, 0.3f, moist));
        ground = mix(ground, forest, smoothstep(0.35f, 0.7f, moist) * (1 - smoothstep(55, 66, alat)));
        ground = mix(ground, tundra, smoothstep(60, 70, alat));
        float mountain = high.at(x, y) * ridged(p.dir * 9.f, 6, 404);
        ground = mix(ground, rgb8(118, 102, 86), clamp01(mountain * 1.1f));
        ground = mix(ground, rgb8(236, 240, 244), smoothstep(0.55f, 0.75f, mountain));
        ground = ground * shade.at(x, y);
        Color col = mix(sea, ground, c);
        // Ice: Antarctica, Greenland's sheet and the Arctic pack, nowhere else.
        float pack = smoothstep(78, 82, lat + 3 * fbm(p.dir * 6.f, 4, 412));
        float sheet = (lat < -55 ? c : 0.f) + c * raggedEdge(greenland, x, y, 2.f, 414, 0.2f) * smoothstep(0.2f, 0.6f, 0.5f + fbm(p.dir * 8.f, 4, 415));
        float ice = clamp01(std::max(pack, sheet));
        return mix(col, rgb8(234, 240, 246) * (0.94f + 0.06f * shade.at(x, y)), ice);
    });
}

}  // namespace assetgen
