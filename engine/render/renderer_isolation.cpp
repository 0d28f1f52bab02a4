// A group under a soft clamped mask whose layers darken what lies beneath them (multiplied
// shading over a surface) cannot be masked layer by layer: at the mask's soft edge the
// surface goes in at partial strength while the shading above it acts only partially, and
// a light seam shows where the picture should fade from dark straight into the backdrop.
// Such a group is composed first, unmasked, in an offscreen target as big as the mask's
// rectangle on the target, and that composition is drawn once through the mask, at the
// group's opacity. Its layers' own blending then meets only the group's own pixels.
#include <algorithm>
#include <cmath>

#include "engine/display/image.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
/// Targets grow in steps, so a group that scales in does not reallocate every frame.
int stepUp(int v) { return (v + 63) / 64 * 64; }

/// Whether (x, y) lies inside the convex polygon (either orientation), edges included.
bool inside(const Point* p, int n, float x, float y) {
  bool pos = false, neg = false;
  for (int i = 0; i < n; ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % n];
    const float c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    pos |= c > 0;
    neg |= c < 0;
  }
  return !(pos && neg);
}
}  // namespace

bool Renderer::isolates(const Group& g, const State& s) const {
  if (!g.mask || g.mask->wrapX != WrapMode::Clamp || g.mask->wrapY != WrapMode::Clamp || s.mask == 0) return false;
  if (g.children().size() < 2) return false;
  for (const auto& c : g.children())
    if (c->isVisible && c->alpha > 0 && c->blend == BlendMode::Multiply) return true;
  return false;
}

