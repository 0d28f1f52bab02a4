/*
 * Keeps two tables for the current batch: a bit per bin that a triangle edge passes through, and a
 * count of plain rectangle pixels per bin. A draw is first turned into the same two tables by
 * use(), which leaves the batch alone, then weighed by loss() and merged by join(). All three
 * index by the sizes resize() last set, so a Use filled before a resize no longer fits. The static
 * helpers work on groups of six vertices and touch no batch state.
 */
#include "engine/render/bin_plan.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/batcher.h"

namespace engine {

// Sizes round up, so a partly covered bin at the border counts: 65 pixels give (65 + 63) / 64 = 2
// columns. A zero size still leaves one bin. The tables must follow the new sizes, hence begin(),
// which also drops the batch gathered so far.
void BinPlan::resize(int width, int height) {
  cols_ = std::max(1, (width + kBin - 1) / kBin);
  rows_ = std::max(1, (height + kBin - 1) / kBin);
  words_ = (cols_ * rows_ + 63) / 64;
  begin();
}

void BinPlan::begin() {
  crossed_.assign(static_cast<size_t>(words_), 0);
  fast_.assign(static_cast<size_t>(cols_ * rows_), 0);
}

// Collects the distinct x and y values by exact comparison, so a corner off by one rounding step
// makes a third value and fails. Vertices with q other than 1 are refused.
bool BinPlan::uprightRect(const Vertex* g) {
  float xs[2], ys[2];
  int nx = 0, ny = 0;
  auto note = [](float* seen, int& count, float value) {
    for (int j = 0; j < count; ++j)
      if (seen[j] == value) return true;
    if (count == 2) return false;
    seen[count++] = value;
    return true;
  };
  for (int k = 0; k < 6; ++k) {
    if (g[k].q != 1 || !note(xs, nx, g[k].x) || !note(ys, ny, g[k].y)) return false;
  }
  if (nx != 2 || ny != 2) return false;
  for (int t = 0; t < 6; t += 3) {
    const Vertex &a = g[t], &b = g[t + 1], &d = g[t + 2];
    // Two equal corners give a triangle zero area even when the six vertices together show two x
    // and two y values.
    if ((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y) == 0) return false;
  }
  return true;
}

namespace {

// The fields a stack's vertices carry their layers' and masks' coordinates in, in order (the
// vertex program reads them by the same order, layer_stack.cpp).
constexpr float Vertex::*kCoordSlots[] = {&Vertex::u,  &Vertex::v,      &Vertex::q,      &Vertex::r2,   &Vertex::g2,
                                          &Vertex::b2, &Vertex::a2,     &Vertex::gx,     &Vertex::gy,   &Vertex::gInner,
                                          &Vertex::gOuter, &Vertex::uMin, &Vertex::vMin, &Vertex::uMax, &Vertex::vMax};

// squareUpStack() limits its field count by kStackCoordSlots and then indexes this table, so the
// two sizes must agree.
static_assert(std::size(kCoordSlots) == kStackCoordSlots);

/// Squares up six vertices whose `fields` are coordinates affine across the rectangle and
/// whose `same` fields must agree at every corner (see BinPlan::squareUp).
bool squareUpFields(Vertex* g, float Vertex::* const* fields, int nFields, float Vertex::* const* same, int nSame) {
  constexpr float kNear = 1.0f / 1024;  // pixels: what rounding leaves, far below any real edge
  // Rounds to the nearest multiple of 1/step: 10.3 at step 256 becomes 2637/256, about 10.3008.
  auto snap = [](float v, float step) { return std::round(v * step) / step; };
  float x0 = g[0].x, x1 = g[0].x, y0 = g[0].y, y1 = g[0].y;
  for (int k = 1; k < 6; ++k) {
    x0 = std::min(x0, g[k].x), x1 = std::max(x1, g[k].x);
    y0 = std::min(y0, g[k].y), y1 = std::max(y1, g[k].y);
  }
  // The extent must exceed twice kNear so that no vertex counts as both left and right. The
  // negated comparison also refuses NaN. Within 32768 a float holds multiples of 1/256 exactly.
  if (!(x1 - x0 > 2 * kNear && y1 - y0 > 2 * kNear) || std::fabs(x0) > 32768 || std::fabs(x1) > 32768 ||
      std::fabs(y0) > 32768 || std::fabs(y1) > 32768)
    return false;
  // Each vertex's corner (bit 0: right, bit 1: bottom); both triangles must use three
  // different corners and together all four.
  int corner[6], used = 0;
  bool ok = true;
  for (int k = 0; k < 6 && ok; ++k) {
    const bool left = std::fabs(g[k].x - x0) <= kNear, right = std::fabs(g[k].x - x1) <= kNear;
    const bool top = std::fabs(g[k].y - y0) <= kNear, bottom = std::fabs(g[k].y - y1) <= kNear;
    // A vertex must lie near a corner; one halfway along a side fails here. Bottom right, for
    // example, gets index 1 | 2 = 3.
    ok = (left || right) && (top || bottom);
    corner[k] = (right ? 1 : 0) | (bottom ? 2 : 0);
    used |= 1 << corner[k];
  }
  ok = ok && used == 0xF && corner[0] != corner[1] && corner[1] != corner[2] && corner[0] != corner[2] &&
       corner[3] != corner[4] && corner[4] != corner[5] && corner[3] != corner[5];
  for (int k = 1; k < 6 && ok; ++k)
    for (int f = 0; f < nSame && ok; ++f) ok = g[k].*same[f] == g[0].*same[f];
  if (!ok) return false;
  // Coordinates on a grid of 1/65536, where sums and differences are exact, and the fourth
  // corner made from the other three so the four lie exactly on one plane.
  constexpr float kGrid = 65536;
  constexpr int kMaxFields = static_cast<int>(std::size(kCoordSlots));
  float at[kMaxFields][4] = {};
  // Six vertices share four corners, so a corner met again takes the later vertex's value.
  for (int f = 0; f < nFields; ++f)
    for (int k = 0; k < 6; ++k) at[f][corner[k]] = g[k].*fields[f];
  // Below 128 a value is less than 2^23 grid steps, which a float's 24-bit significand holds
  // exactly. NaN fails too.
  for (int f = 0; f < nFields && ok; ++f)
    for (int k = 0; k < 4 && ok; ++k) ok = std::fabs(at[f][k]) < 128;
  if (!ok) return false;
  for (int f = 0; f < nFields; ++f) {
    for (int k = 0; k < 3; ++k) at[f][k] = snap(at[f][k], kGrid);
    at[f][3] = at[f][2] - at[f][0] + at[f][1];  // bottom right = bottom left + (top right − top left)
  }
  const float sx[2] = {snap(x0, 256), snap(x1, 256)}, sy[2] = {snap(y0, 256), snap(y1, 256)};
  // Snapping can close a very thin rectangle: edges at 0.6/256 and 1.2/256 both land on 1/256.
  // This is the last test before the vertices are written, so a refused group stays as it was.
  if (!(sx[1] > sx[0] && sy[1] > sy[0])) return false;
  for (int k = 0; k < 6; ++k) {
    g[k].x = sx[corner[k] & 1];
    g[k].y = sy[corner[k] >> 1];
    for (int f = 0; f < nFields; ++f) g[k].*fields[f] = at[f][corner[k]];
  }
  return true;
}

}  // namespace

// Here q must be exactly 1, as uprightRect() asks, and the fields in kSame must match bit for
// value at all six vertices.
bool BinPlan::squareUp(Vertex* g) {
  for (int k = 0; k < 6; ++k)
    if (g[k].q != 1) return false;
  // One colour, gradient and box a quad; u and v affine.
  static constexpr float Vertex::*kUv[] = {&Vertex::u, &Vertex::v};
  static constexpr float Vertex::*kSame[] = {&Vertex::r,  &Vertex::g,  &Vertex::b,      &Vertex::a,      &Vertex::r2,
                                             &Vertex::g2, &Vertex::b2, &Vertex::a2,     &Vertex::gx,     &Vertex::gy,
                                             &Vertex::gInner, &Vertex::gOuter, &Vertex::uMin, &Vertex::vMin,
                                             &Vertex::uMax, &Vertex::vMax};
  return squareUpFields(g, kUv, 2, kSame, static_cast<int>(std::size(kSame)));
}

// There is no test for q being 1, because q is itself a coordinate slot here. Slots from `coords`
// on are neither compared nor changed.
bool BinPlan::squareUpStack(Vertex* g, int coords) {
  static constexpr float Vertex::*kColour[] = {&Vertex::r, &Vertex::g, &Vertex::b, &Vertex::a};
  return squareUpFields(g, kCoordSlots, std::min(coords, kStackCoordSlots), kColour, 4);
}

// `slot` is not range-checked; the caller keeps it within the table.
void BinPlan::setStackCoord(Vertex& v, int slot, float value) { v.*kCoordSlots[slot] = value; }
float BinPlan::stackCoord(const Vertex& v, int slot) { return v.*kCoordSlots[slot]; }

void BinPlan::markEdge(float x0, float y0, float x1, float y1, std::vector<uint64_t>& bits) const {
  // Bins the segment passes through, from its bounding bins, each tested against the line
  // (a bin the line misses has all four corners on one side).
  const float k = static_cast<float>(kBin);
  // floor and clamp bring positions outside the target to the border bins: x = -10 gives column
  // -1, then 0.
  const int c0 = std::clamp(static_cast<int>(std::floor(std::min(x0, x1) / k)), 0, cols_ - 1);
  const int c1 = std::clamp(static_cast<int>(std::floor(std::max(x0, x1) / k)), 0, cols_ - 1);
  const int r0 = std::clamp(static_cast<int>(std::floor(std::min(y0, y1) / k)), 0, rows_ - 1);
  const int r1 = std::clamp(static_cast<int>(std::floor(std::max(y0, y1) / k)), 0, rows_ - 1);
  const float dx = x1 - x0, dy = y1 - y0;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      int above = 0, below = 0;
      for (int corner = 0; corner < 4; ++corner) {
        const float px = (c + (corner & 1)) * k, py = (r + (corner >> 1)) * k;
        const float side = dx * (py - y0) - dy * (px - x0);
        (side > 0 ? above : below) += 1;
      }
      // A corner exactly on the line counts for neither side, so an edge running along a bin
      // boundary, such as x = 64, marks no bin. A segment of zero length marks none either.
      if (above > 0 && below > 0) {
        const int bin = r * cols_ + c;
        // Bins are numbered row by row, 64 to a word: bin 70 is bit 6 of word 1.
        bits[static_cast<size_t>(bin / 64)] |= uint64_t{1} << (bin % 64);
      }
    }
}

