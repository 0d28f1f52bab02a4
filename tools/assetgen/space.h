// Backdrop pictures shared with the splash and the adverts.
#pragma once
#include "tools/assetgen/image.h"

namespace assetgen {

constexpr int kSpaceW = 540, kSpaceH = 960;
// Nebula picture n (0..9), 540 x 960, repeating left to right.
Image nebulaPicture(int n);
// Adds a sprinkle of stars (wrapping left to right).
void sprinkleStars(Image& img, int count, unsigned seed, float maxBright);

}  // namespace assetgen
