// An isolated group (renderer_isolation.cpp) whose subtree is nothing but pictures is composed
// in one pass: the sphere's disc (surface strip, shine, cloud strip and its shadow, shading)
// costs a software rasteriser one pass over the disc with a texture fetch a layer, instead of
// a pass a layer plus an offscreen target that must be finished before it can be sampled.
// The composition follows the layers' own blend equations from a transparent start, exactly
// what the offscreen target held, and goes through the group's mask at the group's opacity.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/display/image.h"
#include "engine/display/snapshot.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

bool near(float a, float b, float eps) { return std::fabs(a - b) <= eps; }
/// Equal but for rounding, relative to their size.
bool alike(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max({std::fabs(a), std::fabs(b), 1e-6f}); }
/// The two layers' coordinates have the same scale and turn: they differ by a shift alone.
bool sameLinear(const LayerStack::Layer& a, const LayerStack::Layer& b) {
  return alike(a.u[0], b.u[0]) && alike(a.u[1], b.u[1]) && alike(a.v[0], b.v[0]) && alike(a.v[1], b.v[1]);
}

/// Joins `l` into `prev` when both are copies of one repeating strip laid side by side: the
/// same texture, blend, colour and scale, one whole texture width apart along u. Sampling the
/// first copy's coordinates on past its edge then gives the second copy, texel for texel.
/// The copies' offset is compared at `at` (a pixel of the region), where coordinates are
/// small, so rounding in their translations far away does not count.
bool joinStrip(LayerStack::Layer& prev, const LayerStack::Layer& l, bool repeatsU, Point at) {
  if (!repeatsU || prev.tex != l.tex || prev.blend != l.blend) return false;
  for (int i = 0; i < 4; ++i)
    if (!near(prev.color[i], l.color[i], 1e-6f) || !near(prev.box[i], l.box[i], 1e-6f)) return false;
  if (!sameLinear(prev, l)) return false;
  auto u = [&](const LayerStack::Layer& k) { return k.u[0] * at.x + k.u[1] * at.y + k.u[2]; };
  auto v = [&](const LayerStack::Layer& k) { return k.v[0] * at.x + k.v[1] * at.y + k.v[2]; };
  // At a pixel of the new copy, the first copy's u is the new copy's u plus `shift`.
  const float shift = u(prev) - u(l);
  if (!near(std::fabs(shift), 1.0f, 1e-4f) || !near(v(prev), v(l), 1e-4f)) return false;
  if (!near(prev.rect[1], l.rect[1], 1e-6f) || !near(prev.rect[3], l.rect[3], 1e-6f)) return false;
  const float lo = l.rect[0] + shift, hi = l.rect[2] + shift;
  if (near(lo, prev.rect[2], 1e-4f)) prev.rect[2] = hi;
  else if (near(hi, prev.rect[0], 1e-4f)) prev.rect[0] = lo;
  else return false;
  return true;
}

/// A layer whose picture spans the whole outline needs no test of where it ends (a test costs
/// a software rasteriser about a third of a fetch, and every pattern of tests is a program of
/// its own). The outline is convex and the mapping affine: its corners decide.
void markCovers(LayerStack& stack, const Point* poly, int n) {
  for (int i = 0; i < stack.count; ++i) {
    LayerStack::Layer& l = stack.layers[i];
    l.covers = n > 0;
    for (int k = 0; k < n; ++k) {
      const Point& p = poly[k];
      const float u = l.u[0] * p.x + l.u[1] * p.y + l.u[2], v = l.v[0] * p.x + l.v[1] * p.y + l.v[2];
      // Rounding may put a corner on the picture's edge a hair outside (a strip as tall as
      // the mask's square, turned): that far is no pixel.
      constexpr float kEdge = 1e-5f;
      l.covers = l.covers && u >= l.rect[0] - kEdge && u <= l.rect[2] + kEdge && v >= l.rect[1] - kEdge && v <= l.rect[3] + kEdge;
    }
  }
}

