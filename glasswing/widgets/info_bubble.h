#pragma once
// The info bubble: a one-line speech bubble with an optional icon and an optional arrow
// pointing at a spot or at another widget, for hints and tooltips. It fits itself to its
// caption, sits beside its target on the side `position` names, can bob its arrow towards
// the target, and runs a caption longer than its room as a ticker. It has no kind number
// (`typ` stays 0) and no press look; onPress and onRelease fire as for every widget.
//
// Properties read beyond the common ones (F = the theme's widgetFrameSize):
//   caption        text, default "": one line.
//   icon           frame of the theme's icon sheet, default 0 (none).
//   textAlign      "left" (default), "center" or "right": where caption and icon sit.
//   textColor      {r, g, b} in 0..1, default the theme's ButtonTextColor.
//   color          {r, g, b} in 0..1, default the theme's colour: tint of frame and arrow.
//   bubbleAlpha    0..1, default 1: opacity of frame pieces and arrow.
//   showArrow      bool, default absent: show the arrow.
//   position       "top" (default, written in at the first redraw), "bottom", "left" or
//                  "right": the side of the target the bubble sits on.
//   animation      bool, default absent: the arrow bobs 5 units either side of its rest,
//                  250 ms a leg.
//   arrowOffset    content units, default 0: added to the gap to the target point.
//   targetDistance content units, default 10: gap to the target point besides F / 2.
//   width          "auto" (default) fits the caption; else 3F..9999. Height is always F.
//   includeInLayout set to false at every redraw: window layout never places a bubble.
//   x, y           after positioning: the target point, in the parent's coordinates.
#include <memory>
#include <string>

#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/timer/timer_manager.h"
#include "engine/tween/tween_manager.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Glasswing;

class InfoBubble : public Widget {
public:
  static std::shared_ptr<InfoBubble> create() { return std::shared_ptr<InfoBubble>(new InfoBubble()); }

  // Children, in this order: 1 left cap, 2 middle, 3 right cap, 4 arrow, 5 caption group
  // (the caption text, clipped by the theme's mask), 6 icon.
  std::shared_ptr<engine::Sprite> leftCap() const { return sprite(1); }
  std::shared_ptr<engine::Sprite> middle() const { return sprite(2); }
  std::shared_ptr<engine::Sprite> rightCap() const { return sprite(3); }
  std::shared_ptr<engine::Sprite> arrow() const { return sprite(4); }
  std::shared_ptr<engine::Group> captionGroup() const { return std::dynamic_pointer_cast<engine::Group>(child(5)); }
  std::shared_ptr<engine::Text> captionText() const {
    auto g = captionGroup();
    return g ? std::dynamic_pointer_cast<engine::Text>(g->child(1)) : nullptr;
  }
  std::shared_ptr<engine::Sprite> icon() const { return sprite(6); }

  /// The theme's mask (folderPath + maskImage), loaded at creation; clips the caption.
  engine::Mask Mask;
  /// Name of the widget the bubble points at; "" when it points at a spot.
  std::string myTarget;
  /// The ticker timer (0: not running) and the arrow's running tween (0: none).
  engine::TimerId Timer = 0;
  engine::TweenId ArrowTrans = 0;
  /// The arrow's rest position and the direction of its current leg (+1 or -1).
  float arrowRestX = 0, arrowRestY = 0;
  int animDir = 1;
  /// The ticker's bounds: the caption window's left and right ends, bubble units.
  float leftX = 0, rightX = 0;

  /// Places the bubble beside its own target point (no argument), a point in its parent's
  /// coordinates, or the widget of that name (remembered, so redraws follow it).
  void position();
  void position(double px, double py);
  void position(const std::string& target);
  void position(const char* target) { position(std::string(target)); }
  /// The same from a value: a name, or nothing; two numbers go to position(px, py).
  void position(const Value& target);

  void _create() override;
  void _update() override;
  /// Stops the ticker and the arrow, drops the mask, then removes the widget.
  void destroy() override;

private:
  InfoBubble() = default;
  std::shared_ptr<engine::Sprite> sprite(int i) const { return std::dynamic_pointer_cast<engine::Sprite>(child(i)); }
  void stopTicker();
  void stopArrow();
  void bob();
  /// Steps 2 to 6 of positioning, once the target point is known.
  void placeAt(double px, double py);
};


}  // namespace glasswing