// Overwrites `u` completely, so one Use can serve draw after draw. Vertices left over after the
// last full group of six are ignored.
void BinPlan::use(const Vertex* v, int count, bool rects, bool plain, Use& u) const {
  u.crossed.assign(static_cast<size_t>(words_), 0);
  u.fast.assign(static_cast<size_t>(cols_ * rows_), 0);
  const float k = static_cast<float>(kBin);
  for (int i = 0; i + 6 <= count; i += 6) {
    const Vertex* g = v + i;
    if (rects && uprightRect(g)) {
      // An upright rectangle that is not plain adds neither edges nor pixels.
      if (!plain) continue;
      // The first triangle is enough for the bounds: having area, it touches both x and both y
      // values.
      const float x0 = std::min({g[0].x, g[1].x, g[2].x}), x1 = std::max({g[0].x, g[1].x, g[2].x});
      const float y0 = std::min({g[0].y, g[1].y, g[2].y}), y1 = std::max({g[0].y, g[1].y, g[2].y});
      const int c0 = std::clamp(static_cast<int>(x0 / k), 0, cols_ - 1), c1 = std::clamp(static_cast<int>(x1 / k), 0, cols_ - 1);
      const int r0 = std::clamp(static_cast<int>(y0 / k), 0, rows_ - 1), r1 = std::clamp(static_cast<int>(y1 / k), 0, rows_ - 1);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          // Overlap of the rectangle with this bin: x from 48 to 112 gives 16 pixels of width in
          // column 0 and 48 in column 1. Off the target the overlap is not positive and nothing is
          // added. Overlapping rectangles add up.
          const float w = std::min(x1, (c + 1) * k) - std::max(x0, c * k);
          const float h = std::min(y1, (r + 1) * k) - std::max(y0, r * k);
          if (w > 0 && h > 0) u.fast[static_cast<size_t>(r * cols_ + c)] += w * h;
        }
      continue;
    }
    for (int t = 0; t < 6; t += 3) {
      const Vertex &a = g[t], &b = g[t + 1], &d = g[t + 2];
      if ((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y) == 0) continue;  // draws nothing
      markEdge(a.x, a.y, b.x, b.y, u.crossed);
      markEdge(b.x, b.y, d.x, d.y, u.crossed);
      markEdge(d.x, d.y, a.x, a.y, u.crossed);
    }
  }
  u.fastPixels = 0;
  for (float f : u.fast) u.fastPixels += f;
  u.crosses = std::any_of(u.crossed.begin(), u.crossed.end(), [](uint64_t w) { return w != 0; });
}

