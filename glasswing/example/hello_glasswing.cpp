// The smallest Glasswing program: a window holding a list and a label that names the pick.
//   hello_glasswing [RESOURCE_DIR]   (default: the build's res/, which holds themes/ and fonts/)
#include <string>

#include "engine/runtime/sdl_host.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/core/window.h"
#include "glasswing/widgets/list.h"

using glasswing::Table;
using glasswing::Value;

// Builds the toolkit on an opened host, adds the widgets, lays the window out once and then hands
// control to the host's loop. The declaration order matters: gui holds on to rt, so it comes later
// and is destroyed first.
int main(int argc, char** argv) {
  engine::SteadyClock clock;
  engine::SystemServices sys;
  sys.resourceDir = argc > 1 ? argv[1] : HELLO_RES_DIR;
  engine::Runtime rt(clock, std::move(sys));
  rt.fonts.registerFont("Font_handgotn", "fonts/Font_handgotn.otf");  // the theme's widget font
  rt.fonts.setFallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  engine::SdlHost host(rt, engine::HostOptions{});
  // Without a host there is nothing to draw on, so the program ends with exit code 1 before any
  // theme or widget exists.
  if (!host.open()) return 1;

  glasswing::Glasswing gui(rt);
  gui.LoadTheme("theme_1", "themes/theme_1/");
  gui.SetTheme("theme_1");

  auto win = gui.NewWindow(Table::make({{"name", "WIN"}, {"x", "center"}, {"y", "center"}, {"width", "90%"},
                                        {"height", "auto"}, {"caption", "Hello"}, {"margin", 12}}));
  gui.NewList(Table::make({{"parentGroup", "WIN"}, {"width", "100%"}, {"height", 240},
                           {"list", Value::list({"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn"})},
                           {"onSelect", Value::fn([&gui](const Value& e) {
                             // Runs on a pick, long after this call, so it can name PICK although
                             // that label is only created below. It captures gui by reference,
                             // which holds because gui lives until main returns.
                             gui.Set("PICK", "caption", "You picked " + e["Item"].toText());
                           })}}));
  gui.NewLabel(Table::make({{"name", "PICK"}, {"parentGroup", "WIN"}, {"width", "100%"}, {"caption", "Tap a planet"},
                            {"textAlign", "center"}, {"newLayoutLine", true}, {"topMargin", 8}}));
  // Laid out once, after both children exist, since the window's automatic height depends on them.
  win->layout(true);
  return host.run();
}
