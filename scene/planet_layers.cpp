/*
 * Loads named pictures and works out the scale that fits them to a size.
 */
#include "scene/planet_layers.h"

namespace scene::layers {

std::shared_ptr<engine::Image> picture(engine::Resources& res, const std::string& path, const char* role) {
  auto img = engine::Image::create(res, path);
  img->name = role;
  return img;
}

// The height is tested first because an empty picture would divide by zero.
float scaleForHeight(const engine::Image& img, float h) { return img.height() > 0 ? h / img.height() : 1; }
float scaleForWidth(const engine::Image& img, float w) { return img.width() > 0 ? w / img.width() : 1; }

}  // namespace scene::layers
