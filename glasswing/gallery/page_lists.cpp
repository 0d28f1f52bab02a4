// Lists: a nested catalogue with icons, sub-lists and edit mode, and a list of 100 000 rows.
#include <string>

#include "glasswing/gallery/gallery.h"
#include "glasswing/widgets/list.h"

namespace glasswing::gallery {

namespace {

// Builds a catalogue with nested lists and, below it, a list of 100 000 plain rows. subList()
// makes one branch's rows and stores the top list as its parentList, while build() hangs each
// branch under its row's "sub" key, so the links lead both ways. Selecting a row with a "sub"
// swaps that table into the same list widget, and parentList is what offers the way back.
TablePtr subList(const TablePtr& parent, std::initializer_list<const char*> names, int icon) {
  auto list = Table::make({{"parentList", Value(parent)}});
  for (const char* n : names) list->push(Value(Table::make({{"caption", n}, {"iconL", icon}})));
  return list;
}

void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  auto top = Table::make();
  struct Branch {
    const char* caption;
    int icon;
    // Only a view of the names in the table below, good for as long as branches exists; subList()
    // reads them at once and keeps no reference to the view.
    std::initializer_list<const char*> names;
  };
  const Branch branches[] = {
      {"Planets", 10, {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"}},
      {"Dwarf planets", 4, {"Ceres", "Pluto", "Haumea", "Makemake", "Eris"}},
      {"Moons of Jupiter", 11, {"Io", "Europa", "Ganymede", "Callisto", "Amalthea", "Himalia", "Thebe"}},
      {"Moons of Saturn", 11, {"Mimas", "Enceladus", "Tethys", "Dione", "Rhea", "Titan", "Iapetus"}},
  };
  // top is passed as the parent while it is still being filled, so it has to exist before the
  // first branch is made.
  for (const Branch& b : branches)
    top->push(Value(Table::make({{"caption", b.caption}, {"iconR", 17}, {"sub", Value(subList(top, b.names, b.icon))}})));
  top->push(Value(Table::make({{"caption", "The Sun"}, {"iconL", 7}, {"selectable", false},
                               {"bgColor", Value::list({1, 0.8, 0.3, 0.35})}})));
  gui.NewList(Table::make({{"name", "GAL_CATALOGUE"}, {"parentGroup", in}, {"width", "100%"}, {"height", 280},
                           {"caption", "Solar system"}, {"list", Value(top)}, {"scrollbar", "onScroll"},
                           {"allowDelete", true}, {"readyCaption", "Done"}, {"bottomMargin", 12},
                           {"onSelect", Value::fn([&gui](const Value& e) {
                             auto l = e["Widget"].as<List>();
                             // Rows such as "The Sun" or "Earth" carry no "sub", so the test below
                             // leaves the list as it is for them.
                             const TablePtr sub = e["Item"]["sub"].table();
                             if (l && sub) l->setList(sub, "left");
                           })}}));

  auto many = Table::make();
  // Reserves room for all rows at once, which spares the repeated growing and moving during the
  // loop.
  many->items().reserve(100000);
  // Each row is a bare text instead of a table, the short form for rows that need only a caption.
  for (int i = 1; i <= 100000; ++i) many->push(Value("Row " + std::to_string(i)));
  gui.NewList(Table::make({{"name", "GAL_MANY"}, {"parentGroup", in}, {"width", "100%"}, {"height", 200},
                           {"list", Value(many)}, {"scrollbar", "always"}, {"scrollbarAlpha", 0.35}, {"newLayoutLine", true}}));
}

}  // namespace

Page pageLists() {
  return {"lists", "Lists",
          "gui.NewList({caption, list = {text or {caption, iconL, iconR, sub}}, allowDelete, readyCaption, "
          "scrollbar, onSelect}); setList(sub, \"left\") opens a sub-list (its parentList gives the back button). "
          "Swipe right to edit. Below: 100 000 rows.",
          build};
}

}  // namespace glasswing::gallery
