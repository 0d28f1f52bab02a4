#pragma once
// Draws the display tree with OpenGL, every frame, into the current context's framebuffer.
//
// The walk carries a transform (local → target pixels), opacity and tint multiplied down the
// tree, the active masks and a clip rectangle. Invisible and fully transparent subtrees are
// skipped; leaves wholly outside the clip (the target, narrowed by clamped masks) are culled.
// Masks are sampled in the fragment shader (up to kMaxMasks nested), snapshots render into
// framebuffer objects and are drawn as projectively mapped quads, and everything else is
// batched into as few draw calls as the state allows.
//
// Blend modes (premultiplied alpha): normal = src + dst(1 − a), add = src + dst,
// multiply = dst(src·a + 1 − a), screen = 1 − (1 − src)(1 − dst). A group's blend mode other
// than normal applies to those of its descendants whose own mode is normal.
//
// Needs its context current from init() to destruction; destroy it before the window.
#include <string>
#include <vector>

#include "engine/display/stage.h"
#include "engine/render/batcher.h"
#include "engine/render/geometry.h"
#include "engine/render/shader_programs.h"
#include "engine/render/snapshot_targets.h"
#include "engine/render/texture_cache.h"
#include "engine/render/view.h"

namespace engine {

class FontLibrary;
class Image;
class Text;
class Snapshot;
class Shape;
class Group;

class Renderer {
public:
  Renderer(Resources& res, FontLibrary& fonts);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Compiles shaders and makes buffers; call with the context current. False and one
  /// console line on failure (render() then draws nothing).
  bool init();
  bool ready() const { return ready_; }

  /// Clears the framebuffer to view.clear and draws the stage's tree.
  void render(const Stage& stage, const View& view);
  const RenderStats& stats() const { return stats_; }

  /// RGBA8 pixels of the last rendered frame, top row first; empty (and one console line)
  /// when the rectangle leaves the framebuffer. Read before the window's swap().
  std::vector<unsigned char> readPixels(int x, int y, int w, int h) const;
  /// Writes the last rendered frame as a PNG. False and one console line on failure.
  bool capturePng(const std::string& path) const;

private:
  struct State {
    Affine m;               // local → target pixels
    float alpha = 1;        // opacity down the tree, 0..1
    Color tint{1, 1, 1, 1}; // tint down the tree
    BlendMode blend = BlendMode::Normal;  // inherited from a group with a non-normal mode
    int mask = 0;           // mask state in the batcher
    PixelRect clip;         // target pixels that can still change
    Affine globe;           // globe group's local → target pixels, when globeR > 0
    float globeR = 0;       // radius of the globe map strips are projected onto (its local units)
  };
  void walk(DisplayObject& o, const State& parent);
  /// A map strip drawn through the spherical projection of its globe group (globe_projection.cpp).
  void drawGlobeStrip(const Image& img, const State& s, GLuint tex, float u0, float v0, float u1, float v1);
  bool pushMask(DisplayObject& o, State& s);
  /// Culls by the quad (target pixels); counts the object as drawn or culled.
  bool admit(const Point px[4], const State& s, int layers = 1);
  /// Two triangles (0 1 2, 0 2 3); uvBox (uMin, vMin, uMax, vMax) holds texture coordinates in.
  void emitQuad(GLuint tex, const State& s, const Point px[4], const float uvq[4][3], const float rgba[4],
                const float* uvBox = nullptr);
  void drawImage(const Image& img, const State& s);
  void drawText(const Text& t, const State& s);
  void drawSnapshot(Snapshot& snap, const State& s);
  void drawShape(const Shape& sh, const State& s);  // renderer_shapes.cpp
  void logOnce(bool& flag, const std::string& line);

  Resources& res_;
  FontLibrary& fonts_;
  ShaderPrograms programs_;
  TextureCache textures_;
  Batcher batcher_;
  SnapshotTargets targets_;
  RenderStats stats_;
  bool ready_ = false;
  unsigned frame_ = 0;
  float viewScale_ = 1;
  int lastW_ = 0, lastH_ = 0;
  GLint maxTexture_ = 2048;
  std::vector<Point> tris_, outline_, inner_, scratch_;  // shape tessellation, reused
  bool warnedNotReady_ = false, warnedView_ = false, warnedMasks_ = false, warnedFbo_ = false;
  bool warnedRaster_ = false;
};

}  // namespace engine
