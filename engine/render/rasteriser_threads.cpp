/*
 * Derives a thread count from the frame's pixels and the CPUs, and hands it to Mesa through the
 * environment.
 */
#include "engine/render/rasteriser_threads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/system/cpus.h"

namespace engine {

int rasteriserThreads(double pixels, unsigned cpus) {
  const int wanted = static_cast<int>(std::ceil(std::max(0.0, pixels) / (kMegapixelsPerRasteriserThread * 1e6)));
  const int most = cpus > 1 ? static_cast<int>(cpus) - 1 : 1;
  // most is at least 1 even for cpus 0, as clamp needs ordered bounds.
  return std::clamp(wanted, 1, most);
}

void chooseRasteriserThreads(double pixels) {
  if (std::getenv("LP_NUM_THREADS")) return;
  setenv("LP_NUM_THREADS", std::to_string(rasteriserThreads(pixels, usableCpus())).c_str(), 0);
}

}  // namespace engine
