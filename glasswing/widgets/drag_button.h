#pragma once
// The drag button: a round knob, one frame wide and high, that changes a number while the
// finger moves up (more) or down (less) over it, wherever the finger goes once it holds
// the touch. A value bubble to its left shows the number while it is held.
//
// Properties read beyond the common ones (value units are the caller's own):
//   value          number, default 0: kept within minValue..maxValue.
//   minValue       number, default 0; maxValue number, default 1: the limits.
//   step           value units, default 1: change per counted movement.
//   sensitivity    counted movements per unit of vertical finger travel, default 0.05
//                  (one step per 20 units).
//   hideBubble     bool, default absent: the bubble stays hidden.
//   textFormatter  callback, default absent: called with the value, answers the bubble's
//                  text; without one (or when it answers nothing) the value as a number.
//   textColor      {r, g, b} in 0..1, default the theme's BubbleTextColor.
//   fontSize       content units, default the theme's WidgetFontSize; used as it is.
//   color          {r, g, b} in 0..1, default the theme's colour: tint of the knob.
//   changeSound    1-based index into the theme's sounds, default absent: played on each
//                  change, and only when an onChange is given.
//   onChange       callback, default absent: {Widget, Props, name, value} on each change.
#include <memory>

#include "engine/display/group.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/tween/tween_manager.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class DragButton : public Widget {
public:
  static std::shared_ptr<DragButton> create() { return std::shared_ptr<DragButton>(new DragButton()); }

  // Children, in this order: 1 border layer, 2 knob, 3 bubble (left, middle, right slice, text).
  std::shared_ptr<engine::Sprite> knob() const { return std::dynamic_pointer_cast<engine::Sprite>(child(2)); }
  std::shared_ptr<engine::Group> bubble() const { return std::dynamic_pointer_cast<engine::Group>(child(3)); }
  std::shared_ptr<engine::Text> bubbleText() const {
    auto b = bubble();
    return b ? std::dynamic_pointer_cast<engine::Text>(b->child(4)) : nullptr;
  }

  void _create() override;
  void _update() override;
  /// Starts a drag at the touch: remembers its point and the value, shows the bubble.
  void _drawPressed(const TablePtr& event) override;
  bool hasDrawDragged() const override { return true; }
  /// Follows the finger's vertical travel from the starting point; reports a change.
  void _drawDragged(const TablePtr& event) override;
  /// Hides the bubble at once; the value stays.
  void _drawReleased(const TablePtr& event) override;
  /// Value from the touch's travel since the press, clamped; fills the bubble.
  void _setValue(const TablePtr& event);

  /// The drag's starting point (local units) and value.
  double startX = 0, startY = 0, startValue = 0;

private:
  DragButton() = default;
  void cancelBubbleFade();
  engine::TweenId bubbleFade_ = 0;
};

}  // namespace glasswing
