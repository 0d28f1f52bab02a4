/*
 * Ties each body's key and picture path to the function that paints its map, in a single table
 * shared by reference. Listing the bodies paints nothing; that happens when a caller invokes make.
 */
#include "tools/assetgen/bodies.h"

namespace assetgen {

const std::vector<BodyInfo>& bodies() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<BodyInfo> list = {
        {"sun", "gfx/planet_sun.jpg", makeSun},          {"mercury", "gfx/planet_mercury.jpg", makeMercury},
        {"venus", "gfx/planet_venus.jpg", makeVenus},    {"earth", "gfx/planet_earth.jpg", makeEarth},
        {"moon", "gfx/planet_moon.jpg", makeMoon},       {"mars", "gfx/planet_mars.jpg", makeMars},
        {"ceres", "gfx/planet_ceres.jpg", makeCeres},    {"jupiter", "gfx/planet_jupiter.jpg", makeJupiter},
        {"saturn", "gfx/planet_saturn.jpg", makeSaturn}, {"uranus", "gfx/planet_uranus.jpg", makeUranus},
        {"neptune", "gfx/planet_neptune.jpg", makeNeptune}, {"pluto", "gfx/planet_pluto.jpg", makePluto},
        {"eris", "gfx/planet_eris.jpg", makeEris},       {"haumea", "gfx/planet_haumea.jpg", makeHaumea},
    };
    return list;
}

}  // namespace assetgen
