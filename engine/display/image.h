#pragma once
// A picture from the resource folder, drawn as a textured quad.
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/display/resources.h"

namespace engine {

class Image : public DisplayObject {
public:
  /// width/height < 0 take the picture's own pixel size. A missing file logs once and
  /// leaves an object of the given (or zero) size that draws nothing.
  static std::shared_ptr<Image> create(Resources& res, const std::string& path, float width = -1, float height = -1);
  Kind kind() const override { return Kind::Image; }

  const std::string& path() const { return path_; }
  bool loaded() const { return loaded_; }
  float width() const override { return w_; }
  float height() const override { return h_; }
  void setSize(float w, float h) { w_ = w; h_ = h; }
  Bounds localBounds() const override;

  /// Texture wrapping, fixed when the picture was created (from the default at that moment).
  WrapMode wrapX = WrapMode::Repeat, wrapY = WrapMode::Repeat;
  /// A map strip (360 degrees across its width): inside a group with a globe radius it is
  /// drawn through the spherical projection instead of flat. Default false.
  bool globeStrip = false;
  /// Part of the texture shown, in texels (0..pixel size); a sub-rectangle for sheet frames.
  /// u1/v1 beyond the texture's size repeat it when the wrap allows.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int texW = 0, texH = 0;  ///< pixel size of the file

protected:
  Image() = default;
  std::string path_;
  bool loaded_ = false;
  float w_ = 0, h_ = 0;
};

}  // namespace engine
