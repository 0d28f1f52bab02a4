/*
 * Shows one month as a grid of day cells under a title with four step buttons, and lets the user
 * pick a day or move by month or year. _create builds the children once; _update fills them from
 * the day, month and year properties, which hold the current choice. While filling, _update
 * records the date behind each cell, and _drawPressed looks up touches there. A press picks a day
 * at once, but a step button takes effect on release, through another _update. Day infos are kept
 * by date and read during _update.
 */
#include "glasswing/widgets/calendar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {

// Six weeks are needed: a 31-day month that starts in the last column takes 6 + 31 = 37 cells,
// more than five rows hold.
constexpr int kCells = 42;
constexpr double kPopMs = 150;
constexpr float kPopFrom = 0.1f;
constexpr float kNumberScale = 0.5f, kWeekdayScale = 0.4f, kMarkerScale = 1.25f, kPressedButton = 0.75f;
constexpr engine::Color kOtherMonthGrey{0.7f, 0.7f, 0.7f, 1};
constexpr float kOtherMonthShade = 0.7f;

const char* const kMonthsEn[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                   "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kMonthsDe[12] = {"JANUAR", "FEBRUAR", "MÄRZ",     "APRIL",   "MAI",      "JUNI",
                                   "JULI",   "AUGUST",  "SEPTEMBER", "OKTOBER", "NOVEMBER", "DEZEMBER"};
// Sunday comes first in both lists, whatever startMonday says; _update rotates the index instead.
// Day names given by the caller are read in the same order.
const char* const kDaysEn[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const kDaysDe[7] = {"SO", "MO", "DI", "MI", "DO", "FR", "SA"};

// Pushed entries count from 1, so month 1 finds "JANUARY" without an offset.
TablePtr listOf(const char* const* names, int n) {
  auto t = Table::make();
  for (int i = 0; i < n; ++i) t->push(names[i]);
  return t;
}

// A colour list with fewer than four numbers gets alpha 1, while one with four keeps its own
// alpha.
engine::Color opaque(const Value& v, engine::Color otherwise) {
  engine::Color c = toColor(v, otherwise);
  if (v.isTable() && v.table()->size() < 4) c.a = 1;
  return c;
}

// wallClock, when set, replaces the system clock. tm_mon counts from 0 and tm_year from 1900,
// hence the two additions. If the conversion fails, the result is a default CalendarDate.
CalendarDate today(Glasswing& g) {
  const std::time_t now = g.wallClock ? g.wallClock() : std::time(nullptr);
  std::tm lt{};
  if (!localtime_r(&now, &lt)) return {};
  return {lt.tm_mday, lt.tm_mon + 1, lt.tm_year + 1900};
}

}  // namespace

// Returns 0 for a month outside 1 to 12. Century years are leap only when divisible by 400: 2000
// has a 29 February, 1900 does not.
int daysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : days[month - 1];
}

// Returns the weekday of the first of the month, 0 for Sunday to 6 for Saturday. March 2024: 2024
// + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
int firstWeekday(int year, int month) {
  // Sakamoto's method: whole Gregorian years before the month, plus the month's offset.
  static const int offset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12) return 0;
  // January and February count with the year before, so that a leap day affects only the months
  // after it. The wider type keeps the subtraction from overflowing at the smallest int.
  const long long y = month < 3 ? year - 1LL : year;
  // C++ division rounds toward zero, so negative years are shifted first to round down: for y =
  // -1, (-1 - 3) / 4 gives -1, where -1 / 4 would give 0.
  const long long floorDiv4 = (y >= 0 ? y : y - 3) / 4, floorDiv100 = (y >= 0 ? y : y - 99) / 100,
                  floorDiv400 = (y >= 0 ? y : y - 399) / 400;
  const long long w = (y + floorDiv4 - floorDiv100 + floorDiv400 + offset[month - 1] + 1) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

std::shared_ptr<Calendar> Glasswing::NewCalendar(TablePtr props) {
  auto w = Calendar::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!_BeginWidget(w, "NewCalendar", props, TYPE_CALENDAR, 7 * F, 7.5 * F, 7 * F, 7.5 * F)) return nullptr;
  // Must be set before _create, whose _update takes missing day, month and year properties from
  // it.
  w->date = today(*this);
  w->attachTouch(true);
  w->_create();
  print("--> Widgets.NewCalendar(): Created new widget '" + w->name() + "'.");
  return w;
}

