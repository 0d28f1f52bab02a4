#pragma once
// The list: text rows in a themed frame that the finger drags and flings, with an optional
// title bar, a selection row, icons and pictures on rows, a scroll bar, nested lists with a
// back button and sideways slides, and an edit mode for deleting rows. However long the
// list, only as many row objects exist as fit into its height plus one or two; they are
// refilled from the items whenever the first visible item changes.
//
// Properties read beyond the common ones (H is the row height, F the theme's frame size):
//   list           list table of items, default an empty one. An item is a text or number,
//                  or a record {caption, selectable, deletable, iconL, iconR, image, baseDir,
//                  imageSize, bgColor {r, g, b[, a]}, textColor}. A list table's field
//                  `parentList` makes it a sub-list: its title bar shows a back button.
//   caption        text, default "": the title; "" shows no title bar.
//   itemHeight     content units, default and minimum F: the row height H.
//   textColor      {r, g, b}, default the theme's WidgetTextColor (title, edit bar) and
//                  ListItemTextColor (items).
//   selectedIndex  item number, 0 (default) for none; back to 0 whenever the list changes.
//   scrollbar      "always", "onScroll", "never" or absent (built, never shown).
//   scrollbarAlpha 0..1, default 1: opacity of the track. scrollbarColor, scrollbarBGColor:
//                  knob (drawn at alpha 0.78) and track colours.
//   slideOut       default 0.92: the glide speed's factor every 33 ms.
//   noScroll       bool: dragging does not scroll.   noSlide  bool: setList does not slide.
//   disableBGColor bool: item background colours are not drawn.
//   allowDelete, allowSort  bool: edit mode shows a delete / move icon on each record row;
//                  either lets a swipe to the right (over F, under F vertically) enter it.
//   readyCaption   text of the edit-mode bar at the bottom (tap it to leave edit mode).
//   editMode       bool, written by the list: the current mode.
//   iconSize       content units, default the theme's ListIconSize: icons and pictures.
//   fontSize       content units, default the theme's WidgetFontSize.
//   selectSound    1-based index into the theme's sounds, played on selection.
//   onSelect       {Widget, Props, name, List, Item, lx, ly, x, y, selectedIndex}, 50 ms
//                  after a tap selects a row.
//   onIconPress, onIconPressR  {Widget, Props, name, List, Item, selectedIndex, x, y, lx, ly},
//                  50 ms after a tap on a row's left / right icon.
//   onBackButton   {Widget, Props, name, List, selectedIndex} on release of the back button.
//   onItemRemoveRequest  {Widget, Props, list, List, pos}: a delete press only calls it.
//   onItemRemove   {Widget, Props, name, List, list, pos, selectedIndex} after a removal.
// The mouse wheel scrolls the list by three rows a notch.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/timer/timer_manager.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Glasswing;

class List : public Widget {
public:
  static std::shared_ptr<List> create() { return std::shared_ptr<List>(new List()); }

  // --- state (units: the list's own) ------------------------------------------------------
  double listY = 0;      ///< scroll offset of the items: 0 at the top, negative scrolled down
  double listMinY = 0;   ///< the lowest allowed listY
  double speedY = 0;     ///< glide speed, units per 33 ms tick
  int itemOffset = 0;    ///< items scrolled past the top: row k shows item k + itemOffset
  int lastOffset = -1;   ///< itemOffset at the last refill; -1 forces one
  int numItems = 0;      ///< row objects
  double margin = 0;     ///< inner margin: F / 4 + the theme's MarginX
  TablePtr lastList;     ///< the list table shown at the last update
  bool isSliding = false;
  engine::TimerId Timer = 0;  ///< the running glide (0: none)
  double clickedX = 0, clickedY = 0, lastY = 0, currListY = 0;
  bool backButtonPressed = false, bottomButtonPressed = false, delIconPressed = false;
  int iconPressed = 0, iconPressedR = 0;  ///< item numbers whose icon the press began on
  /// The clipping mask of the list area (the theme's mask picture).
  std::optional<engine::Mask> Mask;

  // --- children (1 border layer, 2..10 frame, 11 list area, 12 back button, 13 title,
  //     14 edit-mode bar text, 15 scroll bar group) ----------------------------------------
  std::shared_ptr<engine::Sprite> frameSprite(int i) const { return sprite(1 + i); }  ///< i = 1..9
  std::shared_ptr<engine::Group> listArea() const { return group(11); }
  /// The group of rows inside the list area.
  std::shared_ptr<engine::Group> rows() const;
  std::shared_ptr<engine::Sprite> backButton() const { return sprite(12); }
  std::shared_ptr<engine::Text> titleText() const { return text(13); }
  std::shared_ptr<engine::Text> barText() const { return text(14); }
  std::shared_ptr<engine::Group> scrollbarGroup() const { return group(15); }
  /// Row k (1-based) and its parts: 1 background, 2 colour rectangle, 3 text (or a custom
  /// list's content holder), 4 right icon, 5 left icon, 6 picture.
  std::shared_ptr<engine::Group> row(int k) const;

