// Icon bars: a tab strip whose highlight jumps to the touched tab (one tab disabled), and a
// side bar standing upright with a picture file in one of its slots.
#include <string>

#include "glasswing/gallery/gallery.h"
#include "glasswing/widgets/icon_bar.h"
#include "glasswing/widgets/label.h"

namespace glasswing::gallery {

namespace {

// Builds two icon bars in the language the toolkit is set to: a tab strip that reports its choice
// in a label, and an upright side bar beside two captions. tr() picks between the English and
// German text for everything shown. The strip's onRelease passes the selected slot to a small
// lambda that words it, and the same lambda supplies the label's first text. Slots count from 1,
// with 0 meaning that nothing was selected.
const char* tr(const Glasswing& gui, const char* en, const char* de) { return gui.language == "de" ? de : en; }

void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  struct Tab {
    int icon;
    const char *en, *de;
  };
  // The order here fixes the slot numbers, so the wordings in shown must follow it. Icon 13 is
  // also what the loop below tests to disable "Comets"; giving that tab another icon would enable
  // it unless the test changes too.
  const Tab tabs[] = {{10, "Sun", "Sonne"}, {11, "Planets", "Planeten"}, {12, "Moons", "Monde"}, {13, "Comets", "Kometen"}};
  auto icons = Table::make();
  for (const Tab& t : tabs)
    icons->push(Value(Table::make({{"icon", t.icon}, {"text", tr(gui, t.en, t.de)}, {"disabled", t.icon == 13}})));
  // What the tab strip chose, spelled out under it.
  auto shown = [&gui](int slot) {
    // Entry 0 covers "nothing" and entries 1 to 4 match the tabs, so slot 2 gives "Showing the
    // planets" in English.
    const char* en[] = {"nothing", "the Sun", "the planets", "the moons", "the comets"};
    const char* de[] = {"nichts", "die Sonne", "die Planeten", "die Monde", "die Kometen"};
    // A slot outside 0 to 4 falls back to entry 0, which keeps the index inside both arrays; a
    // fifth tab needs a longer limit and a new entry in each.
    const int i = slot >= 0 && slot <= 4 ? slot : 0;
    return std::string(tr(gui, "Showing ", "Gezeigt: ")) + tr(gui, en[i], de[i]);
  };
  gui.NewIconBar(Table::make({{"name", "GAL_TABS"}, {"parentGroup", in}, {"width", "100%"}, {"height", 96},
                              {"icons", Value(icons)}, {"fontSize", 22}, {"iconSize", 44}, {"iconAlign", "top"},
                              {"textAlign", "bottom"}, {"textColorActive", Value::list({1, 0.85, 0.4})},
                              {"border", Value::list({"normal", 10, 1, 0, 0, 0, 0.35, 1, 1, 1, 0.35})},
                              {"bottomMargin", 6},
                              {"onRelease", Value::fn([&gui, shown](const Value& e) {
                                 // A press on the disabled tab selects nothing and keeps the last choice.
                                 const int slot = static_cast<int>(e["selectedIcon"].num());
                                 if (slot > 0) gui.Set("GAL_TABS_SHOWN", "caption", shown(slot));
                               })}}));
  // shown(1) yields "Showing the Sun" as the text until the first touch calls onRelease.
  gui.NewLabel(Table::make({{"name", "GAL_TABS_SHOWN"}, {"parentGroup", in}, {"width", "100%"}, {"fontSize", 24},
                            {"caption", shown(1)}, {"textAlign", "center"}, {"newLayoutLine", true}, {"bottomMargin", 12}}));

  auto side = Table::make();
  side->push(Value(Table::make({{"icon", 14}, {"text", tr(gui, "Music", "Musik")}})));
  side->push(Value(Table::make({{"icon", 15}, {"text", tr(gui, "Search", "Suche")}})));
  // This slot names a picture file where the others give an icon number; both kinds mix freely in
  // one list.
  side->push(Value(Table::make({{"image", "gfx/planet_earth.jpg"}, {"text", tr(gui, "Earth", "Erde")}})));
  side->push(Value(Table::make({{"icon", 17}, {"flipX", true}, {"text", tr(gui, "Back", "Zurück")}})));
  // At 110 wide and 400 high the bar is taller than wide, which makes it stand upright; its four
  // slots share the height at about 100 each. It has no onRelease, so touching it changes no other
  // widget here.
  gui.NewIconBar(Table::make({{"name", "GAL_SIDE"}, {"parentGroup", in}, {"width", 110}, {"height", 400},
                              {"icons", Value(side)}, {"fontSize", 22}, {"iconSize", 48}, {"iconAlign", "left"},
                              {"textAlign", "right"}, {"newLayoutLine", true}, {"rightMargin", 14},
                              {"marker", Value::list({10, 2, 0.3, 0.6, 1, 0.3, 0.6, 0.85, 1, 0.9})},
                              {"border", Value::list({"normal", 10, 1, 0, 0, 0, 0.35, 1, 1, 1, 0.35})}}));
  // Without newLayoutLine this caption stays on the bar's row, to the right of its margin of 14.
  gui.NewLabel(Table::make({{"parentGroup", in}, {"width", 300}, {"fontSize", 22},
                            {"caption", tr(gui, "Upright: taller than wide.", "Aufrecht: höher als breit.")}}));
  gui.NewLabel(Table::make({{"parentGroup", in}, {"width", 300}, {"fontSize", 22}, {"topMargin", 40},
                            {"caption", tr(gui, "Slot 3: a picture file.", "Feld 3: eine Bilddatei.")}}));
}

}  // namespace

Page pageIconBar() {
  return {"iconbar", "Icon bar",
          "gui.NewIconBar({icons = {{icon, text, disabled}, {image, text}}, iconAlign, textAlign, marker, "
          "onRelease}) -- e.selectedIcon",
          build};
}

}  // namespace glasswing::gallery
