#pragma once
// The on/off slide switch: a two-frame track with a knob the finger pushes left (off) or
// right (on), one line of caption beside it. The state follows where the knob is, not how
// often it was touched; on release the knob eases to its resting place and only then is a
// change reported. One frame tall; the track is two frames wide, extra width holds the caption.
//
// Properties read beyond the common ones:
//   toggleState  bool, default false: on.
//   caption      text, default "": drawn in the theme's WidgetFont (`font` is not read).
//   textAlign    "left" (default) puts the track at the left edge and the caption after it;
//                anything else puts the track at the right edge, the caption right-aligned
//                before it.
//   fontSize     content units, default the theme's WidgetFontSize.
//   textColor    {r, g, b} in 0..1, default the theme's WidgetTextColor; alpha ignored.
//   color        {r, g, b} in 0..1, default the theme's colour: tint of track and knob.
//   changeSound  1-based index into the theme's sounds, default absent: played when a
//                change is reported.
//   onChange     callback, default absent: called with {Widget, Props, name, toggleState}
//                when the state differs from the one last reported.
// Theme keys: Frame_Switch_L/_R/_Button; SwitchOnColor (track tint while on, optional);
// SwitchRange (knob travel each side of the track's centre, content units, default F / 2).
#include <memory>

#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Glasswing;

class Switch : public Widget {
public:
  static std::shared_ptr<Switch> create() { return std::shared_ptr<Switch>(new Switch()); }

  // Children, in this order: 1 border layer, 2 left track half, 3 right track half,
  // 4 knob, 5 caption text.
  std::shared_ptr<engine::Sprite> leftHalf() const { return sprite(2); }
  std::shared_ptr<engine::Sprite> rightHalf() const { return sprite(3); }
  std::shared_ptr<engine::Sprite> knob() const { return sprite(4); }
  std::shared_ptr<engine::Text> captionText() const { return std::dynamic_pointer_cast<engine::Text>(child(5)); }

  void _create() override;
  void _update() override;
  /// The knob jumps to the finger.
  void _drawPressed(const TablePtr& event) override;
  bool hasDrawDragged() const override { return true; }
  /// The knob follows the finger, also outside the switch while it holds the touch.
  void _drawDragged(const TablePtr& event) override;
  /// Starts the slide to the resting place of the state the knob's position gave.
  void _drawReleased(const TablePtr& event) override;

  /// Knob to the event's local x (clamped to the track ends) and state from that side.
  void _setPos(const TablePtr& event);
  /// Track tint by state (only when the theme has SwitchOnColor).
  void _setColor();
  /// Reports a state that differs from the last one reported.
  void _changed();

  /// The last state reported through onChange (the starting state at creation).
  bool lastState = false;
  /// Knob resting x positions, the switch's own units.
  float offX = 0, onX = 0;
  /// The running slide's enterFrame listener (0: none).
  int slide = 0;

private:
  Switch() = default;
  std::shared_ptr<engine::Sprite> sprite(int i) const { return std::dynamic_pointer_cast<engine::Sprite>(child(i)); }
  bool built() const { return alive() && numChildren() >= 5; }
  void stopSlide();
  /// One frame of the slide: half the remaining way, then rest and report.
  void slideStep();
};


}  // namespace glasswing