std::shared_ptr<engine::Text> Calendar::numberText(int i) const {
  auto g = numbers();
  return g ? std::dynamic_pointer_cast<engine::Text>(g->child(i)) : nullptr;
}

void Calendar::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  cols = 7;
  rows = 6;
  gridW = 7 * F;
  // One frame size for the title row, half of one for the weekday names and six for the cells.
  // With F = 40 the calendar is 280 by 300.
  gridH = 6 * F + 1.5f * F;
  const bool de = g.language == "de";
  if (prop("startMonday").isNil()) Props->set("startMonday", false);
  if (prop("highlightWeekend").isNil()) Props->set("highlightWeekend", false);
  // The language matters only while no table is set. Once filled in, the names count as given, so
  // a later _create keeps them even if the language has changed.
  if (!prop("monthNames").isTable()) Props->set("monthNames", listOf(de ? kMonthsDe : kMonthsEn, 12));
  if (!prop("dayNames").isTable()) Props->set("dayNames", listOf(de ? kDaysDe : kDaysEn, 7));

  clear();
  insert(engine::Group::create());
  auto l = g.newSprite(t->Set, t->frame("Frame_Calendar_L"));
  l->anchorX = l->anchorY = 0;
  l->yScale = 1.5f;
  insert(l);
  auto m = g.newSprite(t->Set, t->frame("Frame_Calendar_M"));
  m->anchorX = m->anchorY = 0;
  m->x = F;
  m->xScale = (gridW - 2 * F) / F;
  m->yScale = 1.5f;
  insert(m);
  auto r = g.newSprite(t->Set, t->frame("Frame_Calendar_R"));
  r->anchorX = 1;
  r->anchorY = 0;
  r->x = gridW;
  r->yScale = 1.5f;
  insert(r);
  insert(makeCaptionText("", t->text("WidgetFont")));
  // Left to right: year back, month back, month on, year on. _drawPressed numbers the buttons in
  // this order. The two on the right reuse the left ones' frames, mirrored by a negative xScale.
  const std::pair<const char*, float> buttons[] = {{"Frame_Calendar_ButtonYear", F / 2},
                                                   {"Frame_Calendar_ButtonMonth", 1.5f * F},
                                                   {"Frame_Calendar_ButtonMonth", gridW - 1.5f * F},
                                                   {"Frame_Calendar_ButtonYear", gridW - F / 2}};
  for (int i = 0; i < 4; ++i) {
    auto b = g.newSprite(t->Set, t->frame(buttons[i].first));
    b->anchorX = b->anchorY = 0.5f;
    b->x = buttons[i].second;
    b->y = F / 2;
    if (i >= 2) b->xScale = -1;
    insert(b);
  }
  auto wd = engine::Group::create();
  wd->y = F;
  for (int i = 0; i < 7; ++i) wd->insert(makeCaptionText("", t->text("WidgetFont")));
  insert(wd);
  // Three parallel groups share one index per day and one origin below the header. Keeping them
  // apart draws all numbers above all cells, and all icons above both.
  auto cellGroup = engine::Group::create(), numberGroup = engine::Group::create(), iconGroup = engine::Group::create();
  cellGroup->y = numberGroup->y = iconGroup->y = 1.5f * F;
  const float iconScale = F / 2 / static_cast<float>(t->num("iconFrameSize", 1));
  for (int i = 0; i < kCells; ++i) {
    const int row = i / 7, col = i % 7;
    auto cell = g.newSprite(t->Set, t->frame("Frame_Calendar_Item"));
    cell->anchorX = cell->anchorY = 0.5f;
    cell->x = F / 2 + col * F;
    cell->y = F / 2 + row * F;
    cellGroup->insert(cell);
    numberGroup->insert(makeCaptionText("", t->text("WidgetFont")));
    auto ic = g.newSprite(t->SetIcons, 1);
    ic->anchorX = ic->anchorY = 0;
    ic->setScale(iconScale, iconScale);
    // The icon starts two units up and left of the cell's centre and is half a frame wide, so it
    // sits in the lower right, away from the number in the upper left.
    ic->x = F / 2 + col * F - 2;
    ic->y = F / 2 + row * F - 2;
    ic->isVisible = false;
    iconGroup->insert(ic);
  }
  insert(cellGroup);
  insert(numberGroup);
  insert(iconGroup);
  auto mk = g.newSprite(t->Set, t->frame("Frame_Calendar_Marker"));
  mk->anchorX = mk->anchorY = 0.5f;
  mk->setScale(kMarkerScale, kMarkerScale);
  mk->tint = {0, 1, 0, 1};
  insert(mk);
  _update();
  fadeInOnce();
}

