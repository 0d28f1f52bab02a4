// Text entry: three input fields typed into with the physical keyboard through the overlay
// (plain, a masked PIN of digits, one limited in bytes), and the on-screen keyboard typing
// into the first one (the physical keyboard types there too while the panel is open). A line under them tells the last event, so every change shows.
#include "glasswing/gallery/gallery.h"

namespace glasswing::gallery {

namespace {

const char* tr(const Glasswing& gui, const char* en, const char* de) { return gui.language == "de" ? de : en; }

void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  auto status = [&gui](const std::string& line) { gui.Set("GAL_TEXT_EVENT", "caption", line); };
  auto reporter = [status](std::string what) {
    return Value::fn([status, what](const Value& e) { status(what + ": " + e["value"].text()); });
  };
  auto field = [&](const char* name, const std::string& title, TablePtr extra) {
    gui.NewLabel(Table::make({{"parentGroup", in}, {"width", "100%"}, {"caption", title}, {"newLayoutLine", true}}));
    auto props = Table::make({{"name", name}, {"parentGroup", in}, {"width", "100%"}, {"newLayoutLine", true},
                              {"bottomMargin", 6}, {"quitCaption", tr(gui, "Return when done", "Fertig mit Return")},
                              {"onChange", reporter(tr(gui, "typed", "getippt"))}, {"onBlur", reporter(tr(gui, "done", "fertig"))}});
    for (const auto& [k, v] : extra->fields()) props->set(k, v);
    gui.NewInput(props);
  };
  gui.NewLabel(Table::make({{"name", "GAL_TEXT_EVENT"}, {"parentGroup", in}, {"width", "100%"}, {"newLayoutLine", true},
                            {"bottomMargin", 6}, {"caption", tr(gui, "Tap a field and type.", "Tippe in ein Feld.")}, {"textColor", Value::list({1, 0.85, 0.5})}}));
  field("GAL_NAME", tr(gui, "Name: any text", "Name: beliebiger Text"), Table::make({{"caption", "Grüße"}}));
  field("GAL_PIN", tr(gui, "PIN: 6 digits, masked", "PIN: 6 Ziffern, verdeckt"),
        Table::make({{"isSecure", true}, {"allowedChars", "0123456789"}, {"maxChars", 6}, {"inputType", "number"}}));
  field("GAL_SHORT", tr(gui, "At most 12 bytes", "Höchstens 12 Bytes"), Table::make({{"caption", "kurz"}, {"maxChars", 12}, {"notEmpty", true}}));
  gui.NewButton(Table::make({{"name", "GAL_OSK"}, {"parentGroup", in}, {"width", "100%"}, {"caption", tr(gui, "On-screen keyboard", "Bildschirmtastatur")},
                             {"textAlign", "center"}, {"newLayoutLine", true}, {"topMargin", 4}, {"bottomMargin", 6},
                             {"onRelease", Value::fn([&gui, status, key = std::string(tr(gui, "key", "Taste"))](const Value&) {
                               gui.Keyboard_Show(Table::make(
                                   {{"target", "GAL_NAME"},
                                    {"onType", Value::fn([status, key](const Value& e) { status(key + ": " + e["char"].text()); })}}));
                             })}}));
}

}  // namespace

Page pageText() {
  return {"text", "Text entry",
          "gui.NewInput({caption, allowedChars, maxChars, isSecure, notEmpty, quitCaption, onChange}) and "
          "gui.Keyboard_Show({target, onType})",
          build};
}

}  // namespace glasswing::gallery
