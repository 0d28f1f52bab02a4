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

  // The first walk numbered the subtree's drawings; the composite stands in for all of them.
  const auto counted = isolatedSeqs_.find(g.id());
  const int count = counted == isolatedSeqs_.end() ? 0 : counted->second;
  const int start = seq_;
  seq_ = start + count;
  curSeq_ = targetDepth_ == 0 && count > 0 ? seq_ - 1 : -1;
  const int compositeSeq = curSeq_;
  const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
  const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
  const Point px[4] = {{fx0, fy0}, {fx1, fy0}, {fx1, fy1}, {fx0, fy1}};
  if (!admit(px, s)) return true;

  State in = s;
  in.m = Affine{1, 0, 0, 1, -fx0, -fy0} * s.m;
  in.alpha = 1;  // the group's opacity applies to the composite, once
  in.blend = BlendMode::Normal;
  in.mask = 0;
  in.clip = {0, 0, static_cast<float>(w), static_cast<float>(h)};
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
  for (const auto& c : g.children()) walk(*c, in);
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
  float c[4] = {s.alpha, s.alpha, s.alpha, s.alpha};
  Texture composed;
  composed.id = target->tex;
  composed.w = tw;
  composed.h = th;
  Point poly[48];
  int n = trimming_ ? trimPicture(composed, s, px, toUv, poly, 48) : -1;
  if (n == 0) return true;
  if (n < 0) {
    std::copy_n(px, 4, poly);
    n = 4;
  }
  if (!emitByTiles(target->tex, s, poly, n, toUv, c, box)) emitPolygon(target->tex, s, poly, n, toUv, c, box);
  return true;
}

}  // namespace engine
