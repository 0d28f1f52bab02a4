#include "engine/render/coverage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

namespace engine {

namespace {

constexpr int kSides = 16;         // sides of the polygon laid around the texels that matter
constexpr float kReach = 1.5f;     // texels: the filter's reach plus a safety margin
constexpr int kEdgeTexels = 2;     // texels that matter this close to an edge: no trimming

PictureCover::Hull hullOf(const unsigned char* rgba, int w, int h, const std::function<bool(const unsigned char*)>& matters) {
  PictureCover::Hull out;
  std::vector<Point> pts;
  bool any = false;
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    int lo = -1, hi = -1;
    for (int x = 0; x < w; ++x)
      if (matters(row + 4 * x)) {
        lo = x;
        break;
      }
    if (lo < 0) continue;
    for (int x = w - 1; x >= lo; --x)
      if (matters(row + 4 * x)) {
        hi = x;
        break;
      }
    any = true;
    if (lo < kEdgeTexels || hi >= w - kEdgeTexels || y < kEdgeTexels || y >= h - kEdgeTexels) return out;  // full
    const float y0 = static_cast<float>(y) - kReach, y1 = static_cast<float>(y + 1) + kReach;
    const float x0 = static_cast<float>(lo) - kReach, x1 = static_cast<float>(hi + 1) + kReach;
    pts.push_back({x0, y0});
    pts.push_back({x0, y1});
    pts.push_back({x1, y0});
    pts.push_back({x1, y1});
  }
  out.full = false;
  if (!any) return out;  // nothing matters: an empty polygon
  // Support lines in kSides directions; consecutive ones meet at the polygon's corners.
  float support[kSides];
  float nx[kSides], ny[kSides];
  for (int k = 0; k < kSides; ++k) {
    const double a = 2 * 3.14159265358979 * k / kSides;
    nx[k] = static_cast<float>(std::cos(a));
    ny[k] = static_cast<float>(std::sin(a));
    float best = -1e30f;
    for (const Point& p : pts) best = std::max(best, nx[k] * p.x + ny[k] * p.y);
    support[k] = best + 0.01f;  // never cut through a corner point by rounding
  }
  for (int k = 0; k < kSides; ++k) {
    const int j = (k + 1) % kSides;
    const float det = nx[k] * ny[j] - ny[k] * nx[j];
    const float x = (support[k] * ny[j] - ny[k] * support[j]) / det;
    const float y = (nx[k] * support[j] - support[k] * nx[j]) / det;
    out.poly.push_back({x / static_cast<float>(w), y / static_cast<float>(h)});
  }
  return out;
}

float cross(const Point& a, const Point& b, const Point& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

/// Largest rectangle of cells, each cell kCell texels wide, in which every texel (and the
/// filter's reach around the cell) has alpha 255.
void solidRect(const unsigned char* rgba, int w, int h, float out[4]) {
  constexpr int kCell = 8, kMargin = 2;
  const int cw = w / kCell, ch = h / kCell;
  out[0] = out[1] = out[2] = out[3] = 0;
  if (cw < 1 || ch < 1) return;
  std::vector<unsigned char> solid(static_cast<size_t>(cw) * static_cast<size_t>(ch), 0);
  for (int cy = 0; cy < ch; ++cy)
    for (int cx = 0; cx < cw; ++cx) {
      const int x0 = cx * kCell - kMargin, x1 = (cx + 1) * kCell + kMargin;
      const int y0 = cy * kCell - kMargin, y1 = (cy + 1) * kCell + kMargin;
      if (x0 < 0 || y0 < 0 || x1 > w || y1 > h) continue;  // the edge: the clamp decides there
      bool all = true;
      for (int y = y0; y < y1 && all; ++y)
        for (int x = x0; x < x1 && all; ++x) all = rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] == 255;
      solid[static_cast<size_t>(cy) * static_cast<size_t>(cw) + static_cast<size_t>(cx)] = all;
    }
  // Largest rectangle under each row's histogram of solid cells.
  std::vector<int> height(static_cast<size_t>(cw), 0);
  long best = 0;
  for (int cy = 0; cy < ch; ++cy) {
    for (int cx = 0; cx < cw; ++cx) {
      int& hgt = height[static_cast<size_t>(cx)];
      hgt = solid[static_cast<size_t>(cy) * static_cast<size_t>(cw) + static_cast<size_t>(cx)] ? hgt + 1 : 0;
    }
    for (int cx = 0; cx < cw; ++cx) {
      int minH = height[static_cast<size_t>(cx)];
      for (int ex = cx; ex < cw && minH > 0; ++ex) {
        minH = std::min(minH, height[static_cast<size_t>(ex)]);
        const long area = static_cast<long>(minH) * (ex - cx + 1);
        if (area > best) {
          best = area;
          out[0] = static_cast<float>(cx * kCell) / static_cast<float>(w);
          out[2] = static_cast<float>((ex + 1) * kCell) / static_cast<float>(w);
          out[1] = static_cast<float>((cy - minH + 1) * kCell) / static_cast<float>(h);
          out[3] = static_cast<float>((cy + 1) * kCell) / static_cast<float>(h);
        }
      }
    }
  }
}

/// Marks the cells whose 2 × 2 blocks of texels (each texel with its right, lower and
/// lower right neighbours) span at most one level in every channel (kSmooth), or two, four
/// or eight (kGentle, kSoft, kFaint). The last column and row take their neighbours from the other edge, as a
/// repeating picture's filter does; a clamped or mirrored edge reads a block within that
/// one, so the test holds for it too.
void smoothCells(const unsigned char* rgba, int w, int h, QuietCells& q) {
  constexpr int k = QuietCells::kCell;
  constexpr unsigned char kCap = 9;  // spans beyond the last grade are all alike
  std::vector<unsigned char> spread(q.flags.size(), 0);  // the widest block's, up to kCap
  const size_t stride = static_cast<size_t>(w) * 4;
  // Each channel's span over the block of a texel, its right neighbour and the two below,
  // in runs of 16 bytes the compiler turns into vector code (every picture passes through
  // here when it is loaded), the last texel's neighbour being the first.
  std::vector<unsigned char> span(stride);
  auto block = [](unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
    return static_cast<unsigned char>(std::max(std::max(a, b), std::max(c, d)) - std::min(std::min(a, b), std::min(c, d)));
  };
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = rgba + static_cast<size_t>(y) * stride;
    const unsigned char* below = rgba + static_cast<size_t>(y + 1 < h ? y + 1 : 0) * stride;
    const size_t inner = stride - 4;  // bytes whose right neighbour is in the row
    size_t i = 0;
    for (; i + 16 <= inner; i += 16)
      for (size_t j = i; j < i + 16; ++j) span[j] = block(row[j], below[j], row[j + 4], below[j + 4]);
    for (; i < inner; ++i) span[i] = block(row[i], below[i], row[i + 4], below[i + 4]);
    for (size_t c = 0; c < 4; ++c) span[inner + c] = block(row[inner + c], below[inner + c], row[c], below[c]);
    unsigned char* cells = spread.data() + static_cast<size_t>(y / k) * static_cast<size_t>(q.cols);
    for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
      const unsigned char* p = span.data() + x * 4;
      const unsigned char m = std::min(std::max(std::max(p[0], p[1]), std::max(p[2], p[3])), kCap);
      cells[x / k] = std::max(cells[x / k], m);
    }
  }
  for (size_t i = 0; i < q.flags.size(); ++i)
    q.flags[i] |= static_cast<unsigned char>((spread[i] <= 1 ? QuietCells::kSmooth : 0) | (spread[i] <= 2 ? QuietCells::kGentle : 0) |
                                             (spread[i] <= 4 ? QuietCells::kSoft : 0) | (spread[i] <= 8 ? QuietCells::kFaint : 0));
}


