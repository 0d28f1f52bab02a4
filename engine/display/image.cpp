/*
 * Sets up a picture object from its size alone; no pixels are decoded here.
 */
#include "engine/display/image.h"

namespace engine {

std::shared_ptr<Image> Image::create(Resources& res, const std::string& path, float width, float height) {
  std::shared_ptr<Image> img(new Image());
  img->path_ = path;
  const Resources::Size s = res.imageSize(path);
  img->loaded_ = s.ok;
  img->texW = s.w;
  img->texH = s.h;
  // The shown part starts as the whole texture, whatever size the object is drawn at.
  img->u1 = static_cast<float>(s.w);
  img->v1 = static_cast<float>(s.h);
  img->w_ = width >= 0 ? width : static_cast<float>(s.w);
  img->h_ = height >= 0 ? height : static_cast<float>(s.h);
  img->wrapX = res.defaultWrapX;
  img->wrapY = res.defaultWrapY;
  return img;
}

// The anchor is the local origin: width 100 with anchorX 0.5 spans -50 to 50.
Bounds Image::localBounds() const {
  return {-anchorX * w_, -anchorY * h_, (1 - anchorX) * w_, (1 - anchorY) * h_};
}

}  // namespace engine
