// The list and the custom list: construction, the pool of rows and their refilling, the
// scroll bar, scrolling, the glide and selection by number (touches: list_touch.cpp).
#include "glasswing/widgets/list.h"

#include <algorithm>
#include <cmath>

#include "engine/display/image.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/widgets/custom_list.h"

namespace glasswing {

namespace {

constexpr float kKnobAlpha = 0.78f;
constexpr double kMinKnob = 12;  ///< shortest scroll bar knob, content units

// Frame sprites in the order of the list's children 2 to 10.
constexpr const char* kFrameKeys[9] = {"Frame_List_M", "Frame_List_R", "Frame_List_L", "Frame_List_T", "Frame_List_B",
                                       "Frame_List_BR", "Frame_List_TL", "Frame_List_TR", "Frame_List_BL"};

// Floored modulo: the result takes the sign of b. With b = -32, a = -70 gives -6 and a = -64 gives
// 0, so for a negative b it stays above b and never exceeds 0. _arrangeList uses this as the part
// of a row scrolled out at the top.
double fmodFloor(double a, double b) { return a - b * std::floor(a / b); }

// Shared construction of both list kinds, which differ in type number and minimum height in
// frames. The theme is first looked up from the properties, since the minimum sizes are needed
// before the widget is registered, and is then read again from the widget. The mask must be loaded
// before _create, because _update gives it to the list area. Edit mode starts off whatever the
// caller passed.
template <class L>
std::shared_ptr<L> makeList(Glasswing& gui, TablePtr& props, int typ, double minHeightFrames) {
  auto w = L::create();
  const char* ctor = typ == TYPE_CUSTOMLIST ? "NewCustomList" : "NewList";
  if (!props) props = Table::make();
  Theme* t = gui.theme(props->get("theme").absent() ? gui.defaultTheme : props->get("theme").text());
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!gui._BeginWidget(w, ctor, props, typ, 5 * F, minHeightFrames * F, 9999, 9999)) return nullptr;
  t = w->theme();
  w->Mask = gui.runtime().resources.makeMask(t->folderPath + t->text("maskImage"));
  w->Props->set("editMode", false);
  w->attachTouch(true);
  w->_create();
  gui.print(std::string("--> Widgets.") + ctor + "(): Created new widget '" + w->name() + "'.");
  return w;
}

}  // namespace

std::shared_ptr<List> Glasswing::NewList(TablePtr props) { return makeList<List>(*this, props, TYPE_LIST, 1.5); }

std::shared_ptr<CustomList> Glasswing::NewCustomList(TablePtr props) {
  return makeList<CustomList>(*this, props, TYPE_CUSTOMLIST, 3);
}

// --- accessors ------------------------------------------------------------------------------------

std::shared_ptr<engine::Group> List::rows() const {
  auto area = listArea();
  return area && area->numChildren() ? std::dynamic_pointer_cast<engine::Group>(area->child(1)) : nullptr;
}

std::shared_ptr<engine::Group> List::row(int k) const {
  auto r = rows();
  return r ? std::dynamic_pointer_cast<engine::Group>(r->child(k)) : nullptr;
}

int List::count() const {
  const TablePtr& l = Props ? Props->ref("list").table() : nullptr;
  return l ? l->size() : 0;
}

// Item numbers start at 1. Any number outside the list gives nullptr, which fillRow takes as an
// empty row. The pointer leads into the list's own table, so don't keep it across changes to that
// table.
const Value* List::itemRef(int i) const {
  if (!Props) return nullptr;
  const TablePtr l = Props->ref("list").table();
  if (!l || i < 1 || i > l->size()) return nullptr;
  return &l->items()[static_cast<size_t>(i - 1)];
}

// Only a record whose `selectable` is the boolean false refuses selection; plain text items, and
// records without the field, can be selected.
bool List::selectable(const Value* item) {
  if (!item) return false;
  const TablePtr rec = item->table();
  return !(rec && rec->ref("selectable").isBool() && !rec->ref("selectable").truthy());
}

