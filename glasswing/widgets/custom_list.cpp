// The custom list: the application's content objects moved through the list's recycled rows.
#include "glasswing/widgets/custom_list.h"

#include "glasswing/core/glasswing.h"

namespace glasswing {

// The group made by makeRowPart3 is expected as child 3 of the row; the result is null when the
// row is missing.
std::shared_ptr<engine::Group> CustomList::holder(int k) const {
  auto r = row(k);
  return r ? std::dynamic_pointer_cast<engine::Group>(r->child(3)) : nullptr;
}

std::shared_ptr<engine::DisplayObject> CustomList::makeRowPart3() { return engine::Group::create(); }

void CustomList::park(const std::shared_ptr<engine::DisplayObject>& content) {
  if (!content) return;
  if (content->removed()) {
    // Removed by someone else while in a row: it leaves the holder and is not parked.
    if (content->parent()) content->removeSelf();
    return;
  }
  content->isVisible = false;
  // Inserting into the stage also takes the content out of its holder, which the loops that empty
  // a holder need in order to end.
  if (content->parent() != g().Stage.get()) g().Stage->insert(content);
}

// The holders are emptied first, which also catches content whose item is no longer in the list;
// the second pass then parks the content of items that no row was showing.
void CustomList::parkContents() {
  if (!built()) return;
  if (auto rowsGroup = rows())
    for (int k = 1; k <= rowsGroup->numChildren(); ++k)
      if (auto h = holder(k))
        while (h->numChildren() > 0) park(h->child(1));
  if (const TablePtr list = getCurrList())
    for (const Value& item : list->items())
      if (const TablePtr rec = item.table())
        if (auto content = rec->ref("content").object()) park(content);
}

void CustomList::paintBackground(engine::RectShape& rect, const Table& record) {
  const Value& bg = record.ref("bgColor");
  rect.isVisible = true;
  rect.alpha = 0.25f;
  rect.fill.type = engine::Paint::Type::Solid;
  rect.fill.color = bg.isTable() ? toColor(bg) : themeColor_;
  // Opaque whatever bgColor says, so the rectangle's own alpha of 0.25 alone sets the strength.
  rect.fill.color.a = 1;
}

void CustomList::fillRow(int k, int i, const Value* item) {
  auto r = row(k);
  // The casts below rely on the row's order: rectangle 2, holder 3, right icon 4, left icon 5. A
  // row without all five is left alone.
  if (!r || r->numChildren() < 5) return;
  auto& rect = static_cast<engine::RectShape&>(*r->child(2));
  auto& right = static_cast<engine::Sprite&>(*r->child(4));
  auto& left = static_cast<engine::Sprite&>(*r->child(5));
  auto h = holder(k);
  // Without an item table rec stays null: both icons are hidden and the holder is emptied.
  const Table* rec = item && item->isTable() ? item->table().get() : nullptr;

  paintRowRect(rect, item, i, rec);
  if (rec) {
    const int iconR = static_cast<int>(rec->ref("iconR").num()), iconL = static_cast<int>(rec->ref("iconL").num());
    if (iconR > 0) showIcon(right, iconR, W_ - margin - iconSize_ / 2);
    else right.isVisible = false;
    if (iconL > 0) showIcon(left, iconL, margin + iconSize_ / 2);
    else left.isVisible = false;
    if (editing_) editIcons(right, left, false);
  } else {
    right.isVisible = left.isVisible = false;
  }
  // The holder gives back what is not this item's content, then takes the item's own.
  std::shared_ptr<engine::DisplayObject> content = rec ? rec->ref("content").object() : nullptr;
  if (h) {
    while (h->numChildren() > 0 && h->child(1) != content) park(h->child(1));
    // Content already in this holder stays put; otherwise the insert fetches it from the stage or
    // from another row.
    if (content && content->parent() != h.get()) {
      h->insert(content);
    }
    if (content) {
      content->x = 0;
      content->y = 0;
      content->anchorX = content->anchorY = 0;
      content->isVisible = true;
    }
    // Read after the icons are settled: with margin 5 and icon size 20 the content starts at 29
    // beside a visible left icon, else at 5.
    h->x = static_cast<float>(left.isVisible ? margin + iconSize_ + 4 : margin);
    h->y = 0;
  }
}

void CustomList::dropContent(Table& record) {
  if (auto content = record.ref("content").object()) g().runtime().remove(content);
  // The key goes too, so the record does not keep pointing at a removed object.
  record.erase("content");
}

void CustomList::destroy() {
  if (!alive()) return;
  // The list's items go with it: the caller's table ends empty, its contents destroyed.
  if (const TablePtr list = getCurrList()) {
    auto& items = list->items();
    while (!items.empty()) {
      if (const TablePtr rec = items.back().table()) dropContent(*rec);
      items.pop_back();
    }
  }
  // Comes last, because getCurrList and the runtime are still needed while the contents are
  // dropped.
  List::destroy();
}

}  // namespace glasswing
