#pragma once
// How a frame's draws meet llvmpipe's 64-pixel bins. The rasteriser takes a bin its fast
// way (8-bit, up to three times cheaper for plain pictures) only when every draw in the bin
// is an upright rectangle or covers the bin whole; one triangle edge crossing the bin sends
// all of the bin's draws the slow way. A batch of work (between two glFlush calls) is binned
// apart from the others, so a turned picture in one batch leaves the bins of another alone.
// BinPlan estimates, for a run of draws, what joining the next draw to the current batch
// would cost the plain rectangles already in it, and the other way round.
#include <cstdint>
#include <vector>

namespace engine {

struct Vertex;

class BinPlan {
public:
  static constexpr int kBin = 64;  ///< pixels, the rasteriser's tile

  BinPlan() { resize(1, 1); }
  /// A target of width × height pixels; starts an empty batch.
  void resize(int width, int height);

  /// What a draw does to the bins: its triangles' edges, and the pixels of its upright
  /// rectangles (groups of six vertices) where `plain` says it draws them the fast way.
  struct Use {
    std::vector<uint64_t> crossed;  ///< bit per bin: a triangle's edge passes through it
    std::vector<float> fast;        ///< pixels a bin of plain upright rectangles
    double fastPixels = 0;          ///< their sum
    bool crosses = false;           ///< any bit of `crossed`
  };
  /// `rects`: whether each group is checked for an exact upright rectangle at all (false:
  /// every triangle counts with its edges, as for coordinates made in the vertex program).
  /// Fills `out`, keeping its buffers' capacity.
  void use(const Vertex* v, int count, bool rects, bool plain, Use& out) const;

  /// Starts an empty batch.
  void begin();
  /// Pixels drawn the fast way that joining `u` to the batch would lose: the batch's own in
  /// bins `u` crosses, and `u`'s own in bins the batch crosses.
  double loss(const Use& u) const;
  void join(const Use& u);

  /// Makes six vertices that are an upright rectangle up to rounding one exactly, as the
  /// rasteriser's test for rectangles wants it: two x and two y values, one colour, and
  /// texture coordinates exactly affine across it. Positions move by under 1/256 pixel (the
  /// rasteriser's own step), coordinates by under 1/65536. False (nothing changed) for
  /// anything else.
  static bool squareUp(Vertex* g);
  /// The same for six vertices of a layer stack that carry their coordinates themselves
  /// (setStackCoord): the first `coords` coordinate slots affine across it, one colour.
  static bool squareUpStack(Vertex* g, int coords);
  /// Coordinate slot `slot` (0 .. 14) of a stack's vertex: the fields its program reads its
  /// layers' and masks' coordinates from, two a layer or mask.
  static void setStackCoord(Vertex& v, int slot, float value);
  static float stackCoord(const Vertex& v, int slot);
  /// Whether six vertices are two triangles of one upright rectangle, exactly.
  static bool uprightRect(const Vertex* g);

private:
  int cols_, rows_, words_;
  std::vector<uint64_t> crossed_;
  std::vector<float> fast_;
  void markEdge(float x0, float y0, float x1, float y1, std::vector<uint64_t>& bits) const;
};

}  // namespace engine