/// Texels [i0, i1] of an axis of n texels as they are read under the wrap mode: up to three
/// ranges within 0..n−1 in `out` (pairs); answers their number.
int wrapRange(long i0, long i1, int n, WrapMode mode, long out[6]) {
  const long len = n;
  if (mode == WrapMode::Clamp) {
    out[0] = std::clamp(i0, 0L, len - 1);
    out[1] = std::clamp(i1, 0L, len - 1);
    return 1;
  }
  if (i1 - i0 + 1 >= (mode == WrapMode::Repeat ? len : 2 * len)) {
    out[0] = 0;
    out[1] = len - 1;
    return 1;
  }
  if (mode == WrapMode::Repeat) {
    const long a = ((i0 % len) + len) % len, b = a + (i1 - i0);
    out[0] = a;
    out[1] = std::min(b, len - 1);
    if (b < len) return 1;
    out[2] = 0;
    out[3] = b - len;
    return 2;
  }
  // Mirrored repeat: a period of 2n, the second half read backwards.
  const long a = ((i0 % (2 * len)) + 2 * len) % (2 * len), b = a + (i1 - i0);  // b < 4n
  int m = 0;
  for (long p = 0; p < 4; ++p) {
    const long lo = std::max(a, p * len), hi = std::min(b, (p + 1) * len - 1);
    if (lo > hi) continue;
    if (p % 2 == 0) {
      out[2 * m] = lo - p * len;
      out[2 * m + 1] = hi - p * len;
    } else {
      out[2 * m] = (p + 1) * len - 1 - hi;
      out[2 * m + 1] = (p + 1) * len - 1 - lo;
    }
    if (++m == 3) break;
  }
  return m;
}

}  // namespace

