/*
 * Takes the smaller of the two axis ratios: 480 × 860 content in a 960 × 860 framebuffer gets
 * scale 1.
 */
#include "engine/render/view.h"

#include <algorithm>

namespace engine {

View View::fit(int fbW, int fbH, float contentW, float contentH, Color clear) {
  View v;
  v.width = fbW;
  v.height = fbH;
  if (fbW > 0 && fbH > 0 && contentW > 0 && contentH > 0)
    v.scale = std::min(static_cast<float>(fbW) / contentW, static_cast<float>(fbH) / contentH);
  v.clear = clear;
  return v;
}

}  // namespace engine
