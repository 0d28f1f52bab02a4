#pragma once
// The square button: one frame of the theme's widget sheet with an icon on it, one frame
// wide and high. Toggle buttons of one toggle group (among square buttons only) exclude
// each other.
//
// Properties read beyond the common ones:
//   icon           frame of the theme's icon sheet, default 0 (none).
//   iconSize       content units, default the theme's ButtonIconSize: side of the icon.
//   flipIconX, flipIconY  bool, default absent: mirror the icon.
//   color          {r, g, b} in 0..1, default the theme's colour: tint of the square.
//   toggleButton, toggleState, toggleGroup  as for the push button.
//   disableOffset  bool, default absent: the icon does not shift when pressed.
//   fadeInTime     ms, default absent; blend  blend mode name, default absent.
#include <memory>

#include "engine/display/sprite.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class SquareButton : public Widget {
public:
  static std::shared_ptr<SquareButton> create() { return std::shared_ptr<SquareButton>(new SquareButton()); }

  // Children, in this order: 1 border layer, 2 square, 3 icon.
  std::shared_ptr<engine::Sprite> square() const { return std::dynamic_pointer_cast<engine::Sprite>(child(2)); }
  std::shared_ptr<engine::Sprite> iconSprite() const { return std::dynamic_pointer_cast<engine::Sprite>(child(3)); }

  void _create() override;
  void _update() override;
  void _drawPressed(const TablePtr& event) override;
  void _drawReleased(const TablePtr& event) override;
  bool hasDrawDragged() const override { return true; }
  void _drawDragged(const TablePtr& event) override;

  /// Rest position of the icon, units of the button.
  float iconX = 0, iconY = 0;

private:
  SquareButton() = default;
  void showFrame(const char* key);
};

}  // namespace glasswing