QuietCells quietCells(const unsigned char* rgba, int w, int h) {
  QuietCells q;
  constexpr int k = QuietCells::kCell;
  q.w = w;
  q.h = h;
  q.cols = (w + k - 1) / k;
  q.rows = (h + k - 1) / k;
  // Every flag holds until a texel of the cell breaks it; a cell is flat while its texels
  // equal its first.
  q.flags.assign(static_cast<size_t>(q.cols) * static_cast<size_t>(q.rows),
                 QuietCells::kClear | QuietCells::kBlack | QuietCells::kWhite | QuietCells::kFlat);
  std::vector<unsigned int> colours(q.flags.size(), 0);
  for (int y = 0; y < h; ++y) {
    const unsigned char* p = rgba + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    const size_t rowCell = static_cast<size_t>(y / k) * static_cast<size_t>(q.cols);
    for (int x = 0; x < w; ++x, p += 4) {
      const bool black = (p[0] | p[1] | p[2]) == 0;
      const unsigned int texel = static_cast<unsigned int>(p[0]) | static_cast<unsigned int>(p[1]) << 8 |
                                 static_cast<unsigned int>(p[2]) << 16 | static_cast<unsigned int>(p[3]) << 24;
      const size_t cell = rowCell + static_cast<size_t>(x / k);
      const bool first = x % k == 0 && y % k == 0;
      if (first) colours[cell] = texel;
      const unsigned char f = static_cast<unsigned char>((black && p[3] == 0 ? QuietCells::kClear : 0) |
                                                         (black ? QuietCells::kBlack : 0) |
                                                         (p[0] == p[3] && p[1] == p[3] && p[2] == p[3] ? QuietCells::kWhite : 0) |
                                                         (first || colours[cell] == texel ? QuietCells::kFlat : 0));
      q.flags[cell] &= f;
    }
  }
  // Flat cells: worth their colours only where a picture has a flat part that the quiet flags
  // do not already leave out and that a tile can lie in (the dense middle of a shade, a
  // panel's fill): a square of kSquare × kSquare cells of one texel that is not clear. A
  // tile of 16 pixels reads 5 or 6 cells a side at full size, 3 or 4 at twice the size.
  // Runs of equal flat cells across each row, then how many rows such runs stack up.
  constexpr int kSquare = 4;
  const size_t cols = static_cast<size_t>(q.cols);
  auto flat = [&](size_t i) { return (q.flags[i] & QuietCells::kFlat) != 0; };
  std::vector<int> across(q.flags.size(), 0), square(q.flags.size(), 0);
  bool worthwhile = false;
  for (size_t i = 0; i < q.flags.size() && !worthwhile; ++i) {
    if (!flat(i)) continue;
    const bool sameLeft = i % cols > 0 && flat(i - 1) && colours[i - 1] == colours[i];
    across[i] = sameLeft ? across[i - 1] + 1 : 1;
    const bool sameAbove = i >= cols && across[i - cols] >= kSquare && colours[i - cols] == colours[i];
    square[i] = across[i] >= kSquare ? (sameAbove ? square[i - cols] + 1 : 1) : 0;
    worthwhile = square[i] >= kSquare && !(q.flags[i] & QuietCells::kClear);
  }
  if (worthwhile) q.colours = std::move(colours);
  else
    for (unsigned char& f : q.flags) f &= static_cast<unsigned char>(~QuietCells::kFlat);
  smoothCells(rgba, w, h, q);
  int graded[4] = {0, 0, 0, 0};
  for (unsigned char f : q.flags) {
    q.any |= f;
    graded[0] += (f & QuietCells::kSmooth) != 0;
    graded[1] += (f & QuietCells::kGentle) != 0;
    graded[2] += (f & QuietCells::kSoft) != 0;
    graded[3] += (f & QuietCells::kFaint) != 0;
  }
  for (int i = 0; i < 4 && !q.flags.empty(); ++i) q.smoothShare[i] = static_cast<float>(graded[i]) / static_cast<float>(q.flags.size());
  return q;
}

