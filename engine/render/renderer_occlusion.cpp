// Skipping what is drawn only to be painted over. The screen is split into tiles; a first
// walk over the tree (the same walk, drawing nothing) marks each tile that an opaque picture
// covers wholly: normal blending, full opacity and tint alpha, a texture opaque in every
// texel, and inside the part of its masks that is exactly opaque. Such a picture replaces
// every pixel beneath it, so a drawing that comes earlier and lies wholly in tiles marked by
// a later picture cannot show and is not drawn. Only the screen's own target takes part:
// snapshot contents are drawn as they are, but where a snapshot's content is opaque its quad
// hides what lies beneath it on the screen. In every target, a picture is also left out
// tile by tile where each texel it would read there leaves the target unchanged under its
// blending (the quiet cells of coverage.h).
#include <algorithm>
#include <cmath>

#include "engine/display/image.h"
#include "engine/display/snapshot.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
float cross(const Point& a, const Point& b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

/// Whether (x, y) lies inside the convex polygon (either orientation), edges included.
bool insideConvex(const Point* p, int n, float x, float y) {
  bool pos = false, neg = false;
  for (int i = 0; i < n; ++i) {
    const float c = cross(p[i], p[(i + 1) % n], x, y);
    pos |= c > 0;
    neg |= c < 0;
    if (pos && neg) return false;
  }
  return true;
}
}  // namespace

void Renderer::noteOccluder(const Image& img, const State& s) {
  if ((curSeq_ < 0 && !collecting_) || s.blend != BlendMode::Normal || s.solidN < 0 || !img.loaded()) return;
  if (!(s.alpha * s.tint.a >= 1.0f)) return;
  const Texture* t = textures_.image(img.path(), img.wrapX, img.wrapY, drawnUpright(img, s));
  if (!t || !t->cover || !t->cover->opaque) return;
  const Bounds lb = img.localBounds();
  if (lb.empty()) return;
  Point poly[16] = {s.m.apply(lb.xMin, lb.yMin), s.m.apply(lb.xMax, lb.yMin), s.m.apply(lb.xMax, lb.yMax),
                    s.m.apply(lb.xMin, lb.yMax)};
  int n = 4;
  if (s.solidN > 0) {
    Point cut[16];
    n = clipConvex(poly, n, s.solidPoly, s.solidN, cut, 16);
    if (n <= 0) return;
    std::copy_n(cut, n, poly);
  }
  // Pixels outside the clip are not drawn by it, so they are not hidden by it either.
  const Point clip[4] = {{s.clip.x0, s.clip.y0}, {s.clip.x1, s.clip.y0}, {s.clip.x1, s.clip.y1}, {s.clip.x0, s.clip.y1}};
  Point cut[16];
  n = clipConvex(poly, n, clip, 4, cut, 16);
  if (n <= 0) return;
  if (collecting_) {  // inside a snapshot: its texture becomes opaque there
    collecting_->points.insert(collecting_->points.end(), cut, cut + n);
    collecting_->sizes.push_back(n);
    return;
  }
  markTiles(cut, n, curSeq_);
}

