// Surface maps of the bodies (1024 x 512, seamless left to right).
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/image.h"

namespace assetgen {

constexpr int kBodyW = 1024, kBodyH = 512;

struct BodyInfo {
    std::string key;   // "sun", "earth" ...
    std::string file;  // "gfx/planet_sun.jpg"
    Image (*make)();
};

// All surface maps in catalogue order (Sun, Mercury, Venus, Earth, Moon, Mars, Ceres,
// Jupiter, Saturn, Uranus, Neptune, Pluto, Eris, Haumea).
const std::vector<BodyInfo>& bodies();

Image makeSun();
Image makeMercury();
Image makeVenus();
Image makeEarth();
Image makeMoon();
Image makeMars();
Image makeCeres();
Image makeJupiter();
Image makeSaturn();
Image makeUranus();
Image makeNeptune();
Image makePluto();
Image makeEris();
Image makeHaumea();

}  // namespace assetgen