// A date without an entry gives an empty Value, so the table and number checks on its fields fail
// and the defaults apply.
Value Calendar::infoFor(const CalendarDate& d) const {
  auto it = dayInfos.find(d);
  return it == dayInfos.end() ? Value() : it->second;
}

void Calendar::popIn(const std::shared_ptr<engine::DisplayObject>& o, float to) {
  auto& rt = gui().runtime();
  // A tween from an earlier update may still be running; left alone, it would compete with the new
  // one for the scale.
  rt.tweens.cancel(o.get());
  o->setScale(kPopFrom, kPopFrom);
  engine::TweenSpec spec;
  spec.to.xScale = to;
  spec.to.yScale = to;
  spec.time = kPopMs;
  rt.tweenTo(o, std::move(spec));
}

void Calendar::_update() {
  if (!alive() || numChildren() < 14) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  applyAlphaAndScale();
  auto S = shape();
  const bool resized = S->get("w").num() != gridW || S->get("h").num() != gridH;
  S->set("w", gridW);
  S->set("h", gridH);
  // The size rules divide the fixed size by `scale`; a place given as a word ("center",
  // "right") must follow the size the calendar really has.
  if (resized) g._SetPos(*this);
  g._AddBorder(*this);

  const CalendarDate now = date.value_or(CalendarDate{});
  if (prop("day").absent()) Props->set("day", now.day);
  if (prop("month").absent()) Props->set("month", now.month);
  if (prop("year").absent()) Props->set("year", now.year);
  // The month is clamped before it is used: outside 1 to 12 daysInMonth returns 0, and the clamp
  // of the day below needs an upper limit of at least 1.
  const int month = std::clamp(static_cast<int>(numProp("month")), 1, 12);
  const int year = static_cast<int>(numProp("year"));
  Props->set("month", month);
  const int first = firstWeekday(year, month), n = daysInMonth(year, month);
  // Stepping from 31 January to February 2023 makes the day 28. The clamped value is written back,
  // so moving on to March stays at 28.
  const int day = std::clamp(static_cast<int>(numProp("day")), 1, n);
  Props->set("day", day);

  const engine::Color text = opaque(prop("textColor"), t->colorOf("CalendarTextColor", {0.2f, 0.2f, 0.2f, 1}));
  auto my = monthYearText();
  my->setText(prop("monthNames")[month].toText() + " " + std::to_string(year));
  my->anchorX = my->anchorY = 0.5f;
  my->setScale(0.5f, 0.5f);
  my->x = gridW / 2;
  my->y = F / 2 + static_cast<float>(t->num("WidgetTextYOffset"));
  my->color = prop("monthYearColor").isTable() ? opaque(prop("monthYearColor"), text) : text;

  const bool monday = prop("startMonday").isTrue();
  const engine::Color dayNamesColor = prop("dayNamesColor").isTable() ? opaque(prop("dayNamesColor"), text) : text;
  auto wd = weekdays();
  for (int i = 1; i <= 7; ++i) {
    auto name = std::dynamic_pointer_cast<engine::Text>(wd->child(i));
    // With a Monday start, column 1 reads entry 2 and column 7 reads 7 % 7 + 1 = 1, Sunday.
    // Otherwise column and entry are the same.
    const int entry = (monday ? i : i - 1) % 7 + 1;
    name->setText(prop("dayNames")[entry].toText());
    name->anchorX = name->anchorY = 0.5f;
    name->setScale(kWeekdayScale, kWeekdayScale);
    name->x = F / 2 + (i - 1) * F;
    name->y = name->height() * kWeekdayScale - 4;
    name->color = dayNamesColor;
  }

  const int prevMonth = month == 1 ? 12 : month - 1, prevYear = month == 1 ? year - 1 : year;
  const int p = daysInMonth(prevYear, prevMonth);
  // d is the day number in the first cell; zero and below mean the end of the previous month.
  // March 2024 starts on a Friday (first = 5), so d = -4 and five cells precede day 1. With a
  // Monday start d = -3, leaving four. A month starting on Sunday then needs six, so d = -5.
  int d = 1 - first;
  if (monday) d = first == 0 ? d - 6 : d + 1;
  int cellMonth = prevMonth, cellYear = prevYear;
  const bool weekend = prop("highlightWeekend").isTrue();
  auto cellGroup = cells(), numberGroup = numbers(), iconGroup = icons();
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 7; ++c) {
      const int i = (r - 1) * 7 + c;
      // Reaching day 1 moves on a month: the first time from the previous month to the shown one,
      // the second time to the next. If the shown month starts in the first cell, the first switch
      // happens right there.
      if (d == 1) {
        if (cellMonth == prevMonth && !(cellMonth == month && cellYear == year)) {
          cellMonth = month;
          cellYear = year;
        } else if (cellMonth == month && cellYear == year) {
          cellMonth = month == 12 ? 1 : month + 1;
          cellYear = month == 12 ? year + 1 : year;
        }
      }
      const bool shown = cellMonth == month && cellYear == year;
      // Days of the previous month count back from its length p: for March 2024, d = -4 gives 29 -
      // 4 = 25 February.
      const CalendarDate cd{d > 0 ? d : p + d, cellMonth, cellYear};
      cellMonths_[i - 1] = cellMonth;
      cellDates_[i - 1] = cd;
      const Value info = infoFor(cd);

      auto cell = cellGroup->child(i);
      engine::Color bg = shown ? engine::Color{1, 1, 1, 1} : kOtherMonthGrey;
      if (info["bgColor"].isTable()) {
        bg = toColor(info["bgColor"]);
        if (!shown) bg = {bg.r * kOtherMonthShade, bg.g * kOtherMonthShade, bg.b * kOtherMonthShade, 1};
      }
      bg.a = 1;
      cell->tint = bg;
      popIn(cell, 1);

      auto num = std::dynamic_pointer_cast<engine::Text>(numberGroup->child(i));
      num->setText(std::to_string(cd.day));
      num->anchorX = num->anchorY = 0.5f;
      // The number is drawn at half scale around its centre, so a quarter of its unscaled width is
      // half its drawn width. That puts its left edge four units inside the cell.
      num->x = (c - 1) * F + num->width() / 4 + 4;
      num->y = (r - 1) * F + num->height() / 4 + 4;
      engine::Color nc = info["textColor"].isTable() ? opaque(info["textColor"], text) : text;
      const bool weekendColumn = monday ? (c == 6 || c == 7) : (c == 1 || c == 7);
      // Only the red part is raised, so the weekend colour still depends on the text colour it
      // starts from.
      if (weekend && weekendColumn) nc.r = 1;
      num->color = nc;
      num->alpha = shown ? 1.0f : 0.75f;
      popIn(num, kNumberScale);

      auto ic = std::dynamic_pointer_cast<engine::Sprite>(iconGroup->child(i));
      const Value icon = info["icon"];
      if (icon.isNumber() && icon.num() > 0) {
        ic->setFrame(static_cast<int>(icon.num()));
        ic->alpha = shown ? 1.0f : 0.5f;
        ic->isVisible = true;
      } else {
        ic->isVisible = false;
      }

      if (shown && d == day) {
        auto mk = marker();
        mk->x = F / 2 + (c - 1) * F;
        // The marker is a direct child of the calendar, not of the cell group, so the group's
        // offset of 1.5 F has to be added here.
        mk->y = F / 2 + (r - 1) * F + 1.5f * F;
        if (prop("markerColor").isTable()) mk->tint = opaque(prop("markerColor"), {0, 1, 0, 1});
      }
      ++d;
      // After the last day the count restarts, and the next cell then switches to the following
      // month. Leading cells are not affected, because shown is false for them.
      if (shown && d > n) d = 1;
    }
  }
  if (!prop("blend").absent()) {
    const engine::BlendMode b = toBlend(prop("blend").toText());
    // Blend is set on the groups' children as well as on the direct children. The border layer,
    // child 1, is left out.
    for (int i = 2; i <= 14; ++i) {
      child(i)->blend = b;
      if (auto grp = std::dynamic_pointer_cast<engine::Group>(child(i)))
        for (const auto& c : grp->children()) c->blend = b;
    }
  }
}