/// A rider reads its host's alpha, which holds it only where the host spans every pixel
/// drawn and its coordinates are not held in a box; elsewhere the rider takes its own fetch.
void pairRiders(LayerStack& stack) {
  int open[kMaxStackLayers], pending = 0;
  for (int i = 0; i < stack.count; ++i) {
    LayerStack::Layer& l = stack.layers[i];
    if (l.rides()) {
      open[pending++] = i;
    } else if (l.source == LayerStack::Source::Host && pending > 0) {
      LayerStack::Layer& r = stack.layers[open[--pending]];
      if (!l.covers || !l.openBox()) r.source = LayerStack::Source::Own;
    }
  }
  for (int k = 0; k < pending; ++k) stack.layers[open[k]].source = LayerStack::Source::Own;
}

int riders(const LayerStack& stack) {
  int n = 0;
  for (int i = 0; i < stack.count; ++i) n += stack.layers[i].rides();
  return n;
}

}  // namespace

bool Renderer::drawnState(const DisplayObject& o, const State& parent, State& s) {
  if (!o.isVisible) return false;
  const float a = std::clamp(o.alpha, 0.0f, 1.0f) * parent.alpha;
  if (!(a > 0)) return false;
  s = parent;
  s.alpha = a;
  s.tint = {parent.tint.r * o.tint.r, parent.tint.g * o.tint.g, parent.tint.b * o.tint.b, parent.tint.a * o.tint.a};
  if (!(s.tint.a > 0)) return false;
  s.m = parent.m * o.localTransform();
  if (o.blend != BlendMode::Normal) s.blend = o.blend;
  return true;
}

bool Renderer::pictureLayer(const Image& img, const State& s, LayerStack::Layer& l) {
  if (!img.loaded()) return false;  // draws nothing (reported when it was made)
  const Texture* t = textures_.image(img.path(), img.wrapX, img.wrapY, false);
  if (!t) return false;
  const Bounds lb = img.localBounds();
  const PictureCoords pc = pictureCoords(img, *t, lb, s.m);
  if (lb.empty() || !pc.mapped) return false;  // an empty or edge-on picture covers no pixel
  const Affine& toUv = pc.toUv;
  l.tex = t->id;
  l.opaque = t->cover && t->cover->opaque;
  l.picture = &img;
  l.cells = t->cover ? &t->cover->quiet : nullptr;
  l.wrapX = img.wrapX;
  l.wrapY = img.wrapY;
  l.blend = s.blend;
  l.u[0] = toUv.a; l.u[1] = toUv.c; l.u[2] = toUv.tx;
  l.v[0] = toUv.b; l.v[1] = toUv.d; l.v[2] = toUv.ty;
  l.rect[0] = std::min(pc.u0, pc.u1); l.rect[1] = std::min(pc.v0, pc.v1);
  l.rect[2] = std::max(pc.u0, pc.u1); l.rect[3] = std::max(pc.v0, pc.v1);
  std::copy_n(pc.box, 4, l.box);
  const float k = s.tint.a * s.alpha;
  l.color[0] = s.tint.r * k;
  l.color[1] = s.tint.g * k;
  l.color[2] = s.tint.b * k;
  l.color[3] = k;
  return true;
}

