// The list's touches (press, drag, release, glide start), sub-lists and the edit mode.
#include <cmath>
#include <utility>

#include "glasswing/core/glasswing.h"
#include "glasswing/widgets/list.h"

namespace glasswing {

// --- touches ------------------------------------------------------------------------------------

void List::_drawPressed(const TablePtr& event) {
  // Decides what the press landed on, in fixed order: back button, edit bar, delete icon, row
  // icon. The flags set here steer the whole gesture, since _drawDragged ignores presses on these
  // targets and _drawReleased finishes them. All flags are cleared first, so nothing is left over
  // from an earlier press.
  if (!event || !built()) return;
  Theme* t = theme();
  if (!t) return;
  const double lx = event->get("lx").num(), ly = event->get("ly").num();
  backButtonPressed = bottomButtonPressed = delIconPressed = false;
  iconPressed = iconPressedR = 0;
  dragged_ = false;
  auto back = backButton();
  if (back->isVisible && lx < F_ && ly < F_) {
    backButtonPressed = true;
    back->setFrame(t->frame("Frame_List_BackButtonDown"));
    return;
  }
  if (editing_ && ly > Hh_ - F_) {
    bottomButtonPressed = true;
    setBottomFrames(3);
    return;
  }
  const int i = itemAt(ly);
  const Value* item = itemRef(i);
  const Table* rec = item && item->isTable() ? item->table().get() : nullptr;
  // Row objects are reused, so the item number is turned into a row number: item 7 with itemOffset
  // 5 sits in row 2. The result can lie outside 1..numItems and is checked before use.
  const int k = i - itemOffset;
  const bool hasPicture = k >= 1 && k <= numItems && row(k) && row(k)->numChildren() >= 6;
  // A row with a sixth part, the picture, takes delete presses at its right edge, other rows at
  // the left. With W_ 300 and iconSize_ 28 that means lx above 264 or below 36.
  const bool onDeleteIcon = hasPicture ? lx > W_ - 8 - iconSize_ : lx < 8 + iconSize_;
  if (editing_ && allowDelete_ && ly > top_ && onDeleteIcon) {
    delIconPressed = true;
    // Only an explicit boolean false protects a row; a plain text item or a record without
    // `deletable` can be deleted.
    const bool deletable = !(rec && rec->ref("deletable").isBool() && !rec->ref("deletable").truthy());
    if (item && selectable(item) && deletable && !deleting_) {
      const TablePtr shown = getCurrList();
      if (prop("onItemRemoveRequest").isCallback()) {
        // The extra reference keeps the list object alive while the callback runs, even if the
        // callback removes the widget. The return below then leaves without touching members or
        // `item` again.
        auto keep = self();
        prop("onItemRemoveRequest")(Value(Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)},
                                                       {"list", Value(shown)}, {"List", Value(shown)}, {"pos", i}})));
      } else {
        deleteItem(shown, i, true);
      }
      return;
    }
  } else if (lx < 8 + iconSize_) {
    if (rec && rec->ref("iconL").num() > 0) iconPressed = i;
  } else if (lx > W_ - iconSize_ - margin) {
    if (rec && rec->ref("iconR").num() > 0) iconPressedR = i;
  }
  // Touching a gliding list catches it. The offset and finger position stored here are the fixed
  // base for the following drag and for the tap test on release.
  stopGlide();
  speedY = 0;
  clickedX = lx;
  clickedY = ly;
  lastY = ly;
  currListY = listY;
}