void Renderer::noteSnapshot(Snapshot& snap, const State& s) {
  if (!(snap.w > 0) || !(snap.h > 0)) return;
  const int pw = std::clamp(static_cast<int>(std::ceil(snap.w * viewScale_)), 1, static_cast<int>(maxTexture_));
  const int ph = std::clamp(static_cast<int>(std::ceil(snap.h * viewScale_)), 1, static_cast<int>(maxTexture_));
  const unsigned long long key = snap.id() * 2 + (snapshotLatency_ ? (frame_ & 1u) : 0u);
  // What this frame's content pass will make opaque, in the snapshot's target pixels. Alpha
  // only grows under every blend mode, so later content cannot open it up again.
  SnapshotCover& cover = snapshotCovers_[key];
  cover = SnapshotCover{pw, ph, frame_, {}, {}};
  const float l = -snap.anchorX * snap.w, top = -snap.anchorY * snap.h;
  const float sx = static_cast<float>(pw) / snap.w, sy = static_cast<float>(ph) / snap.h;
  State inner;
  inner.m = {sx, 0, 0, sy, -l * sx, -top * sy};
  inner.clip = {0, 0, static_cast<float>(pw), static_cast<float>(ph)};
  if (snap.mask && !pushMask(snap, inner)) return;
  const int seq = curSeq_;
  ++targetDepth_;
  collecting_ = &cover;
  for (const auto& c : snap.children()) walk(*c, inner);
  collecting_ = nullptr;
  --targetDepth_;
  curSeq_ = seq;
  if (curSeq_ < 0 || s.blend != BlendMode::Normal || s.solidN < 0 || !(s.alpha * s.tint.a >= 1.0f)) return;
  // The texture the quad shows: last frame's under latency (as drawSnapshot picks it).
  const SnapshotCover* shown = &cover;
  if (snapshotLatency_) {
    const unsigned long long prevKey = snap.id() * 2 + ((frame_ + 1) & 1u);
    const SnapshotTargets::Target* prev = targets_.find(prevKey);
    auto it = snapshotCovers_.find(prevKey);
    if (prev && prev->w == pw && prev->h == ph && prev->lastFrame + 1 == frame_) {
      if (it == snapshotCovers_.end() || it->second.w != pw || it->second.h != ph) return;  // not known
      shown = &it->second;
    }
  }
  // The quad's projective map: texture pixel (x, y) → target pixel.
  Point local[4], q[4];
  snap.corners(local);  // TL, BL, BR, TR
  for (int i = 0; i < 4; ++i) q[i] = s.m.apply(local[i].x, local[i].y);
  const double x0 = q[0].x, y0 = q[0].y, x1 = q[3].x, y1 = q[3].y, x2 = q[2].x, y2 = q[2].y, x3 = q[1].x, y3 = q[1].y;
  const double sxx = x0 - x1 + x2 - x3, syy = y0 - y1 + y2 - y3;
  const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
  const double den = dx1 * dy2 - dx2 * dy1;
  if (std::fabs(den) < 1e-12) return;
  const double g = (sxx * dy2 - dx2 * syy) / den, hh = (dx1 * syy - sxx * dy1) / den;
  const double a = x1 - x0 + g * x1, b = x3 - x0 + hh * x3, d = y1 - y0 + g * y1, e = y3 - y0 + hh * y3;
  auto map = [&](const Point& p) {
    const double u = p.x / pw, v = p.y / ph, w = g * u + hh * v + 1;
    return Point{static_cast<float>((a * u + b * v + x0) / w), static_cast<float>((d * u + e * v + y0) / w)};
  };
  const Point clip[4] = {{s.clip.x0, s.clip.y0}, {s.clip.x1, s.clip.y0}, {s.clip.x1, s.clip.y1}, {s.clip.x0, s.clip.y1}};
  size_t at = 0;
  for (int size : shown->sizes) {
    Point poly[16], cut[32];
    const int n = std::min(size, 16);
    for (int i = 0; i < n; ++i) poly[i] = map(shown->points[at + static_cast<size_t>(i)]);
    at += static_cast<size_t>(size);
    int m = n;
    if (s.solidN > 0) {
      m = clipConvex(poly, m, s.solidPoly, s.solidN, cut, 32);
      if (m <= 0) continue;
      std::copy_n(cut, m, poly);
    }
    m = clipConvex(poly, std::min(m, 16), clip, 4, cut, 32);
    if (m > 0) markTiles(cut, m, curSeq_);
  }
}

void Renderer::markTiles(const Point* poly, int n, int seq) {
  float x0 = poly[0].x, x1 = poly[0].x, y0 = poly[0].y, y1 = poly[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, poly[i].x);
    x1 = std::max(x1, poly[i].x);
    y0 = std::min(y0, poly[i].y);
    y1 = std::max(y1, poly[i].y);
  }
  const int tx0 = std::max(0, static_cast<int>(std::floor(x0 / kTile)));
  const int ty0 = std::max(0, static_cast<int>(std::floor(y0 / kTile)));
  const int tx1 = std::min(tilesX_ - 1, static_cast<int>(std::floor(x1 / kTile)));
  const int ty1 = std::min(tilesY_ - 1, static_cast<int>(std::floor(y1 / kTile)));
  for (int ty = ty0; ty <= ty1; ++ty) {
    for (int tx = tx0; tx <= tx1; ++tx) {
      // The tile as far as it lies on the target; convex, so its corners decide.
      const float ax = static_cast<float>(tx * kTile), ay = static_cast<float>(ty * kTile);
      const float bx = static_cast<float>(std::min((tx + 1) * kTile, targetW_));
      const float by = static_cast<float>(std::min((ty + 1) * kTile, targetH_));
      if (insideConvex(poly, n, ax, ay) && insideConvex(poly, n, bx, ay) && insideConvex(poly, n, bx, by) &&
          insideConvex(poly, n, ax, by)) {
        int& o = occ_[static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx)];
        o = std::max(o, seq);
      }
    }
  }
}