// Turns a height inside the widget into an item number: take off the title bar and the scroll,
// then count rows. With top_ 32, H_ 32 and listY -32, ly 40 gives 40 / 32 = 1.25, so item 2. The
// result can be below 1 or above count(), and itemRef answers nullptr for those.
int List::itemAt(double ly) const { return static_cast<int>(std::ceil((ly - top_ - listY) / H_)); }

// --- building -----------------------------------------------------------------------------------

void List::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& gui = g();
  parkContents();
  // A glide left running would go on shifting the rebuilt rows.
  stopGlide();
  clear();
  // Child numbers follow this order: 1 plain group, 2 to 10 frame, 11 list area, 12 back button,
  // 13 title, 14 edit bar text, 15 scroll bar group. _update replaces number 11 in place, so the
  // later ones keep their numbers.
  insert(engine::Group::create());
  for (const char* key : kFrameKeys) insert(gui.newSprite(t->Set, t->frame(key)));
  insert(engine::Group::create());
  auto back = gui.newSprite(t->Set, t->frame("Frame_List_BackButton"));
  back->anchorX = back->anchorY = 0;
  back->x = 4;
  back->y = 0;
  insert(back);
  const std::string font = t->text("WidgetFont");
  insert(makeCaptionText(prop("caption").toText(), font));
  auto bar = makeCaptionText(prop("readyCaption").toText(), font);
  bar->isVisible = false;
  insert(bar);
  auto sb = engine::Group::create();
  sb->name = "ScrollbarGroup";
  insert(sb);
  // The handler is stored in the widget itself; a strong pointer here would keep the list alive
  // for ever.
  std::weak_ptr<List> weak = std::static_pointer_cast<List>(self());
  onWheel = [weak](const engine::WheelEvent& e) {
    auto l = weak.lock();
    return l && l->wheel(e);
  };
  _update("");
  fadeInOnce();
}