// Scrolls with the finger, measuring from the press point instead of adding up steps, so clamping
// in _arrangeList causes no drift. Pressed at 100 with listY -40, a finger at 70 gives -40 + (70 -
// 100) = -70. The last step becomes speedY, the starting speed of the glide.
void List::_drawDragged(const TablePtr& event) {
  if (!event || !built()) return;
  if (backButtonPressed || bottomButtonPressed || delIconPressed || iconPressed || iconPressedR) return;
  const double lx = event->get("lx").num(), ly = event->get("ly").num();
  // This comes before the noScroll test so that a list that does not scroll still tells a drag
  // from a tap. The flag stays set even if the finger returns to its start.
  if (std::fabs(lx - clickedX) >= kTapDistance || std::fabs(ly - clickedY) >= kTapDistance) dragged_ = true;
  if (prop("noScroll").isTrue()) return;
  listY = currListY + (ly - clickedY);
  speedY = ly - lastY;
  lastY = ly;
  isSliding = true;
  _arrangeList();
}

void List::_drawReleased(const TablePtr& event) {
  if (!event || !built()) return;
  Theme* t = theme();
  if (!t) return;
  auto keep = self();
  const double lx = event->get("lx").num(), ly = event->get("ly").num();
  const bool near = std::fabs(lx - clickedX) < kTapDistance && std::fabs(ly - clickedY) < kTapDistance;
  // Taken before any callback runs, so the back button below still finds the parent of the list
  // that was being left, even if the callback shows another one.
  const TablePtr shown = getCurrList();
  if (backButtonPressed) {
    backButtonPressed = false;
    backButton()->setFrame(t->frame("Frame_List_BackButton"));
    prop("onBackButton")(Value(Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)}, {"name", name()},
                                            {"List", Value(shown)}, {"selectedIndex", prop("selectedIndex")}})));
    // The callback may have destroyed the list.
    if (!built()) return;
    const TablePtr parentList = shown ? shown->ref("parentList").table() : nullptr;
    if (parentList) setList(parentList, "right");
    return;
  }
  if (bottomButtonPressed) {
    bottomButtonPressed = false;
    setBottomFrames(2);
    editMode(false);
    return;
  }
  if (delIconPressed) {
    delIconPressed = false;
    return;
  }
  for (int side = 0; side < 2; ++side) {
    int& pressed = side == 0 ? iconPressed : iconPressedR;
    if (!pressed) continue;
    // Reads and clears the flag in one step. Whether or not the tap counts, the return below ends
    // the gesture, so an icon press never selects the row or starts a glide.
    const int i = std::exchange(pressed, 0);
    const Value* item = itemRef(i);
    const char* field = side == 0 ? "iconL" : "iconR";
    if (!editing_ && near && item && selectable(item) && item->table() && item->table()->ref(field).num() > 0) {
      callLater(side == 0 ? "onIconPress" : "onIconPressR",
                Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)}, {"name", name()}, {"List", Value(shown)},
                             {"Item", *item}, {"selectedIndex", i}, {"x", event->get("x")}, {"y", event->get("y")},
                             {"lx", lx}, {"ly", ly}}));
    }
    return;
  }
  // With F_ 40, a release 60 to the right and 10 below the press enters edit mode; 60 to the right
  // and 50 below does not.
  if ((allowDelete_ || allowSort_) && std::fabs(ly - clickedY) < F_ && lx - clickedX > F_) {
    editMode(true);
    return;
  }
  // `near` compares only the end points; dragged_ also rules out a finger that moved away and came
  // back.
  if (!editing_ && !dragged_ && near) {
    const int i = itemAt(ly);
    const Value* item = itemRef(i);
    if (item && selectable(item)) {
      Props->set("selectedIndex", i);
      // The first visible item has not changed, so without this _arrangeList would skip the refill
      // and the selection colour would stay on the old row.
      lastOffset = -1;
      _arrangeList();
      g()._PlayThemeSound(t, prop("selectSound"));
      callLater("onSelect", Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)}, {"name", name()},
                                         {"List", Value(shown)}, {"Item", *item}, {"lx", lx}, {"ly", ly},
                                         {"x", event->get("x")}, {"y", event->get("y")}, {"selectedIndex", i}}));
      return;
    }
  }
  // A glide: even without speed it runs one tick, which ends it and fades the bar.
  stopGlide();
  // The timer holds only a weak reference, so a pending tick does not keep a removed list alive.
  std::weak_ptr<List> weak = std::static_pointer_cast<List>(self());
  Timer = g().runtime().after(kGlideTickMs, [weak] {
    if (auto l = weak.lock()) l->glideTick();
  }, 0);
}

