// The calendar: its grid against the C library's own date conversion for every month of
// 1900 to 2100, today's date through the toolkit's clock, selection by touch, stepping
// months and years, day info records on screen and in the events, both languages.
#include "glasswing/widgets/calendar.h"

#include <ctime>

#include "harness.h"

namespace glasswing::test {
namespace {

/// Local noon of a date as the C library sees it (noon keeps daylight saving out of it).
std::time_t localNoon(int day, int month, int year) {
  std::tm tm{};
  tm.tm_mday = day;
  tm.tm_mon = month - 1;
  tm.tm_year = year - 1900;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

/// The C library's normalisation of day `day` (possibly out of range) of a month.
CalendarDate libcDate(int day, int month, int year) {
  std::tm tm{};
  tm.tm_mday = day;
  tm.tm_mon = month - 1;
  tm.tm_year = year - 1900;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  std::mktime(&tm);
  return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

int libcWeekday(int day, int month, int year) {
  std::tm tm{};
  tm.tm_mday = day;
  tm.tm_mon = month - 1;
  tm.tm_year = year - 1900;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  std::mktime(&tm);
  return tm.tm_wday;
}

class Calendars : public Harness {
protected:
  void SetUp() override {
    Harness::SetUp();
    // Today is 29 February 2024 for every calendar made here.
    gui->wallClock = [] { return localNoon(29, 2, 2024); };
  }
  std::shared_ptr<Calendar> make(std::initializer_list<std::pair<const std::string, Value>> extra = {}) {
    auto p = Table::make({{"theme", "theme_1"}, {"x", 0}, {"y", 0}, {"fontSize", 14}});
    p->set("onPress", Value::fn([this](const Value& e) { presses.push_back(e); }));
    p->set("onRelease", Value::fn([this](const Value& e) { releases.push_back(e); }));
    for (const auto& [k, v] : extra) p->set(k, v);
    return gui->NewCalendar(p);
  }
  /// Touches the centre of grid cell (row, column), both from 0.
  void tapCell(int row, int col) { tap(20 + col * 40.0f, 60 + 20 + row * 40.0f); }
  /// Index (1..42) of the cell showing a day of the shown month.
  static int cellOf(const Calendar& c, int day) {
    for (int i = 1; i <= 42; ++i)
      if (c.cellDate(i).day == day && c.cellMonth(i) == static_cast<int>(c.numProp("month"))) return i;
    return 0;
  }
  std::vector<Value> presses, releases;
};

TEST_F(Calendars, MonthLengthsAndLeapYears) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {{2000, 2, 29}, {2024, 2, 29}, {1900, 2, 28}, {2100, 2, 28}, {2023, 2, 28},
                        {2023, 1, 31}, {2023, 4, 30}, {2023, 12, 31}};
  for (const Case& c : cases) EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST_F(Calendars, EveryGridFrom1900To2100AgreesWithTheCLibrary) {
  auto sun = make({{"name", "SUN"}});
  auto mon = make({{"name", "MON"}, {"startMonday", true}});
  ASSERT_TRUE(sun && mon);
  int months = 0;
  for (int year = 1900; year <= 2100; ++year) {
    for (int month = 1; month <= 12; ++month, ++months) {
      const int first = libcWeekday(1, month, year);
      ASSERT_EQ(firstWeekday(year, month), first) << year << "-" << month;
      ASSERT_EQ(daysInMonth(year, month), libcDate(0, month + 1 > 12 ? 1 : month + 1, month == 12 ? year + 1 : year).day);
      for (auto* cal : {sun.get(), mon.get()}) {
        cal->setDate(1, month, year);
        // The first cell is the week's first day on or before the 1st: Sunday, or Monday.
        const int back = cal == mon.get() ? (first + 6) % 7 : first;
        for (int i = 1; i <= 42; ++i) {
          const CalendarDate want = libcDate(1 - back + (i - 1), month, year);
          const CalendarDate got = cal->cellDate(i);
          ASSERT_EQ(got, want) << year << "-" << month << " cell " << i << (cal == mon.get() ? " (Monday first)" : "");
          ASSERT_EQ(cal->cellMonth(i), want.month);
          ASSERT_EQ(cal->numberText(i)->text(), std::to_string(want.day));
          ASSERT_FLOAT_EQ(cal->numberText(i)->alpha, want.month == month ? 1.0f : 0.75f);
        }
      }
    }
  }
  EXPECT_EQ(months, 201 * 12);
}

TEST_F(Calendars, TodayComesFromTheToolkitsClock) {
  auto c = make();
  ASSERT_TRUE(c->date);
  EXPECT_EQ(*c->date, (CalendarDate{29, 2, 2024}));
  EXPECT_EQ(c->numProp("day"), 29);
  EXPECT_EQ(c->numProp("month"), 2);
  EXPECT_EQ(c->numProp("year"), 2024);
  EXPECT_EQ(c->monthYearText()->text(), "FEBRUARY 2024");
  EXPECT_EQ(shapeOf(*c, "w"), 280);
  EXPECT_EQ(shapeOf(*c, "h"), 300);
  // 1 February 2024 is a Thursday: the 29th sits in row 5, column 5 (Sunday first).
  EXPECT_FLOAT_EQ(c->marker()->x, 20 + 4 * 40);
  EXPECT_FLOAT_EQ(c->marker()->y, 20 + 4 * 40 + 60);
  EXPECT_EQ(c->marker()->tint, (engine::Color{0, 1, 0, 1}));
  // Defaults are written into the record.
  EXPECT_FALSE(c->prop("startMonday").isTrue());
  EXPECT_EQ(c->prop("dayNames")[1].text(), "SUN");
  c->setDate(std::nullopt, 7);
  EXPECT_EQ(c->numProp("day"), 29);
  EXPECT_EQ(c->numProp("month"), 7);
  EXPECT_EQ(c->getDate()->get("year").num(), 2024);
}

TEST_F(Calendars, TouchingADaySelectsItAndHandsBackItsRecord) {
  auto c = make();
  auto info = Table::make({{"bgColor", Value::list({0.2, 0.4, 1})}, {"icon", 10}, {"note", "Launch"}});
  c->setDayInfo(14, 2, 2024, Value(info));
  // Not on screen before the next redraw.
  const int cell = cellOf(*c, 14);
  EXPECT_FLOAT_EQ(c->cells()->child(cell)->tint.r, 1);
  EXPECT_FALSE(c->icons()->child(cell)->isVisible);
  c->update();
  EXPECT_FLOAT_EQ(c->cells()->child(cell)->tint.r, 0.2f);
  EXPECT_TRUE(c->icons()->child(cell)->isVisible);

  tapCell((cell - 1) / 7, (cell - 1) % 7);
  EXPECT_EQ(c->numProp("day"), 14);
  EXPECT_EQ(c->prop("buttonPressed").text(), "DAY");
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0]["day"].num(), 14);
  EXPECT_EQ(presses[0]["buttonPressed"].text(), "DAY");
  EXPECT_EQ(presses[0]["dayInfo"]["note"].text(), "Launch");
  EXPECT_EQ(releases[0]["dayInfo"]["note"].text(), "Launch");
  EXPECT_FLOAT_EQ(c->marker()->x, 20 + ((cell - 1) % 7) * 40);

  // A greyed day of January (row 0, column 0 is 28 January) selects nothing.
  tapCell(0, 0);
  EXPECT_EQ(c->numProp("day"), 14);
  EXPECT_EQ(c->prop("buttonPressed").text(), "");
  EXPECT_TRUE(presses.back()["dayInfo"]["note"].text() == "Launch");
  // The weekday band selects nothing either.
  tap(100, 50);
  EXPECT_EQ(c->numProp("day"), 14);
}

TEST_F(Calendars, StepButtonsAcrossYearEndsAndClampTheDay) {
  auto c = make({{"day", 31}, {"month", 12}, {"year", 2023}});
  auto shown = [&] { return std::make_tuple(c->numProp("day"), c->numProp("month"), c->numProp("year")); };
  tap(220, 20);  // month forward
  EXPECT_EQ(shown(), std::make_tuple(31.0, 1.0, 2024.0));
  EXPECT_EQ(releases.back()["buttonPressed"].text(), "M+");
  EXPECT_EQ(releases.back()["month"].num(), 1);
  tap(220, 20);
  EXPECT_EQ(shown(), std::make_tuple(29.0, 2.0, 2024.0));  // clamped to the leap February
  tap(60, 20);  // month back
  tap(60, 20);
  EXPECT_EQ(shown(), std::make_tuple(29.0, 12.0, 2023.0));
  tap(20, 20);  // year back
  EXPECT_EQ(shown(), std::make_tuple(29.0, 12.0, 2022.0));
  tap(260, 20);  // year forward
  EXPECT_EQ(shown(), std::make_tuple(29.0, 12.0, 2023.0));
  EXPECT_EQ(c->monthYearText()->text(), "DECEMBER 2023");
  c->setDate(31, 1, 2023);
  tap(220, 20);
  EXPECT_EQ(shown(), std::make_tuple(28.0, 2.0, 2023.0));
}

TEST_F(Calendars, APressMovedOntoAnotherButtonChangesNothing) {
  auto c = make({{"month", 5}, {"year", 2024}});
  press(20, 20);  // year back
  EXPECT_FLOAT_EQ(c->button(1)->xScale, 0.75f);
  move(60, 20);
  release(60, 20);  // over month back
  EXPECT_EQ(c->numProp("year"), 2024);
  EXPECT_EQ(c->numProp("month"), 5);
  EXPECT_FLOAT_EQ(c->button(1)->xScale, 1);
  press(220, 20);
  EXPECT_FLOAT_EQ(c->button(3)->xScale, -0.75f);  // mirrored while pressed too
  release(260, 200);
  EXPECT_FLOAT_EQ(c->button(3)->xScale, -1);
  EXPECT_EQ(c->numProp("month"), 5);
}

TEST_F(Calendars, JanuaryShowsDecemberOfTheYearBeforeWithItsRecords) {
  auto c = make({{"day", 10}, {"month", 1}, {"year", 2021}});  // 1 January 2021 is a Friday
  c->setDayInfo(27, 12, 2020, Value(Table::make({{"bgColor", Value::list({1, 0, 0})}})));
  c->setDayInfo(27, 12, 2021, Value(Table::make({{"bgColor", Value::list({0, 0, 1})}})));
  c->update();
  EXPECT_EQ(c->cellDate(1), (CalendarDate{27, 12, 2020}));
  EXPECT_FLOAT_EQ(c->cells()->child(1)->tint.r, 0.7f);  // the record's colour, shaded
  EXPECT_FLOAT_EQ(c->cells()->child(1)->tint.b, 0);
  EXPECT_FLOAT_EQ(c->cells()->child(2)->tint.r, 0.7f);  // grey without a record
  EXPECT_EQ(c->cellDate(6), (CalendarDate{1, 1, 2021}));
  EXPECT_EQ(c->cellDate(42), (CalendarDate{6, 2, 2021}));
}

TEST_F(Calendars, WeeksStartingOnSundayOrMonday) {
  // September 2024 begins on a Sunday.
  auto sun = make({{"month", 9}, {"year", 2024}});
  EXPECT_EQ(sun->cellDate(1), (CalendarDate{1, 9, 2024}));
  auto mon = make({{"month", 9}, {"year", 2024}, {"startMonday", true}, {"x", 200}});
  EXPECT_EQ(mon->cellDate(1), (CalendarDate{26, 8, 2024}));
  EXPECT_EQ(mon->cellDate(7), (CalendarDate{1, 9, 2024}));
  auto name = [](const Calendar& c, int i) { return std::dynamic_pointer_cast<engine::Text>(c.weekdays()->child(i))->text(); };
  EXPECT_EQ(name(*sun, 1), "SUN");
  EXPECT_EQ(name(*mon, 1), "MON");
  EXPECT_EQ(name(*mon, 7), "SUN");
}

TEST_F(Calendars, WeekendNumbersInRed) {
  auto c = make({{"month", 6}, {"year", 2024}, {"highlightWeekend", true}});
  const engine::Color sunday = c->numberText(1)->color, monday = c->numberText(2)->color, saturday = c->numberText(7)->color;
  EXPECT_EQ(sunday, (engine::Color{1, 0.2f, 0.2f, 1}));
  EXPECT_EQ(saturday, (engine::Color{1, 0.2f, 0.2f, 1}));
  EXPECT_EQ(monday, (engine::Color{0.2f, 0.2f, 0.2f, 1}));
  auto m = make({{"month", 6}, {"year", 2024}, {"highlightWeekend", true}, {"startMonday", true}, {"x", 200}});
  EXPECT_FLOAT_EQ(m->numberText(6)->color.r, 1);
  EXPECT_FLOAT_EQ(m->numberText(1)->color.r, 0.2f);
}

TEST_F(Calendars, NamesFollowTheToolkitsLanguage) {
  gui->language = "de";
  auto c = make({{"month", 3}, {"year", 2024}});
  EXPECT_EQ(c->monthYearText()->text(), "MÄRZ 2024");
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(c->weekdays()->child(1))->text(), "SO");
  auto own = make({{"month", 3}, {"year", 2024}, {"x", 200}, {"monthNames", Value::list({"1", "2", "Drei"})}});
  EXPECT_EQ(own->monthYearText()->text(), "Drei 2024");
}

TEST_F(Calendars, AScaledCalendarPlacedByAWordSitsByItsRealSize) {
  auto c = make({{"x", "center"}, {"y", "bottom"}, {"scale", 1.5}});
  EXPECT_EQ(shapeOf(*c, "w"), 280);
  EXPECT_FLOAT_EQ(c->x, std::floor(240 - 280 * 1.5 / 2));
  EXPECT_FLOAT_EQ(c->y, std::floor(860 - 300 * 1.5));
  // Touches land by the shown size: the first cell of the third row (11 February).
  tap(c->x + 1.5f * 20, c->y + 1.5f * 160);
  EXPECT_EQ(c->numProp("day"), 11);
  EXPECT_EQ(c->prop("buttonPressed").text(), "DAY");
}

TEST_F(Calendars, NumbersPopInAndDestroyForgetsEverything) {
  auto c = make();
  EXPECT_FLOAT_EQ(c->numberText(10)->xScale, 0.1f);
  step(6);
  EXPECT_FLOAT_EQ(c->numberText(10)->xScale, 0.5f);
  EXPECT_FLOAT_EQ(c->cells()->child(10)->xScale, 1);
  c->setDayInfo(1, 1, 2024, Value(Table::make()));
  const std::string name = c->name();
  c->destroy();
  EXPECT_TRUE(c->dayInfos.empty());
  EXPECT_FALSE(c->date);
  EXPECT_FALSE(gui->GetHandle(name));
}

}  // namespace
}  // namespace glasswing::test