QuietCells::Span QuietCells::span(float t0, float t1, bool down, WrapMode mode) const {
  Span sp;
  constexpr float kFar = 1e6f;  // texture coordinates beyond this are not worth wrapping
  const int n = down ? h : w;
  if (n <= 0 || !(std::fabs(t0) < kFar && std::fabs(t1) < kFar)) return sp;
  // A sample at texel position x reads texels floor(x − ½) and floor(x + ½); half a texel more
  // on each side allows for the rasteriser's rounding.
  const float fn = static_cast<float>(n);
  long texels[6];
  sp.n = wrapRange(static_cast<long>(std::floor(t0 * fn - 1)), static_cast<long>(std::floor(t1 * fn + 1)), n, mode, texels);
  for (int i = 0; i < 2 * sp.n; ++i) sp.r[i] = texels[i] / kCell;
  for (int i = 0; i < sp.n; ++i) sp.cells += sp.r[2 * i + 1] - sp.r[2 * i] + 1;
  return sp;
}

unsigned char QuietCells::at(float u, float v, WrapMode wx, WrapMode wy) const {
  constexpr float kFar = 1e6f;
  if (cols <= 0 || rows <= 0 || !(std::fabs(u) < kFar && std::fabs(v) < kFar)) return 0;
  // The texel the position falls in is one of the two the filter reads along each axis.
  auto texel = [](float t, int n, WrapMode mode) {
    const long i = static_cast<long>(std::floor(t * static_cast<float>(n))), len = n;
    if (i >= 0 && i < len) return i;  // most tiles: no wrap, and no division (a hot path)
    switch (mode) {
      case WrapMode::Clamp: return std::clamp(i, 0L, len - 1);
      case WrapMode::Repeat: return ((i % len) + len) % len;
      case WrapMode::Mirror: {
        const long m = ((i % (2 * len)) + 2 * len) % (2 * len);
        return m < len ? m : 2 * len - 1 - m;
      }
    }
    return 0L;
  };
  return flags[static_cast<size_t>(texel(v, h, wy) / kCell) * static_cast<size_t>(cols) + static_cast<size_t>(texel(u, w, wx) / kCell)];
}

bool QuietCells::quiet(const Span& across, const Span& down, unsigned char want, int maxCells) const {
  if ((any & want) != want || across.n == 0 || down.n == 0 || across.cells * down.cells > maxCells) return false;
  for (int j = 0; j < down.n; ++j)
    for (long cy = down.r[2 * j]; cy <= down.r[2 * j + 1]; ++cy) {
      const unsigned char* row = flags.data() + static_cast<size_t>(cy) * static_cast<size_t>(cols);
      for (int i = 0; i < across.n; ++i)
        for (long cx = across.r[2 * i]; cx <= across.r[2 * i + 1]; ++cx)
          if ((row[cx] & want) != want) return false;
    }
  return true;
}