// --- changing the list ------------------------------------------------------------------------

void List::setList(const TablePtr& list, const std::string& direction) {
  if (!built()) return;
  const TablePtr current = getCurrList();
  if (list && list == current) return;
  if (!list) {
    g().error("!!! WIDGET ERROR: List:setList(): Specified list table does not exist.");
    return;
  }
  // Into a sub-list the parent's scroll position is kept; back in the parent it returns.
  if (list->ref("parentList").table() == current && current) {
    trail_.push_back({current, listY});
  } else if (!trail_.empty() && trail_.back().list.lock() == list) {
    restoreY_ = trail_.back().y;
    trail_.pop_back();
  } else {
    // A list that is neither a child nor the way back makes the stored positions meaningless.
    trail_.clear();
  }
  // The property changes at once, while the rows keep showing the old list until the slide ends
  // and _update runs. getCurrList therefore already answers with the new list during the slide.
  Props->set("list", Value(list));
  if (prop("noSlide").isTrue()) {
    _update("");
    return;
  }
  engine::Runtime& rt = g().runtime();
  stopGlide();
  auto rowsGroup = rows();
  if (!rowsGroup) {
    _update(direction);
    return;
  }
  if (slideTween_) rt.tweens.cancel(slideTween_);
  engine::TweenSpec out;
  out.to.x = direction == "left" ? -W_ : W_;
  out.time = kSlideMs;
  std::weak_ptr<List> weak = std::static_pointer_cast<List>(self());
  out.onComplete = [weak, direction] {
    auto l = weak.lock();
    if (!l || !l->built()) return;
    l->slideTween_ = 0;
    l->_update(direction);
  };
  slideTween_ = rt.tweenTo(rowsGroup, std::move(out));
  engine::TweenSpec fade;
  fade.to.alpha = 0;
  fade.time = kSlideMs;
  rt.tweens.cancel(backButton().get());
  rt.tweenTo(backButton(), std::move(fade));
}

// An animated removal of a visible row takes two passes: the first only moves the rows below up,
// the second, called when that ends, changes the table. Rows out of view, or lists not shown, are
// removed at once.
void List::deleteItem(const TablePtr& list, int pos, bool animated) {
  if (!alive()) return;
  if (!list) {
    g().error("!!! WIDGET ERROR: List:deleteItem(): Specified list table does not exist.");
    return;
  }
  if (pos < 1 || pos > list->size()) {
    g().error("!!! WIDGET ERROR: List:deleteItem(): Specified item index does not exist.");
    return;
  }
  const bool shown = list == getCurrList();
  engine::Runtime& rt = g().runtime();
  const int r = pos - itemOffset;
  if (animated && shown && built() && r >= 1 && r <= numItems && row(r)) {
    deleting_ = true;
    const float H = static_cast<float>(H_);
    for (int k = r + 1; k <= numItems; ++k) {
      engine::TweenSpec up;
      // Each row below moves up one place: with H 40, row 3 ends at y 40.
      up.to.y = (k - 2) * H;
      up.time = 200;
      rt.tweenTo(row(k), std::move(up));
    }
    engine::TweenSpec wait;
    // The barely visible fade serves as a clock of the same 200 ms as the row moves; its end
    // starts the real removal. Until then deleting_ keeps further delete presses from starting
    // another.
    wait.to.alpha = 0.999f;
    wait.time = 200;
    std::weak_ptr<List> weak = std::static_pointer_cast<List>(self());
    wait.onComplete = [weak, pos] {
      auto l = weak.lock();
      if (!l || !l->built() || !l->deleting_) return;
      l->deleting_ = false;
      l->deleteItem(l->getCurrList(), pos, false);
    };
    rt.tweenTo(row(r), std::move(wait));
    return;
  }
  auto& items = list->items();
  if (const TablePtr rec = items[static_cast<size_t>(pos - 1)].table()) {
    // dropContent must see the record while its fields are still there, so it comes before
    // clear().
    dropContent(*rec);
    rec->clear();
  }
  items.erase(items.begin() + (pos - 1));
  if (shown) {
    // The selection stays on the item it was on (or goes with it).
    const int sel = static_cast<int>(numProp("selectedIndex"));
    // Removing item 3 while item 5 is selected makes the selection 4; removing item 5 itself sets
    // it to 0.
    if (sel == pos) Props->set("selectedIndex", 0);
    else if (sel > pos) Props->set("selectedIndex", sel - 1);
  }
  auto keep = self();
  prop("onItemRemove")(Value(Table::make({{"Widget", Value(keep)}, {"Props", Value(Props)}, {"name", name()},
                                          {"List", Value(list)}, {"list", Value(list)}, {"pos", pos},
                                          {"selectedIndex", prop("selectedIndex")}})));
  // Checked again because the onItemRemove callback may have destroyed the list.
  if (shown && built()) _update("");
}