void Renderer::packRiders(LayerStack& stack, const Point* poly, int n) {
  if (n < 3) return;
  for (int i = 0; i + 1 < stack.count; ++i) {
    LayerStack::Layer &r = stack.layers[i], &h = stack.layers[i + 1];
    if (r.source != LayerStack::Source::Own || h.source != LayerStack::Source::Own || !r.picture || !h.picture) continue;
    if (r.blend == BlendMode::Normal || !h.opaque || !h.covers || !r.openBox() || !h.openBox()) continue;
    if (!sameLinear(r, h)) continue;
    // One period of the host down the region (the pack holds one), and the rider across all of
    // it (the pack cannot hold where a copy of the rider ends, only where it ends downwards).
    if (h.rect[1] < -1e-4f || h.rect[3] > 1 + 1e-4f) continue;
    const Image &ri = *r.picture, &hi = *h.picture;
    if (ri.wrapX != hi.wrapX || ri.wrapY != hi.wrapY) continue;
    bool across = true;
    for (int k = 0; k < n && across; ++k) {
      const float u = r.u[0] * poly[k].x + r.u[1] * poly[k].y + r.u[2];
      across = u >= r.rect[0] && u <= r.rect[2];
    }
    if (!across) continue;
    const Point& p = poly[0];
    const float du = (r.u[0] * p.x + r.u[1] * p.y + r.u[2]) - (h.u[0] * p.x + h.u[1] * p.y + h.u[2]);
    const float dv = (r.v[0] * p.x + r.v[1] * p.y + r.v[2]) - (h.v[0] * p.x + h.v[1] * p.y + h.v[2]);
    // Where the rider is not drawn it must leave the target as it is: white multiplies by 1,
    // black adds nothing.
    const unsigned char identity = r.blend == BlendMode::Multiply ? 255 : 0;
    // A repeating rider is the same a whole period on: the key keeps the shift under one.
    const float shift = hi.wrapX == WrapMode::Repeat ? du - std::floor(du) : du;
    const Texture* pack = textures_.riderPack(hi.path(), ri.path(), hi.wrapX, hi.wrapY, shift, dv, r.rect[1], r.rect[3],
                                              identity);
    if (!pack) continue;
    h.tex = pack->id;
    h.cells = pack->cover ? &pack->cover->quiet : nullptr;
    h.source = LayerStack::Source::Host;
    r.source = LayerStack::Source::RiderGrey;
    ++i;
  }
}

bool Renderer::collectLayers(const DisplayObject& o, const State& parent, LayerStack& out, Point at) {
  State s;
  if (!drawnState(o, parent, s)) return true;  // draws nothing
  if (o.mask) return false;
  if (o.kind() == Kind::Group) {
    const Group& g = static_cast<const Group&>(o);
    if (g.globeRadius > 0) return false;
    for (const auto& c : g.children())
      if (!collectLayers(*c, s, out, at)) return false;
    return true;
  }
  if (o.kind() != Kind::Image && o.kind() != Kind::Sprite) return false;
  const Image& img = static_cast<const Image&>(o);
  LayerStack::Layer l;
  if (!pictureLayer(img, s, l)) return true;  // draws nothing
  if (out.count > 0 && joinStrip(out.layers[out.count - 1], l, img.wrapX == WrapMode::Repeat, at)) return true;
  if (out.count == kMaxStackLayers) return false;
  out.layers[out.count++] = l;
  return true;
}

bool Renderer::finishStack(LayerStack& stack, const Point* poly, int n, const State& s) {
  markCovers(stack, poly, n);
  if (sharedFetches_) packRiders(stack, poly, n);
  pairRiders(stack);
  const int masks = batcher_.maskState(s.mask).count;
  if (!stackPrograms_.prepare(res_.console(), stackKey(stack, masks), frame_)) return false;
  // Where the masks are exactly opaque the pieces go without them (emitByTiles).
  return masks == 0 || !unmasking_ || s.solidN <= 0 || stackPrograms_.prepare(res_.console(), stackKey(stack, 0), frame_);
}

