/*
 * Computes the frames of the turning asteroid from a regular grid.
 */
#include "scene/sheet_asteroid1.h"

#include <cstdio>

namespace scene {

SheetDescriptor sheet_asteroid1() {
  std::vector<std::pair<std::string, engine::ImageSheet::Frame>> frames;
  for (int k = 1; k <= 49; ++k) {
    const int c = (k - 1) % 7, r = (k - 1) / 7;
    char name[16];
    // Zero padding makes text order equal numeric order, so "asteroid0008" stays frame 9.
    std::snprintf(name, sizeof name, "asteroid%04d", k - 1);
    frames.push_back({name, {2 + 130 * c, 2 + 130 * r, 128, 128}});
  }
  return SheetDescriptor(1024, 1024, std::move(frames));
}

}  // namespace scene