unsigned char Renderer::quietFlags(const State& s) const {
  switch (s.blend) {
    case BlendMode::Normal: return QuietCells::kClear;  // src + dst(1 − a): alpha 0 adds nothing
    case BlendMode::Add: return QuietCells::kBlack;     // src + dst, alpha kept: colour 0 adds nothing
    case BlendMode::Multiply:
      // dst(src + 1 − a), alpha kept: src = a leaves dst, opacity and all; a tint breaks that
      // equality except where a = 0.
      return s.tint.r == 1 && s.tint.g == 1 && s.tint.b == 1 ? QuietCells::kWhite : QuietCells::kClear;
    case BlendMode::Screen:
      // src + dst(1 − src), alpha a + dst(1 − a): black keeps the colour but writes alpha,
      // unless the target is opaque already, as the screen cleared to opaque black stays.
      return targetDepth_ == 0 && clearBlack_ ? QuietCells::kBlack : QuietCells::kClear;
  }
  return 0;
}

bool Renderer::emitByTiles(GLuint tex, const State& s, const Point* poly, int n, const Affine& toUv,
                           const float c[4], const float box[4], const PictureCover* cover, WrapMode wrapX,
                           WrapMode wrapY) {
  // Cells a tile may look at before it is simply drawn: a picture drawn at under half its
  // size (more than 8 cells of 4 texels under a 16-pixel tile) gains little from the look.
  constexpr int kMaxQuietCells = 64;
  // Pictures with fewer smooth cells than this are not looked at for them.
  constexpr float kSmoothShare = 0.25f;
  const bool hiding = curSeq_ >= 0 && occlusion_ && !occ_.empty();
  const bool solid = unmasking_ && s.mask != 0 && s.solidN > 0;
  const unsigned char want = trimming_ && cover ? quietFlags(s) : 0;
  const bool quiet = want != 0 && (cover->quiet.any & want) == want;
  // Tiles that read one texel only are drawn in that colour, without a texture fetch.
  const bool flats = trimming_ && cover && (cover->quiet.any & QuietCells::kFlat);
  // Tiles that read smooth texels only take the nearest one through a sampler of their own:
  // within a level of the linear filter's four, for much less of the rasteriser's time. A
  // draw whose colour halves every channel halves the difference too.
  const unsigned char smooth = QuietCells::smoothFor(std::max({c[0], c[1], c[2], c[3]}));
  // (A draw at its pixels reads the nearest texel everywhere already: nothing to look for.)
  const GLuint nearest = smoothSampling_ && trimming_ && cover && tex != 0 && fillSampler_ == 0 &&
                                 cover->quiet.shareOf(smooth) >= kSmoothShare
                             ? textures_.nearestSampler(wrapX, wrapY)
                             : 0;
  const bool smooths = nearest != 0;
  // A stack's layers each the same way, by their own cells and colour: a layer's error
  // passes on through the layers above it and the composition's opacity, none of which
  // enlarges it. A host's colour counts with its riders', whose values it carries.
  struct LayerLook {
    int layer;
    unsigned char want;
  };
  LayerLook layerLooks[kMaxStackLayers];
  int nLooks = 0;
  const LayerStack* stack = s.stack > 0 && smoothSampling_ && trimming_ ? &batcher_.stack(s.stack) : nullptr;
  if (stack) {
    auto strongest = [](const LayerStack::Layer& l) { return std::max({l.color[0], l.color[1], l.color[2], l.color[3]}); };
    float riders = 0;
    for (int i = 0; i < stack->count; ++i)
      if (stack->layers[i].rides()) riders = std::max(riders, strongest(stack->layers[i]));
    for (int i = 0; i < stack->count; ++i) {
      const LayerStack::Layer& l = stack->layers[i];
      if (l.rides() || !l.cells || !textures_.nearestSampler(l.wrapX, l.wrapY)) continue;
      const float k = l.source == LayerStack::Source::Host ? std::max(strongest(l), riders) : strongest(l);
      const unsigned char want = QuietCells::smoothFor(k);
      if (l.cells->shareOf(want) >= kSmoothShare) layerLooks[nLooks++] = {i, want};
    }
  }
  const bool stackSmooths = nLooks > 0;
  if (!hiding && !solid && !quiet && !flats && !smooths && !stackSmooths) return false;
  float px0 = poly[0].x, px1 = poly[0].x, py0 = poly[0].y, py1 = poly[0].y;
  for (int i = 1; i < n; ++i) {
    px0 = std::min(px0, poly[i].x);
    px1 = std::max(px1, poly[i].x);
    py0 = std::min(py0, poly[i].y);
    py1 = std::max(py1, poly[i].y);
  }
  float x0 = px0, x1 = px1, y0 = py0, y1 = py1;
  const float tw = static_cast<float>(curTargetW_), th = static_cast<float>(curTargetH_);
  x0 = std::max({x0, s.clip.x0, 0.0f});
  y0 = std::max({y0, s.clip.y0, 0.0f});
  x1 = std::min({x1, s.clip.x1, tw});
  y1 = std::min({y1, s.clip.y1, th});
  if (x0 >= x1 || y0 >= y1) return false;
  const int tx0 = static_cast<int>(std::floor(x0 / kTile)), ty0 = static_cast<int>(std::floor(y0 / kTile));
  const int tx1 = static_cast<int>(std::ceil(x1 / kTile)) - 1, ty1 = static_cast<int>(std::ceil(y1 / kTile)) - 1;
  // Whether every texel the tile's pixels read (as far as the polygon reaches into the
  // tile) leaves the target unchanged. The texture coordinates are affine in the pixel, so
  // the corners bound them; the shader's clamp to `box` only narrows them further. Upright
  // or turned a quarter, a tile reads what its column reads along one texture axis and its
  // row along the other (the other term, less than half a texel over the whole picture, is
  // taken in whole).
  auto tileX = [&](int tx, float& a, float& b) {
    a = std::max(static_cast<float>(tx * kTile), x0);
    b = std::min(static_cast<float>((tx + 1) * kTile), x1);
  };
  auto tileY = [&](int ty, float& a, float& b) {
    a = std::max(static_cast<float>(ty * kTile), y0);
    b = std::min(static_cast<float>((ty + 1) * kTile), y1);
  };
  const bool looks = quiet || flats || smooths;  // the tiles' texels are looked at
  const float texW = looks ? static_cast<float>(cover->quiet.w) : 0, texH = looks ? static_cast<float>(cover->quiet.h) : 0;
  const float reachX = x1 - x0, reachY = y1 - y0;
  const bool upright = std::fabs(toUv.c) * reachY * texW + std::fabs(toUv.b) * reachX * texH < 0.5f;
  const bool quarter = !upright && std::fabs(toUv.a) * reachX * texW + std::fabs(toUv.d) * reachY * texH < 0.5f;
  // Where q = kx·x + ky·y + k0 runs over [xa, xb] × [ya, yb], clamped as the shader clamps.
  auto range = [](float kx, float ky, float k0, float xa, float xb, float ya, float yb, float lo, float hi) {
    const float q0 = k0 + std::min(kx * xa, kx * xb) + std::min(ky * ya, ky * yb);
    const float q1 = k0 + std::max(kx * xa, kx * xb) + std::max(ky * ya, ky * yb);
    return std::pair{std::clamp(q0, lo, hi), std::clamp(q1, lo, hi)};
  };
  if (looks && (upright || quarter)) {
    columnSpans_.resize(static_cast<size_t>(tx1 - tx0 + 1));
    rowSpans_.resize(static_cast<size_t>(ty1 - ty0 + 1));
    for (int tx = tx0; tx <= tx1; ++tx) {
      float a, b;
      tileX(tx, a, b);
      const auto [q0, q1] = upright ? range(toUv.a, toUv.c, toUv.tx, a, b, y0, y1, box[0], box[2])
                                    : range(toUv.b, toUv.d, toUv.ty, a, b, y0, y1, box[1], box[3]);
      columnSpans_[static_cast<size_t>(tx - tx0)] = cover->quiet.span(q0, q1, !upright, upright ? wrapX : wrapY);
    }
    for (int ty = ty0; ty <= ty1; ++ty) {
      float a, b;
      tileY(ty, a, b);
      const auto [q0, q1] = upright ? range(toUv.b, toUv.d, toUv.ty, x0, x1, a, b, box[1], box[3])
                                    : range(toUv.a, toUv.c, toUv.tx, x0, x1, a, b, box[0], box[2]);
      rowSpans_[static_cast<size_t>(ty - ty0)] = cover->quiet.span(q0, q1, upright, upright ? wrapY : wrapX);
    }
  }
  // The cells a tile reads, across and down the texture. Upright or turned a quarter, from the
  // column and row spans; otherwise from the tile's corners.
  QuietCells::Span turnedAcross, turnedDown;
  auto spans = [&](int tx, int ty) -> std::pair<const QuietCells::Span*, const QuietCells::Span*> {
    if (upright || quarter) {
      const QuietCells::Span* column = &columnSpans_[static_cast<size_t>(tx - tx0)];
      const QuietCells::Span* row = &rowSpans_[static_cast<size_t>(ty - ty0)];
      return upright ? std::pair{column, row} : std::pair{row, column};
    }
    float ax, bx, ay, by;
    tileX(tx, ax, bx);
    tileY(ty, ay, by);
    const Point q[4] = {toUv.apply(ax, ay), toUv.apply(bx, ay), toUv.apply(bx, by), toUv.apply(ax, by)};
    float u0 = q[0].x, u1 = q[0].x, v0 = q[0].y, v1 = q[0].y;
    for (const Point& p : q) {
      u0 = std::min(u0, p.x);
      u1 = std::max(u1, p.x);
      v0 = std::min(v0, p.y);
      v1 = std::max(v1, p.y);
    }
    u0 = std::clamp(u0, box[0], box[2]);
    u1 = std::clamp(u1, box[0], box[2]);
    v0 = std::clamp(v0, box[1], box[3]);
    v1 = std::clamp(v1, box[1], box[3]);
    turnedAcross = cover->quiet.span(u0, u1, false, wrapX);
    turnedDown = cover->quiet.span(v0, v1, true, wrapY);
    return std::pair{&turnedAcross, &turnedDown};
  };
  // A quick look first: the flags of one cell the tile reads (a tile is quiet or flat only if
  // that cell is). Upright or turned a quarter, the middle cell of its spans; otherwise the
  // cell under its middle.
  auto middleFlags = [&](int tx, int ty) -> unsigned char {
    if (upright || quarter) {
      const auto [across, down] = spans(tx, ty);
      if (across->n == 0 || down->n == 0) return 0;
      const long cx = (across->r[0] + across->r[1]) / 2, cy = (down->r[0] + down->r[1]) / 2;
      return cover->quiet.flags[static_cast<size_t>(cy) * static_cast<size_t>(cover->quiet.cols) + static_cast<size_t>(cx)];
    }
    float ax, bx, ay, by;
    tileX(tx, ax, bx);
    tileY(ty, ay, by);
    const Point mid = toUv.apply((ax + bx) / 2, (ay + by) / 2);
    return cover->quiet.at(std::clamp(mid.x, box[0], box[2]), std::clamp(mid.y, box[1], box[3]), wrapX, wrapY);
  };
  // Kind of a flat tile: 3 + 2 × its texel's index in flatTexels_ (+1 without the masks);
  // drawn as usual, its kind is that of an ordinary tile with the same masks.
  constexpr int kMaxFlatTexels = 8;
  flatTexels_.clear();
  auto unflat = [](int k) { return (k - 3) % 2 == 1 ? 2 : 1; };
  auto flatKind = [&](const QuietCells::Span& across, const QuietCells::Span& down) {
    unsigned int texel = 0;
    if (!cover->quiet.flat(across, down, kMaxQuietCells, texel)) return -1;
    const auto it = std::find(flatTexels_.begin(), flatTexels_.end(), texel);
    if (it != flatTexels_.end()) return 3 + 2 * static_cast<int>(it - flatTexels_.begin());
    if (flatTexels_.size() >= kMaxFlatTexels) return -1;
    flatTexels_.push_back(texel);
    return 3 + 2 * static_cast<int>(flatTexels_.size() - 1);
  };
  // The layers of a stack that read smooth cells only over a tile, as bits.
  auto smoothLayers = [&](int tx, int ty) {
    float ax, bx, ay, by;
    tileX(tx, ax, bx);
    tileY(ty, ay, by);
    unsigned bits = 0;
    for (int j = 0; j < nLooks; ++j) {
      const LayerStack::Layer& l = stack->layers[layerLooks[j].layer];
      const QuietCells& q = *l.cells;
      auto at = [&](const float* k, float x, float y) { return k[0] * x + k[1] * y + k[2]; };
      const float us[4] = {at(l.u, ax, ay), at(l.u, bx, ay), at(l.u, bx, by), at(l.u, ax, by)};
      const float vs[4] = {at(l.v, ax, ay), at(l.v, bx, ay), at(l.v, bx, by), at(l.v, ax, by)};
      const auto [u0, u1] = std::minmax({us[0], us[1], us[2], us[3]});
      const auto [v0, v1] = std::minmax({vs[0], vs[1], vs[2], vs[3]});
      const float cu0 = std::clamp(u0, l.box[0], l.box[2]), cu1 = std::clamp(u1, l.box[0], l.box[2]);
      const float cv0 = std::clamp(v0, l.box[1], l.box[3]), cv1 = std::clamp(v1, l.box[1], l.box[3]);
      if (!(q.at((cu0 + cu1) / 2, (cv0 + cv1) / 2, l.wrapX, l.wrapY) & layerLooks[j].want)) continue;
      if (q.quiet(cu0, cv0, cu1, cv1, l.wrapX, l.wrapY, layerLooks[j].want, kMaxQuietCells)) bits |= 1u << layerLooks[j].layer;
    }
    return bits;
  };
  // Per tile: 0 hidden by a later opaque picture or silent, 1 drawn with the masks, 2 inside
  // the part of the masks that is exactly opaque, so drawn without them (the cheaper shader);
  // −1 and −2 the same, reading the nearest texel where every cell the tile reads is smooth;
  // for a stack, −(1 or 2 + 4 × the layers that read the nearest texel as bits).
  auto kind = [&](int tx, int ty) {
    if (hiding && occ_[static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx)] > curSeq_)
      return 0;
    // The quick look and the cells the tile reads, each taken once for the tile.
    const unsigned char mid = looks ? middleFlags(tx, ty) : 0;
    std::pair<const QuietCells::Span*, const QuietCells::Span*> cells{nullptr, nullptr};
    auto read = [&] {
      if (!cells.first) cells = spans(tx, ty);
    };
    if (quiet && (mid & want) == want) {
      read();
      if (cover->quiet.quiet(*cells.first, *cells.second, want, kMaxQuietCells)) return 0;
    }
    bool unmasked = false;
    if (solid) {
      const float ax = static_cast<float>(tx * kTile), ay = static_cast<float>(ty * kTile);
      const float bx = std::min(static_cast<float>((tx + 1) * kTile), tw), by = std::min(static_cast<float>((ty + 1) * kTile), th);
      unmasked = insideConvex(s.solidPoly, s.solidN, ax, ay) && insideConvex(s.solidPoly, s.solidN, bx, ay) &&
                 insideConvex(s.solidPoly, s.solidN, bx, by) && insideConvex(s.solidPoly, s.solidN, ax, by);
    }
    if (flats && (mid & QuietCells::kFlat)) {
      read();
      if (const int f = flatKind(*cells.first, *cells.second); f >= 0) return f + (unmasked ? 1 : 0);
    }
    const int drawn = unmasked ? 2 : 1;
    if (smooths && (mid & smooth)) {
      read();
      if (cover->quiet.quiet(*cells.first, *cells.second, smooth, kMaxQuietCells)) return -drawn;
    }
    if (stackSmooths)
      if (const unsigned bits = smoothLayers(tx, ty)) return -(drawn + 4 * static_cast<int>(bits));
    return drawn;
  };
  const int cols = tx1 - tx0 + 1, rows = ty1 - ty0 + 1;
  rowKinds_.resize(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  bool special = false;
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx)
      rowKinds_[static_cast<size_t>(ty - ty0) * static_cast<size_t>(cols) + static_cast<size_t>(tx - tx0)] = kind(tx, ty);
  // Flat tiles pay for the pieces and the draw call they split off only in runs: a flat tile
  // with fewer than kRun alike in its row, and all of them when fewer than kTiles, are drawn
  // as usual. So do smooth ones, which go in a draw of their own (the sampler differs).
  constexpr int kRun = 3, kTiles = 8;
  auto onlyInRuns = [&](auto special, auto usual) {
    int kept = 0;
    for (int ty = 0; ty < rows; ++ty) {
      int* row = rowKinds_.data() + static_cast<size_t>(ty) * static_cast<size_t>(cols);
      for (int a = 0; a < cols;) {
        int b = a;
        while (b + 1 < cols && row[b + 1] == row[a]) ++b;
        if (special(row[a]) && b - a + 1 < kRun)
          for (int x = a; x <= b; ++x) row[x] = usual(row[x]);
        else if (special(row[a])) kept += b - a + 1;
        a = b + 1;
      }
    }
    if (kept < kTiles)
      for (int& k : rowKinds_)
        if (special(k)) k = usual(k);
  };
  if (flats) onlyInRuns([](int k) { return k >= 3; }, unflat);
  if (smooths || stackSmooths) onlyInRuns([](int k) { return k < 0; }, [](int k) { return -k & 3; });
  // A lone tile left out between two drawn alike costs the rasteriser one more piece to set
  // up, which a 16-pixel square does not repay: such tiles are drawn (as without the saving),
  // though never in a flat tile's colour, which holds only where that texel is read.
  for (int ty = 0; ty < rows; ++ty) {
    int* row = rowKinds_.data() + static_cast<size_t>(ty) * static_cast<size_t>(cols);
    for (int tx = 1; tx + 1 < cols; ++tx)
      if (row[tx] == 0 && row[tx - 1] != 0 && row[tx - 1] < 3 && row[tx - 1] == row[tx + 1]) row[tx] = row[tx - 1];
    for (int tx = 0; tx < cols; ++tx) special |= row[tx] != 1;
  }
  if (!special) return false;
  // Pieces cut along tile edges: whole pixel lines, so neighbouring pieces neither overlap
  // nor leave a gap, whatever their corners. Rows alike are cut as one.
  const Point clipRect[4] = {{s.clip.x0, s.clip.y0}, {s.clip.x1, s.clip.y0}, {s.clip.x1, s.clip.y1}, {s.clip.x0, s.clip.y1}};
  Point whole[64];
  const int k = clipConvex(poly, n, clipRect, 4, whole, 64);
  const double before = k > 0 ? polygonArea(whole, k) : 0;
  double after = 0;
  State open = s;
  open.mask = 0;
  int rowStart = ty0;
  for (int ty = ty0; ty <= ty1; ++ty) {
    const int* cur = rowKinds_.data() + static_cast<size_t>(ty - ty0) * static_cast<size_t>(cols);
    if (ty < ty1 && std::equal(cur, cur + cols, cur + cols)) continue;
    for (int a = 0; a < cols;) {
      int b = a;
      while (b + 1 < cols && cur[b + 1] == cur[a]) ++b;
      if (cur[a] != 0) {
        const float rx0 = static_cast<float>((tx0 + a) * kTile), rx1 = std::min(static_cast<float>((tx0 + b + 1) * kTile), tw);
        const float ry0 = static_cast<float>(rowStart * kTile), ry1 = std::min(static_cast<float>((ty + 1) * kTile), th);
        pieces_.push_back({cur[a], PixelRect{rx0, ry0, rx1, ry1}});
      }
      a = b + 1;
    }
    rowStart = ty + 1;
  }
  // An upright rectangle (most pictures) is cut by intersecting rectangles.
  const bool boxed = n == 4 && ((poly[0].x == poly[1].x && poly[1].y == poly[2].y && poly[2].x == poly[3].x && poly[3].y == poly[0].y) ||
                                  (poly[0].y == poly[1].y && poly[1].x == poly[2].x && poly[2].y == poly[3].y && poly[3].x == poly[0].x));
  // A flat tile is the white texture in the texel's colour times the draw's.
  const GLuint white = textures_.white().id;
  constexpr float kOpenBox[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  float flatColour[kMaxFlatTexels][4];
  for (size_t i = 0; i < flatTexels_.size(); ++i)
    for (int ch = 0; ch < 4; ++ch)
      flatColour[i][ch] = static_cast<float>((flatTexels_[i] >> (8 * ch)) & 0xFF) / 255.0f * c[ch];
  // The pieces do not overlap, so they may go in any order: flat ones first, then those
  // without masks, then the others, runs the batcher can join; a stack's pieces that read
  // some layers nearest last, each set of layers through a copy of the stack that says so.
  stackKinds_.assign({3, 2, 1, -2, -1});
  if (stackSmooths)
    for (const auto& piece : pieces_)
      if (piece.first <= -5 && std::find(stackKinds_.begin(), stackKinds_.end(), piece.first) == stackKinds_.end())
        stackKinds_.push_back(piece.first);
  State nearStack = s, nearOpen = open;
  const LayerStack base = stackKinds_.size() > 5 ? *stack : LayerStack{};  // (adding stacks may move the registry)
  for (const int pass : stackKinds_) {
    batcher_.setSampler(pass < 0 && pass > -5 ? nearest : fillSampler_);
    if (pass <= -5) {
      LayerStack copy = base;
      const unsigned bits = static_cast<unsigned>(-pass) >> 2;
      for (int i = 0; i < copy.count; ++i)
        if (bits & (1u << i)) copy.layers[i].sampler = textures_.nearestSampler(copy.layers[i].wrapX, copy.layers[i].wrapY);
      nearStack.stack = nearOpen.stack = batcher_.addStack(copy);
    }
    for (const auto& [k, r] : pieces_) {
      if (pass == 3 ? k < 3 : k != pass) continue;
      const bool flat = k >= 3;
      const int drawn = flat ? unflat(k) : k <= -5 ? -k & 3 : std::abs(k);
      const State& st = k <= -5 ? (drawn == 2 ? nearOpen : nearStack) : drawn == 2 ? open : s;
      if (replaceUnmasked_) batcher_.setReplace(drawn == 2 && !flat);
      const GLuint pieceTex = flat ? white : tex;
      const float* pieceColour = flat ? flatColour[(k - 3) / 2] : c;
      const float* pieceBox = flat ? kOpenBox : box;
      const Point rect[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
      if (boxed) {
        const PixelRect cut = r.intersect({px0, py0, px1, py1});
        if (cut.empty()) continue;
        const PixelRect in = cut.intersect(s.clip);
        const double area = in.empty() ? 0 : static_cast<double>(in.x1 - in.x0) * static_cast<double>(in.y1 - in.y0);
        after += area;
        if (flat) stats_.flatPixels += area;
        if (k < 0) stats_.smoothPixels += area;
        const Point corners[4] = {{cut.x0, cut.y0}, {cut.x1, cut.y0}, {cut.x1, cut.y1}, {cut.x0, cut.y1}};
        emitPolygon(pieceTex, st, corners, 4, toUv, pieceColour, pieceBox);
        continue;
      }
      Point piece[64];
      const int m = clipConvex(poly, n, rect, 4, piece, 64);
      if (m <= 0) continue;
      emitRowPiece(pieceTex, st, piece, m, toUv, pieceColour, pieceBox);
      double area = 0;
      if (r.x0 >= s.clip.x0 && r.y0 >= s.clip.y0 && r.x1 <= s.clip.x1 && r.y1 <= s.clip.y1) {
        area = polygonArea(piece, m);  // all of it inside the clip
      } else {
        Point shown[64];
        const int q = clipConvex(piece, m, clipRect, 4, shown, 64);
        if (q > 0) area = polygonArea(shown, q);
      }
      after += area;
      if (flat) stats_.flatPixels += area;
      if (k < 0) stats_.smoothPixels += area;
    }
  }
  batcher_.setSampler(0);
  if (replaceUnmasked_) batcher_.setReplace(false);
  pieces_.clear();
  stats_.coveredPixels += after - before;
  return true;
}

void Renderer::emitRowPiece(GLuint tex, const State& s, const Point* poly, int n, const Affine& toUv, const float c[4],
                            const float box[4]) {
  constexpr float kMinWidth = 8;  // pixels: narrower, the two ends cost more than they save
  if (n < 4 || !batcher_.squaresUp(s.stack, s.mask)) {  // only where the middle comes out exact
    emitPolygon(tex, s, poly, n, toUv, c, box);
    return;
  }
  Bounds b;
  for (int i = 0; i < n; ++i) b.add(poly[i].x, poly[i].y);
  const float x0 = b.xMin, x1 = b.xMax, y0 = b.yMin, y1 = b.yMax;
  // The reach of the top and the bottom edge: a convex piece's left side is furthest in at
  // one of its ends, and so is its right side.
  float topL = x1, topR = x0, bottomL = x1, bottomR = x0;
  int onTop = 0, onBottom = 0;
  for (int i = 0; i < n; ++i) {
    if (poly[i].y - y0 < 1e-3f) {  // on the tile edge but for the cut's rounding
      topL = std::min(topL, poly[i].x);
      topR = std::max(topR, poly[i].x);
      ++onTop;
    }
    if (y1 - poly[i].y < 1e-3f) {
      bottomL = std::min(bottomL, poly[i].x);
      bottomR = std::max(bottomR, poly[i].x);
      ++onBottom;
    }
  }
  // Whole pixels, so no pixel's centre lies on a seam that rounding could shift.
  const float left = std::ceil(std::max(topL, bottomL)), right = std::floor(std::min(topR, bottomR));
  if (onTop < 2 || onBottom < 2 || !(right - left >= kMinWidth) || (left <= x0 && right >= x1)) {
    emitPolygon(tex, s, poly, n, toUv, c, box);
    return;
  }
  auto part = [&](float a, float b, float seam) {
    const Point band[4] = {{a, y0 - 1}, {b, y0 - 1}, {b, y1 + 1}, {a, y1 + 1}};
    Point out[64];
    const int k = clipConvex(poly, n, band, 4, out, 64);
    for (int i = 0; i < k; ++i)
      if (std::fabs(out[i].x - seam) < 1e-3f) out[i].x = seam;  // the seam's own x, to the bit
    if (k >= 3 && polygonArea(out, k) > 1e-4f) emitPolygon(tex, s, out, k, toUv, c, box);
  };
  if (x0 < left) part(x0 - 1, left, left);
  const Point middle[4] = {{left, y0}, {right, y0}, {right, y1}, {left, y1}};
  emitPolygon(tex, s, middle, 4, toUv, c, box);
  if (x1 > right) part(right, x1 + 1, right);
}

bool Renderer::occluded(const Bounds& b, const PixelRect& clip) const {
  if (occ_.empty()) return false;
  // A little margin: text draws its embossed copies a pixel beside its quad.
  const float x0 = std::max(b.xMin - 2, std::max(clip.x0, 0.0f)), y0 = std::max(b.yMin - 2, std::max(clip.y0, 0.0f));
  const float x1 = std::min(b.xMax + 2, std::min(clip.x1, static_cast<float>(targetW_)));
  const float y1 = std::min(b.yMax + 2, std::min(clip.y1, static_cast<float>(targetH_)));
  if (x0 >= x1 || y0 >= y1) return false;
  const int tx0 = static_cast<int>(std::floor(x0 / kTile)), ty0 = static_cast<int>(std::floor(y0 / kTile));
  const int tx1 = std::min(tilesX_ - 1, static_cast<int>(std::ceil(x1 / kTile)) - 1);
  const int ty1 = std::min(tilesY_ - 1, static_cast<int>(std::ceil(y1 / kTile)) - 1);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx)
      if (occ_[static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx)] <= curSeq_) return false;
  return true;
}

}  // namespace engine
