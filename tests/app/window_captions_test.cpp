// Every caption of the app's windows and dialogs reads whole, in both languages, on the phone
// screen and on wider and taller windows: nothing shortened to "...", no broken UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/text.h"
#include "glasswing/core/utf8.h"
#include "glasswing/core/window.h"
#include "tests/menu/menu_fixture.h"

namespace {

// One parameter set of the test: the language handed to the app and the screen size in the
// harness's units.
struct Shape {
  const char* lang;
  int w, h;
};

// Walks the display tree depth first, giving a node's own text before those of its children. The
// strings are copies, so the list stays usable after the window is destroyed.
std::vector<std::string> textsIn(const engine::DisplayObject& o) {
  std::vector<std::string> out;
  if (o.kind() == engine::Kind::Text) out.push_back(static_cast<const engine::Text&>(o).text());
  // The cast yields null for anything that isn't a group, which ends the recursion there.
  if (const auto* g = dynamic_cast<const engine::Group*>(&o))
    for (const auto& c : g->children())
      for (auto& t : textsIn(*c)) out.push_back(std::move(t));
  return out;
}

// Checks the structure of the bytes: each lead byte must be followed by as many continuation bytes
// as it announces. An empty string passes.
bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the sequence length: 0xC3, which starts "ü" (C3 BC),
    // shifted right by 5 is 6, so n is 2. A stray continuation byte such as 0xBC fits no case and
    // gives 0.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Must come before the inner loop, as it keeps s[i + k] within the string when a sequence is
    // cut off at the end.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

/// Checks that no text of the window is cut and that each wanted caption shows whole.
void expectWhole(const engine::DisplayObject& win, const std::vector<std::string>& wanted, const std::string& what) {
  const std::vector<std::string> texts = textsIn(win);
  for (const std::string& t : texts) {
    EXPECT_TRUE(validUtf8(t)) << what << ": " << t;
    // The length is tested first because size() - 3 would wrap round for shorter texts and compare
    // would throw.
    EXPECT_FALSE(t.size() >= 3 && t.compare(t.size() - 3, 3, "...") == 0) << what << " cuts \"" << t << "\"";
  }
  // A caption has to equal one complete text; finding it inside a longer one doesn't count.
  for (const std::string& c : wanted)
    EXPECT_NE(std::find(texts.begin(), texts.end(), c), texts.end()) << what << " lacks \"" << c << "\"";
}

// Returns the first widget whose name starts with "AlertWin", or null if there is none or it isn't
// a Window. With two such dialogs in the map the caller can't choose between them.
std::shared_ptr<glasswing::Window> dialog(app::App& a) {
  for (const auto& [name, w] : a.GUI->Widgets)
    if (name.rfind("AlertWin", 0) == 0) return std::dynamic_pointer_cast<glasswing::Window>(w);
  return nullptr;
}

class WindowCaptions : public ::testing::TestWithParam<Shape> {};

TEST_P(WindowCaptions, EveryCaptionReadsWhole) {
  harness::HarnessOptions o;
  o.lang = GetParam().lang;
  o.platform = "Android";  // the back key opens the exit dialog
  o.screenW = GetParam().w;
  o.screenH = GetParam().h;
  menutest::MenuApp m(o);
  const shell::Texts& T = *m.a().Texts;

  m.openMenu();
  m.tapBar("OPTIONS");
  m.h.runFrames(2);
  auto settings = m.a().GUI->GetHandle("WIN_SETTINGS");
  ASSERT_TRUE(settings);
  expectWhole(*settings,
              {T["SETTINGS"], T["VOLUME_MAIN"], T["VOLUME_MUSIC"], T["VOLUME_FX"], T["SHOW_INFO"], T["SHOW_ASTEROIDS"],
               T["SHOW_OVERLAYS"], T["SHOW_STATUSBAR"], T["CLOSE"]},
              "settings window");
  m.tapBar("OPTIONS");  // closes it
  m.h.runFor(500);

  m.h.key("back");
  m.h.runFor(1000);
  auto exitDialog = dialog(m.a());
  ASSERT_TRUE(exitDialog);
  expectWhole(*exitDialog, {T["QUIT"] + "?", T["QUIT"], T["RATE"], T["REMOVE_ADS"]}, "exit dialog");
  // The exit dialog has to go before the notice is raised, since dialog() takes the first match
  // and could pick this one again.
  m.a().GUI->confirmOpen = false;
  exitDialog->destroy();

  m.a().notify(T["QUIT_ASK"]);
  auto notice = dialog(m.a());
  ASSERT_TRUE(notice);
  expectWhole(*notice, {T["NOTIFY"], T["OKAY"]}, "notice");
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndShapes, WindowCaptions,
                         ::testing::Values(Shape{"en", 480, 860}, Shape{"de", 480, 860}, Shape{"de", 860, 860},
                                           Shape{"de", 1280, 720}, Shape{"de", 480, 1100}, Shape{"en", 1280, 720}),
                         [](const auto& info) {
                           // Builds names such as de_480x860. GoogleTest accepts only letters,
                           // digits and underscores here, and each name must be unique.
                           return std::string(info.param.lang) + "_" + std::to_string(info.param.w) + "x" +
                                  std::to_string(info.param.h);
                         });

}  // namespace
