// Cloud layers (1024 x 512, seamless): grey density for screen/add blending and a
// matching shadow (white where clear) for multiply blending.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/image.h"
#include "tools/assetgen/sphere_map.h"

namespace assetgen {

struct CloudInfo {
    int number;            // planet_clouds<number>.jpg
    std::string purpose;   // what the layer is drawn for
    Field (*density)();    // 0 clear .. 1 thick
};

const std::vector<CloudInfo>& cloudLayers();
Image cloudImage(const Field& density);
Image cloudShadowImage(const Field& density);

}  // namespace assetgen
