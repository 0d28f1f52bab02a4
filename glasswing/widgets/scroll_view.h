#pragma once
// The scroll view: a clipped viewport onto a display group of any size (the content) that
// the finger drags along the allowed axes, gliding on after a flick, with optional scroll
// bars and a paging mode that snaps the content to whole view-sized pages.
//
// Properties read beyond the common ones:
//   content        display group, default a new one holding a black rectangle of the view's
//                  size. Content smaller than the view is stretched to fill it.
//   dragX, dragY   bool, default false: the content may be dragged along that axis.
//   margin         content units, default 0: inset of the content area from the edges.
//   pagingMode     bool: releases snap to pages of the view's size.
//   currPage       1-based page, default 1 (written by the view).
//   scrollbarV, scrollbarH  "always" (shown whenever that axis drags), "onScroll" (while the
//                  content moves, then faded), "never" (not built) or absent (never shown).
//   scrollbarAlpha 0..1, default 1: track opacity. scrollbarColor (thumb, drawn at alpha
//                  0.75), scrollbarBGColor (track).
//   slideOut       default 0.92: the glide speed's factor each frame.
//   onDidScroll    {Widget, Props, name, currPage} when a glide ends on another page than
//                  the one at the press.
// The record of onPress also carries currPage. The mouse wheel scrolls along the vertical
// axis when it drags (else the horizontal one), or turns pages in paging mode.
#include <memory>
#include <optional>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/timer/timer_manager.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class ScrollView : public Widget {
public:
  static std::shared_ptr<ScrollView> create() { return std::shared_ptr<ScrollView>(new ScrollView()); }

  // --- state ---------------------------------------------------------------------------------
  std::optional<engine::Mask> Mask;             ///< the theme's mask picture, clips the content
  std::shared_ptr<engine::Group> oldContent;     ///< the content group now inserted
  double minContentX = 0, minContentY = 0;       ///< scroll limits (the other end is margin)
  double speedX = 0, speedY = 0, lastX = 0, lastY = 0;
  int lastPage = 1;
  bool isSliding = false;
  engine::TimerId Timer = 0;                     ///< the glide (0: none)
  double contentW = 0, contentH = 0;             ///< the content's shown size

  // --- children: 1 border layer, 2 content area, 3 vertical bar, 4 horizontal bar ---------
  std::shared_ptr<engine::Group> contentArea() const { return group(2); }
  std::shared_ptr<engine::Group> barV() const { return group(3); }
  std::shared_ptr<engine::Group> barH() const { return group(4); }
  std::shared_ptr<engine::Group> content() const { return oldContent; }

  // --- methods -------------------------------------------------------------------------------
  /// Makes `group` the content (the previous content group is deleted).
  void setContent(const std::shared_ptr<engine::Group>& group);
  /// Paging mode only: goes to page `page` (1 when not above 0) over `ms` (default 350).
  void setPage(int page, double ms = -1);
  int getCurrPage() const { return static_cast<int>(numProp("currPage", 1)); }
  /// Not in paging mode: content at (margin + x, margin + y), within the limits.
  void positionContent(double x, double y);
  /// Not in paging mode: content moved by (dx, dy), within the limits.
  void moveContent(double dx, double dy);
  /// Not in paging mode: 0 puts the content at the start of its range, 1 at its end.
  void placeContent(double fx, double fy);
  /// Removes the view; keep true leaves the content on the stage at (0, 0).
  void destroy(bool keep);
  void destroy() override { destroy(false); }

  // --- hooks ---------------------------------------------------------------------------------
  void _create() override;
  void _update() override;
  void _drawPressed(const TablePtr& event) override;
  bool hasDrawDragged() const override { return true; }
  void _drawDragged(const TablePtr& event) override;
  void _drawReleased(const TablePtr& event) override;
  /// Shows and places (or hides) both scroll bars.
  void _positionScrollbars();

private:
  ScrollView() = default;
  std::shared_ptr<engine::Group> group(int i) const { return std::dynamic_pointer_cast<engine::Group>(child(i)); }
  bool built() const { return alive() && numChildren() >= 4; }
  bool paging() const { return prop("pagingMode").isTrue(); }
  double margin() const { return numProp("margin"); }
  void hold();
  void buildBar(bool vertical);
  void placeBar(bool vertical);
  void stopGlide();
  void glideTick();
  void scrollToPage(double ms);
  bool wheel(const engine::WheelEvent& e);
  double travelV_ = 0, travelH_ = 0;
  float W_ = 0, H_ = 0;
};

}  // namespace glasswing
