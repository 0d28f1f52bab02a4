// The gallery as a toolkit user meets it: pages turned by real taps on its page turner and
// by a script in the app's script language, each page built and removed whole, and every
// caption shown in full inside the page at 480 x 860 with the shipped fonts.
#include "glasswing/gallery/gallery.h"

#include <filesystem>

#include "engine/display/text.h"
#include "engine/runtime/script.h"
#include "harness.h"

namespace glasswing::test {
namespace {

class GalleryTour : public Harness {
protected:
  void SetUp() override {
    Harness::SetUp();
    // Captions are measured with the fonts the gallery really draws with.
    const std::filesystem::path fonts = std::filesystem::path(GLASSWING_RES_DIR) / "fonts";
    for (const char* name : {"Font_handgotn", "Font_final frontier"})
      if (std::filesystem::exists(fonts / (std::string(name) + ".otf")))
        rt->fonts.registerFont(name, (fonts / (std::string(name) + ".otf")).string());
    tour = std::make_unique<gallery::Gallery>(*gui);
    ASSERT_TRUE(tour->build(Value::list({0.55, 0.85, 1.0})));
  }
  void TearDown() override {
    tour.reset();
    Harness::TearDown();
  }
  void tapWidget(const std::string& name) {
    auto w = gui->GetHandle(name);
    ASSERT_TRUE(w) << name;
    const auto c = centre(*w);
    tap(c.x, c.y);
    step();
  }
  /// Every text object under `o` with its content bounds.
  static void texts(const engine::DisplayObject& o, std::vector<const engine::Text*>& out) {
    if (!o.isVisible) return;
    if (auto t = dynamic_cast<const engine::Text*>(&o)) out.push_back(t);
    if (auto g = dynamic_cast<const engine::Group*>(&o))
      for (int i = 1; i <= g->numChildren(); ++i) texts(*g->child(i), out);
  }
  void everyCaptionIsWholeAndInsideItsPage();
  std::unique_ptr<gallery::Gallery> tour;
};

TEST_F(GalleryTour, NextAndPreviousTurnEveryPageAndLeaveNothingBehind) {
  const int n = static_cast<int>(gallery::pages().size());
  ASSERT_GE(n, 6);
  const size_t firstPageWidgets = gui->Widgets.size();
  for (int i = 1; i <= n; ++i) {
    tapWidget("GAL_NEXT");
    EXPECT_EQ(tour->current(), i % n);
    EXPECT_EQ(tour->state()["page"], gallery::pages()[static_cast<size_t>(i % n)].id);
  }
  EXPECT_EQ(gui->Widgets.size(), firstPageWidgets);  // the pages before were removed whole
  tapWidget("GAL_PREV");
  EXPECT_EQ(tour->current(), n - 1);
  EXPECT_EQ(gui->Get("GAL_WHERE", "caption").text(),
            "Page " + std::to_string(n) + " of " + std::to_string(n) + ": " + gallery::pages().back().title);
}

TEST_F(GalleryTour, EveryCaptionIsWholeAndInsideItsPage) { everyCaptionIsWholeAndInsideItsPage(); }

// The pages whose kinds show texts of their own (the calendar's names) follow the language.
TEST_F(GalleryTour, EveryCaptionIsWholeAndInsideItsPageInGerman) {
  gui->language = "de";
  everyCaptionIsWholeAndInsideItsPage();
}

void GalleryTour::everyCaptionIsWholeAndInsideItsPage() {
  for (size_t i = 0; i < gallery::pages().size(); ++i) {
    const gallery::Page& page = gallery::pages()[i];
    SCOPED_TRACE(page.id);
    tour->show(static_cast<int>(i));
    step(5);
    auto win = gui->GetHandle("GAL_PAGE");
    ASSERT_TRUE(win);
    const engine::Bounds frame = win->contentBounds();
    std::vector<const engine::Text*> shown;
    for (const auto& [name, w] : gui->Widgets) texts(*w, shown);
    ASSERT_FALSE(shown.empty());
    for (const engine::Text* t : shown) {
      if (t->text().empty()) continue;
      SCOPED_TRACE(t->text());
      EXPECT_EQ(t->text().find("..."), std::string::npos);  // never shortened
      const engine::Bounds b = t->contentBounds();
      EXPECT_GE(b.xMin, 0);
      EXPECT_LE(b.xMax, gui->screenW);
      // Texts of the page stay inside its frame (the page turner's below it).
      if (b.yMax < frame.yMax && b.yMin > frame.yMin) {
        EXPECT_GE(b.xMin, frame.xMin + 2);
        EXPECT_LE(b.xMax, frame.xMax - 2);
      }
    }
  }
}

TEST_F(GalleryTour, AScriptTurnsThePagesAsAPersonWould) {
  const auto next = centre(*gui->GetHandle("GAL_NEXT"));
  const std::string tapNext = "tap " + std::to_string(static_cast<int>(next.x)) + " " +
                              std::to_string(static_cast<int>(next.y)) + "\n";
  engine::Script script;
  std::string error;
  ASSERT_TRUE(script.parse("wait 100\n" + tapNext + "wait 100\n" + tapNext + "dump state.json\n", error)) << error;
  nlohmann::json dumped;
  engine::Script::Hooks hooks;
  hooks.dump = [&](const std::string&) {
    dumped = tour->state();
    return true;
  };
  for (int f = 0; f < 30 && !script.finished(); ++f) {
    script.tick(*rt, hooks);
    step();
  }
  ASSERT_TRUE(script.finished());
  EXPECT_EQ(dumped["page"], gallery::pages()[2].id);
  EXPECT_EQ(dumped["widgets"]["GAL_NEXT"]["props"]["caption"], "Next");
  EXPECT_TRUE(dumped["widgets"].contains("GAL_PAGE"));
}

}  // namespace
}  // namespace glasswing::test
