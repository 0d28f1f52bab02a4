// The desktop icon of the app (a lit, ringed planet in a rounded dark tile) at the sizes of
// the hicolor icon theme, written to icons/hicolor/<N>x<N>/apps/orbitarium.png.
#pragma once
#include <vector>

#include "tools/assetgen/image.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

// The icon drawn at n × n pixels (straight alpha; transparent outside the tile).
Image appIcon(int n);
void addAppIconJobs(std::vector<Job>& jobs);

}  // namespace assetgen
