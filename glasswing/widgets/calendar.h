#pragma once
// The calendar: one month as a grid of six weeks under a header that names the month and
// year and carries buttons to step a year or a month back and forward. Touching a day of
// the shown month selects it; days of the neighbouring months are shown greyed and select
// nothing. The application may attach a day info record to any date: it colours the cell
// or the number, puts an icon on the cell, and comes back in the events.
//
// Fixed size 7F by 7.5F (F the theme's widgetFrameSize): header band F high, weekday band
// F / 2, then 6 rows of F-by-F cells. Texts are made at twice `fontSize` and shown smaller
// (numbers at half, weekday names at 0.4), so a fontSize near 14 suits 40-unit cells.
//
// Properties read beyond the common ones:
//   day, month, year   the selected date and the shown month; today's when absent.
//   startMonday        bool, default false: weeks begin on Monday instead of Sunday.
//   highlightWeekend   bool, default false: weekend numbers drawn with full red.
//   monthNames         list of 12 texts, default in the toolkit's `language` ("JANUARY"…
//                      or "JANUAR"…).
//   dayNames           list of 7 texts, Sunday first, default in the toolkit's language
//                      ("SUN"… or "SO"…).
//   textColor          {r, g, b[, a]}, default the theme's CalendarTextColor: every text.
//   monthYearColor, dayNamesColor  {r, g, b[, a]}: those texts instead of textColor.
//   markerColor        {r, g, b[, a]}: tint of the day marker; green until one is given.
//   buttonPressed      written: what the last press hit, "Y-", "M-", "M+", "Y+", "DAY" or "".
// A colour without alpha is opaque. Events: onPress and onRelease records also carry
// buttonPressed, day, month, year (after the touch took effect) and dayInfo (the selected
// date's record, or nil).
//
// Day info record (made by the application): bgColor {r, g, b} the cell, textColor
// {r, g, b[, a]} the number, icon a frame of the theme's icon sheet; any other fields.
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "engine/display/group.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

/// Days of a month (1..12) in the Gregorian calendar: February has 29 in years divisible
/// by 4 and either not by 100 or by 400.
int daysInMonth(int year, int month);
/// Weekday of the month's 1st, 0 for Sunday to 6 for Saturday.
int firstWeekday(int year, int month);

struct CalendarDate {
  int day = 1, month = 1, year = 1970;
  bool operator<(const CalendarDate& o) const { return std::tie(year, month, day) < std::tie(o.year, o.month, o.day); }
  bool operator==(const CalendarDate& o) const = default;
};

class Calendar : public Widget {
public:
  static std::shared_ptr<Calendar> create() { return std::shared_ptr<Calendar>(new Calendar()); }

  /// Today's local date, taken when the calendar is made (nullopt once destroyed).
  std::optional<CalendarDate> date;
  /// Day info records by date.
  std::map<CalendarDate, Value> dayInfos;
  int cols = 7, rows = 6;
  /// Width and height of the whole calendar, its own units (7F and 7.5F).
  float gridW = 0, gridH = 0;

  // Children, in this order: 1 border layer; 2 header left cap, 3 middle, 4 right cap;
  // 5 month-and-year text; 6 year back, 7 month back, 8 month forward, 9 year forward;
  // 10 weekday group (7 texts); 11 cell group, 12 number group, 13 icon group (42 each,
  // row by row); 14 day marker.
  std::shared_ptr<engine::Text> monthYearText() const { return std::dynamic_pointer_cast<engine::Text>(child(5)); }
  /// Buttons 1 to 4: year back, month back, month forward, year forward.
  std::shared_ptr<engine::Sprite> button(int i) const { return std::dynamic_pointer_cast<engine::Sprite>(child(5 + i)); }
  std::shared_ptr<engine::Group> weekdays() const { return std::dynamic_pointer_cast<engine::Group>(child(10)); }
  std::shared_ptr<engine::Group> cells() const { return std::dynamic_pointer_cast<engine::Group>(child(11)); }
  std::shared_ptr<engine::Group> numbers() const { return std::dynamic_pointer_cast<engine::Group>(child(12)); }
  std::shared_ptr<engine::Group> icons() const { return std::dynamic_pointer_cast<engine::Group>(child(13)); }
  std::shared_ptr<engine::Sprite> marker() const { return std::dynamic_pointer_cast<engine::Sprite>(child(14)); }
  /// The number text of cell i (1..42, row by row).
  std::shared_ptr<engine::Text> numberText(int i) const;
  /// The month (1..12) cell i belongs to, as last drawn.
  int cellMonth(int i) const { return i >= 1 && i <= 42 ? cellMonths_[static_cast<size_t>(i - 1)] : 0; }
  /// The date cell i shows, as last drawn.
  CalendarDate cellDate(int i) const { return i >= 1 && i <= 42 ? cellDates_[static_cast<size_t>(i - 1)] : CalendarDate{}; }

  void _create() override;
  void _update() override;
  void _drawPressed(const TablePtr& event) override;
  void _drawReleased(const TablePtr& event) override;

  /// Selects a date and redraws; each absent part comes from `date`.
  void setDate(std::optional<int> day = {}, std::optional<int> month = {}, std::optional<int> year = {});
  /// A new record {day, month, year}.
  TablePtr getDate() const;
  /// Stores a day info record for a date; it shows at the next redraw.
  void setDayInfo(int day, int month, int year, Value info);
  /// Empties dayInfos, drops `date`, removes the widget.
  void destroy() override;

private:
  Calendar() = default;
  Value infoFor(const CalendarDate& d) const;
  /// "Y-", "M-", "M+", "Y+" for a point in the header band, else "".
  std::string buttonAt(double lx) const;
  void copyFields(const TablePtr& event) const;
  void popIn(const std::shared_ptr<engine::DisplayObject>& o, float to);
  int cellMonths_[42] = {};
  CalendarDate cellDates_[42] = {};
};

}  // namespace glasswing