  // --- methods ----------------------------------------------------------------------------
  /// Scrolls by `count` rows (positive: towards the end), snapped to a whole row.
  void scrollBy(double count);
  /// Scrolls so that item `number` is at the top, within the allowed range.
  void scrollTo(double number);
  /// Selects an item without callback or sound (clamped to 0..n; 0 clears).
  void setIndex(double number);
  int getIndex() const { return static_cast<int>(numProp("selectedIndex")); }
  /// Shows another list table, sliding "left", "right" or (absent) in place.
  void setList(const TablePtr& list, const std::string& direction = "");
  TablePtr getCurrList() const { return prop("list").table(); }
  /// Removes item `pos` from `list` (redrawn when shown); animated rows close the gap first.
  void deleteItem(const TablePtr& list, int pos, bool animated = false);
  /// Enters or leaves edit mode; false when already in that mode.
  bool editMode(bool on);
  void destroy() override;

  // --- hooks ------------------------------------------------------------------------------
  void _create() override;
  void _update() override { _update(""); }
  void _update(const std::string& direction);
  void _drawPressed(const TablePtr& event) override;
  bool hasDrawDragged() const override { return true; }
  void _drawDragged(const TablePtr& event) override;
  void _drawReleased(const TablePtr& event) override;
  /// Clamps, shifts the rows, places the scroll bar and refills the rows when the first
  /// visible item changed.
  void _arrangeList();
  void _applyScrollbar();
  void _positionScrollbar(bool hide = false);
  void _adjustMask();

  /// Row height and title height (F with a title, else 0), the list's own units.
  double itemHeight() const { return H_; }
  double titleHeight() const { return top_; }
  /// Item number under a point in the list's own units (may lie outside 1..n).
  int itemAt(double ly) const;

protected:
  List() = default;
  static constexpr double kGlideTickMs = 33;      ///< period of the glide
  static constexpr double kCallbackDelayMs = 50;  ///< selection and icon reports come this much later
  static constexpr double kSlideMs = 250;         ///< sideways slide of a changed list
  static constexpr double kTapDistance = 10;      ///< a press that moves less is a tap
  /// Per row, what its parts were last made from (so unchanged parts stay as they are).
  struct RowState {
    float textWidth = -1;
    std::string image;
    double imageSize = 0;
  };
  /// The kind's name in messages ("NewList").
  virtual const char* ctorName() const { return "NewList"; }
  /// Part 3 of a new row: a list's text (an empty group until filled), a custom list's holder.
  virtual std::shared_ptr<engine::DisplayObject> makeRowPart3();
  /// Refills row k with item i (nullptr: beyond the end).
  virtual void fillRow(int k, int i, const Value* item);
  /// Before the rows are rebuilt: moves objects the rows must not take along out of them.
  virtual void parkContents() {}
  /// A record item is about to be emptied by a deletion.
  virtual void dropContent(Table& /*record*/) {}
  /// Background alpha of a record row that is not selected.
  virtual void paintBackground(engine::RectShape& rect, const Table& record);
  /// A row's rectangle: the selection colour on the selected item (1-based `i`), else the
  /// record's own background (unless backgrounds are off).
  void paintRowRect(engine::RectShape& rect, const Value* item, int i, const Table* record);
  /// Shows the edit-mode icons of a row (record items only).
  void editIcons(engine::Sprite& right, engine::Sprite& left, bool hasPicture) const;
  void showIcon(engine::Sprite& icon, int frame, double centreX) const;
  Glasswing& g() const { return gui(); }
  bool built() const { return alive() && numChildren() >= 15; }
  std::vector<RowState> rowState_;
  float W_ = 0, Hh_ = 0;  ///< the widget's unscaled width and height
  double H_ = 40, top_ = 0, F_ = 40, iconSize_ = 28;
  int iconFrame_ = 1;
  engine::Color itemText_{0, 0, 0, 1}, selected_{1, 0.5f, 0, 0.5f}, themeColor_{1, 1, 1, 1};
  int deleteFrame_ = 0, moveFrame_ = 0;
  bool editing_ = false, allowDelete_ = false, allowSort_ = false, disableBG_ = false;

private:
  std::shared_ptr<engine::Sprite> sprite(int i) const { return std::dynamic_pointer_cast<engine::Sprite>(child(i)); }
  std::shared_ptr<engine::Group> group(int i) const { return std::dynamic_pointer_cast<engine::Group>(child(i)); }
  std::shared_ptr<engine::Text> text(int i) const { return std::dynamic_pointer_cast<engine::Text>(child(i)); }
  /// Number of items of the list shown.
  int count() const;
  /// Item i of the list shown (nullptr beyond the ends), without copying it.
  const Value* itemRef(int i) const;
  static bool selectable(const Value* item);
  void placeFrame();
  void setBottomFrames(int variant);  ///< 1 normal, 2 edit mode, 3 edit bar pressed
  void stopGlide();
  void glideTick();
  void fadeScrollbar();
  void callLater(const char* callback, TablePtr record);
  bool wheel(const engine::WheelEvent& e);
  bool dragged_ = false;          ///< the current press moved 10 units or more
  engine::TweenId slideTween_ = 0;
  bool deleting_ = false;         ///< an animated deletion runs
  /// Scroll positions of the lists left for a sub-list, so the back button returns there.
  struct Trail {
    std::weak_ptr<Table> list;
    double y = 0;
  };
  std::vector<Trail> trail_;
  std::optional<double> restoreY_;
};

}  // namespace glasswing
