#pragma once
// The two on/off widgets: a checkbox flips each time a touch begins on it; a radio button
// becomes selected when touched and deselects the other radio buttons of its group. Both
// are a box sprite with one line of caption beside it, one frame tall.
//
// Properties read beyond the common ones:
//   toggleState  bool, default false: ticked / selected.
//   toggleGroup  any value, default absent: radio buttons with equal values form one group;
//                every radio button without it belongs to one shared group.
//   caption      text, default "": drawn in the theme's WidgetFont (`font` is not read).
//   textAlign    "right" puts the box at the left edge and the caption after it; anything
//                else (default "left") puts the box at the right edge, the caption before it.
//   fontSize     content units, default the theme's WidgetFontSize.
//   textColor    {r, g, b} in 0..1, default the theme's WidgetTextColor; alpha ignored.
//   color        {r, g, b} in 0..1, tint of the box, default the theme's colour; alpha ignored.
#include <memory>

#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Glasswing;

/// What the two kinds share: the box, the caption and its placement.
class ToggleBox : public Widget {
public:
  std::shared_ptr<engine::Sprite> box() const { return std::dynamic_pointer_cast<engine::Sprite>(child(2)); }
  /// The caption text (the last child of either kind).
  std::shared_ptr<engine::Text> captionText() const {
    return std::dynamic_pointer_cast<engine::Text>(child(numChildren()));
  }

  void _create() override;
  void _update() override;
  /// Where the touch ends does not matter: the state changed when it began.
  void _drawReleased(const TablePtr&) override {}

  /// Shows the off or on frame of this widget's theme on the box.
  void showState(bool on);

protected:
  ToggleBox() = default;
  /// Theme keys of the box's off and on frames.
  virtual const char* offFrame() const = 0;
  virtual const char* onFrame() const = 0;
  /// Gap between box and caption, content units.
  virtual float gap() const = 0;
  virtual bool hasShadow() const = 0;
};

class Checkbox : public ToggleBox {
public:
  static std::shared_ptr<Checkbox> create() { return std::shared_ptr<Checkbox>(new Checkbox()); }
  // Children, in this order: 1 border layer, 2 box, 3 shadow text, 4 caption text.
  std::shared_ptr<engine::Text> shadowText() const { return std::dynamic_pointer_cast<engine::Text>(child(3)); }

  /// Flips toggleState and shows it.
  void _drawPressed(const TablePtr& event) override;

private:
  Checkbox() = default;
  const char* offFrame() const override { return "Frame_CheckBox"; }
  const char* onFrame() const override { return "Frame_CheckBoxChecked"; }
  float gap() const override { return 4; }
  bool hasShadow() const override { return true; }
};

class Radio : public ToggleBox {
public:
  static std::shared_ptr<Radio> create() { return std::shared_ptr<Radio>(new Radio()); }
  // Children, in this order: 1 border layer, 2 box, 3 caption text.

  /// Selects this radio button and deselects the others of its group (no events to them).
  void _drawPressed(const TablePtr& event) override;

private:
  Radio() = default;
  const char* offFrame() const override { return "Frame_RadioButton"; }
  const char* onFrame() const override { return "Frame_RadioButtonChecked"; }
  float gap() const override { return 0; }
  bool hasShadow() const override { return false; }
};

}  // namespace glasswing