// Splits the title row into strips one frame wide: with F = 40 and a width of 280, "M+" covers 200
// to 240 and "Y+" 240 to 280. The title between them gives an empty string.
std::string Calendar::buttonAt(double lx) const {
  const Theme* t = theme();
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (lx < F) return "Y-";
  if (lx > F && lx < 2 * F) return "M-";
  if (lx > gridW - 2 * F && lx < gridW - F) return "M+";
  if (lx > gridW - F && lx < gridW) return "Y+";
  return "";
}

// Puts the current choice and the info stored for that day into the event, so whoever receives it
// need not ask the calendar.
void Calendar::copyFields(const TablePtr& event) const {
  if (!event || !Props) return;
  for (const char* k : {"buttonPressed", "day", "month", "year"}) event->set(k, prop(k));
  event->set("dayInfo", infoFor({static_cast<int>(numProp("day")), static_cast<int>(numProp("month")),
                                 static_cast<int>(numProp("year"))}));
}

void Calendar::_drawPressed(const TablePtr& event) {
  if (!alive() || numChildren() < 14 || !event) return;
  Theme* t = theme();
  if (!t) return;
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  // Cleared first, so a press that hits nothing leaves an empty name and the release that follows
  // steps nowhere.
  Props->set("buttonPressed", "");
  const double lx = event->get("lx").num(), ly = event->get("ly").num();
  if (ly <= F) {
    const std::string b = buttonAt(lx);
    Props->set("buttonPressed", b);
    const int index = b == "Y-" ? 1 : b == "M-" ? 2 : b == "M+" ? 3 : b == "Y+" ? 4 : 0;
    // The right-hand buttons are mirrored, so their x scale has to stay negative while they
    // shrink.
    if (index > 0) button(index)->setScale(index >= 3 ? -kPressedButton : kPressedButton, kPressedButton);
  } else if (ly > 1.5 * F) {
    // floor keeps a touch just left of the grid out: -0.2 becomes column -1 and is rejected, where
    // a plain cast would give column 0.
    const int col = static_cast<int>(std::floor(lx / F)), row = static_cast<int>(std::floor((ly - 1.5 * F) / F));
    if (col >= 0 && col < 7 && row >= 0 && row < 6) {
      const int i = row * 7 + col + 1;
      // Days of the neighbouring months can't be picked. The arrays count from 0, the cells from
      // 1.
      if (cellMonths_[i - 1] == static_cast<int>(numProp("month")) && cellDates_[i - 1].year == static_cast<int>(numProp("year"))) {
        Props->set("day", cellDates_[i - 1].day);
        // Moving the marker here avoids a full _update, which would replay the pop-in of all the
        // cells.
        auto mk = marker();
        mk->x = F / 2 + col * F;
        mk->y = F / 2 + row * F + 1.5f * F;
        Props->set("buttonPressed", "DAY");
      }
    }
  }
  copyFields(event);
}

