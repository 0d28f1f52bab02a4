// The icon sheet and the asteroid sheet with their frame layouts.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct FrameRect {
    std::string name;
    int x, y, w, h;
};

// The 26 frames of "gfx/sheet_icons.png" (512 x 1024), in frame-number order.
const std::vector<FrameRect>& iconFrames();
// Frame k (1..49) of "gfx/sheet_asteroid1.png" (1024 x 1024).
FrameRect asteroidFrame(int k);

}  // namespace assetgen
