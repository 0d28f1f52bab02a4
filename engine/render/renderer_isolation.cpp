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
/// Texels of a multiplied run's product for each texel of its finest picture.
constexpr float kProductGrain = 1.5f;
/// Frames a product stays the same before its texels are read back for their smooth cells.
constexpr unsigned kProductSettled = 15;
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
  const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
  const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
  const PixelRect whole{fx0, fy0, fx1, fy1};
  if (fusion_ && drawFused(g, s, whole)) return true;
  const int tw = std::min(stepUp(w), static_cast<int>(maxTexture_)), th = std::min(stepUp(h), static_cast<int>(maxTexture_));
  const SnapshotTargets::Target* target = targets_.get(g.id() * 2, tw, th, frame_);
  if (!target) return false;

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
  activeMerge_ = prepareMerged(g, s) ? &merged_[g.id()] : nullptr;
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
    walkIsolatedChildren(g, here);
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
  if (!any) {
    activeMerge_ = nullptr;
    return true;
  }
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
    walkIsolatedChildren(g, in);
  }
  curTargetW_ = outerW;
  curTargetH_ = outerH;
  --targetDepth_;
  batcher_.popTarget();
  seq_ = start + count;
  curSeq_ = compositeSeq;
  activeMerge_ = nullptr;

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

namespace {
/// A picture that may join a run of multiplied pictures.
bool multipliedPicture(const DisplayObject& o) {
  if (o.kind() != Kind::Image || !o.isVisible || !(o.alpha > 0) || o.blend != BlendMode::Multiply || o.mask) return false;
  return static_cast<const Image&>(o).loaded() && !static_cast<const Image&>(o).globeStrip;
}
/// A picture that may ride in a product's alpha: drawn, unmasked, not a strip, one frame.
bool riderPicture(const DisplayObject& o) {
  if (o.kind() != Kind::Image || !o.isVisible || !(o.alpha > 0) || o.blend == BlendMode::Multiply || o.mask) return false;
  const Image& img = static_cast<const Image&>(o);
  return img.loaded() && !img.globeStrip && img.u0 == 0 && img.v0 == 0 &&
         img.u1 == static_cast<float>(img.texW) && img.v1 == static_cast<float>(img.texH);
}
}  // namespace

