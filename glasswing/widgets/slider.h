#pragma once
// The value slider: a three-slice track, a knob that follows the finger, optional tick
// marks and a value bubble above the knob. Horizontal or vertical, either direction, any
// numeric range, optionally snapped to a step. One frame thick; only its length is free.
//
// Properties read beyond the common ones (value units are the caller's own):
//   value          number, default 0: kept within minValue..maxValue.
//   minValue       number, default 0; maxValue number, default 1: ends of the range.
//   percent        written by the slider: the position as a whole percentage, 0..100.
//   vertical       bool, default absent (horizontal).
//   reversed       bool, default absent: true puts the minimum at the right (horizontal)
//                  or bottom (vertical) end.
//   step           value units, default absent: touch positions snap down to multiples.
//   tickStep       value units, default absent: tick marks every tickStep; drawn only
//                  when it is above 1.
//   hideBubble     bool, default absent: the bubble does not fade in while held.
//   alwaysShowBubble bool, default absent: the bubble is always visible.
//   textFormatter  callback, default absent: called with the value, answers the text the
//                  bubble shows; nil (or no formatter) shows the value written as a number.
//   fontSize       content units, default the theme's WidgetFontSize: bubble text size.
//   color          {r, g, b} in 0..1, default the theme's colour: tint of track and knob.
//   changeSound    1-based index into the theme's sounds, default absent: played on
//                  each change of value.
//   onChange       callback, default absent: called on each change of value with
//                  {Widget, Props, name, value}.
#include <memory>

#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/tween/tween_manager.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Glasswing;

class Slider : public Widget {
public:
  static std::shared_ptr<Slider> create() { return std::shared_ptr<Slider>(new Slider()); }

  // Children, in this order: 1 border layer, 2 first cap, 3 middle slice, 4 last cap,
  // 5 tick layer, 6 knob, 7 bubble (left, middle, right slice, text).
  std::shared_ptr<engine::Sprite> firstCap() const { return sprite(2); }
  std::shared_ptr<engine::Sprite> middle() const { return sprite(3); }
  std::shared_ptr<engine::Sprite> lastCap() const { return sprite(4); }
  std::shared_ptr<engine::Group> ticks() const { return std::dynamic_pointer_cast<engine::Group>(child(5)); }
  std::shared_ptr<engine::Sprite> knob() const { return sprite(6); }
  std::shared_ptr<engine::Group> bubble() const { return std::dynamic_pointer_cast<engine::Group>(child(7)); }
  std::shared_ptr<engine::Text> bubbleText() const {
    auto b = bubble();
    return b ? std::dynamic_pointer_cast<engine::Text>(b->child(4)) : nullptr;
  }

  void _create() override;
  void _update() override;
  /// Fades the bubble in (unless hideBubble) and jumps the knob to the touch.
  void _drawPressed(const TablePtr& event) override;
  bool hasDrawDragged() const override { return true; }
  /// Follows the finger, also outside the slider while it holds the touch.
  void _drawDragged(const TablePtr& event) override;
  /// Hides the bubble at once (keeps it when alwaysShowBubble); the value stays.
  void _drawReleased(const TablePtr& event) override;

  /// Clamps, stores value and percent, places knob and bubble, reports a change.
  void _setValue(double v);
  /// Turn a touch's local position into a value; write the snapped distance from the
  /// minimum end back into the event's lx (horizontal) or ly (vertical).
  void _setPosH(const TablePtr& event);
  void _setPosV(const TablePtr& event);

  /// The last value reported through onChange (the starting value at creation).
  double lastValue = 0;

private:
  Slider() = default;
  std::shared_ptr<engine::Sprite> sprite(int i) const { return std::dynamic_pointer_cast<engine::Sprite>(child(i)); }
  bool vertical() const { return prop("vertical").isTrue(); }
  /// Length along the track, the slider's own units.
  float length() const;
  void touchToValue(const TablePtr& event, bool alongY);
  /// Lays a track sprite along the slider: the horizontal frame, or its transpose.
  void orient(engine::Sprite& s, float along, float lengthScale) const;
  void placeBubble(float knobX, float knobY);
  void rebuildTicks();
  void cancelBubbleFade();
  engine::TweenId bubbleFade_ = 0;
};


}  // namespace glasswing
