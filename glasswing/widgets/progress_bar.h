#pragma once
// The horizontal progress bar: an empty three-slice frame, a filled three-slice bar over
// it clipped by the theme's mask to the current fraction of the width, and a centred value
// text with a one-unit shadow. Optionally set by touch. One frame tall.
//
// Properties read beyond the common ones:
//   value          number, default 0: the filled fraction of the width, 0 empty .. 1 full.
//   minValue       number, default 0; maxValue number, default 1: value is clamped into
//                  them, yet always read as a fraction of the width.
//   percent        written by the bar: value × 100 rounded down.
//   textFormatter  callback, default absent: called with the value, answers the text the
//                  bar shows; nil (or no formatter) shows the value written as a number.
//   allowDrag      bool, default absent: a touch sets the value from its x position.
//   fontSize       content units, default the theme's WidgetFontSize.
//   textColor      {r, g, b} in 0..1, default the theme's WidgetTextColor; alpha ignored.
//   color          {r, g, b} in 0..1, default the theme's colour: tint of the empty frame
//                  (the fill is never tinted).
// Theme keys: Frame_Progress_L/_M/_R (empty frame), Frame_ProgressBar_L/_M/_R (fill),
// EmbossColorLow (text shadow), maskImage and maskImageSize (square clipping mask in the
// theme's folder, picture units).
#include <memory>
#include <optional>

#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Glasswing;

class ProgressBar : public Widget {
public:
  static std::shared_ptr<ProgressBar> create() { return std::shared_ptr<ProgressBar>(new ProgressBar()); }

  // Children, in this order: 1 border layer, 2 left cap, 3 middle slice, 4 right cap,
  // 5 fill layer (left cap, middle slice, right cap; clipped), 6 shadow text, 7 value text.
  std::shared_ptr<engine::Sprite> frameSlice(int i) const { return sprite(2 + i); }
  std::shared_ptr<engine::Group> fill() const { return std::dynamic_pointer_cast<engine::Group>(child(5)); }
  std::shared_ptr<engine::Sprite> fillSlice(int i) const {
    auto f = fill();
    return f ? std::dynamic_pointer_cast<engine::Sprite>(f->child(1 + i)) : nullptr;
  }
  std::shared_ptr<engine::Text> shadowText() const { return std::dynamic_pointer_cast<engine::Text>(child(6)); }
  std::shared_ptr<engine::Text> valueText() const { return std::dynamic_pointer_cast<engine::Text>(child(7)); }

  void _create() override;
  void _update() override;
  /// With allowDrag, the value follows the touch's x.
  void _drawPressed(const TablePtr& event) override;
  bool hasDrawDragged() const override { return true; }
  void _drawDragged(const TablePtr& event) override;
  void _drawReleased(const TablePtr&) override {}
  /// Drops the mask, then removes the bar.
  void destroy() override;

  /// Clamps and stores value and percent, clips the fill, writes the text.
  void _setValue(double v);

  /// The clipping mask, loaded when the bar is constructed; none after destroy.
  std::optional<engine::Mask> mask;

private:
  ProgressBar() = default;
  std::shared_ptr<engine::Sprite> sprite(int i) const { return std::dynamic_pointer_cast<engine::Sprite>(child(i)); }
  bool built() const { return alive() && numChildren() >= 7; }
  void touchToValue(const TablePtr& event);
};


}  // namespace glasswing