bool Renderer::drawIsolated(Group& g, const State& s) {
  const int x0 = static_cast<int>(std::floor(std::max(s.clip.x0, 0.0f)));
  const int y0 = static_cast<int>(std::floor(std::max(s.clip.y0, 0.0f)));
  const int x1 = static_cast<int>(std::ceil(std::min(s.clip.x1, static_cast<float>(curTargetW_))));
  const int y1 = static_cast<int>(std::ceil(std::min(s.clip.y1, static_cast<float>(curTargetH_))));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0 || w > maxTexture_ || h > maxTexture_) return false;
  const int tw = std::min(stepUp(w), static_cast<int>(maxTexture_)), th = std::min(stepUp(h), static_cast<int>(maxTexture_));
  const SnapshotTargets::Target* target = targets_.get(g.id() * 2, tw, th, frame_);
  if (!target) return false;
  const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
  const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
  const PixelRect whole{fx0, fy0, fx1, fy1};

  // Where the mask is exactly opaque the layers meet nothing but the group's own pixels
  // anyway, so that rectangle is drawn in place as before (at full opacity only: the group's
  // opacity belongs to the composite). Only the rest goes through the target.
  PixelRect inner{};
  if (unmasking_ && s.solidN >= 3 && s.alpha >= 1.0f) {
    // The largest square about the middle of the (possibly turned) opaque part, halving in.
    Point mid{0, 0};
    for (int i = 0; i < s.solidN; ++i) mid = {mid.x + s.solidPoly[i].x / s.solidN, mid.y + s.solidPoly[i].y / s.solidN};
    float lo = 0, hi = 0;
    for (int i = 0; i < s.solidN; ++i) hi = std::max({hi, std::fabs(s.solidPoly[i].x - mid.x), std::fabs(s.solidPoly[i].y - mid.y)});
    auto fits = [&](float r) {
      return inside(s.solidPoly, s.solidN, mid.x - r, mid.y - r) && inside(s.solidPoly, s.solidN, mid.x + r, mid.y - r) &&
             inside(s.solidPoly, s.solidN, mid.x + r, mid.y + r) && inside(s.solidPoly, s.solidN, mid.x - r, mid.y + r);
    };
    for (int k = 0; k < 20; ++k) {
      const float r = (lo + hi) / 2;
      (fits(r) ? lo : hi) = r;
    }
    inner = PixelRect{std::ceil(mid.x - lo), std::ceil(mid.y - lo), std::floor(mid.x + lo), std::floor(mid.y + lo)}.intersect(whole);
  }
  PixelRect bands[4];
  int nBands = 0;
  if (inner.empty()) {
    bands[nBands++] = whole;
  } else {
    for (const PixelRect& r : {PixelRect{fx0, fy0, fx1, inner.y0}, PixelRect{fx0, inner.y1, fx1, fy1},
                               PixelRect{fx0, inner.y0, inner.x0, inner.y1}, PixelRect{inner.x1, inner.y0, fx1, inner.y1}})
      if (!r.empty()) bands[nBands++] = r;
  }

  // The first walk numbered the subtree's drawings; the in-place part keeps those numbers,
  // the composite takes the last of them.
  const auto counted = isolatedSeqs_.find(g.id());
  const int count = counted == isolatedSeqs_.end() ? 0 : counted->second;
  const int start = seq_;
  if (!inner.empty()) {
    State here = s;
    here.clip = s.clip.intersect(inner);
    if (g.globeRadius > 0) {
      here.globe = here.m;
      here.globeR = g.globeRadius;
    }
    for (const auto& c : g.children()) walk(*c, here);
  }
  seq_ = start + count;
  const int compositeSeq = targetDepth_ == 0 && count > 0 ? seq_ - 1 : -1;
  curSeq_ = compositeSeq;
  bool any = false;
  for (int i = 0; i < nBands; ++i) {
    const Point px[4] = {{bands[i].x0, bands[i].y0}, {bands[i].x1, bands[i].y0}, {bands[i].x1, bands[i].y1}, {bands[i].x0, bands[i].y1}};
    State part = s;
    part.clip = s.clip.intersect(bands[i]);
    if (part.clip.empty() || !admit(px, part)) {
      bands[i] = PixelRect{};
      continue;
    }
    --stats_.objectsDrawn;  // counted once below, with the composite
    any = true;
  }
  if (!any) return true;
  ++stats_.objectsDrawn;

  State in = s;
  in.m = Affine{1, 0, 0, 1, -fx0, -fy0} * s.m;
  in.alpha = 1;  // the group's opacity applies to the composite, once
  in.blend = BlendMode::Normal;
  in.mask = 0;
  for (int i = 0; i < in.maskPolyN; ++i) in.maskPoly[i] = {s.maskPoly[i].x - fx0, s.maskPoly[i].y - fy0};
  in.solidN = 0;
  if (g.globeRadius > 0) {
    in.globe = in.m;
    in.globeR = g.globeRadius;
  }
  batcher_.pushTarget(target->fbo, tw, th, Color{0, 0, 0, 0});
  ++targetDepth_;
  const int outerW = curTargetW_, outerH = curTargetH_;
  curTargetW_ = tw;
  curTargetH_ = th;
  for (int i = 0; i < nBands; ++i) {
    if (bands[i].empty()) continue;
    in.clip = PixelRect{bands[i].x0 - fx0, bands[i].y0 - fy0, bands[i].x1 - fx0, bands[i].y1 - fy0};
    for (const auto& c : g.children()) walk(*c, in);
  }
  curTargetW_ = outerW;
  curTargetH_ = outerH;
  --targetDepth_;
  batcher_.popTarget();
  seq_ = start + count;
  curSeq_ = compositeSeq;

  // Target pixels → the target's texture, whose rows run bottom-up.
  const float ftw = static_cast<float>(tw), fth = static_cast<float>(th);
  const Affine toUv{1 / ftw, 0, 0, -1 / fth, -fx0 / ftw, 1 + fy0 / fth};
  const float box[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  const float c[4] = {s.alpha, s.alpha, s.alpha, s.alpha};
  Texture composed;
  composed.id = target->tex;
  composed.w = tw;
  composed.h = th;
  for (int i = 0; i < nBands; ++i) {
    if (bands[i].empty()) continue;
    State part = s;
    part.clip = s.clip.intersect(bands[i]);
    const Point px[4] = {{bands[i].x0, bands[i].y0}, {bands[i].x1, bands[i].y0}, {bands[i].x1, bands[i].y1}, {bands[i].x0, bands[i].y1}};
    Point poly[48];
    int n = trimming_ ? trimPicture(composed, part, px, toUv, poly, 48) : -1;
    if (n == 0) continue;
    if (n < 0) {
      std::copy_n(px, 4, poly);
      n = 4;
    }
    if (!emitByTiles(target->tex, part, poly, n, toUv, c, box)) emitPolygon(target->tex, part, poly, n, toUv, c, box);
  }
  return true;
}

}  // namespace engine
