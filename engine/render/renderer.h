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
#include <unordered_map>
#include <vector>

#include "engine/display/stage.h"
#include "engine/render/batcher.h"
#include "engine/render/geometry.h"
#include "engine/render/layer_stack.h"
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
  /// Whether a snapshot's quad shows the content rendered in the frame before (each snapshot
  /// then has two textures, one drawn into while the other is shown), so drawing never waits
  /// for the driver to finish this frame's snapshot pass. Default false: the content of the
  /// frame itself, which makes the calling thread wait for that pass on a software rasteriser.
  void setSnapshotLatency(bool on) { snapshotLatency_ = on; }
  /// Whether drawings wholly hidden behind opaque pictures drawn later are skipped (see
  /// renderer_occlusion.cpp). Default true; false draws everything (the reference picture).
  void setOcclusion(bool on) { occlusion_ = on; }
  /// Whether pictures are drawn without their masks where the masks are exactly opaque
  /// (see renderer_occlusion.cpp). Default true; false keeps the masks everywhere.
  void setUnmasking(bool on) { unmasking_ = on; }
  /// Whether pictures are clipped to the part of them that can change the target
  /// (coverage.h). Default true; false draws every quad whole (the reference picture).
  void setTrimming(bool on) { trimming_ = on; }
  /// Whether a snapshot on the screen draws its content only where its quad shows it there
  /// (with a margin; under latency only while the quad moves little). Default true; false
  /// draws all of it (the comparison).
  void setSnapshotViews(bool on) { snapshotViews_ = on; }
  /// Whether a group of an added text over its own black multiplied copy a few whole texels
  /// off (the info panel's lines) is drawn as one picture holding both (drawTextPair). Default
  /// true; false draws the two texts (the comparison).
  void setTextPairs(bool on) { textPairs_ = on; }
  /// Whether a text drawn upright from a bitmap finer than it is shown (the info panel's
  /// lines: about 2.7 × 2 texels a pixel), and a picture drawn upright and clamped (the light
  /// overlay, the info panel's shade, the menu's icons), is drawn, once it stands still, from
  /// its texels as the filter reads them at its pixels, one texel a pixel through the nearest
  /// texel (TextureCache::shown, shownPicture). Default true; false draws from its texture
  /// (the comparison).
  void setDrawAtPixels(bool on) { atPixels_ = on; }
  /// Whether the tiles of a picture that read only smooth texels (QuietCells::kSmooth) take
  /// the nearest texel instead of filtering four, within a level of the same. Default true;
  /// false filters everywhere (the comparison).
  void setSmoothSampling(bool on) { smoothSampling_ = on; }
  /// Blocks until the smooth cells being worked out for products and packs are done, so the
  /// next frame uses them (tests: drawn, a frame is looked at at once).
  void waitForCells() const;
  /// Whether plain pictures drawn in white, and added ones, skip the multiplication by their
  /// colour on llvmpipe's fast path (Batcher::setBlendConstants). Default true; false: the
  /// comparison.
  void setBlendConstants(bool on) { batcher_.setBlendConstants(on); }
  /// Whether a masked group's stack of pictures is composed in one pass (renderer_fusion.cpp)
  /// instead of layer by layer. Default true; false draws each layer (the reference picture).
  void setFusion(bool on) { fusion_ = on; }
  /// Whether two layers of such a stack may share one texture fetch (LayerStack::Source: a
  /// white picture in the alpha of the multiplied run's product, a strip's grey shadow in the
  /// alpha of the strip). Default true; false gives every layer its own fetch.
  void setSharedFetches(bool on) { sharedFetches_ = on; }
  /// Whether frames are drawn for llvmpipe's 8-bit path (Batcher::setBinBatches): upright
  /// full-colour pictures and snapshot targets in its BGRA order, and where much of the sky
  /// shows (kSkyShare), the sky layer by layer instead of fused and the screen in batches.
  /// init() turns it on for llvmpipe on desktop OpenGL. Textures already uploaded keep their
  /// order.
  void setBinBatches(bool on);
  bool binBatches() const { return binBatches_; }
  /// Whether, on that path, the rectangles of composed stacks are made exact and turned
  /// pictures' pieces are cut into rectangles and slanted ends, so the rasteriser shades
  /// each of their pixels once (Batcher::setExactRects). Default true.
  void setExactRects(bool on) { batcher_.setExactRects(on); }

  /// Where the covered pixels of each frame go: when set, render() appends one line an
  /// object that covered any (its picture's file, or its kind and name) with its pixels,
  /// offscreen passes included. For benchmarks; nullptr (the default) logs nothing.
  void setCoverageLog(std::vector<std::pair<std::string, double>>* log) { coverageLog_ = log; }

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
    // Outline (target pixels) outside which the innermost clamped mask hides everything;
    // maskPolyN 0 when there is none.
    Point maskPoly[16];
    int maskPolyN = 0;
    // Where every mask is exactly opaque (target pixels): solidN 0 when no mask limits it,
    // −1 when some mask has no such part.
    Point solidPoly[8];
    int solidN = 0;
    int stack = 0;          // the batcher's layer stack the draw composes (0: its own texture)
    Affine globe;           // globe group's local → target pixels, when globeR > 0
    float globeR = 0;       // radius of the globe map strips are projected onto (its local units)
  };
  void walk(DisplayObject& o, const State& parent);
  /// The state `o` is drawn in under `parent` (masks aside); false when it draws nothing at
  /// all (hidden, transparent). The walk and the layer stacks' collectors share it.
  static bool drawnState(const DisplayObject& o, const State& parent, State& s);
  /// A map strip drawn through the spherical projection of its globe group (globe_projection.cpp).
  void drawGlobeStrip(const Image& img, const State& s, GLuint tex, float u0, float v0, float u1, float v1);
  bool pushMask(DisplayObject& o, State& s);
  /// Culls by the quad (target pixels); counts the object as drawn or culled.
  bool admit(const Point px[4], const State& s, int layers = 1);
  /// Two triangles (0 1 2, 0 2 3); uvBox (uMin, vMin, uMax, vMax) holds texture coordinates in.
  void emitQuad(GLuint tex, const State& s, const Point px[4], const float uvq[4][3], const float rgba[4],
                const float* uvBox = nullptr);
  void drawImage(const Image& img, const State& s);
  /// How a picture's texels map: its frame's texture coordinates, the box a clamped axis holds
  /// them in (half a texel in from each side), and target pixels → texture coordinates
  /// (`mapped` false when the picture is edge-on or empty and has no such map).
  struct PictureCoords {
    float u0, v0, u1, v1;
    float box[4];
    Affine toUv;
    bool mapped;
  };
  static PictureCoords pictureCoords(const Image& img, const Texture& t, const Bounds& lb, const Affine& m);
  /// A convex polygon (target pixels) as a triangle fan, textured through `toUv`.
  void emitPolygon(GLuint tex, const State& s, const Point* poly, int n, const Affine& toUv, const float c[4],
                   const float box[4]);
  /// A piece of a turned picture cut from a row of tiles (emitByTiles): its middle, as wide
  /// as both its top and its bottom edge reach, as an upright rectangle of whole pixels and
  /// the slanted ends as the polygons beside it. As a fan, its diagonals would cross the whole
  /// row, and llvmpipe shades the 4 × 4 blocks along a triangle's edge for each triangle; an
  /// exact rectangle it shades once (Batcher::setExactRects). Otherwise as emitPolygon().
  void emitRowPiece(GLuint tex, const State& s, const Point* poly, int n, const Affine& toUv, const float c[4],
                    const float box[4]);
  /// Clips a picture's quad to where its texels and its mask can change the target
  /// (coverage.h); answers the number of points in `out` (0: nothing to draw).
  int trimPicture(const Texture& t, const State& s, const Point px[4], const Affine& toUv, Point* out, int cap);
  void drawText(const Text& t, const State& s);
  /// A group of two texts, a black multiplied shadow and the same text added over it, on the
  /// screen: dst × (1 − shadow) + colour × text is one normal blend of a picture with the
  /// text's coverage as grey and the shadow's as alpha (TextureCache::textPair), one pass and
  /// one fetch instead of two of each. False (nothing drawn) where the group is not such a pair.
  bool drawTextPair(const Group& g, const State& parent);
  /// The texture a text (or its pair) drawn through `toTexels` (target to its texels) is drawn
  /// from at its own pixels, where it qualifies (setDrawAtPixels): `toUv` then maps the target to
  /// it, and the draw reads it through fillSampler_. nullptr: drawn from its bitmap.
  const Texture* atPixels(const Text& t, bool pair, int dx, int dy, const Affine& toTexels, const Point corners[4],
                          Affine& toUv);
  /// The same for a picture drawn upright through `toUv` and clamped to `box` (texture
  /// coordinates), by its corners on the target.
  const Texture* pictureAtPixels(const Image& img, const Texture& t, const Point corners[4], const float box[4],
                                 Affine& toUv);
  /// The whole pixels whose centres a quad with these corners holds, one more round them,
  /// within the target; false where none.
  bool pixelsOf(const Point corners[4], PixelBox& b) const;
  /// `at` (or nullptr) drawn at the pixels `b`: `toUv` maps the target to it, read through the
  /// nearest texel (fillSampler_).
  const Texture* drawnAtPixels(const Texture* at, const PixelBox& b, Affine& toUv);
  /// A picture's polygon cut along tiles where that saves (emitByTiles), else whole, its
  /// filtered pieces read through fillSampler_.
  void emitDrawn(const Texture& t, const State& s, const Point* poly, int n, const Affine& toUv, const float c[4],
                 const float box[4], WrapMode wrapX, WrapMode wrapY);
  void drawSnapshot(Snapshot& snap, const State& s);
  void drawShape(const Shape& sh, const State& s);  // renderer_shapes.cpp
  /// Whether a masked group's layers are composed first and masked once (renderer_isolation.cpp).
  bool isolates(const Group& g, const State& s) const;
  /// Draws the group's children into an offscreen target the size of the mask's rectangle,
  /// then that target through the group's mask, once. False when there is no target (the
  /// caller then draws the children in place).
  bool drawIsolated(Group& g, const State& s);
  /// The isolated group's pictures, when they are all pictures (at most kMaxStackLayers once
  /// side-by-side copies of a strip are joined), composed in one pass over `region` and
  /// drawn through the group's mask. False (nothing drawn) otherwise.
  bool drawFused(Group& g, const State& s, const PixelRect& region);
  /// A snapshot's content, when it is nothing but pictures over a transparent clear,
  /// composed in one pass over its target (`inner`: the content pass's state, masks pushed),
  /// each layer thinned by the masks as if drawn through them on its own. False (nothing
  /// drawn) otherwise.
  /// `view` (n points, target pixels, convex; n 0: all of it): the part of the target whose
  /// content can reach the screen, to which the pass is clipped (visibleContent).
  bool drawContentFused(Snapshot& snap, const State& inner, int pw, int ph, const Point* view, int viewN);
  /// Adds the object's pictures to `out`; false when it holds anything else. `at` is a pixel
  /// of the region (where strip copies are compared).
  bool collectLayers(const DisplayObject& o, const State& parent, LayerStack& out, Point at);
  /// A picture's layer in a stack (its texture, coordinates, colour); false when it draws nothing.
  bool pictureLayer(const Image& img, const State& s, LayerStack::Layer& l);
  /// Lets an opaque grey layer ride in the alpha of the opaque layer right above it, where
  /// both move together (a cloud strip and its shadow): one fetch of a texture holding both
  /// (TextureCache::riderPack) instead of two. `poly` is the region drawn.
  void packRiders(LayerStack& stack, const Point* poly, int n);
  /// Settles a collected stack for drawing over `poly` in state `s`: which layers span it,
  /// which share fetches; and prepares its programs (with the masks of `s`, and without them
  /// where they are exactly opaque). False when a program is not to be had.
  bool finishStack(LayerStack& stack, const Point* poly, int n, const State& s);
  /// Renders the multiplied pictures kids[at, at + n) of `g` onto white in one pass, into the
  /// current target of w × h (the product of prepareMerged); false where they cannot be.
  bool composeProduct(Group& g, size_t at, size_t n, const State& cs, int w, int h);
  /// The frame's first drawings, while they are plain pictures over much of the screen (the
  /// backdrop's layers and stars), composed in one pass (renderer_fusion.cpp).
  struct LeadingRun {
    LayerStack stack;
    float area[kMaxStackLayers] = {};  // on-screen pixels of each layer's pictures
    std::vector<int> layerOf;  // the run's drawings in the walk's order: their layer (−1: none)
    int drawn = 0;  // the frame's first drawings the stack drew: the walk skips them by number
  };  LeadingRun leading_;
  /// Adds the object's pictures to the run; false where the run ends (at `o` or inside it).
  bool collectLeading(const DisplayObject& o, const State& parent, LeadingRun& run);
  /// Finds and draws the leading run; the walk then skips its objects.
  void drawLeading(const Stage& stage, const State& root);
  /// An isolated group's children, with a run of multiplied pictures drawn as one picture of
  /// their product (`merged_`).
  void walkIsolatedChildren(Group& g, const State& s);
  /// Finds the run of multiplied pictures in the group and renders their product, when it
  /// changed, into a texture in the group's own space. False when there is no such run.
  /// `withRider`: for a composition in one pass, which reads the product's colour alone,
  /// a white picture among the group's pictures before the run (MergedRun::rider) rides in
  /// the product's alpha channel, so both take one texture fetch.
  bool prepareMerged(Group& g, const State& s, bool withRider = false);
  struct MergedRun {
    const DisplayObject* first = nullptr;  // the run's first child; nullptr: no run this frame
    int count = 0;
    const DisplayObject* rider = nullptr;  // the white picture whose coverage is the alpha, if any
    std::vector<float> look;  // what the product was rendered from
    Bounds local;             // group units the texture holds
    float texels[3] = {};     // texels a unit, texels used across and down
    int tw = 0, th = 0;
    GLuint tex = 0;
    unsigned used = 0;        // frame it was last drawn in (a target unused a while is dropped)
    unsigned made = 0;        // frame it was rendered in
    /// Its smooth cells, read back once it has stayed the same a while (a zoom renders it
    /// anew every few frames, and a read waits for the rasteriser).
    std::shared_ptr<const QuietCells> cells;
    std::shared_ptr<CellsInWork> cellsInWork;  // shared: the map's values are copied
  };
  std::unordered_map<unsigned long long, MergedRun> merged_;  // by group id
  MergedRun* activeMerge_ = nullptr;
  void logOnce(bool& flag, const std::string& line);
  std::vector<std::pair<std::string, double>>* coverageLog_ = nullptr;
  double coverageLogged_ = 0;  // pixels already put in the log this frame

  Resources& res_;
  FontLibrary& fonts_;
  ShaderPrograms programs_;
  StackPrograms stackPrograms_;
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
  bool trimming_ = true, textPairs_ = true, snapshotViews_ = true, smoothSampling_ = true, atPixels_ = true;
  GLuint fillSampler_ = 0;  // the sampler a draw's filtered pieces read through (atPixels)
  bool fusion_ = true;
  bool sharedFetches_ = true;
  // emitByTiles() writes the pieces drawn without masks in place of the screen's colour
  // (drawFused(): a stack that leaves every pixel opaque, on the opaque screen).
  bool replaceUnmasked_ = false;
  bool binBatches_ = false;
  static constexpr double kSkyShare = 0.4;  ///< of the screen's tiles open to the sky, for sky batches
  int composing_ = 0;  // first walk: inside groups composed as a whole (their pictures stay RGBA)
  /// Whether a picture is drawn along the screen's axes and not inside a composed group:
  /// the hint for the byte order of its texture (TextureCache::image).
  bool drawnUpright(const Image& img, const State& s) const;
  bool snapshotLatency_ = false;
  // renderer_occlusion.cpp: a first walk marks the screen's tiles that an opaque picture
  // covers, with the drawing's sequence number; earlier drawings under them are skipped.
  void noteOccluder(const Image& img, const State& s);
  /// A snapshot in the first walk: finds where its content is opaque and, through the corner
  /// mapping, marks the screen tiles its quad then covers opaquely.
  void noteSnapshot(Snapshot& snap, const State& s);
  struct SnapshotCover {
    int w = 0, h = 0;
    unsigned frame = 0;
    std::vector<Point> points;  // polygons, target pixels of the snapshot, one after another
    std::vector<int> sizes;
  };
  std::unordered_map<unsigned long long, SnapshotCover> snapshotCovers_;  // by target key
  // Where each snapshot's quad lay on the screen last frame (corners), by snapshot id: under
  // latency its content is shown a frame late, so it is drawn for the screen only while the
  // quad moves little.
  struct QuadPlace {
    unsigned frame = 0;
    Point px[4];
  };
  std::unordered_map<unsigned long long, QuadPlace> quadPlaces_;
  /// The part of a snapshot's target that its quad (corners `px`, texture mapped through
  /// `uvq`) shows within `clip` grown by a margin, in target pixels; 0 points when that is
  /// all of it or cannot be told.
  int visibleContent(const Point px[4], const float uvq[4][3], const PixelRect& clip, int pw, int ph, Point* out) const;
  SnapshotCover* collecting_ = nullptr;  // where the first walk puts a snapshot's opaque parts
  /// Draws the polygon in pieces along the target's tiles: none where a later picture hides
  /// the tile or where every texel the tile reads of `cover`'s picture leaves the target as
  /// it is, without masks where the masks are exactly opaque over the tile, with them
  /// elsewhere. False (nothing drawn) when every tile it touches is of the last kind.
  bool emitByTiles(GLuint tex, const State& s, const Point* poly, int n, const Affine& toUv, const float c[4],
                    const float box[4], const PictureCover* cover = nullptr, WrapMode wrapX = WrapMode::Clamp,
                    WrapMode wrapY = WrapMode::Clamp);
  /// The flags (QuietCells) a picture's cells need to leave the target unchanged under the
  /// state's blending and tint; 0 when none will do.
  unsigned char quietFlags(const State& s) const;
  bool occluded(const Bounds& b, const PixelRect& clip) const;
  void markTiles(const Point* poly, int n, int seq);
  static constexpr int kTile = 16;  // pixels
  static constexpr float kContentMargin = 32;  // screen pixels around what a snapshot's quad shows
  bool occlusion_ = true, prepass_ = false, unmasking_ = true;
  int seq_ = 0, curSeq_ = -1, targetDepth_ = 0;
  int tilesX_ = 0, tilesY_ = 0, targetW_ = 0, targetH_ = 0;
  std::vector<int> rowKinds_;  // tile kinds of the picture being cut, reused
  std::vector<QuietCells::Span> columnSpans_, rowSpans_;  // cells under each tile column and row, reused
  std::vector<std::pair<int, PixelRect>> pieces_;  // tile kind and rectangle, reused
  std::vector<unsigned int> flatTexels_;  // texels of the flat tiles of the picture being cut
  std::vector<int> stackKinds_;           // kinds of a stack's tiles read partly nearest, reused
  int curTargetW_ = 0, curTargetH_ = 0;  // the target being drawn into, pixels
  // Whether anything was drawn on the screen yet this frame, and whether it was cleared to
  // opaque black: the first picture then replaces the clear instead of blending with it.
  bool screenTouched_ = false, clearBlack_ = false;
  // Sequence numbers the first walk gave an isolated group's subtree, by group id: the second
  // walk draws them into the group's target and only its composite takes the last of them.
  std::unordered_map<unsigned long long, int> isolatedSeqs_;
  std::vector<int> occ_;  // per tile: the latest drawing that hides it wholly, −1 none
};

}  // namespace engine