bool List::editMode(bool on) {
  if (!built()) return false;
  if (editing_ == on) return false;
  editing_ = on;
  Props->set("editMode", on);
  Glasswing& gui = g();
  Theme* t = theme();
  auto bar = barText();
  if (on) {
    setBottomFrames(2);
    bar->setText(prop("readyCaption").toText());
    gui._WrapGadgetText(*bar, W_ - F_ - 8);
    bar->anchorX = 0;
    bar->anchorY = 0.5f;
    // The text is anchored at its left edge, so it starts a quarter of the measured value left of
    // the middle: W_ 300 and a measure of 80 give 130.
    bar->x = W_ / 2 - gui._Measure(*bar) / 4;
    bar->y = static_cast<float>(Hh_ - F_ / 2 + (t ? t->num("WidgetTextYOffset") : 0));
    bar->isVisible = true;
  } else {
    setBottomFrames(1);
    bar->isVisible = false;
  }
  _adjustMask();
  _applyScrollbar();
  // Forces a refill, since the rows' icons depend on the mode although the scroll position is
  // unchanged.
  lastOffset = -1;
  _arrangeList();
  // The edit icons grow into their places.
  const float full = static_cast<float>(iconSize_ / iconFrame_);
  for (int k = 1; k <= numItems; ++k) {
    auto r = row(k);
    if (!r || r->numChildren() < 5) continue;
    for (int part : {4, 5}) {
      if ((part == 4 && !allowSort_) || (part == 5 && !allowDelete_)) continue;
      auto icon = r->child(part);
      if (!icon->isVisible) continue;
      icon->xScale = icon->yScale = 0.001f;
      engine::TweenSpec grow;
      grow.to.xScale = grow.to.yScale = full;
      grow.time = 200;
      gui.runtime().tweenTo(icon, std::move(grow));
    }
  }
  return true;
}

// Stops the glide and the slide before the base class takes the widget apart, so neither works on
// a dying list. Erasing the Props entries drops the references to items and callbacks, even if
// someone still holds the table. A second call does nothing.
void List::destroy() {
  if (!alive()) return;
  engine::Runtime& rt = g().runtime();
  if (auto area = listArea()) area->mask.reset();
  Mask.reset();
  stopGlide();
  if (slideTween_) rt.tweens.cancel(slideTween_);
  slideTween_ = 0;
  onWheel = nullptr;
  for (const char* key : {"list", "onSelect", "onIconPress", "onIconPressR", "onItemRemove"}) Props->erase(key);
  lastList = nullptr;
  trail_.clear();
  Widget::destroy();
}

}  // namespace glasswing
