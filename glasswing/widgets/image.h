#pragma once
// The image: wraps a display object the caller made (a picture, as a rule) into a widget
// that stretches it over its shape, can mirror it, takes part in layout and touches, and
// can swap it for another object. The widget owns the wrapped object.
//
// Properties read beyond the common ones:
//   ImgObj        written by the widget: the wrapped object (the `ImgObj` member), or absent.
//   flipX, flipY  bool, default absent: mirror the object horizontally / vertically, in
//                 place (the mirrored object covers the same rectangle).
//   interactive   bool, default absent (takes touches); false lets touches pass below.
//   theme         default: the default theme, else the first loaded one; only the border
//                 and the enabled look use it.
//   width, height content units, 16..9999, default 16 ("auto" is the minimum as well).
// `blend` is not applied. There is no press look; onPress, onDrag and onRelease still fire.
#include <memory>

#include "engine/display/group.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Glasswing;

class ImageWidget : public Widget {
public:
  static std::shared_ptr<ImageWidget> create() { return std::shared_ptr<ImageWidget>(new ImageWidget()); }

  // Children, in this order: 1 border layer, 2 the wrapped object (when there is one).

  /// The wrapped object; nullptr when none was given.
  std::shared_ptr<engine::DisplayObject> ImgObj;
  /// A display group that belongs to the wrapped object (default none): its children are
  /// deleted, last first, whenever the object is.
  std::shared_ptr<engine::Group> ImgGroup;

  /// Replaces the wrapped object and rebuilds. keep false deletes the old one (and its
  /// group's children) and reclaims memory at once; keep true moves it to the top level of
  /// the display tree, unchanged, for the caller to remove or reuse.
  void setImage(std::shared_ptr<engine::DisplayObject> object, bool keep = false,
                std::shared_ptr<engine::Group> group = nullptr);
  std::shared_ptr<engine::DisplayObject> getImage() const { return ImgObj; }
  /// Deletes the wrapped object (or, keep true, moves it to the top level), then removes
  /// the widget.
  void destroy(bool keep);
  void destroy() override { destroy(false); }

  void _create() override;
  void _update() override;
  bool takesTouches() const override { return !(prop("interactive").isBool() && !prop("interactive").truthy()); }

private:
  ImageWidget() = default;
  /// Takes the wrapped object away: deleted, or with keep moved to the top level.
  void release(bool keep);
};


}  // namespace glasswing