// A bin crossed on both sides costs nothing more, since its pixels are slow already. If the batch
// has 500 fast pixels in an uncrossed bin and `u` crosses it, 500 are lost, whatever `u` itself
// draws there.
double BinPlan::loss(const Use& u) const {
  double lost = 0;
  for (int bin = 0; bin < cols_ * rows_; ++bin) {
    const uint64_t bit = uint64_t{1} << (bin % 64);
    const bool batchCrossed = (crossed_[static_cast<size_t>(bin / 64)] & bit) != 0;
    const bool useCrossed = (u.crossed[static_cast<size_t>(bin / 64)] & bit) != 0;
    if (useCrossed && !batchCrossed) lost += fast_[static_cast<size_t>(bin)];
    if (batchCrossed && !useCrossed) lost += u.fast[static_cast<size_t>(bin)];
  }
  return lost;
}

void BinPlan::join(const Use& u) {
  // The bits are merged before the pixels, because the loop below needs to know the bins crossed
  // by either side.
  for (int w = 0; w < words_; ++w) crossed_[static_cast<size_t>(w)] |= u.crossed[static_cast<size_t>(w)];
  for (int bin = 0; bin < cols_ * rows_; ++bin) {
    const bool crossed = (crossed_[static_cast<size_t>(bin / 64)] >> (bin % 64)) & 1;
    // A crossed bin holds zero fast pixels and stays so until begin(), so later calls to loss()
    // don't count the same pixels again.
    fast_[static_cast<size_t>(bin)] = crossed ? 0 : fast_[static_cast<size_t>(bin)] + u.fast[static_cast<size_t>(bin)];
  }
}

}  // namespace engine
