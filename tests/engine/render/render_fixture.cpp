/*
 * Builds a small display-object stage, renders it into a headless GL window and reads the pixels
 * back for tests to compare. SetUp makes the resources first, then the window, and the renderer
 * last, since it needs an open window; TearDown drops them in reverse. In between, a test writes
 * PNGs with picture, puts images of them on the stage, calls draw, and only then samples the frame
 * with at or drawAtPixels.
 */
#include "tests/engine/render/render_fixture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::test {

Rgba rgb(float r, float g, float b) {
  // Clamps before scaling, so 1.2 gives 255, and rounds to nearest: 0.5 becomes 127.5 and then
  // 128.
  auto q = [](float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
  return {q(r), q(g), q(b), 255};
}

void writePng(const std::filesystem::path& file, int w, int h, int channels, const std::function<Rgba(int, int)>& px) {
  std::vector<unsigned char> data(static_cast<size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba c = px(x, y);
      // Rows are packed without padding: with w = 4 and 3 channels, pixel (1, 2) starts at byte (2
      // * 4 + 1) * 3 = 27.
      unsigned char* p = &data[(static_cast<size_t>(y) * w + x) * channels];
      const int v[4] = {c.r, c.g, c.b, c.a};
      // With 3 channels alpha is dropped; `v` holds four values, so `channels` must not exceed 4.
      for (int k = 0; k < channels; ++k) p[k] = static_cast<unsigned char>(v[k]);
    }
  // A failed ASSERT leaves only this function, so picture still returns the name to its caller.
  ASSERT_TRUE(stbi_write_png(file.string().c_str(), w, h, channels, data.data(), w * channels)) << file;
}

// Draws the same scene without the object, from its texture and at its pixels, then compares the
// three frames byte by byte. The object is left visible and the at-pixels mode on.
RenderTest::AtPixels RenderTest::drawAtPixels(DisplayObject& o) {
  o.isVisible = false;
  draw();
  const auto ground = renderer_->readPixels(0, 0, kW, kH);
  o.isVisible = true;
  renderer_->setDrawAtPixels(false);
  draw();
  const auto fromTexture = renderer_->readPixels(0, 0, kW, kH);
  renderer_->setDrawAtPixels(true);
  draw();  // first asked: drawn from its texture still
  EXPECT_EQ(renderer_->stats().drawnAtPixels, 0);
  draw();
  EXPECT_EQ(renderer_->stats().drawnAtPixels, 1);
  const auto atPixels = renderer_->readPixels(0, 0, kW, kH);
  AtPixels r;
  for (size_t i = 0; i + 4 <= fromTexture.size(); i += 4) {
    // A pixel the object paints in exactly the ground's colour doesn't count as touched.
    r.touched += !std::equal(&fromTexture[i], &fromTexture[i + 4], &ground[i]);
    r.changed += !std::equal(&fromTexture[i], &fromTexture[i + 4], &atPixels[i]);
  }
  r.maxLevels = maxDifference(fromTexture, atPixels);
  return r;
}

int maxDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int m = a.size() == b.size() ? 0 : 255;
  // The bytes are promoted to int before subtracting, so 3 - 5 is -2 and not a wrapped 254.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) m = std::max(m, std::abs(a[i] - b[i]));
  return m;
}

::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tol) {
  // Alpha is not compared.
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ") ±" << tol;
}

void RenderTest::SetUp() {
  // SDL reads the driver names when it starts up, so they must be set before the window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // mkdtemp replaces the six X's in place, hence a writable string.
  std::string tmpl = (std::filesystem::temp_directory_path() / "orbitarium-render-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  dir_ = tmpl;
  // Hooked before anything else uses the console, so the asserts below can show its last line.
  console_.setHook([this](const std::string& line) { lines_.push_back(line); });
  res_ = std::make_unique<Resources>(console_, dir_.string());
  fonts_ = std::make_unique<FontLibrary>(*res_);
  stage_ = std::make_unique<Stage>(*res_);
  window_ = std::make_unique<GlWindow>(console_);
  GlWindowOptions o;
  o.width = kW;
  o.height = kH;
  o.headless = true;
  ASSERT_TRUE(window_->open(o)) << (lines_.empty() ? "" : lines_.back());
  const GlWindow::Size d = window_->drawableSize();
  // The checks address framebuffer pixels directly, so one window unit must be one pixel.
  ASSERT_EQ(d.w, kW);
  ASSERT_EQ(d.h, kH);
  renderer_ = std::make_unique<Renderer>(*res_, *fonts_);
  ASSERT_TRUE(renderer_->init()) << (lines_.empty() ? "" : lines_.back());
}

void RenderTest::TearDown() {
  renderer_.reset();  // its GL objects go while the context lives
  window_.reset();
  stage_.reset();
  fonts_.reset();
  res_.reset();
  // The error_code overload keeps a failed clean-up from throwing.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string RenderTest::picture(const std::string& name, int w, int h, Rgba colour, int channels) {
  return picture(name, w, h, [colour](int, int) { return colour; }, channels);
}

std::string RenderTest::picture(const std::string& name, int w, int h, const std::function<Rgba(int, int)>& px,
                                int channels) {
  writePng(dir_ / name, w, h, channels, px);
  return name;
}

std::shared_ptr<Image> RenderTest::imageAt(const std::string& path, float x, float y, Group* parent) {
  auto img = Image::create(*res_, path);
  img->anchorX = img->anchorY = 0;
  img->x = x;
  img->y = y;
  (parent ? parent : &root())->insert(img);
  return img;
}

std::shared_ptr<Image> RenderTest::add(Group& g, const std::string& path, float w, float h, float x, float y,
                                       BlendMode blend, float alpha, Color tint) {
  auto img = Image::create(*res_, path);
  img->setSize(w, h);
  img->x = x;
  img->y = y;
  img->blend = blend;
  img->alpha = alpha;
  img->tint = tint;
  g.insert(img);
  return img;
}

std::shared_ptr<Image> RenderTest::fillFrame(const std::string& path) {
  auto img = Image::create(*res_, path);
  img->setSize(kW, kH);
  img->x = kW / 2.0f;
  img->y = kH / 2.0f;
  root().insert(img);
  return img;
}

void RenderTest::draw(Color clear) {
  // Equal content and frame sizes keep stage units and pixels the same.
  View v = View::fit(kW, kH, kW, kH, clear);
  renderer_->render(*stage_, v);
}

Rgba RenderTest::at(int x, int y) {
  const std::vector<unsigned char> p = renderer_->readPixels(x, y, 1, 1);
  // A failed read gives a colour far outside 0..255, so near rejects it at any ordinary tolerance.
  if (p.size() != 4) return {-1000, -1000, -1000, -1000};
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine::test
