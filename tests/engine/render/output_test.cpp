// What leaves the renderer: read-back, PNG capture, statistics and error lines.
#include <stb/stb_image.h>

#include "engine/display/shapes.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

// Counts lines, not occurrences: the comparison adds 0 or 1, so a line holding the word twice
// still counts once. The match is a case-sensitive substring search.
int linesMentioning(const std::vector<std::string>& lines, const std::string& word) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(word) != std::string::npos;
  return n;
}

TEST_F(RenderTest, AMissingPictureLogsOneLineAndDrawsNothing) {
  auto img = Image::create(*res_, "gfx/nowhere.png", 40, 40);
  img->x = 60;
  img->y = 80;
  root().insert(img);
  draw({0.2f, 0.2f, 0.2f, 1});
  // The second frame shows that the failure is reported once and not again on every draw.
  draw({0.2f, 0.2f, 0.2f, 1});
  EXPECT_EQ(linesMentioning(lines_, "gfx/nowhere.png"), 1);
  EXPECT_TRUE(near(at(60, 80), rgb(0.2f, 0.2f, 0.2f)));
  EXPECT_EQ(renderer_->stats().drawCalls, 0);

  // A picture that vanished after its object was made: the renderer reports it.
  const std::string path = picture("fleeting.png", 4, 4, Rgba{255, 255, 255, 255});
  auto late = Image::create(*res_, path, 40, 40);
  std::filesystem::remove(dir_ / path);
  late->x = 60;
  late->y = 80;
  root().insert(late);
  draw({0.2f, 0.2f, 0.2f, 1});
  draw({0.2f, 0.2f, 0.2f, 1});
  EXPECT_EQ(linesMentioning(lines_, "fleeting.png"), 1);
  EXPECT_TRUE(near(at(60, 80), rgb(0.2f, 0.2f, 0.2f)));
}

TEST_F(RenderTest, CapturePngWritesTheFrame) {
  auto r = RectShape::create(20, 20);
  // With the anchor at 0 the square covers pixels 0..19 both ways, so the file's first pixel is
  // red and its last keeps the blue clear.
  r->anchorX = r->anchorY = 0;
  r->setFillColor(1, 0, 0);
  root().insert(r);
  draw({0, 0, 1, 1});
  const std::string file = (dir_ / "shot.png").string();
  ASSERT_TRUE(renderer_->capturePng(file));
  int w = 0, h = 0, comp = 0;
  // The final 4 makes the loader return four bytes a pixel whatever the file holds, which the
  // indexing below relies on; comp receives the file's own channel count.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &comp, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  EXPECT_TRUE(near({px[0], px[1], px[2], px[3]}, rgb(1, 0, 0)));  // top row first
  // Byte offset of the bottom-right pixel: (159 * 120 + 119) * 4 = 76796.
  const size_t last = (static_cast<size_t>(kH - 1) * kW + (kW - 1)) * 4;
  EXPECT_TRUE(near({px[last], px[last + 1], px[last + 2], px[last + 3]}, rgb(0, 0, 1)));
  stbi_image_free(px);

  EXPECT_FALSE(renderer_->capturePng((dir_ / "no/such/folder/shot.png").string()));
  // Both paths contain this name, so a count of one also shows that the successful capture logged
  // nothing under it.
  EXPECT_EQ(linesMentioning(lines_, "shot.png"), 1);
}

TEST_F(RenderTest, ReadPixelsRefusesRectanglesOutsideTheFrame) {
  draw();
  EXPECT_EQ(renderer_->readPixels(0, 0, kW, kH).size(), static_cast<size_t>(kW * kH * 4));
  // Columns 119 and 120 are asked for and the last is 119: a rectangle partly outside yields an
  // empty result, not a clipped one.
  EXPECT_TRUE(renderer_->readPixels(kW - 1, 0, 2, 1).empty());
  EXPECT_TRUE(renderer_->readPixels(-1, 0, 1, 1).empty());
  EXPECT_EQ(linesMentioning(lines_, "readPixels"), 2);
}

TEST_F(RenderTest, StatisticsCountWhatWasDrawn) {
  for (int i = 0; i < 3; ++i) {
    auto r = RectShape::create(10, 10);
    r->anchorX = r->anchorY = 0;
    r->x = static_cast<float>(i * 20);
    root().insert(r);
  }
  auto partly = RectShape::create(20, 10);  // half of it beyond the right edge
  partly->anchorX = partly->anchorY = 0;
  // Spans x = 110..130 in a frame 120 wide, so 10 × 10 pixels of it stay visible.
  partly->x = kW - 10;
  root().insert(partly);
  auto gone = RectShape::create(10, 10);
  gone->x = -100;
  root().insert(gone);
  draw();
  const RenderStats& s = renderer_->stats();
  EXPECT_EQ(s.objectsDrawn, 4);
  EXPECT_EQ(s.objectsCulled, 1);
  EXPECT_EQ(s.drawCalls, 1);
  // Three whole squares of 100 pixels plus the visible half of the fourth make 400; the part
  // beyond the edge is not counted.
  EXPECT_NEAR(s.coveredPixels, 3 * 100 + 100, 0.5);
  EXPECT_GT(s.cpuMs, 0);
}

TEST(RendererWithoutContext, InitFailsWithOneLine) {
  Console console;
  std::vector<std::string> lines;
  console.setHook([&](const std::string& l) { lines.push_back(l); });
  Resources res(console, "/nonexistent");
  // No window is opened in this test, so init() finds no GL context to work with.
  FontLibrary fonts(res);
  Renderer r(res, fonts);
  EXPECT_FALSE(r.init());
  ASSERT_EQ(lines.size(), 1u);
  Stage stage(res);
  r.render(stage, View::fit(10, 10));
  r.render(stage, View::fit(10, 10));
  EXPECT_EQ(lines.size(), 2u);  // "not ready" once, not every frame
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(RenderTest, TheHeadlessWindowHasTheFirstChoiceContext) {
  // This machine's Mesa offers GL 3.3 core, the first of the three tried.
  EXPECT_EQ(window_->api(), GlApi::Gl33Core) << glApiName(window_->api());
  EXPECT_TRUE(window_->headless());
  EXPECT_EQ(window_->windowSize().w, kW);
  window_->swap();  // harmless on the offscreen driver
  // Shares the fixture's console, so the one line expected at the end is this refusal, and the
  // good window has logged nothing.
  GlWindow bad(console_);
  GlWindowOptions o;
  o.width = 0;
  EXPECT_FALSE(bad.open(o));
  EXPECT_FALSE(bad.isOpen());
  EXPECT_EQ(lines_.size(), 1u);
}

}  // namespace
}  // namespace engine::test
