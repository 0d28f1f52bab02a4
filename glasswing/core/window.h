#pragma once
// The window: a nine-part frame with title bar (icon, outlined caption, close button), an
// optional shadow and gradient, and the child group `Widgets` that holds the widgets
// placed in it. Windows drag and glide, slide in and out, and can be modal.
// Besides the common properties: `captionSize` (content units, default the theme's
// WindowFontSize) sizes the title; the title never rises above the window's top edge.
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/sprite.h"
#include "glasswing/core/outlined_text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Window;

/// A window's child group; its coordinates are the window interior's (below the title).
class WidgetsGroup : public engine::Group {
public:
  static std::shared_ptr<WidgetsGroup> create() { return std::shared_ptr<WidgetsGroup>(new WidgetsGroup()); }
  std::weak_ptr<Window> window;

private:
  WidgetsGroup() = default;
};

class Window : public Widget {
public:
  static std::shared_ptr<Window> create() { return std::shared_ptr<Window>(new Window()); }

  /// Child groups, back to front: at most one shadow shape; the frame and title bar
  /// (fourteen nodes in a fixed order); the placed widgets.
  std::shared_ptr<engine::Group> Shadow, Parts;
  std::shared_ptr<WidgetsGroup> Widgets;

  /// Glide state: last position, speed (units a tick), exact position while gliding.
  double lx = 0, ly = 0, sx = 0, sy = 0, fx = 0, fy = 0;
  /// The glide ticker (a per-frame listener id; 0: none).
  int DragTimer = 0;

  void _create() override;
  void _update() override;
  void destroy() override;
  /// Windows do not take makeDraggable; they drag with dragX / dragY.
  void makeDraggable(double, double, double, double) override {}
  void makeDraggable() override {}

  /// Calls onClose with {Widget, Props, name}; the window stays until that destroys it.
  void close();
  /// Slides in from the side ("left" or any other) to the screen's centre after delay ms.
  void slideIn(const std::string& side, double delay = 250);
  /// Slides out to the side after delay ms; then destroys (destroyAfter) or hides.
  void slideOut(const std::string& side, double delay = 0, bool destroyAfter = false);
  /// Clamps the window into its drag area.
  void _keepInsideArea();

  /// Node of Parts by position (1..14).
  std::shared_ptr<engine::DisplayObject> part(int i) const { return Parts ? Parts->child(i) : nullptr; }
  std::shared_ptr<OutlinedText> caption() const { return std::dynamic_pointer_cast<OutlinedText>(part(14)); }
  /// The title's size: `captionSize`, else the theme's WindowFontSize (a small window keeps
  /// its title inside the title bar with a smaller one).
  double captionSize(const Theme& t) const;

private:
  friend class Glasswing;
  Window() = default;
  bool onFrameTouch(const engine::TouchEvent& e);
  bool onWheel(const engine::WheelEvent& e);
  bool onCloseButton(const engine::TouchEvent& e);
  void glideTick();
  void stopGlide();
  void storePos();
  bool holding_ = false;
  bool closeFocus_ = false;
};

}  // namespace glasswing
