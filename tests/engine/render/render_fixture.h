#pragma once
// One offscreen window and renderer per test, a fresh resource folder with small pictures
// written into it, and helpers to read back what was drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/font_library.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/resources.h"
#include "engine/display/stage.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/system/console.h"

namespace engine::test {

/// 8-bit RGBA pixel.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
};

/// Expected colour from components 0..1.
Rgba rgb(float r, float g, float b);

/// Writes an RGBA or RGB PNG of w × h whose pixels come from `px(x, y)`.
void writePng(const std::filesystem::path& file, int w, int h, int channels, const std::function<Rgba(int, int)>& px);

class RenderTest : public ::testing::Test {
protected:
  static constexpr int kW = 120, kH = 160;  ///< framebuffer of the tests, pixels

  void SetUp() override;
  void TearDown() override;

  /// A picture in the resource folder, one colour or from a function.
  std::string picture(const std::string& name, int w, int h, Rgba colour, int channels = 4);
  std::string picture(const std::string& name, int w, int h, const std::function<Rgba(int, int)>& px,
                      int channels = 4);
  /// An image of a picture, its top-left corner at (x, y).
  std::shared_ptr<Image> imageAt(const std::string& path, float x, float y, Group* parent = nullptr);
  /// An image of a picture sized w × h, centred on (x, y) in `g`.
  std::shared_ptr<Image> add(Group& g, const std::string& path, float w, float h, float x, float y, BlendMode blend,
                             float alpha = 1, Color tint = {1, 1, 1, 1});
  /// An image of a picture stretched over the whole frame, on the root.
  std::shared_ptr<Image> fillFrame(const std::string& path);

  /// Renders the stage at scale 1 onto a clear colour (default opaque black).
  void draw(Color clear = {0, 0, 0, 1});
  /// A pixel of the last frame (x right, y down).
  Rgba at(int x, int y);
  /// `o` (on the stage, standing still) drawn from its texture and then at its pixels
  /// (Renderer::setDrawAtPixels): checks that it is drawn so from its second frame on and
  /// compares, of the pixels it changes, how many and how far the two frames part.
  struct AtPixels {
    int touched = 0;     ///< pixels the object changes, drawn from its texture
    int changed = 0;     ///< of all pixels, those drawn otherwise at its pixels
    int maxLevels = 0;   ///< the largest difference of a channel
  };
  AtPixels drawAtPixels(DisplayObject& o);

  std::filesystem::path dir_;
  std::vector<std::string> lines_;  ///< console lines since SetUp
  Console console_;
  std::unique_ptr<Resources> res_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<Renderer> renderer_;
  Group& root() { return *stage_->root(); }
};

/// Largest difference of one channel between two frames read back, alpha included (255 when
/// their sizes differ).
int maxDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);

/// gtest assertion: a pixel within ±tol/255 of the expected colour on r, g, b.
::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tol = 2);

}  // namespace engine::test
