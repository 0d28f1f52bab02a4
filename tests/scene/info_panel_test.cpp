/*
 * Drives the info panel in the running app and checks its content, layout and timing against the
 * app's clock. Panel brings the app to its first frame, notes the time and then asks for body 3,
 * so unfold times count from start. The tests find the panel's parts by name in GrpInfo and
 * advance the app with runFor, or frame by frame where a moment has to be caught. Cases that need
 * other options, data or language before the panel is built set up the harness themselves.
 */
#include <gtest/gtest.h>

#include "engine/display/text.h"
#include "scene/planet_data.h"
#include "shell/helpers.h"
#include "tests/scene/scene_fixture.h"

using harness::AppHarness;
using harness::HarnessOptions;
using scenetest::named;
using scenetest::toFirstFrame;

namespace {

// Milliseconds from the request to the start of the line schedule. Line n, counted from 1, is due
// at B + n × 350, so the first opens at 1350 and the ninth at 4150.
constexpr double B = 1000;

// The text is child 2 of the line's group. Both casts are unchecked, so pass only objects found
// under the name infoLine.
std::string lineText(const engine::DisplayObject& line) {
  const auto& g = static_cast<const engine::Group&>(line);
  return std::static_pointer_cast<engine::Text>(g.child(2))->text();
}

// The panel of body 3 built now, with the clock at its start.
struct Panel {
  explicit Panel(HarnessOptions o = {}) : h(o) {
    // The clock is read after the first frame and before the request; otherwise the measured
    // offsets would include start-up time.
    toFirstFrame(h);
    a = h.app.get();
    start = a->rt.now();
    a->Anim->showPlanetInfo(3);
  }
  // Looks the lines up afresh on each call; the shared pointers keep them readable after they
  // leave the group.
  std::vector<std::shared_ptr<engine::DisplayObject>> lines() const { return named(*a->GrpInfo, "infoLine"); }
  AppHarness h;
  app::App* a = nullptr;
  double start = 0;
};

}  // namespace

TEST(InfoPanel, NothingAtAllWithShowInfoOff) {
  AppHarness h;
  toFirstFrame(h);
  h.app->Options.setShowInfo(false);
  h.app->Anim->showPlanetInfo(3);
  EXPECT_EQ(h.app->GrpInfo->numChildren(), 0);
  h.runFor(B + 5000);
  EXPECT_EQ(h.app->GrpInfo->numChildren(), 0);
  EXPECT_EQ(scenetest::sounding(*h.app, "TYPE"), 0);
}

TEST(InfoPanel, NameAndEightFactsUnfoldLineByLine) {
  Panel p;
  auto& a = *p.a;
  const auto* rec = a.PlanetData->get(3);
  ASSERT_TRUE(rec);
  auto facts = shell::explode("|", rec->info_en);
  ASSERT_EQ(facts->size(), 8u);
  auto lines = p.lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lineText(*lines[0]), rec->name_en);
  for (size_t i = 1; i < 9; ++i) EXPECT_EQ(lineText(*lines[i]), (*facts)[i - 1]);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_FLOAT_EQ(lines[i]->x, 2 * a.vw);
    EXPECT_NEAR(lines[i]->y, 15 * a.vh + i * 7 * a.vh, 1e-3);
    EXPECT_FLOAT_EQ(lines[i]->xScale, 0.75f);
    // One line each, condensed further only where it would run off the screen.
    auto text = std::static_pointer_cast<engine::Text>(static_cast<engine::Group&>(*lines[i]).child(2));
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_LE(text->xScale, 0.5f);
    EXPECT_LE(lines[i]->x + text->width() * text->xScale * 0.75f, a.deviceW - 2 * a.vw + 1e-3);
  }
  // The shade lies beneath the lines.
  ASSERT_EQ(a.GrpInfo->child(1)->name, "infoShade");
  EXPECT_EQ(a.GrpInfo->child(1)->blend, engine::BlendMode::Multiply);

  // Line i starts to unfold at B + i × 350 ms with a flash and a typing sound.
  std::vector<double> unfoldAt(9, -1);
  int flashes = 0, typed = 0;
  while (a.rt.now() - p.start < B + 9 * 350 + 400) {
    // Sampled before and after a single frame: a rise means a line began typing in it. Lines are
    // 350 ms apart, so two are not due in the same frame.
    const int sounding = scenetest::sounding(a, "TYPE");
    p.h.runFrames(1);
    if (scenetest::sounding(a, "TYPE") > sounding) ++typed;
    for (size_t i = 0; i < 9; ++i)
      if (unfoldAt[i] < 0 && lines[i]->yScale > 0.01f) unfoldAt[i] = a.rt.now() - p.start;
    flashes = std::max(flashes, static_cast<int>(named(*a.GrpInfo, "infoFlash").size()));
  }
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_GE(unfoldAt[i], B + (i + 1) * 350) << "line " << i + 1;
    EXPECT_LT(unfoldAt[i], B + (i + 1) * 350 + 1000.0 / 30 + 1) << "line " << i + 1;
  }
  EXPECT_EQ(typed, 9);
  EXPECT_GE(flashes, 1);
  for (const auto& l : lines) {
    EXPECT_FLOAT_EQ(l->alpha, 1);
    EXPECT_FLOAT_EQ(l->yScale, 1);
  }
  EXPECT_TRUE(named(*a.GrpInfo, "infoFlash").empty());  // each flash is gone after 300 ms
  // The shade's dense part (the left three fifths, the middle three quarters) lies under every line.
  const auto& shade = *a.GrpInfo->child(1);
  EXPECT_NEAR(shade.alpha, 0.65, 1e-5);
  const float denseRight = shade.x + 0.6f * shade.xScale * shade.width();
  // The shade's y is its vertical centre, so the middle three quarters reach 0.375 of the height
  // up and down.
  const float denseHalf = 0.375f * shade.yScale * shade.height();
  for (const auto& l : lines) {
    auto text = std::static_pointer_cast<engine::Text>(static_cast<engine::Group&>(*l).child(2));
    EXPECT_GE(denseRight, l->x + text->width() * text->xScale * l->xScale);
    EXPECT_GE(denseRight, 0.3f * a.deviceW);
    EXPECT_LE(shade.y - denseHalf, l->y - 3.5f * a.vh);
    EXPECT_GE(shade.y + denseHalf, l->y + 3.5f * a.vh);
  }
}