bool Renderer::prepareMerged(Group& g, const State& s, bool withRider) {
  const auto& kids = g.children();
  size_t at = 0, n = 0;
  for (size_t i = 0; i < kids.size() && n < 2; ++i) {
    size_t j = i;
    while (j < kids.size() && multipliedPicture(*kids[j])) ++j;
    if (j - i >= 2) {
      at = i;
      n = j - i;
    }
    i = j;
  }
  if (!occlusion_ || n < 2 || s.blend != BlendMode::Normal) return false;
  // The product lives in the group's own space, so the group may turn and move; it is
  // rendered again when the pictures change or its grain passes a step of 1/16 octave.
  // It needs no finer grain than its pictures' own texels (kProductGrain of them a texel): a
  // body larger than the screen would otherwise make a product of several megabytes.
  const float scale = std::sqrt(std::fabs(s.m.det()));
  if (!(scale > 0)) return false;
  float grain = 0;  // the pictures' finest texels a group unit
  for (size_t i = at; i < at + n; ++i) {
    const Image& img = static_cast<const Image&>(*kids[i]);
    const Bounds lb = img.localBounds();
    const float k = std::sqrt(std::fabs(img.localTransform().det()));
    if (lb.xMax > lb.xMin && lb.yMax > lb.yMin && k > 0)
      grain = std::max({grain, std::fabs(img.u1 - img.u0) / (lb.xMax - lb.xMin) / k,
                        std::fabs(img.v1 - img.v0) / (lb.yMax - lb.yMin) / k});
  }
  auto densityFor = [scale](float g) {
    const float fine = g > 0 ? std::min(scale, kProductGrain * g) : scale;
    return std::exp2(std::ceil(std::log2(fine) * 16) / 16);
  };
  float density = densityFor(grain);
  std::vector<float> look{density, s.tint.r, s.tint.g, s.tint.b, s.tint.a};
  Bounds b;
  for (size_t i = at; i < at + n; ++i) {
    const Image& img = static_cast<const Image&>(*kids[i]);
    const Affine l = img.localTransform();
    const Bounds lb = img.localBounds();
    const Texture* t = textures_.image(img.path(), img.wrapX, img.wrapY, false);
    if (!t || lb.empty()) return false;
    for (const Point& p : {l.apply(lb.xMin, lb.yMin), l.apply(lb.xMax, lb.yMin), l.apply(lb.xMax, lb.yMax), l.apply(lb.xMin, lb.yMax)})
      b.add(p.x, p.y);
    look.insert(look.end(), {l.a, l.b, l.c, l.d, l.tx, l.ty, img.alpha, img.tint.r, img.tint.g, img.tint.b, img.tint.a,
                             img.u0, img.v0, img.u1, img.v1, lb.xMin, lb.yMin, lb.xMax, lb.yMax,
                             static_cast<float>(t->id)});
  }
  if (b.empty()) return false;
  // The rider: the last white picture before the run. A composition reads the product only
  // inside the mask's square, so the product must span that square for the rider to be whole.
  const Image* rider = nullptr;
  const Texture* riderTex = nullptr;
  if (withRider && g.mask && g.mask->width > 0 && g.mask->height > 0) {
    const Mask& mk = *g.mask;
    const float hw = std::fabs(mk.xScale) * static_cast<float>(mk.width) * 0.5f;
    const float hh = std::fabs(mk.yScale) * static_cast<float>(mk.height) * 0.5f;
    const bool spans = b.xMin <= mk.x - hw && b.xMax >= mk.x + hw && b.yMin <= mk.y - hh && b.yMax >= mk.y + hh;
    for (size_t i = at; spans && i-- > 0;) {
      if (!riderPicture(*kids[i])) continue;
      const Image& img = static_cast<const Image&>(*kids[i]);
      const Texture* t = textures_.image(img.path(), img.wrapX, img.wrapY, false);
      // Fading out before its edges: the product resamples a rider onto its own grain, which
      // would soften a hard edge that the picture drawn alone keeps.
      if (!t || !t->white || !t->cover || !t->cover->clearBorder) continue;
      rider = &img;
      riderTex = t;
      break;
    }
  }
  if (rider) {
    const Affine l = rider->localTransform();
    const Bounds lb = rider->localBounds();
    // The product's grain serves the rider's texels too.
    const float k = std::sqrt(std::fabs(l.det()));
    if (lb.xMax > lb.xMin && lb.yMax > lb.yMin && k > 0)
      grain = std::max({grain, std::fabs(rider->u1 - rider->u0) / (lb.xMax - lb.xMin) / k,
                        std::fabs(rider->v1 - rider->v0) / (lb.yMax - lb.yMin) / k});
    density = densityFor(grain);
    look[0] = density;
    look.insert(look.end(), {-1, l.a, l.b, l.c, l.d, l.tx, l.ty, lb.xMin, lb.yMin, lb.xMax, lb.yMax,
                             static_cast<float>(riderTex->id)});
  }
  const int w = static_cast<int>(std::ceil((b.xMax - b.xMin) * density));
  const int h = static_cast<int>(std::ceil((b.yMax - b.yMin) * density));
  if (w <= 0 || h <= 0 || w > maxTexture_ || h > maxTexture_) return false;
  const int tw = std::min(stepUp(w), static_cast<int>(maxTexture_)), th = std::min(stepUp(h), static_cast<int>(maxTexture_));
  const SnapshotTargets::Target* target = targets_.get(g.id() * 2 + 1, tw, th, frame_);
  if (!target) return false;
  MergedRun& run = merged_[g.id()];
  run.first = kids[at].get();
  run.count = static_cast<int>(n);
  run.rider = rider;
  const bool kept = run.used + 1 == frame_ || run.used == frame_;
  run.used = frame_;
  if (kept && run.look == look && run.tex == target->tex && run.tw == tw && run.th == th) {
    if (run.cellsInWork) {
      if ((run.cells = run.cellsInWork->take())) run.cellsInWork.reset();
    } else if (!run.cells && smoothSampling_ && frame_ - run.made >= kProductSettled && epoxy_is_desktop_gl()) {
      run.cellsInWork = TextureCache::readCells(run.tex, tw, th);
    }
    return true;
  }
  run.cells.reset();
  run.cellsInWork.reset();  // (waits for a job still running: the cells of a product now gone)
  run.made = frame_;
  // Multiplied onto white, one after another, the pictures leave their product; white
  // around them leaves the target as it is, so the filter may reach past them.
  run.look = std::move(look);
  run.local = b;
  run.texels[0] = density;
  run.texels[1] = static_cast<float>(w);
  run.texels[2] = static_cast<float>(h);
  run.tw = tw;
  run.th = th;
  run.tex = target->tex;
  ++stats_.snapshotPasses;
  State cs = s;
  cs.m = Affine{density, 0, 0, density, -b.xMin * density, -b.yMin * density};
  cs.alpha = 1;
  cs.mask = 0;
  cs.clip = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  cs.maskPolyN = 0;
  cs.solidN = 0;
  batcher_.pushTarget(target->fbo, tw, th, Color{1, 1, 1, 1});
  ++targetDepth_;
  const int outerW = curTargetW_, outerH = curTargetH_;
  curTargetW_ = tw;
  curTargetH_ = th;
  if (!composeProduct(g, at, n, cs, w, h))
    for (size_t i = at; i < at + n; ++i) walk(*kids[i], cs);
  if (rider) {
    // The alpha channel: cleared, then the rider's texels as they are (its colour and
    // opacity belong to its layer in the composition).
    batcher_.setAlphaOnly(true);
    const float none[4] = {0, 0, 0, 0}, full[4] = {1, 1, 1, 1};
    const float open[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
    const Point all[4] = {{0, 0}, {static_cast<float>(w), 0}, {static_cast<float>(w), static_cast<float>(h)},
                          {0, static_cast<float>(h)}};
    emitPolygon(textures_.white().id, cs, all, 4, Affine{0, 0, 0, 0, 0.5f, 0.5f}, none, open);
    const Affine m = cs.m * rider->localTransform();
    const Bounds lb = rider->localBounds();
    const PictureCoords pc = pictureCoords(*rider, *riderTex, lb, m);
    if (pc.mapped) {
      const Point px[4] = {m.apply(lb.xMin, lb.yMin), m.apply(lb.xMax, lb.yMin), m.apply(lb.xMax, lb.yMax),
                           m.apply(lb.xMin, lb.yMax)};
      emitPolygon(riderTex->id, cs, px, 4, pc.toUv, full, pc.box);
    }
    batcher_.setAlphaOnly(false);
  }
  curTargetW_ = outerW;
  curTargetH_ = outerH;
  --targetDepth_;
  batcher_.popTarget();
  return true;
}

bool Renderer::composeProduct(Group& g, size_t at, size_t n, const State& cs, int w, int h) {
  if (!fusion_) return false;
  // White first, then the pictures multiplied onto it, in one pass: rounded once, where
  // drawn one by one each rounds, and the product's texels jitter by a level (which reads as
  // rough where a composition would take the nearest texel of a smooth product).
  LayerStack stack;
  LayerStack::Layer& white = stack.layers[stack.count++];
  white.tex = textures_.white().id;
  white.u[2] = white.v[2] = 0.5f;
  white.rect[2] = white.rect[3] = 1;
  white.box[0] = white.box[1] = -kNoUvClamp;
  white.box[2] = white.box[3] = kNoUvClamp;
  white.opaque = true;
  const Point middle{static_cast<float>(w) / 2, static_cast<float>(h) / 2};
  const auto& kids = g.children();
  for (size_t i = at; i < at + n; ++i)
    if (!collectLayers(*kids[i], cs, stack, middle)) return false;
  const Point poly[4] = {{0, 0}, {static_cast<float>(w), 0}, {static_cast<float>(w), static_cast<float>(h)},
                         {0, static_cast<float>(h)}};
  if (!finishStack(stack, poly, 4, cs)) return false;
  State part = cs;
  part.blend = BlendMode::Normal;
  part.stack = batcher_.addStack(stack);
  const float c[4] = {1, 1, 1, 1};
  const float box[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  emitPolygon(0, part, poly, 4, Affine{}, c, box);
  return true;
}

void Renderer::waitForCells() const {
  for (const auto& [id, run] : merged_)
    if (run.cellsInWork) run.cellsInWork->wait();
  textures_.waitForCells();
}

void Renderer::walkIsolatedChildren(Group& g, const State& s) {
  const auto& kids = g.children();
  for (size_t i = 0; i < kids.size(); ++i) {
    if (!activeMerge_ || kids[i].get() != activeMerge_->first) {
      walk(*kids[i], s);
      continue;
    }
    // The run as one multiplied picture; it takes the sequence numbers of all its pictures.
    const MergedRun& run = *activeMerge_;
    i += static_cast<size_t>(run.count) - 1;
    struct LogRun {  // the product is no child of its own: it gets a line in the coverage log
      Renderer& r;
      double covered = r.stats_.coveredPixels;
      ~LogRun() {
        const double own = r.stats_.coveredPixels - covered;
        if (!r.coverageLog_ || !(own > 0.5)) return;
        r.coverageLog_->emplace_back("multiplied run's product", own);
        r.coverageLogged_ += own;
      }
    } logRun{*this};
    if (targetDepth_ == 0) {
      seq_ += run.count;
      curSeq_ = seq_ - 1;
    } else {
      curSeq_ = -1;
    }
    const Bounds& lb = run.local;
    const Point px[4] = {s.m.apply(lb.xMin, lb.yMin), s.m.apply(lb.xMax, lb.yMin), s.m.apply(lb.xMax, lb.yMax),
                         s.m.apply(lb.xMin, lb.yMax)};
    State ms = s;
    ms.blend = BlendMode::Multiply;
    if (!admit(px, ms)) continue;
    // Target pixels → group units → the product's texels (rows bottom-up).
    const float d = run.texels[0], ftw = static_cast<float>(run.tw), fth = static_cast<float>(run.th);
    const Affine toUv = Affine{d / ftw, 0, 0, -d / fth, -lb.xMin * d / ftw, 1 + lb.yMin * d / fth} * s.m.inverse();
    const float box[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
    const float c[4] = {1, 1, 1, 1};
    Texture product;
    product.id = run.tex;
    product.w = run.tw;
    product.h = run.th;
    Point poly[48];
    int n = trimming_ ? trimPicture(product, ms, px, toUv, poly, 48) : -1;
    if (n == 0) continue;
    if (n < 0) {
      std::copy_n(px, 4, poly);
      n = 4;
    }
    if (!emitByTiles(run.tex, ms, poly, n, toUv, c, box)) emitPolygon(run.tex, ms, poly, n, toUv, c, box);
  }
}

}  // namespace engine