bool QuietCells::flat(const Span& across, const Span& down, int maxCells, unsigned int& texel) const {
  if (!(any & kFlat) || across.n == 0 || down.n == 0 || across.cells * down.cells > maxCells) return false;
  bool first = true;
  for (int j = 0; j < down.n; ++j)
    for (long cy = down.r[2 * j]; cy <= down.r[2 * j + 1]; ++cy) {
      const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(cols);
      for (int i = 0; i < across.n; ++i)
        for (long cx = across.r[2 * i]; cx <= across.r[2 * i + 1]; ++cx) {
          const size_t cell = row + static_cast<size_t>(cx);
          if (!(flags[cell] & kFlat)) return false;
          if (first) texel = colours[cell];
          else if (colours[cell] != texel) return false;
          first = false;
        }
    }
  return !first;
}

void CellsInWork::start(std::vector<unsigned char> rgba, int w, int h) {
  job_ = std::async(std::launch::async, [texels = std::move(rgba), w, h] { return quietCells(texels.data(), w, h); });
}

std::shared_ptr<const QuietCells> CellsInWork::take() {
  if (!job_.valid() || job_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  return std::make_shared<const QuietCells>(job_.get());
}

std::shared_ptr<const PictureCover> computeCover(const unsigned char* rgba, int w, int h) {
  auto c = std::make_shared<PictureCover>();
  if (!rgba || w <= 0 || h <= 0) return c;
  c->alpha = hullOf(rgba, w, h, [](const unsigned char* p) { return p[3] != 0; });
  c->colour = hullOf(rgba, w, h, [](const unsigned char* p) { return (p[0] | p[1] | p[2]) != 0; });
  c->opaque = true;
  for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n && c->opaque; ++i) c->opaque = rgba[i * 4 + 3] == 255;
  solidRect(rgba, w, h, c->solid);
  c->quiet = quietCells(rgba, w, h);
  const QuietCells& q = c->quiet;
  auto clear = [&q](int col, int row) {
    return (q.flags[static_cast<size_t>(row) * static_cast<size_t>(q.cols) + static_cast<size_t>(col)] & QuietCells::kClear) != 0;
  };
  c->clearBorder = q.cols >= 2 && q.rows >= 2 && q.flags.size() >= static_cast<size_t>(q.cols) * static_cast<size_t>(q.rows);
  for (int col = 0; col < q.cols && c->clearBorder; ++col) c->clearBorder = clear(col, 0) && clear(col, q.rows - 1);
  for (int row = 0; row < q.rows && c->clearBorder; ++row) c->clearBorder = clear(0, row) && clear(q.cols - 1, row);
  c->notWhite = hullOf(rgba, w, h, [](const unsigned char* p) { return p[0] != p[3] || p[1] != p[3] || p[2] != p[3]; });
  return c;
}

float polygonArea(const Point* p, int n) {
  float twice = 0;
  for (int i = 0; i < n; ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) * 0.5f;
}

int clipConvex(const Point* subject, int n, const Point* clip, int m, Point* out, int cap) {
  constexpr int kMax = 128;
  if (n < 3 || m < 3) return 0;
  if (n + m > kMax) return -1;
  // Keep the side of each clip edge on which the clip polygon itself lies.
  float orient = 0;
  for (int i = 0; i < m; ++i) orient += clip[i].x * clip[(i + 1) % m].y - clip[(i + 1) % m].x * clip[i].y;
  const float sign = orient >= 0 ? 1.0f : -1.0f;
  Point bufA[kMax], bufB[kMax];
  Point* a = bufA;
  Point* b = bufB;
  std::copy(subject, subject + n, a);
  int na = n;
  for (int e = 0; e < m && na > 0; ++e) {
    const Point& c0 = clip[e];
    const Point& c1 = clip[(e + 1) % m];
    int nb = 0;
    for (int i = 0; i < na; ++i) {
      const Point& p = a[i];
      const Point& q = a[(i + 1) % na];
      const float dp = sign * cross(c0, c1, p), dq = sign * cross(c0, c1, q);
      if (dp >= 0) b[nb++] = p;
      if ((dp >= 0) != (dq >= 0)) {
        const float t = dp / (dp - dq);
        b[nb++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
      }
      if (nb > kMax - 2) return -1;
    }
    std::swap(a, b);
    na = nb;
  }
  if (na < 3) return 0;
  if (na > cap) return -1;
  std::copy(a, a + na, out);
  return na;
}

}  // namespace engine
