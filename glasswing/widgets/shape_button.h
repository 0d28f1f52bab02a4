#pragma once
// The shape button: a button of any size without frame sprites. Caption, icon or picture
// over an invisible body; a rounded rectangle in the press colour shows while it is
// pressed or toggled, and a white shine lies over its upper half when it has a border.
// Toggle buttons of one toggle group (among shape buttons only) exclude each other.
//
// Properties read beyond the common ones:
//   caption        text, default "": one line, in the theme's WidgetFont (`font` is not read).
//   textAlign      "left" (default), "center" or "right": where caption and icon sit.
//   icon           frame of the theme's icon sheet, default 0 (none). Without a caption the
//                  icon fills the button, 4 units in from each edge.
//   iconSize       content units, default the theme's ButtonIconSize: icon side beside a caption.
//   flipIconX, flipIconY  bool, default absent: mirror icon (beside a caption) and picture.
//   fontSize       content units, default the theme's WidgetFontSize.
//   textColor      {r, g, b} in 0..1, default the theme's ButtonTextColor, else WidgetTextColor.
//   pressColor     {r, g, b[, a]}, default {0, 0, 0, 100}: the press rectangle. A colour
//                  without alpha gets alpha 100; components above 1 saturate, so the default
//                  is opaque black. The completed colour is written back.
//   shineAlpha     opacity 0..1, default 0.125: the shine, drawn only with a border.
//   image          picture file shown in place of the icon, stretched over the button;
//                  default absent.
//   baseDir        folder of `image`: absent or "resources" (the resource folder),
//                  "documents", or a folder path.
//   toggleButton, toggleState, toggleGroup  as for the push button.
//   disableOffset  bool, default absent: caption, icon and picture do not shift when pressed.
//   fadeInTime     ms, default absent: fades in once when made.
//   blend          blend mode name, default absent: given to every part.
// Size: 16..9999 both ways; an "auto" width fits the caption like the push button's.
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class ShapeButton : public Widget {
public:
  static std::shared_ptr<ShapeButton> create() { return std::shared_ptr<ShapeButton>(new ShapeButton()); }

  // Children, in this order: 1 border layer, 2 press group (press rectangle, shine),
  // 3 caption, 4 icon, 5 picture (only while `image` is set).
  std::shared_ptr<engine::Group> pressGroup() const { return std::dynamic_pointer_cast<engine::Group>(child(2)); }
  std::shared_ptr<engine::Text> captionText() const { return std::dynamic_pointer_cast<engine::Text>(child(3)); }
  std::shared_ptr<engine::Sprite> iconSprite() const { return std::dynamic_pointer_cast<engine::Sprite>(child(4)); }
  /// The picture, or nullptr while no `image` is shown.
  std::shared_ptr<engine::Image> picture() const { return std::dynamic_pointer_cast<engine::Image>(child(5)); }
  /// The press rectangle (first child of the press group); it takes the touches even while
  /// hidden, so the invisible body of the button is touchable.
  std::shared_ptr<engine::DisplayObject> pressRect() const;

  void _create() override;
  void _update() override;
  void _drawPressed(const TablePtr& event) override;
  void _drawReleased(const TablePtr& event) override;
  bool hasDrawDragged() const override { return true; }
  void _drawDragged(const TablePtr& event) override;

  /// Rest positions of caption, icon and picture, units of the button (set by every _update).
  float captionX = 0, captionY = 0, iconX = 0, iconY = 0, pictureX = 0, pictureY = 0;
  /// The `image` the picture was made from ("" when none is shown).
  std::string shownImage;

private:
  ShapeButton() = default;
  void placeParts(float offset);
};

}  // namespace glasswing
