// The widget toolkit's theme pictures: widget sheet (40-px frames), icon sheet (85-px
// frames) and clipping mask. Drawn in light greys so the theme colour tints them.
#pragma once
#include <vector>

namespace assetgen {

constexpr int kWidgetFrame = 40, kWidgetSheet = 512, kIconFrame = 85, kIconSheet = 512, kMaskSize = 256;

// Frame numbers of the widget sheet that carry a picture (all the theme names but 52,
// which is transparent on purpose).
const std::vector<int>& widgetFramesDrawn();
// Icon frames that carry a picture.
const std::vector<int>& iconFramesDrawn();

}  // namespace assetgen
