#pragma once
// Where a picture can change what lies beneath it. Large parts of many pictures leave the
// target as it is (a glow's black corners under additive blending, a shine's transparent
// surround, the white of a multiplied shadow, everything outside a disc mask); drawing them
// costs the software rasteriser as much as drawing anything else. Each picture gets, once
// when it is uploaded, a convex polygon (in texture coordinates 0..1) that holds every texel
// that matters plus the reach of the linear filter; the renderer clips a picture's quad to
// it (and to the polygons of clamped masks), so only the part that can change pixels is
// rasterised and the picture stays exactly what it was. No GL here.
#include <future>
#include <memory>
#include <vector>

#include "engine/display/types.h"

namespace engine {

/// Convex outline, counter-clockwise in y-down coordinates or clockwise, either is accepted.
using Polygon = std::vector<Point>;

/// Where a picture leaves the target as it is, in cells of kCell × kCell texels: one byte of
/// flags a cell, rows top first. A convex outline cannot carve out holes (the inside of a
/// crescent, the black between stars or clouds); the renderer skips the tiles of the target
/// whose texels all lie in cells quiet for the blending at hand (renderer_occlusion.cpp).
struct QuietCells {
  static constexpr int kCell = 4;  ///< texels a cell side
  enum : unsigned char {
    kClear = 1,  ///< every texel has alpha 0 (and so colour 0, premultiplied)
    kBlack = 2,  ///< every texel has colour 0 (alpha may be anything)
    kWhite = 4,  ///< every texel's colour equals its alpha (premultiplied white or clear)
    kFlat = 8,   ///< every texel is the same; `colours` holds it
    /// every 2 × 2 block of texels with its top left in the cell (wrapping at the right and
    /// bottom edges) spans at most one level in each channel: the nearest texel is then
    /// within a level of what the linear filter makes of the block, at any scale
    kSmooth = 16,
    /// the same within two levels: within one of the filter's where a draw's colour at most
    /// halves every channel
    kGentle = 32,
    kSoft = 64,    ///< the same within four levels (a colour of at most a quarter)
    kFaint = 128,  ///< the same within eight levels (a colour of at most an eighth)
  };
  /// The smoothness a cell needs for the nearest texel to stay within a level of the filter's
  /// under a draw whose premultiplied colour is at most `k` in every channel: a block that
  /// spans n levels moves the result by at most n·k.
  static unsigned char smoothFor(float k) {
    return k <= 0.125f ? kFaint : k <= 0.25f ? kSoft : k <= 0.5f ? kGentle : kSmooth;
  }
  int w = 0, h = 0;        ///< the picture's texels
  int cols = 0, rows = 0;  ///< cells across and down (the last ones may be partial)
  std::vector<unsigned char> flags;
  unsigned char any = 0;   ///< flags at least one cell has
  /// Of the cells, the share that has each smooth grade (kSmooth, kGentle, kSoft, kFaint):
  /// where few have it, a tile seldom reads only such cells and looking costs more than it finds.
  float smoothShare[4] = {0, 0, 0, 0};
  float shareOf(unsigned char grade) const {
    return grade == kSmooth ? smoothShare[0] : grade == kGentle ? smoothShare[1] : grade == kSoft ? smoothShare[2] : smoothShare[3];
  }
  /// Each cell's texel where the cell is flat (RGBA, premultiplied, as the shader reads it);
  /// kept only for pictures with flat parts worth drawing without a fetch (else no kFlat).
  std::vector<unsigned int> colours;

  /// The cells along one axis that the linear filter can read for samples in [t0, t1]
  /// (texture coordinates; one texel of reach, wrapped on a repeating axis, clamped on a
  /// clamped one): up to three ranges, first and last cell each. n 0: too far out to tell.
  struct Span {
    int n = 0;
    long cells = 0;  ///< cells in all ranges
    long r[6] = {};
  };
  Span span(float t0, float t1, bool down, WrapMode mode) const;
  /// Whether every cell of the spans has the flags `want`; false when that would take more
  /// than `maxCells` cells to tell.
  bool quiet(const Span& across, const Span& down, unsigned char want, int maxCells) const;
  /// Whether every cell of the spans is flat and all hold the same texel (in `texel`); false
  /// when that would take more than `maxCells` cells to tell.
  bool flat(const Span& across, const Span& down, int maxCells, unsigned int& texel) const;
  /// The flags of the cell that holds the texel at (u, v) (texture coordinates, wrapped or
  /// clamped); 0 when it is too far out to tell. A quick test: a tile is quiet only if the
  /// cell under its middle is.
  unsigned char at(float u, float v, WrapMode wx, WrapMode wy) const;
  /// The same for samples in the texture rectangle [u0, u1] × [v0, v1].
  bool quiet(float u0, float v0, float u1, float v1, WrapMode wx, WrapMode wy, unsigned char want, int maxCells) const {
    return quiet(span(u0, u1, false, wx), span(v0, v1, true, wy), want, maxCells);
  }
};

/// Outlines of a picture's texels that matter, one per kind of blending (see renderer.cpp).
/// An empty polygon with `full` false means no texel matters; `full` means the whole picture.
struct PictureCover {
  struct Hull {
    bool full = true;
    Polygon poly;  // texture coordinates, used when !full
  };
  Hull alpha;     ///< texels with alpha > 0 (normal, screen, tinted multiply; masks)
  Hull colour;    ///< texels with any colour > 0 (additive)
  Hull notWhite;  ///< texels whose colour differs from their alpha (multiply untinted)
  bool opaque = false;  ///< every texel has alpha 1
  /// A rectangle (uMin, vMin, uMax, vMax; texture coordinates) where every sample, filter
  /// included, has alpha exactly 1; empty (uMin >= uMax) when there is none worth keeping.
  float solid[4] = {0, 0, 0, 0};
  QuietCells quiet;
  /// Every cell along the edges is clear: the picture fades out before its edges.
  bool clearBorder = false;
};

/// The quiet cells alone of premultiplied RGBA texels (top row first): for textures made by
/// the renderer, which are drawn only as layers of a composition.
QuietCells quietCells(const unsigned char* rgba, int w, int h);

/// Quiet cells of texels read back from a texture, worked out on a thread of their own: a
/// large texture would take the drawing thread a frame's worth of time.
class CellsInWork {
public:
  /// Starts on the texels (premultiplied RGBA, top row first); one job at a time.
  void start(std::vector<unsigned char> rgba, int w, int h);
  /// Blocks until the job is done (tests, which look at frames as soon as they are drawn).
  void wait() const {
    if (job_.valid()) job_.wait();
  }
  /// The cells once the job is done (it is then no longer running); null before.
  std::shared_ptr<const QuietCells> take();

private:
  std::future<QuietCells> job_;
};

/// Computes the cover of premultiplied RGBA texels (top row first). Pictures whose texels
/// that matter reach within two texels of an edge get `full` hulls: tiling would carry the
/// filter across the edge, and such pictures have little to trim anyway.
std::shared_ptr<const PictureCover> computeCover(const unsigned char* rgba, int w, int h);

/// Clips the convex polygon `subject` (n points) by the convex polygon `clip`; writes at most
/// `cap` points to `out` and answers their number: 0 when nothing is left, −1 when the
/// result would not fit (the caller then keeps the unclipped polygon). Does not allocate.
int clipConvex(const Point* subject, int n, const Point* clip, int m, Point* out, int cap);

/// Area of a polygon (absolute, pixels² for pixel points).
float polygonArea(const Point* p, int n);

}  // namespace engine