void Calendar::_drawReleased(const TablePtr& event) {
  if (!alive() || numChildren() < 14) return;
  Theme* t = theme();
  if (!t) return;
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  // Resets all four buttons, since the finger may have left the one it pressed.
  for (int i = 1; i <= 4; ++i) button(i)->setScale(i >= 3 ? -1.0f : 1.0f, 1.0f);
  if (event) {
    const double lx = event->get("lx").num(), ly = event->get("ly").num();
    const std::string pressed = prop("buttonPressed").toText();
    // A step counts only if the finger lifts over the button it went down on; sliding off cancels
    // it.
    if (ly > 0 && ly <= F && !pressed.empty() && pressed != "DAY" && buttonAt(lx) == pressed) {
      int month = static_cast<int>(numProp("month")), year = static_cast<int>(numProp("year"));
      if (pressed == "Y-") --year;
      else if (pressed == "Y+") ++year;
      else if (pressed == "M-" && --month < 1) {
        month = 12;
        --year;
      } else if (pressed == "M+" && ++month > 12) {
        month = 1;
        ++year;
      }
      Props->set("month", month);
      Props->set("year", year);
      _update();
      if (!alive()) return;
    }
  }
  // Comes after the step, so the event carries the new month and year and the clamped day.
  copyFields(event);
}

// Parts left out come from the date stored at creation, not from the one on display. _update then
// brings month and day into range.
void Calendar::setDate(std::optional<int> day, std::optional<int> month, std::optional<int> year) {
  if (!alive()) return;
  const CalendarDate now = date.value_or(CalendarDate{});
  Props->set("day", day.value_or(now.day));
  Props->set("month", month.value_or(now.month));
  Props->set("year", year.value_or(now.year));
  _update();
}

TablePtr Calendar::getDate() const {
  return Table::make({{"day", prop("day")}, {"month", prop("month")}, {"year", prop("year")}});
}

// Replaces earlier info for the same date. Nothing is redrawn here; the change shows at the next
// _update.
void Calendar::setDayInfo(int day, int month, int year, Value info) {
  dayInfos[CalendarDate{day, month, year}] = std::move(info);
}

void Calendar::destroy() {
  dayInfos.clear();
  date.reset();
  Widget::destroy();
}

}  // namespace glasswing
