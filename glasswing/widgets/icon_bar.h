#pragma once
// The icon bar: a toolbar or tab strip of equal slots, each with a picture and a caption,
// one of them marked by a rounded highlight that jumps to the slot the user touches.
// Horizontal when its shape is wider than high, vertical otherwise (a square bar too).
//
// Properties read beyond the common ones:
//   icons          list of icon entries (at least one), the slots in order. Each entry:
//                    icon      frame of the theme's icon sheet; 0 or absent: no picture
//                    image     picture file shown instead; baseDir its folder (absent or
//                              "resources": the resource folder, "documents", or a path)
//                    text      caption; disabled  the slot cannot be selected, drawn greyed
//                    flipX, flipY  mirror the picture
//                    imageFilter, imageOptions  carried along, not drawn
//                  Entries changed in place show only after updateIcon or a new list.
//   selectedIcon   the marked slot, 0 for none; 1 when the bar is made, whatever is passed.
//   iconAlign      horizontal bar "top"/"bottom", vertical bar "left"/"right": pictures
//                  against that edge; anything else centres them.
//   textAlign      the same words for the captions (the common "left" centres them on a
//                  horizontal bar and puts them left on a vertical one).
//   textColor      {r, g, b}, default the theme's ButtonTextColor: captions.
//   textColorActive {r, g, b}, default the theme's ButtonTextColor: the marked slot's caption.
//   marker         {radius, outline width, fill r, g, b, a, outline r, g, b, a}, default
//                  {8, 1, 1, 0, 0, 0.19, 0.72, 0.72, 0.72, 0.58}: the highlight.
//   glossy         opacity 0..1, default 0.125: the gloss strip, drawn only with a border.
//   iconSize       content units, default the theme's ButtonIconSize: side of every picture.
// Events: onPress and onRelease records carry `selectedIcon`, the slot the press selected
// or 0 (a disabled slot or a press outside the slots: the marker stays where it was).
#include <memory>
#include <utility>
#include <vector>

#include "engine/display/group.h"
#include "engine/tween/tween_manager.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class IconBar : public Widget {
public:
  static std::shared_ptr<IconBar> create() { return std::shared_ptr<IconBar>(new IconBar()); }

  // Children, in this order: 1 border layer, 2 marker group (one rounded rectangle),
  // 3 picture group, 4 caption group, 5 gloss group (the strip or nothing); 6 an invisible
  // touch catcher over the whole bar.
  std::shared_ptr<engine::Group> group(int i) const { return std::dynamic_pointer_cast<engine::Group>(child(i)); }
  std::shared_ptr<engine::Group> markerGroup() const { return group(2); }
  std::shared_ptr<engine::Group> pictures() const { return group(3); }
  std::shared_ptr<engine::Group> captions() const { return group(4); }
  std::shared_ptr<engine::Group> gloss() const { return group(5); }
  /// Slots along the bar.
  int count() const;
  bool horizontal() const;

  void _create() override;
  void _update() override;
  /// Selects the touched slot unless it is disabled; copies `selectedIcon` into the event.
  void _drawPressed(const TablePtr& event) override;
  void _drawReleased(const TablePtr& event) override;

  /// Marks slot k (0, absent or out of range: hides the marker and keeps selectedIcon);
  /// `animate` slides the highlight there over 250 ms with a little overshoot.
  void setMarker(const Value& k, bool animate = false);
  /// Replaces entry k's fields with those of `entry` (absent fields clear) and redraws.
  void updateIcon(int k, const TablePtr& entry);

private:
  IconBar() = default;
  TablePtr icons() const { return prop("icons").table(); }
  TablePtr entry(int i) const;
  void rebuildParts();
  /// Base scales of each picture (mirroring included), index 0 for slot 1.
  std::vector<std::pair<float, float>> baseScales_;
  engine::TweenId markerSlide_ = 0;
};

}  // namespace glasswing
