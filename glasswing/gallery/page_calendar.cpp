// The calendar: this month with a few dated events (coloured cells, icons, a coloured
// number), weekends in red; touching a day names it and its event above the grid.
#include <string>

#include "glasswing/gallery/gallery.h"
#include "glasswing/widgets/calendar.h"
#include "glasswing/widgets/label.h"

namespace glasswing::gallery {

namespace {

const char* tr(const Glasswing& gui, const char* en, const char* de) { return gui.language == "de" ? de : en; }

std::string describe(const Glasswing& gui, const Value& e) {
  const bool de = gui.language == "de";
  const int day = static_cast<int>(e["day"].num()), month = static_cast<int>(e["month"].num());
  const std::string name = e["Props"]["monthNames"][month].toText();
  // "14 December 2026" / "14. Dezember 2026": the calendar's names are upper case.
  std::string monthWord = name.empty() ? name : name.substr(0, 1);
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') monthWord += static_cast<char>(name[i] - 'A' + 'a');
    else if (name.compare(i, 2, "\xC3\x84") == 0) {  // the Ä of MÄRZ
      monthWord += "\xC3\xA4";
      ++i;
    } else {
      monthWord += name[i];
    }
  }
  std::string s = std::to_string(day) + (de ? ". " : " ") + monthWord + " " + std::to_string(static_cast<int>(e["year"].num()));
  const Value note = e["dayInfo"]["note"];
  return note.isText() ? s + ": " + note.text() : s;
}

void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  gui.NewLabel(Table::make({{"name", "GAL_CAL_DAY"}, {"parentGroup", in}, {"width", "100%"}, {"fontSize", 24},
                            {"caption", tr(gui, "Touch a day", "Tippe auf einen Tag")}, {"textAlign", "center"},
                            {"bottomMargin", 8}}));
  // Shown at 1.5 so its cells are finger-sized; the flow counts its unscaled height.
  auto cal = gui.NewCalendar(Table::make(
      {{"name", "GAL_CAL"}, {"parentGroup", in}, {"x", "center"}, {"fontSize", 14}, {"scale", 1.5}, {"newLayoutLine", true},
       {"highlightWeekend", true}, {"startMonday", gui.language == "de"},
       // A light sheet behind the cells, so the dark numbers and the red weekends read well.
       {"border", Value::list({"normal", 10, 1, 0.86, 0.9, 0.97, 0.92, 1, 1, 1, 0.6})},
       {"dayNamesColor", Value::list({0.2, 0.25, 0.45})}, {"markerColor", Value::list({1, 0.55, 0})},
       {"onRelease", Value::fn([&gui](const Value& e) {
          if (e["buttonPressed"].text() == "DAY") gui.Set("GAL_CAL_DAY", "caption", describe(gui, e));
        })}}));
  if (!cal || !cal->date) return;
  const int m = cal->date->month, y = cal->date->year;
  cal->setDayInfo(3, m, y, Value(Table::make({{"bgColor", Value::list({0.55, 0.8, 1})}, {"icon", 12},
                                              {"note", tr(gui, "Launch window", "Startfenster")}})));
  cal->setDayInfo(14, m, y, Value(Table::make({{"bgColor", Value::list({1, 0.8, 0.45})}, {"icon", 10},
                                               {"note", tr(gui, "Meteor shower", "Meteorschauer")}})));
  cal->setDayInfo(21, m, y, Value(Table::make({{"textColor", Value::list({0, 0.5, 0.15})},
                                               {"note", tr(gui, "Solstice", "Sonnenwende")}})));
  cal->update();
}

}  // namespace

Page pageCalendar() {
  return {"calendar", "Calendar",
          "gui.NewCalendar({highlightWeekend, startMonday, markerColor, onRelease}), then "
          "setDayInfo(d, m, y, {bgColor, icon, note}); the events carry e.dayInfo",
          build};
}

}  // namespace glasswing::gallery