TEST(InfoPanel, FadesFromBPlusPlanetChangeAndStaysUntilCleared) {
  Panel p;
  auto& a = *p.a;
  // Read before it is zeroed below, since the fade is expected after the interval in force when
  // the panel was built.
  const double change = a.Options.planetChange();
  a.Options.setPlanetChange(0);  // no body change interferes; the panel keeps its own times
  p.h.runFor(B + change - 100);
  for (const auto& l : p.lines()) EXPECT_FLOAT_EQ(l->alpha, 1);
  p.h.runFor(100 + 2000 + 50);
  auto lines = p.lines();
  ASSERT_EQ(lines.size(), 9u);  // faded lines stay until the next panel
  for (const auto& l : lines) EXPECT_FLOAT_EQ(l->alpha, 0);
  EXPECT_FLOAT_EQ(a.GrpInfo->child(1)->alpha, 0);
  EXPECT_NEAR(a.GrpInfo->child(1)->xScale, 0.01f, 1e-6);
  a.Anim->clearPlanetInfo();
  EXPECT_EQ(a.GrpInfo->numChildren(), 0);
}

TEST(InfoPanel, ClearingBeforeTheLinesUnfoldLeavesNoFlashOrSound) {
  Panel p;
  auto& a = *p.a;
  // At 1400 ms the name, due at 1350, is open, and the next line waits for 1700.
  p.h.runFor(B + 400);  // the name has unfolded, the rest are pending
  a.Anim->clearPlanetInfo();
  const int typing = scenetest::sounding(a, "TYPE");
  // Outlasts the 2750 ms left until the last line's time. The typing count may drop as the name's
  // sound ends, but must not rise.
  p.h.runFor(4000);
  EXPECT_EQ(a.GrpInfo->numChildren(), 0);
  EXPECT_LE(scenetest::sounding(a, "TYPE"), typing);
}

TEST(InfoPanel, EmptyItemGivesAnEmptyLineThatStillFlashes) {
  AppHarness h;
  toFirstFrame(h);
  auto& a = *h.app;
  // Two bars in a row leave an empty middle item; with the name that makes four lines, and index 2
  // is the empty one. The record is changed before the request because the lines are built within
  // it.
  a.PlanetData->get(3)->info_en = "Alpha: 1||Gamma: 3";
  const double start = a.rt.now();
  a.Anim->showPlanetInfo(3);
  auto lines = named(*a.GrpInfo, "infoLine");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lineText(*lines[2]), "");
  EXPECT_NEAR(lines[3]->y, 15 * a.vh + 3 * 7 * a.vh, 1e-3);  // spacing holds across the gap
  // Line 3 (the empty one) flashes and types at B + 3 × 350 ms like any other.
  double flashAt = -1;
  bool typedWithFlash = false;
  while (a.rt.now() - start < B + 4 * 350) {
    const int typing = scenetest::sounding(a, "TYPE");
    h.runFrames(1);
    bool flash = false;
    // A flash is matched to its line by height, as the flashes of other lines carry the same name.
    for (const auto& f : named(*a.GrpInfo, "infoFlash")) flash |= std::fabs(f->y - lines[2]->y) < 1e-3;
    if (flash && flashAt < 0) {
      flashAt = a.rt.now() - start;
      typedWithFlash = scenetest::sounding(a, "TYPE") > typing;
    }
  }
  EXPECT_GE(flashAt, B + 3 * 350);
  EXPECT_LT(flashAt, B + 3 * 350 + 1000.0 / 30 + 1);
  EXPECT_TRUE(typedWithFlash);
  EXPECT_FLOAT_EQ(lines[2]->yScale, 1);
}

TEST(InfoPanel, GermanTakesNameAndFactsFromTheGermanFields) {
  HarnessOptions o;
  o.lang = "de";
  AppHarness h(o);
  toFirstFrame(h);
  auto& a = *h.app;
  // The Sun, body 1, differs already, whereas a name like VENUS reads alike in both languages and
  // could not tell the fields apart.
  int n = 1;
  while (a.PlanetData->get(n)->name_de == a.PlanetData->get(n)->name_en) ++n;  // a body named apart
  const auto* rec = a.PlanetData->get(n);
  a.Anim->showPlanetInfo(n);
  auto lines = named(*a.GrpInfo, "infoLine");
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lineText(*lines[0]), rec->name_de);
  EXPECT_EQ(lineText(*lines[1]), shell::explode("|", rec->info_de)->at(0));
  EXPECT_NE(rec->info_de, rec->info_en);
}