bool Renderer::drawFused(Group& g, const State& s, const PixelRect& region) {
  if (g.globeRadius > 0 || s.globeR > 0) return false;
  // The layers see the group's tint but not its opacity or blending: those belong to the
  // composition, as they do to the offscreen target's composite.
  State in = s;
  in.alpha = 1;
  in.blend = BlendMode::Normal;
  const PixelRect area = s.clip.intersect(region);
  if (area.empty()) return false;
  const Point middle{(area.x0 + area.x1) / 2, (area.y0 + area.y1) / 2};
  LayerStack stack;
  activeMerge_ = prepareMerged(g, s, sharedFetches_) ? &merged_[g.id()] : nullptr;
  const auto& kids = g.children();
  int rider = -1;  // the layer riding in the product's alpha
  for (size_t i = 0; i < kids.size(); ++i) {
    if (!activeMerge_ || kids[i].get() != activeMerge_->first) {
      const int before = stack.count;
      if (!collectLayers(*kids[i], in, stack, middle)) {
        activeMerge_ = nullptr;
        return false;
      }
      if (activeMerge_ && kids[i].get() == activeMerge_->rider && stack.count == before + 1) rider = before;
      continue;
    }
    // The run of multiplied pictures as the one picture of their product (rows bottom-up).
    const MergedRun& run = *activeMerge_;
    i += static_cast<size_t>(run.count) - 1;
    if (stack.count == kMaxStackLayers) {
      activeMerge_ = nullptr;
      return false;
    }
    const float d = run.texels[0], ftw = static_cast<float>(run.tw), fth = static_cast<float>(run.th);
    const Bounds& lb = run.local;
    const Affine toUv = Affine{d / ftw, 0, 0, -d / fth, -lb.xMin * d / ftw, 1 + lb.yMin * d / fth} * s.m.inverse();
    LayerStack::Layer& l = stack.layers[stack.count++];
    l.tex = run.tex;
    l.cells = run.cells.get();
    l.blend = BlendMode::Multiply;
    // Its alpha holds the rider's coverage: the product is read as colour alone.
    if (run.rider) {
      l.source = LayerStack::Source::Host;
      if (rider >= 0) stack.layers[rider].source = LayerStack::Source::RiderAlpha;
    }
    l.u[0] = toUv.a; l.u[1] = toUv.c; l.u[2] = toUv.tx;
    l.v[0] = toUv.b; l.v[1] = toUv.d; l.v[2] = toUv.ty;
    l.rect[0] = 0;
    l.rect[1] = 1 - run.texels[2] / fth;
    l.rect[2] = run.texels[1] / ftw;
    l.rect[3] = 1;
    l.box[0] = l.box[1] = -kNoUvClamp;
    l.box[2] = l.box[3] = kNoUvClamp;
  }
  activeMerge_ = nullptr;
  if (stack.count < 2) return false;  // nothing to join: the layers' own draws cost no more
  // What is drawn: the region, within the clip, the mask's outline and the mask's own square
  // (nothing beyond a clamped mask shows; the region is that square's upright bounds).
  Point poly[48], cut[48];
  int n = 4;
  poly[0] = {area.x0, area.y0};
  poly[1] = {area.x1, area.y0};
  poly[2] = {area.x1, area.y1};
  poly[3] = {area.x0, area.y1};
  auto clipBy = [&](const Point* by, int m) {
    const int k = n > 0 ? clipConvex(poly, n, by, m, cut, 48) : 0;
    if (k >= 0) {
      n = k;
      std::copy_n(cut, k, poly);
    }
  };
  if (trimming_ && s.maskPolyN >= 3) clipBy(s.maskPoly, s.maskPolyN);
  if (g.mask->width > 0 && g.mask->height > 0) {
    const Mask& mk = *g.mask;
    const float hw = std::max(std::fabs(mk.xScale), 1e-6f) * static_cast<float>(mk.width) * 0.5f;
    const float hh = std::max(std::fabs(mk.yScale), 1e-6f) * static_cast<float>(mk.height) * 0.5f;
    const Point square[4] = {s.m.apply(mk.x - hw, mk.y - hh), s.m.apply(mk.x + hw, mk.y - hh),
                             s.m.apply(mk.x + hw, mk.y + hh), s.m.apply(mk.x - hw, mk.y + hh)};
    clipBy(square, 4);
  }
  if (!finishStack(stack, poly, n, s)) return false;

  // The first walk numbered the subtree's drawings; the composition takes the last of them.
  const auto counted = isolatedSeqs_.find(g.id());
  const int count = counted == isolatedSeqs_.end() ? 0 : counted->second;
  seq_ += count;
  curSeq_ = targetDepth_ == 0 && count > 0 ? seq_ - 1 : -1;
  State part = s;
  part.clip = area;
  const Point px[4] = {{region.x0, region.y0}, {region.x1, region.y0}, {region.x1, region.y1}, {region.x0, region.y1}};
  if (!admit(px, part)) return true;
  // admit() counted the region; count what is drawn of it instead.
  stats_.coveredPixels += static_cast<double>(n > 0 ? polygonArea(poly, n) : 0) - static_cast<double>(clippedArea(px, 4, part.clip));
  if (n <= 0) {
    --stats_.objectsDrawn;
    ++stats_.objectsCulled;
    return true;
  }
  part.stack = batcher_.addStack(stack);
  stats_.sharedFetches += riders(stack);
  const float c[4] = {s.alpha, s.alpha, s.alpha, s.alpha};
  const float box[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  const Affine toUv{};  // the stack computes its own coordinates
  // An opaque first layer over every pixel keeps the composition opaque (each blend leaves
  // an alpha of 1 at 1): where no mask thins it, blending it over the screen gives its own
  // colour, so it is written without blending (on llvmpipe, no read of the screen).
  const LayerStack::Layer& bottom = stack.layers[0];
  replaceUnmasked_ = targetDepth_ == 0 && clearBlack_ && s.alpha >= 1 && bottom.blend == BlendMode::Normal &&
                     bottom.covers && bottom.opaque && bottom.color[3] >= 1 && !bottom.rides();
  if (!emitByTiles(0, part, poly, n, toUv, c, box)) emitPolygon(0, part, poly, n, toUv, c, box);
  replaceUnmasked_ = false;
  return true;
}

bool Renderer::drawContentFused(Snapshot& snap, const State& inner, int pw, int ph, const Point* view, int viewN) {
  if (!fusion_) return false;
  const PixelRect area = inner.clip.intersect({0, 0, static_cast<float>(pw), static_cast<float>(ph)});
  if (area.empty()) return false;
  const Point middle{(area.x0 + area.x1) / 2, (area.y0 + area.y1) / 2};
  LayerStack stack;
  for (const auto& c : snap.children())
    if (!collectLayers(*c, inner, stack, middle)) return false;
  if (stack.count < 2) return false;  // nothing to join
  stack.maskEachLayer = true;
  Point poly[48] = {{area.x0, area.y0}, {area.x1, area.y0}, {area.x1, area.y1}, {area.x0, area.y1}};
  int n = 4;
  if (trimming_ && inner.maskPolyN >= 3) {
    Point cut[48];
    n = clipConvex(poly, 4, inner.maskPoly, inner.maskPolyN, cut, 48);
    if (n <= 0) return true;  // the masks leave nothing
    std::copy_n(cut, n, poly);
  }
  if (viewN >= 3) {  // only what can reach the screen
    Point cut[48];
    const int m = clipConvex(poly, n, view, viewN, cut, 48);
    if (m == 0) return true;
    if (m > 0) {  // (−1: too many points to tell, all of it then)
      std::copy_n(cut, m, poly);
      n = m;
    }
  }
  if (!finishStack(stack, poly, n, inner)) return false;
  State part = inner;
  part.clip = area;
  part.blend = BlendMode::Normal;  // over the transparent clear: the composition itself
  curSeq_ = -1;
  const Point px[4] = {{area.x0, area.y0}, {area.x1, area.y0}, {area.x1, area.y1}, {area.x0, area.y1}};
  if (!admit(px, part)) return true;
  stats_.coveredPixels += static_cast<double>(polygonArea(poly, n)) - static_cast<double>(clippedArea(px, 4, part.clip));
  part.stack = batcher_.addStack(stack);
  stats_.sharedFetches += riders(stack);
  const float c[4] = {1, 1, 1, 1};
  const float box[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  if (!emitByTiles(0, part, poly, n, Affine{}, c, box)) emitPolygon(0, part, poly, n, Affine{}, c, box);
  return true;
}

bool Renderer::collectLeading(const DisplayObject& o, const State& parent, LeadingRun& run) {
  State s;
  if (!drawnState(o, parent, s)) return true;  // draws nothing
  if (o.mask) return false;
  if (o.kind() == Kind::Group) {
    if (static_cast<const Group&>(o).globeRadius > 0 || isolates(static_cast<const Group&>(o), s)) return false;
    for (const auto& c : static_cast<const Group&>(o).children())
      if (!collectLeading(*c, s, run)) return false;
    return true;
  }
  if (o.kind() != Kind::Image && o.kind() != Kind::Sprite) return false;
  const Image& img = static_cast<const Image&>(o);
  LayerStack::Layer l;
  int layer = -1;
  if (pictureLayer(img, s, l)) {
    const bool joined = run.stack.count > 0 &&
                        joinStrip(run.stack.layers[run.stack.count - 1], l, img.wrapX == WrapMode::Repeat,
                                  Point{(s.clip.x0 + s.clip.x1) / 2, (s.clip.y0 + s.clip.y1) / 2});
    if (!joined) {
      if (run.stack.count == kMaxStackLayers) return false;
      run.stack.layers[run.stack.count++] = l;
      run.area[run.stack.count - 1] = 0;
    }
    layer = run.stack.count - 1;
    const Bounds lb = img.localBounds();
    const Point px[4] = {s.m.apply(lb.xMin, lb.yMin), s.m.apply(lb.xMax, lb.yMin), s.m.apply(lb.xMax, lb.yMax),
                         s.m.apply(lb.xMin, lb.yMax)};
    run.area[layer] += clippedArea(px, 4, s.clip);
  }
  run.layerOf.push_back(layer);  // a picture that draws nothing still takes its number
  return true;
}

void Renderer::drawLeading(const Stage& stage, const State& root) {
  leading_.stack.count = 0;
  leading_.layerOf.clear();
  leading_.drawn = 0;
  batcher_.setFrameBatches(false);
  if (!fusion_ || !occlusion_ || !clearBlack_ || root.clip.empty()) return;
  if (binBatches_) {
    // Where much of the sky shows, it is drawn layer by layer in a batch of its own, which
    // llvmpipe's 8-bit path draws for less than the fused pass; where the planet hides most
    // of it, the batches would cost more than they save, and it is fused as before.
    size_t open = 0;
    for (const int o : occ_) open += o < 0;
    if (static_cast<double>(open) >= kSkyShare * static_cast<double>(occ_.size())) {
      batcher_.setFrameBatches(true);
      return;
    }
  }
  collectLeading(*stage.root(), root, leading_);
  // Only layers over much of the screen: every layer is fetched at every pixel. The run ends
  // before the first one that is not (each copy of a strip counts towards its layer).
  LayerStack& stack = leading_.stack;
  const float screen = (root.clip.x1 - root.clip.x0) * (root.clip.y1 - root.clip.y0);
  int keep = 0;
  while (keep < stack.count && leading_.area[keep] >= 0.3f * screen) ++keep;
  size_t objects = 0;
  while (objects < leading_.layerOf.size() && leading_.layerOf[objects] < keep) ++objects;
  stack.count = keep;
  const PixelRect& area = root.clip;
  const Point poly[4] = {{area.x0, area.y0}, {area.x1, area.y0}, {area.x1, area.y1}, {area.x0, area.y1}};
  markCovers(stack, poly, 4);
  if (stack.count < 2 || !stackPrograms_.prepare(res_.console(), stackKey(stack, 0), frame_)) return;  // drawn one by one
  leading_.drawn = static_cast<int>(objects);
  // The run holds the frame's first drawings: over the opaque black clear the composition
  // from transparent black is what they would leave, so it is written without blending, and
  // it goes where no later opaque picture hides it (it takes the last of their numbers).
  curSeq_ = static_cast<int>(objects) - 1;
  State part = root;
  const double before = stats_.coveredPixels;
  if (!admit(poly, part)) return;
  part.stack = batcher_.addStack(stack);
  batcher_.setReplace(true);
  const float c[4] = {1, 1, 1, 1};
  const float box[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  if (!emitByTiles(0, part, poly, 4, Affine{}, c, box)) emitPolygon(0, part, poly, 4, Affine{}, c, box);
  batcher_.setReplace(false);
  if (coverageLog_) {
    coverageLog_->emplace_back("leading run of " + std::to_string(stack.count) + " layers", stats_.coveredPixels - before);
    coverageLogged_ += stats_.coveredPixels - before;
  }
}

}  // namespace engine