// Full redraw: rereads the properties into the cached fields, then throws away the row pool and
// builds a new one. The fields come first because the mask, fillRow and the scroll bar work from
// them and not from the properties. An empty direction redraws without the slide.
void List::_update(const std::string& direction) {
  if (!built()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& gui = g();
  engine::Runtime& rt = gui.runtime();
  applyAlphaAndScale();
  // Guarantees a table from here on; the parentList test below reads it without a null check.
  if (!Props->get("list").isTable()) Props->set("list", Table::make());

  // What every refill reads, looked up once here.
  F_ = t->num("widgetFrameSize");
  // A row is at least one frame high, so a smaller itemHeight has no effect.
  H_ = std::max(F_, numProp("itemHeight", F_));
  const auto S = shape();
  W_ = static_cast<float>(S->get("w").num());
  Hh_ = static_cast<float>(S->get("h").num());
  iconSize_ = numProp("iconSize", t->num("ListIconSize", 28));
  iconFrame_ = static_cast<int>(t->num("iconFrameSize", 1));
  itemText_ = toColor(prop("textColor"), t->colorOf("ListItemTextColor", {0, 0, 0, 1}));
  itemText_.a = 1;
  selected_ = t->colorOf("ListItemSelectedColor", {1, 0.5f, 0, 0.5f});
  themeColor_ = toColor(t->color);
  deleteFrame_ = t->frame("Icon_List_Delete");
  moveFrame_ = t->frame("Icon_List_Move");
  allowDelete_ = prop("allowDelete").isTrue();
  allowSort_ = prop("allowSort").isTrue();
  disableBG_ = prop("disableBGColor").isTrue();
  editing_ = prop("editMode").isTrue();

  // 2. Extent and pool.
  const int n = count();
  const bool titled = !prop("caption").toText().empty();
  top_ = titled ? F_ : 0;
  // The lowest value listY may take; scrolling down makes listY more negative. With 20 items of 32
  // in a height of 320 and no title it is -(640 - 320 + 32) = -352, which leaves one empty row's
  // height below the last item. Zero or more means the list fits and does not scroll.
  listMinY = titled ? -(n * H_ - Hh_ + 2 * H_) : -(n * H_ - Hh_ + H_);
  itemOffset = 0;
  // Real offsets are never negative, so -1 makes the next _arrangeList refill all rows.
  lastOffset = -1;
  // The pool depends on the height and not on the number of items: 320 / 32 gives 10, plus 2
  // without a title, since a partly scrolled list shows a piece of a row at each end. With a title
  // one extra is enough, because the title bar covers some of the height.
  numItems = static_cast<int>(std::floor(Hh_ / H_)) + (titled ? 1 : 2);
  margin = 0.25 * F_ + t->num("MarginX");

  // 3. Scroll position and selection: kept for the same table, reset for another.
  const TablePtr list = Props->get("list").table();
  // Compares the table itself, not its contents, so a list edited in place keeps its scroll
  // position and is only pulled back if it became too short. Another table starts at restoreY_ if
  // one was set, which serves for a single redraw, or else at the top.
  if (list == lastList) {
    if (listY < listMinY) {
      listY = listMinY;
      if (numProp("selectedIndex") > n) Props->set("selectedIndex", n);
    }
  } else {
    listY = restoreY_.value_or(0);
    Props->set("selectedIndex", 0);
  }
  restoreY_.reset();
  lastList = list;
  parkContents();

  // 4. Frame tint and border.
  engine::Color tint = toColor(prop("color"));
  tint.a = 1;
  for (int i = 1; i <= 9; ++i) frameSprite(i)->tint = tint;
  gui._AddBorder(*this);

  // 5. A new list area with the mask.
  if (slideTween_) rt.tweens.cancel(slideTween_);
  slideTween_ = 0;
  deleting_ = false;
  if (auto old = listArea()) {
    old->mask.reset();
    removeChild(11);
  }
  auto area = engine::Group::create();
  area->mask = Mask;
  insertAt(11, area);
  // Needs the area already in place with its mask set, and the sizes cached above.
  _adjustMask();

  // 6. The pool of rows.
  auto rowsGroup = engine::Group::create();
  area->insert(rowsGroup);
  // The row states must be emptied along with the rows. fillRow compares them with the record and
  // would otherwise take a picture for loaded that the new row does not have.
  rowState_.assign(static_cast<size_t>(numItems), RowState{});
  const float H = static_cast<float>(H_);
  const float iconScale = static_cast<float>(iconSize_ / iconFrame_);
  for (int k = 1; k <= numItems; ++k) {
    // Row children: 1 background, 2 colour rectangle, 3 text, 4 right icon, 5 left icon, and 6 a
    // picture when there is one. fillRow casts 2, 4 and 5 by number without checking their type,
    // so the order must not change.
    auto r = engine::Group::create();
    r->y = (k - 1) * H;
    auto bg = gui.newSprite(t->Set, t->frame("Frame_List_ItemBG"));
    bg->anchorX = bg->anchorY = 0;
    bg->xScale = W_ / static_cast<float>(F_);
    bg->yScale = H / static_cast<float>(F_);
    r->insert(bg);
    // One unit shorter than the row, so a line of the background sprite shows between coloured
    // rows.
    auto rect = engine::RectShape::create(W_, H - 1);
    rect->anchorX = rect->anchorY = 0;
    rect->strokeWidth = 0;
    rect->isVisible = false;
    r->insert(rect);
    r->insert(makeRowPart3());
    for (int side = 0; side < 2; ++side) {
      auto icon = gui.newSprite(t->SetIcons, 1);
      icon->xScale = icon->yScale = iconScale;
      icon->isVisible = false;
      r->insert(icon);
    }
    rowsGroup->insert(r);
  }
  _arrangeList();

  // 7. A changed list slides in from the side it was asked to come from.
  if (!direction.empty()) {
    // "right" means moving to the right: the rows start one width to the left and travel to 0. Any
    // other direction starts them on the right. Only x is animated, so scrolling in y still works
    // meanwhile.
    rowsGroup->x = direction == "right" ? -W_ : W_;
    engine::TweenSpec spec;
    spec.to.x = 0;
    spec.time = kSlideMs;
    slideTween_ = rt.tweenTo(rowsGroup, std::move(spec));
  }

  // 8. to 11. Frame, title, back button, edit bar, scroll bar.
  placeFrame();
  auto title = titleText();
  engine::Color tc = toColor(prop("textColor"), t->colorOf("WidgetTextColor"));
  tc.a = 1;
  title->setText(prop("caption").toText());
  title->color = tc;
  gui._WrapGadgetText(*title, W_ - F_ - 8);
  title->anchorX = 0;
  title->anchorY = 0.5f;
  title->isVisible = titled;
  title->y = static_cast<float>(F_ / 2 + t->num("WidgetTextYOffset"));
  // Centres a left-anchored text shown at half scale: half the shown width is a quarter of the
  // measured one. With W_ 300 and 160 measured, the text is 80 wide and starts at 150 - 40 = 110.
  title->x = W_ / 2 - gui._Measure(*title) / 4;
  // Title and back button outlive a redraw, so a tween from the previous one could still be
  // running and would pull them away from the values set here.
  rt.tweens.cancel(title.get());
  auto back = backButton();
  rt.tweens.cancel(back.get());
  back->setFrame(t->frame("Frame_List_BackButton"));
  if (list->ref("parentList").isTable()) {
    back->isVisible = true;
    back->alpha = 0;
    engine::TweenSpec fade;
    fade.to.alpha = 1;
    fade.time = kSlideMs;
    rt.tweenTo(back, std::move(fade));
    // A centred title that would reach under the back button slides right until it ends 4 units
    // before the edge. With W_ 200, F_ 32 and 280 measured, x is 30, less than 40, so it moves to
    // 200 - 4 - 140 = 56.
    if (title->x < F_ + 8) {
      engine::TweenSpec move;
      move.to.x = static_cast<float>(W_ - 4 - gui._Measure(*title) / 2);
      move.time = 150;
      rt.tweenTo(title, std::move(move));
    }
  } else {
    back->isVisible = false;
  }
  auto bar = barText();
  bar->color = tc;
  setBottomFrames(editing_ ? 2 : 1);
  if (editing_) {
    bar->setText(prop("readyCaption").toText());
    gui._WrapGadgetText(*bar, W_ - F_ - 8);
    bar->anchorX = 0;
    bar->anchorY = 0.5f;
    bar->x = W_ / 2 - gui._Measure(*bar) / 4;
    bar->y = static_cast<float>(Hh_ - F_ / 2 + t->num("WidgetTextYOffset"));
  }
  bar->isVisible = editing_;
  _applyScrollbar();
}

std::shared_ptr<engine::DisplayObject> List::makeRowPart3() { return engine::Group::create(); }

void List::placeFrame() {
  const float F = static_cast<float>(F_), W = W_, H = Hh_;
  struct Place {
    float x, y, ax, ay, sx, sy;
  };
  // The corners keep their size; edges stretch along one axis and the middle along both. The scale
  // is the length between the corners in frames: W 300 and F 32 give 236 / 32 = 7.375.
  const float midW = (W - 2 * F) / F, midH = (H - 2 * F) / F;
  const Place places[9] = {
      {F, F, 0, 0, midW, midH},  // middle
      {W, F, 1, 0, 1, midH},     // right
      {0, F, 0, 0, 1, midH},     // left
      {F, 0, 0, 0, midW, 1},     // top
      {F, H, 0, 1, midW, 1},     // bottom
      {W, H, 1, 1, 1, 1},        // corners: bottom right, top left, top right, bottom left
      {0, 0, 0, 0, 1, 1},
      {W, 0, 1, 0, 1, 1},
      {0, H, 0, 1, 1, 1},
  };
  for (int i = 0; i < 9; ++i) {
    auto s = frameSprite(i + 1);
    const Place& p = places[i];
    s->x = p.x;
    s->y = p.y;
    s->anchorX = p.ax;
    s->anchorY = p.ay;
    s->xScale = p.sx;
    s->yScale = p.sy;
  }
}

// Variant 1 uses the plain frame names, others append their number, so 2 gives Frame_List_B2.
// Frame sprites 5, 6 and 9 are the bottom edge and the two bottom corners in kFrameKeys.
void List::setBottomFrames(int variant) {
  Theme* t = theme();
  if (!t || !built()) return;
  const std::string suffix = variant == 1 ? "" : std::to_string(variant);
  frameSprite(5)->setFrame(t->frame("Frame_List_B" + suffix));
  frameSprite(6)->setFrame(t->frame("Frame_List_BR" + suffix));
  frameSprite(9)->setFrame(t->frame("Frame_List_BL" + suffix));
}

void List::_adjustMask() {
  auto area = listArea();
  // A mask without a width has no picture to scale, and the divisions below need one.
  if (!area || !area->mask || area->mask->width <= 0) return;
  const double F = F_;
  double visible = top_ > 0 ? Hh_ - F : Hh_;
  // The edit bar takes a whole frame from a titled list but three quarters from an untitled one.
  // With Hh_ 320, F_ 32, a title and edit mode, 256 units stay visible and the mask's centre lies
  // at 32 + 128 = 160.
  if (editing_) visible -= top_ > 0 ? F : 0.75 * F;
  engine::Mask& m = *area->mask;
  // The mask picture is stretched over the area the rows show in: inside the frame, below
  // the title bar and above the edit-mode bar.
  m.xScale = static_cast<float>((W_ - 8) / m.width);
  m.yScale = static_cast<float>(std::max(1.0, visible - 8) / m.height);
  m.x = W_ / 2;
  m.y = static_cast<float>(top_ + visible / 2);
}

// --- arranging and refilling ----------------------------------------------------------------------

void List::_arrangeList() {
  // Scrolling never moves the rows by a whole row or more: the group shifts by the fraction of a
  // row, and the items move through the pool. With H_ 32, listY -70 and no title, the group sits
  // at -6 and itemOffset is 2, so row 1 shows item 3. Callers may set listY freely, as it is first
  // brought back between listMinY and 0.
  if (!built()) return;
  auto rowsGroup = rows();
  if (!rowsGroup) return;
  if (listMinY >= 0) listY = 0;
  else if (listY > 0) {
    listY = 0;
    // Without speed, a glide that hits either end stops in the same tick.
    speedY = 0;
  } else if (listY < listMinY) {
    listY = listMinY;
    speedY = 0;
  }
  rowsGroup->y = static_cast<float>(std::floor(fmodFloor(listY, -H_)) + top_);
  // Before the early return, so the knob also follows moves too small to change the items.
  _positionScrollbar();
  itemOffset = static_cast<int>(std::floor(-listY / H_));
  if (itemOffset == lastOffset) return;
  lastOffset = itemOffset;
  for (int k = 1; k <= numItems; ++k) fillRow(k, k + itemOffset, itemRef(k + itemOffset));
}

void List::showIcon(engine::Sprite& icon, int frame, double centreX) const {
  icon.setFrame(frame);
  icon.isVisible = true;
  icon.anchorX = icon.anchorY = 0.5f;
  icon.x = static_cast<float>(centreX);
  icon.y = static_cast<float>(H_ / 2);
  icon.xScale = icon.yScale = static_cast<float>(iconSize_ / iconFrame_);
}

// Runs after the record's own icons are set and replaces them. Delete sits on the left, unless a
// picture occupies that side; then it goes to the right. The move icon is set last, so it wins the
// right side when both want it.
void List::editIcons(engine::Sprite& right, engine::Sprite& left, bool hasPicture) const {
  const double rightX = W_ - margin - iconSize_ / 2, leftX = margin + iconSize_ / 2;
  if (allowDelete_) {
    if (hasPicture) showIcon(right, deleteFrame_, rightX);
    else showIcon(left, deleteFrame_, leftX);
  }
  if (allowSort_) showIcon(right, moveFrame_, rightX);
}

// The selection colour comes before a record's own background. A row beyond the end has no item,
// so it is never painted as selected.
void List::paintRowRect(engine::RectShape& rect, const Value* item, int i, const Table* record) {
  if (item && i == static_cast<int>(numProp("selectedIndex"))) {
    rect.isVisible = true;
    rect.alpha = 1;
    rect.fill.type = engine::Paint::Type::Solid;
    rect.fill.color = selected_;
  } else {
    rect.isVisible = false;
    if (record && !disableBG_) paintBackground(rect, *record);
  }
}

void List::paintBackground(engine::RectShape& rect, const Table& record) {
  const Value& bg = record.ref("bgColor");
  rect.isVisible = true;
  if (bg.isTable()) {
    rect.fill.color = toColor(bg);
    rect.fill.type = engine::Paint::Type::Solid;
    // The fourth number of bgColor becomes the rectangle's alpha and the fill itself stays opaque;
    // otherwise the opacity would count twice.
    rect.alpha = static_cast<float>(bg[4].num(1));
    rect.fill.color.a = 1;
  } else {
    rect.alpha = 0;
  }
}

// Shows item i in pool row k; a null item blanks the row. Rows are reused, so each part must be
// set or hidden on every call, or remains of the previous item would show.
void List::fillRow(int k, int i, const Value* item) {
  auto r = row(k);
  if (!r || r->numChildren() < 5) return;
  Theme* t = theme();
  if (!t) return;
  RowState& st = rowState_[static_cast<size_t>(k - 1)];
  auto& rect = static_cast<engine::RectShape&>(*r->child(2));
  auto& right = static_cast<engine::Sprite&>(*r->child(4));
  auto& left = static_cast<engine::Sprite&>(*r->child(5));
  const Table* rec = item && item->isTable() ? item->table().get() : nullptr;

  // 1. Selection and background colour.
  paintRowRect(rect, item, i, rec);

  // 2. Icons and picture of a record.
  auto dropPicture = [&] {
    if (r->numChildren() >= 6) r->removeChild(6);
    st.image.clear();
    st.imageSize = 0;
  };
  double pictureSize = 0;
  if (rec) {
    const int iconR = static_cast<int>(rec->ref("iconR").num()), iconL = static_cast<int>(rec->ref("iconL").num());
    if (iconR > 0) showIcon(right, iconR, W_ - margin - iconSize_ / 2);
    else right.isVisible = false;
    if (iconL > 0) showIcon(left, iconL, margin + iconSize_ / 2);
    else left.isVisible = false;
    const std::string& image = rec->ref("image").text();
    const double size = rec->ref("imageSize").num(iconSize_);
    // The picture is made again only when its name or size differs from what this row last held,
    // so refilling a row with the same picture loads nothing.
    if (image != st.image || size != st.imageSize) {
      dropPicture();
      st.image = image;
      st.imageSize = size;
      if (!image.empty()) {
        const std::string& dir = rec->ref("baseDir").text();
        std::string path = dir;
        if (!path.empty() && path.back() != '/') path += '/';
        path += image;
        auto pic = engine::Image::create(g().runtime().resources, path, static_cast<float>(size),
                                         static_cast<float>(size));
        pic->x = static_cast<float>(size / 2 + margin);
        pic->y = static_cast<float>(H_ / 2);
        r->insert(pic);
      }
    }
    if (r->numChildren() >= 6) pictureSize = st.imageSize;
    // 3. Edit mode.
    if (editing_) editIcons(right, left, pictureSize > 0);
  } else {
    right.isVisible = left.isVisible = false;
    if (r->numChildren() >= 6 || !st.image.empty()) dropPicture();
  }

  // 4. Text width.
  float width = static_cast<float>(std::ceil((W_ - 8) / 4) * 4);
  // Each shown icon takes its size plus 16 from the text width. With W_ 300 the width starts at
  // 292, and a right icon of 28 leaves 248. A picture and a left icon share the same side, so only
  // the picture counts when both are there.
  if (right.isVisible) width -= static_cast<float>(iconSize_ + 16);
  if (pictureSize > 0) width -= static_cast<float>(pictureSize + 16);
  else if (left.isVisible) width -= static_cast<float>(iconSize_ + 16);
  width = std::max(width, 1.0f);

  // 5. Text (one object a row; a changed text or width redraws it).
  static const std::string blank = " ";
  std::string scratch;
  // Points at the item's own text to spare a copy per refill. Numbers are converted into scratch,
  // which must therefore live as long as this pointer is used. Rows without a caption get a blank,
  // which overwrites the old text.
  const std::string* caption = &blank;
  if (rec) {
    const Value& c = rec->ref("caption");
    if (c.isText() && !c.text().empty()) caption = &c.text();
    else if (c.isNumber()) caption = &(scratch = c.toText());
  } else if (item) {
    if (item->isText()) caption = &item->text();
    else caption = &(scratch = item->toText());
  }
  auto txt = std::dynamic_pointer_cast<engine::Text>(r->child(3));
  if (!txt) {
    txt = engine::Text::create(g().runtime().fonts, *caption, t->text("WidgetFont"), static_cast<float>(numProp("fontSize")),
                               width);
    txt->anchorX = 0;
    txt->anchorY = 0.5f;
    // Removing and inserting at 3 keeps the icons at 4 and 5.
    r->removeChild(3);
    r->insertAt(3, txt);
  } else {
    txt->setText(*caption);
    txt->setBoxWidth(width);
  }
  st.textWidth = width;

  // 6. Colour.
  engine::Color colour = itemText_;
  if (rec && rec->ref("textColor").isTable()) {
    colour = toColor(rec->ref("textColor"));
    colour.a = 1;
  }
  txt->color = colour;

  // 7. Position.
  double x = margin;
  // The picture is centred half its size after the margin, so the text starts 4 units past its
  // right edge: margin 12 and size 40 give 56.
  if (pictureSize > 0) x = pictureSize / 2 + margin + pictureSize / 2 + 4;
  else if (left.isVisible) x = margin + iconSize_ + 4;
  txt->x = static_cast<float>(x);
  txt->y = static_cast<float>(H_ / 2);
}

// --- scroll bar -----------------------------------------------------------------------------------

void List::_applyScrollbar() {
  // Rebuilds track and knob for the current size and item count. With "never" the group stays
  // empty.
  auto sb = scrollbarGroup();
  if (!sb) return;
  sb->clear();
  const std::string mode = prop("scrollbar").toText();
  if (mode == "never") return;
  const int n = count();
  double b = top_ > 0 ? Hh_ - F_ - 8 : Hh_ - 8;
  if (editing_) b -= F_;
  b = std::max(b, 1.0);
  // The knob's share of the track is pool rows to items: 12 rows for 48 items give a quarter, 78
  // units of a 312 track. An empty list gets a full-length knob. For 1000 items the share would be
  // under 4 units, so kMinKnob applies, though never beyond the track's own length.
  double r = n > 0 ? static_cast<double>(numItems) / n : 1;
  r = std::min(r, 1.0);
  if (r <= 0) r = 0.001;
  sb->x = W_ - 8;
  sb->y = static_cast<float>(top_ > 0 ? F_ + 2 : 2);
  auto track = engine::RectShape::create(4, static_cast<float>(b));
  track->anchorX = track->anchorY = 0;
  const engine::Color bg = toColor(prop("scrollbarBGColor"), {0, 0, 0, 0.5f});
  track->fill = engine::Paint::solid({bg.r, bg.g, bg.b, static_cast<float>(prop("scrollbarAlpha").num(1))});
  sb->insert(track);
  // A very long list would get a knob too short to see: it keeps a length that shows.
  auto knob = engine::RectShape::create(4, static_cast<float>(std::min(b, std::max(b * r, kMinKnob))));
  knob->anchorX = knob->anchorY = 0;
  engine::Color kc = toColor(prop("scrollbarColor"));
  kc.a = kKnobAlpha;
  knob->fill = engine::Paint::solid(kc);
  sb->insert(knob);
  sb->isVisible = false;
  if (mode == "onScroll") sb->alpha = 0;
  // "always" means from the start, not only after the first scroll.
  if (mode == "always") _positionScrollbar();
}

void List::_positionScrollbar(bool hide) {
  auto sb = scrollbarGroup();
  if (!sb || !Props) return;
  const Value& mode = Props->ref("scrollbar");
  const bool never = mode.absent() || mode.text() == "never";
  if (never || hide) {
    sb->alpha = 0;
    return;
  }
  const bool always = mode.text() == "always";
  // In "onScroll" mode the bar appears only while isSliding is set, so callers must set it before
  // _arrangeList.
  if (!always && !(mode.text() == "onScroll" && isSliding)) return;
  if (sb->numChildren() < 2) return;
  // Stops a fade begun by fadeScrollbar, which would otherwise go on dimming the bar just shown.
  g().runtime().tweens.cancel(sb.get());
  sb->isVisible = true;
  sb->alpha = 1;
  auto& track = static_cast<engine::RectShape&>(*sb->child(1));
  auto& knob = static_cast<engine::RectShape&>(*sb->child(2));
  // The knob's travel is what the track has left over: 312 - 78 = 234. Halfway down, with listY
  // -176 of -352, it stands at 117.
  const double lowest = track.h - knob.h;
  // A list that fits has nothing to scroll: its knob rests at the top.
  const double at = listMinY < 0 ? std::clamp(listY / listMinY, 0.0, 1.0) : 0;
  knob.y = static_cast<float>(at * lowest);
}

void List::fadeScrollbar() {
  auto sb = scrollbarGroup();
  if (!sb || prop("scrollbar").toText() == "always") return;
  engine::TweenSpec spec;
  spec.to.alpha = 0;
  spec.time = 300;
  g().runtime().tweenTo(sb, std::move(spec));
}

// --- scrolling and selection --------------------------------------------------------------------

void List::scrollBy(double count) {
  if (!built()) return;
  // Positive counts scroll down, and the result snaps to a whole row, rounding further down. With
  // H_ 32 and listY -70, a count of 1 gives -102 / 32, floored to -4, so -128.
  listY = std::floor((listY - count * H_) / H_) * H_;
  _arrangeList();
}

void List::scrollTo(double number) {
  if (!built()) return;
  // Puts the given item at the top: 1 gives 0 and 5 gives -4 rows. Near the end _arrangeList
  // limits this, so the item may stay lower.
  listY = -(number - 1) * H_;
  _arrangeList();
}

// Numbers are floored and limited to 0..count(), where 0 clears the selection. An item that
// refuses selection leaves the old one in place. The list does not scroll to the new item.
void List::setIndex(double number) {
  if (!built()) return;
  const int n = count();
  int i = static_cast<int>(std::clamp(std::floor(number), 0.0, static_cast<double>(n)));
  if (i > 0 && !selectable(itemRef(i))) return;
  Props->set("selectedIndex", i);
  // The offset has not changed, so without this the rows would not be repainted.
  lastOffset = -1;
  _arrangeList();
}

void List::stopGlide() {
  if (Timer) g().runtime().timers.cancel(Timer);
  Timer = 0;
}

// One step of the glide: move, slow down, redraw. With the default factor 0.92 a speed of 10 drops
// below 0.1 after 56 ticks, which ends the timer and fades the bar.
void List::glideTick() {
  if (!built()) {
    stopGlide();
    return;
  }
  isSliding = true;
  listY += speedY;
  speedY *= Props->ref("slideOut").num(0.92);
  _arrangeList();
  if (std::fabs(speedY) < 0.1) {
    stopGlide();
    isSliding = false;
    fadeScrollbar();
  }
}

bool List::wheel(const engine::WheelEvent& e) {
  if (!built() || e.dy == 0 || listMinY >= 0 || prop("noScroll").isTrue()) return false;
  stopGlide();
  speedY = 0;
  // Three rows per unit of dy; a positive dy moves towards the top.
  listY += e.dy * 3 * H_;
  isSliding = true;
  _arrangeList();
  isSliding = false;
  fadeScrollbar();
  return true;
}

void List::callLater(const char* callback, TablePtr record) {
  // The list may be destroyed during the delay, so the timer holds it weakly and checks alive() as
  // well. The callback is looked up by name only when it fires, so one replaced in the meantime is
  // the one called.
  std::weak_ptr<List> weak = std::static_pointer_cast<List>(self());
  const std::string key = callback;
  g().runtime().after(kCallbackDelayMs, [weak, key, record] {
    auto l = weak.lock();
    if (l && l->alive()) l->prop(key)(Value(record));
  });
}

}  // namespace glasswing
