#pragma once
// The push button: a three-slice frame, one line of caption, an optional icon, and an
// optional toggle state shared exclusively within a toggle group.
#include <memory>

#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Button : public Widget {
public:
  static std::shared_ptr<Button> create() { return std::shared_ptr<Button>(new Button()); }

  // Children, in this order: 1 border layer, 2 left cap, 3 middle, 4 right cap, 5 caption, 6 icon.
  std::shared_ptr<engine::Sprite> leftCap() const { return std::dynamic_pointer_cast<engine::Sprite>(child(2)); }
  std::shared_ptr<engine::Sprite> middle() const { return std::dynamic_pointer_cast<engine::Sprite>(child(3)); }
  std::shared_ptr<engine::Sprite> rightCap() const { return std::dynamic_pointer_cast<engine::Sprite>(child(4)); }
  std::shared_ptr<engine::Text> captionText() const { return std::dynamic_pointer_cast<engine::Text>(child(5)); }
  std::shared_ptr<engine::Sprite> iconSprite() const { return std::dynamic_pointer_cast<engine::Sprite>(child(6)); }

  void _create() override;
  void _update() override;
  void _drawPressed(const TablePtr& event) override;
  void _drawReleased(const TablePtr& event) override;
  bool hasDrawDragged() const override { return true; }
  void _drawDragged(const TablePtr& event) override;

  /// Rest positions of caption and icon, units of the button (set by every _update).
  float captionX = 0, captionY = 0, iconX = 0, iconY = 0;

private:
  Button() = default;
  void showFrames(const char* l, const char* m, const char* r);
};

}  // namespace glasswing
