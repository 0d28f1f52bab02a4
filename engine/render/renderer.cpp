#include "engine/render/renderer.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/display/font_library.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/snapshot.h"
#include "engine/display/text.h"

namespace engine {

namespace {

/// Points a trimmed picture's outline may have (a quad clipped by two 16-sided outlines).
constexpr int kTrimCap = 48;

/// Premultiplied colour of `c` under an opacity and a tint.
void premul(const Color& c, float alpha, const Color& tint, float out[4]) {
  // Opacity and tint alpha enter the colour channels through this product. Red 1 with alpha 1, a
  // tint alpha of 0.5 and an opacity of 0.5 gives a = 0.25 and a red of 0.25.
  const float a = c.a * tint.a * alpha;
  out[0] = c.r * tint.r * a;
  out[1] = c.g * tint.g * a;
  out[2] = c.b * tint.b * a;
  out[3] = a;
}


// Runs top left, top right, bottom right, bottom left in local space; the uvq tables of
// drawImage() and drawText() follow the same order, so neither can change alone.
void corners(const Affine& m, const Bounds& b, Point px[4]) {
  px[0] = m.apply(b.xMin, b.yMin);
  px[1] = m.apply(b.xMax, b.yMin);
  px[2] = m.apply(b.xMax, b.yMax);
  px[3] = m.apply(b.xMin, b.yMax);
}

}  // namespace

Renderer::Renderer(Resources& res, FontLibrary& fonts) : res_(res), fonts_(fonts), textures_(res) {}

Renderer::~Renderer() {
  targets_.release();
  stackPrograms_.release();
  textures_.release();
  batcher_.release();
  programs_.release();
}

// The flag belongs to the caller and stays set, so a condition that recurs each frame prints one
// line instead of flooding the console.
void Renderer::logOnce(bool& flag, const std::string& line) {
  if (flag) return;
  flag = true;
  res_.console().print(line);
}

// ready_ is cleared first and set last, so a failed second init() also stops render() and
// readPixels(). Order matters: the bin batch choice is passed on before the textures and buffers
// are set up, and the white texture is fetched only after textures_.init().
bool Renderer::init() {
  ready_ = false;
  if (!SDL_GL_GetCurrentContext()) {
    res_.console().print("renderer: init() needs a current OpenGL context");
    return false;
  }
  if (!programs_.init(res_.console())) return false;
  {
    // glGetString may return null, hence the test before strstr. Mesa's llvmpipe, a software
    // rasteriser, is recognised by its name.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    setBinBatches(name && std::strstr(name, "llvmpipe"));
  }
  if (!textures_.init() || !batcher_.init()) {
    res_.console().print("renderer: cannot create textures or buffers");
    return false;
  }
  batcher_.setWhite(textures_.white().id);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture_);
  ready_ = true;
  return true;
}

// binBatches_ holds the effective setting, not the requested one: asking for it on OpenGL ES
// leaves it off. Batcher, textures and targets get the same value, so they agree on the row order.
void Renderer::setBinBatches(bool on) {
  binBatches_ = on && epoxy_is_desktop_gl();
  batcher_.setBinBatches(binBatches_);
  textures_.setWindowOrder(binBatches_);
  targets_.setWindowOrder(binBatches_);
}

void Renderer::render(const Stage& stage, const View& view) {
  const auto start = std::chrono::steady_clock::now();
  stats_ = RenderStats{};
  if (!ready_) {
    logOnce(warnedNotReady_, "renderer: render() before a successful init(); nothing drawn");
    return;
  }
  if (view.width <= 0 || view.height <= 0 || !(view.scale > 0)) {
    logOnce(warnedView_, "renderer: empty view " + std::to_string(view.width) + "x" + std::to_string(view.height) +
                             "; nothing drawn");
    return;
  }
  if (std::fabs(fonts_.rasterScale() - view.scale) > 0.01f * view.scale) {
    logOnce(warnedRaster_, "renderer: text is rasterised at " + std::to_string(fonts_.rasterScale()) +
                        " pixels per unit but drawn at " + std::to_string(view.scale) + "; it will look soft");
  }
  ++frame_;
  viewScale_ = view.scale;
  batcher_.begin(view.width, view.height, view.clear);
  State s;
  s.m = {view.scale, 0, 0, view.scale, view.offsetX, view.offsetY};
  s.clip = {0, 0, static_cast<float>(view.width), static_cast<float>(view.height)};
  targetW_ = view.width;
  targetH_ = view.height;
  tilesX_ = (view.width + kTile - 1) / kTile;
  tilesY_ = (view.height + kTile - 1) / kTile;
  occ_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), -1);
  targetDepth_ = 0;
  screenTouched_ = false;
  clearBlack_ = view.clear.r == 0 && view.clear.g == 0 && view.clear.b == 0 && view.clear.a == 1;
  curTargetW_ = view.width;
  curTargetH_ = view.height;
  if (occlusion_) {
    prepass_ = true;
    seq_ = 0;
    isolatedSeqs_.clear();
    walk(*stage.root(), s);
    prepass_ = false;
  }
  seq_ = 0;
  coverageLogged_ = 0;
  drawLeading(stage, s);
  walk(*stage.root(), s);
  std::erase_if(snapshotCovers_, [this](const auto& e) { return frame_ - e.second.frame > 2; });
  std::erase_if(quadPlaces_, [this](const auto& e) { return frame_ - e.second.frame > 2; });
  std::erase_if(merged_, [this](const auto& e) { return frame_ - e.second.used > 2; });
  stats_.triangles = batcher_.triangles();
  stats_.drawCalls = batcher_.flush(programs_, stackPrograms_);
  stats_.rectangles = batcher_.rectangles();
  stats_.fetchOnlyDraws = batcher_.fetchOnlyDraws();
  textures_.endFrame(frame_);
  targets_.endFrame(frame_);
  stackPrograms_.endFrame(frame_);
  stats_.textureUploads = textures_.takeUploads();
  lastW_ = view.width;
  lastH_ = view.height;
  stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// --- the walk -----------------------------------------------------------------------------

void Renderer::walk(DisplayObject& o, const State& parent) {
  State s;
  if (!drawnState(o, parent, s)) return;  // a transparent tint hides the subtree as surely as alpha 0
  // A snapshot's mask shapes its content and goes with it through the corner mapping.
  if (o.mask && o.kind() != Kind::Snapshot && !pushMask(o, s)) return;  // the mask leaves nothing
  if (o.kind() != Kind::Group) curSeq_ = targetDepth_ == 0 ? seq_++ : -1;
  if (!prepass_ && o.kind() != Kind::Group && curSeq_ >= 0 && curSeq_ < leading_.drawn) return;  // in the leading run
  if (prepass_) {  // the same walk, only to find what hides what
    if (o.kind() == Kind::Group) {
      const int first = seq_;
      const bool composed = isolates(static_cast<Group&>(o), s);
      composing_ += composed;
      for (const auto& c : static_cast<Group&>(o).children()) walk(*c, s);
      composing_ -= composed;
      if (composed) isolatedSeqs_[o.id()] = seq_ - first;
    }
    else if (o.kind() == Kind::Image || o.kind() == Kind::Sprite)
      noteOccluder(static_cast<const Image&>(o), s);
    else if (o.kind() == Kind::Snapshot && targetDepth_ == 0)
      noteSnapshot(static_cast<Snapshot&>(o), s);
    return;
  }
  const double coveredBefore = stats_.coveredPixels, loggedBefore = coverageLogged_;
  struct CoverageEntry {  // what this object covered itself, beyond what its subtree logged
    Renderer& r;
    const DisplayObject& o;
    double covered, logged;
    ~CoverageEntry() {
      if (!r.coverageLog_) return;
      const double own = (r.stats_.coveredPixels - covered) - (r.coverageLogged_ - logged);
      if (!(own > 0.5)) return;
      std::string label = o.kind() == Kind::Image || o.kind() == Kind::Sprite ? static_cast<const Image&>(o).path()
                          : o.kind() == Kind::Text                            ? "text"
                          : o.kind() == Kind::Snapshot                        ? "snapshot"
                          : o.kind() == Kind::Group                           ? "group composite"
                                                                              : "shape";
      if (!o.name.empty()) label += " (" + o.name + ")";
      r.coverageLog_->emplace_back(std::move(label), own);
      r.coverageLogged_ += own;
    }
  } entry{*this, o, coveredBefore, loggedBefore};
  switch (o.kind()) {
    case Kind::Group:
      if (isolates(static_cast<Group&>(o), s) && drawIsolated(static_cast<Group&>(o), s)) break;
      if (drawTextPair(static_cast<Group&>(o), s)) break;
      if (static_cast<Group&>(o).globeRadius > 0) {
        s.globe = s.m;
        s.globeR = static_cast<Group&>(o).globeRadius;
      }
      for (const auto& c : static_cast<Group&>(o).children()) walk(*c, s);
      break;
    case Kind::Snapshot: drawSnapshot(static_cast<Snapshot&>(o), s); break;
    case Kind::Image:
    case Kind::Sprite: drawImage(static_cast<const Image&>(o), s); break;
    case Kind::Text: drawText(static_cast<const Text&>(o), s); break;
    case Kind::Rect:
    case Kind::RoundedRect:
    case Kind::Circle:
    case Kind::Line: drawShape(static_cast<const Shape&>(o), s); break;
  }
}

// Adds the object's mask to the state. False means that nothing of the object can show and the
// caller should skip it; true also covers a mask that was ignored, in which case s is unchanged.
bool Renderer::pushMask(DisplayObject& o, State& s) {
  Mask& mk = *o.mask;
  const Texture* t = textures_.mask(mk.path, mk.wrapX, mk.wrapY);
  if (!t) return true;  // an unreadable mask (already reported) leaves the object unmasked
  if (mk.width <= 0 || mk.height <= 0) {  // hit tests need the size too
    mk.width = t->w;
    mk.height = t->h;
  }
  // Tested before s is touched, so beyond the limit the object is still drawn, under the outer
  // masks alone.
  const MaskState& outer = batcher_.maskState(s.mask);
  if (outer.count >= kMaxMasks) {
    logOnce(warnedMasks_, "renderer: more than " + std::to_string(kMaxMasks) + " nested masks; " + mk.path +
                              " and deeper ones are ignored");
    return true;
  }
  const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
  // A scale near zero is replaced by 1e-6, which keeps the divisions below finite.
  const float xs = std::fabs(mk.xScale) < 1e-6f ? 1e-6f : mk.xScale;
  const float ys = std::fabs(mk.yScale) < 1e-6f ? 1e-6f : mk.yScale;
  // Local units → mask uv: centred on the origin, moved by (x, y), scaled by the mask's scale.
  const Affine toUv{1 / (xs * w), 0, 0, 1 / (ys * h), 0.5f - mk.x / (xs * w), 0.5f - mk.y / (ys * h)};
  // Target pixel → local units → mask uv. For a mask 100 texels wide at scale 1 and x = 0, local
  // -50 maps to u = 0 and local 50 to u = 1.
  const Affine m = toUv * s.m.inverse();
  // Extended as a copy: siblings still refer to the outer state by its index.
  MaskState ms = outer;
  MaskState::Slot& slot = ms.slots[ms.count++];
  slot.tex = t->id;
  // Stored by rows, so u = u[0] * x + u[1] * y + u[2] at a target pixel, and v likewise.
  slot.u[0] = m.a; slot.u[1] = m.c; slot.u[2] = m.tx;
  slot.v[0] = m.b; slot.v[1] = m.d; slot.v[2] = m.ty;
  slot.clampX = mk.wrapX == WrapMode::Clamp ? 1.0f : 0.0f;
  slot.clampY = mk.wrapY == WrapMode::Clamp ? 1.0f : 0.0f;
  if (mk.wrapX == WrapMode::Clamp && mk.wrapY == WrapMode::Clamp) {
    // Nothing outside a clamped mask's picture shows: narrow the clip to it.
    const float hw = std::fabs(xs) * w * 0.5f, hh = std::fabs(ys) * h * 0.5f;
    const Bounds px = s.m.map(Bounds{mk.x - hw, mk.y - hh, mk.x + hw, mk.y + hh});
    s.clip = s.clip.intersect({px.xMin, px.yMin, px.xMax, px.yMax});
    if (s.clip.empty()) return false;
    const float* solid = t->cover ? t->cover->solid : nullptr;
    // solidPoly is the region, in target pixels, where the masks so far are known to hide nothing.
    // With solidN at 0 this mask's solid rectangle is taken whole; above 0 the two are
    // intersected; -1 means no such region is known, and it stays -1 for deeper masks.
    if (s.solidN >= 0 && solid && solid[0] < solid[2] && solid[1] < solid[3]) {
      const Affine fromUv = m.inverse();
      const Point rect[4] = {fromUv.apply(solid[0], solid[1]), fromUv.apply(solid[2], solid[1]),
                             fromUv.apply(solid[2], solid[3]), fromUv.apply(solid[0], solid[3])};
      if (s.solidN == 0) {
        std::copy_n(rect, 4, s.solidPoly);
        s.solidN = 4;
      } else {
        // Two quads meet in at most 8 corners. A result of zero or less becomes -1, not 0, since 0
        // would read as not yet narrowed.
        Point both[8];
        const int n = clipConvex(s.solidPoly, s.solidN, rect, 4, both, 8);
        s.solidN = n > 0 ? n : -1;
        if (n > 0) std::copy_n(both, n, s.solidPoly);
      }
    } else {
      s.solidN = -1;
    }
    if (t->cover && !t->cover->alpha.full) {
      const Polygon& hull = t->cover->alpha.poly;
      if (hull.empty()) return false;  // the mask hides everything
      // This hull replaces one from an outer mask instead of being intersected with it. That trims
      // less but cuts nothing visible, because the outer mask still applies per pixel through its
      // slot.
      const Affine fromUv = m.inverse();
      s.maskPolyN = static_cast<int>(std::min(hull.size(), std::size(s.maskPoly)));
      for (int i = 0; i < s.maskPolyN; ++i) s.maskPoly[i] = fromUv.apply(hull[static_cast<size_t>(i)].x, hull[static_cast<size_t>(i)].y);
    }
  } else {
    s.solidN = -1;  // a tiling mask: no part of it is known to be solid
  }
  s.mask = batcher_.addMaskState(ms);
  return true;
}

// Decides whether an outline is worth drawing and keeps the statistics. The test uses the
// outline's bounding box, so a rotated quad may pass although only its box touches the clip.
// `layers` is how many times the area is painted, 3 for embossed text.
bool Renderer::admit(const Point px[4], const State& s, int layers) {
  Bounds b;
  for (int i = 0; i < 4; ++i) b.add(px[i].x, px[i].y);
  if (!s.clip.overlaps(b) || (curSeq_ >= 0 && occluded(b, s.clip))) {
    ++stats_.objectsCulled;
    return false;
  }
  ++stats_.objectsDrawn;
  stats_.coveredPixels += static_cast<double>(clippedArea(px, 4, s.clip)) * layers;
  // Set only for admitted objects: a culled picture leaves the next one free to count as the
  // frame's first.
  if (targetDepth_ == 0) screenTouched_ = true;
  return true;
}

// Writes the quad as triangles 0-1-2 and 0-2-3, so px must run around the outline. Coordinates
// come as (u * q, v * q, q), with q = 1 for an affine picture. Without a uvBox the coordinates are
// not held in.
void Renderer::emitQuad(GLuint tex, const State& s, const Point px[4], const float uvq[4][3], const float c[4],
                        const float* uvBox) {
  static constexpr float kOpen[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  const float* b = uvBox ? uvBox : kOpen;
  Vertex* v = batcher_.reserve(tex, s.blend, s.mask, s.clip, 6);
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const int k = kOrder[i];
    v[i] = Vertex{px[k].x, px[k].y, uvq[k][0], uvq[k][1], uvq[k][2], c[0], c[1], c[2], c[3], 0, 0, 0, 0,
                  0, 0, 0, 0, b[0], b[1], b[2], b[3]};
  }
}

// --- leaves ----------------------------------------------------------------------------------

Renderer::PictureCoords Renderer::pictureCoords(const Image& img, const Texture& t, const Bounds& lb, const Affine& m) {
  PictureCoords pc;
  const float tw = static_cast<float>(t.w), th = static_cast<float>(t.h);
  pc.u0 = img.u0 / tw;
  pc.u1 = img.u1 / tw;
  pc.v0 = img.v0 / th;
  pc.v1 = img.v1 / th;
  // A clamped axis keeps the filter within the shown texels, so a sheet frame never shows a
  // seam of its neighbour.
  pc.box[0] = pc.box[1] = -kNoUvClamp;
  pc.box[2] = pc.box[3] = kNoUvClamp;
  // Pulls both ends in by half a texel: a frame from texel 32 to 64 in a 128 texel sheet gives
  // 32.5/128 to 63.5/128. min and max allow for a mirrored frame, and one narrower than a texel
  // collapses to its centre.
  auto hold = [](float a, float b, float size, float& lo, float& hi) {
    lo = (std::min(a, b) + 0.5f) / size;
    hi = (std::max(a, b) - 0.5f) / size;
    if (lo > hi) lo = hi = (a + b) * 0.5f / size;
  };
  // A repeating axis keeps the open box, since its coordinates have to run past the picture to
  // repeat.
  if (img.wrapX == WrapMode::Clamp) hold(img.u0, img.u1, tw, pc.box[0], pc.box[2]);
  if (img.wrapY == WrapMode::Clamp) hold(img.v0, img.v1, th, pc.box[1], pc.box[3]);
  // A flattened transform or an empty box has no inverse. toUv is then not computed, and the
  // caller must test `mapped` before using it.
  pc.mapped = std::fabs(m.det()) > 1e-12f && lb.xMax > lb.xMin && lb.yMax > lb.yMin;
  if (pc.mapped) {  // undo the transform, then local units → the frame's texels
    // For u from 0.25 to 0.5 over local x from -50 to 50, su is 0.0025 and the offset 0.375, so x
    // = 50 gives 0.5 again.
    const float su = (pc.u1 - pc.u0) / (lb.xMax - lb.xMin), sv = (pc.v1 - pc.v0) / (lb.yMax - lb.yMin);
    pc.toUv = Affine{su, 0, 0, sv, pc.u0 - lb.xMin * su, pc.v0 - lb.yMin * sv} * m.inverse();
  }
  return pc;
}

bool Renderer::drawnUpright(const Image& img, const State& s) const {
  // A quarter turn is upright too: its pieces are still rectangles along the axes.
  const float scale = std::fabs(s.m.a) + std::fabs(s.m.b) + std::fabs(s.m.c) + std::fabs(s.m.d);
  // The tolerance grows with the matrix, so the answer does not depend on how large the picture is
  // drawn.
  const float eps = 1e-5f * scale;
  const bool axes = (std::fabs(s.m.b) <= eps && std::fabs(s.m.c) <= eps) || (std::fabs(s.m.a) <= eps && std::fabs(s.m.d) <= eps);
  return axes && !img.globeStrip && composing_ == 0;
}

void Renderer::drawImage(const Image& img, const State& s) {
  if (!img.loaded()) return;  // reported when the object was made
  const Texture* t = textures_.image(img.path(), img.wrapX, img.wrapY, drawnUpright(img, s));
  if (!t) return;
  const Bounds lb = img.localBounds();
  if (lb.empty()) return;
  Point px[4];
  corners(s.m, lb, px);
  // Over an opaque black clear, normal, additive and screen blending all give the source
  // colour: the frame's first picture (the bottom backdrop layer) is written unblended.
  const bool first = occlusion_ && clearBlack_ && targetDepth_ == 0 && !screenTouched_ &&
                     s.blend != BlendMode::Multiply;
  if (!admit(px, s)) return;
  struct ReplaceScope {
    Batcher& b;
    ~ReplaceScope() { b.setReplace(false); }
  } scope{batcher_};
  batcher_.setReplace(first);
  const PictureCoords pc = pictureCoords(img, *t, lb, s.m);
  const float u0 = pc.u0, u1 = pc.u1, v0 = pc.v0, v1 = pc.v1;
  if (img.globeStrip && s.globeR > 0) return drawGlobeStrip(img, s, t->id, u0, v0, u1, v1);
  const float uvq[4][3] = {{u0, v0, 1}, {u1, v0, 1}, {u1, v1, 1}, {u0, v1, 1}};
  const float* box = pc.box;
  float c[4];
  premul({1, 1, 1, 1}, s.alpha, s.tint, c);
  if (!pc.mapped) {
    emitQuad(t->id, s, px, uvq, c, box);
    return;
  }
  const Affine& toUv = pc.toUv;
  Point poly[kTrimCap];
  int n = trimming_ ? trimPicture(*t, s, px, toUv, poly, kTrimCap) : -1;
  if (n == 0) return;
  if (n < 0) {
    std::copy_n(px, 4, poly);
    n = 4;
  }
  Affine drawUv = toUv;
  const Texture* drawn = pictureAtPixels(img, *t, px, box, drawUv);
  constexpr float kOpenBox[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  const float* drawBox = drawn ? kOpenBox : box;  // the clamp is in the resampled texels
  const WrapMode wx = drawn ? WrapMode::Clamp : img.wrapX, wy = drawn ? WrapMode::Clamp : img.wrapY;
  if (!drawn) drawn = t;
  emitDrawn(*drawn, s, poly, n, drawUv, c, drawBox, wx, wy);
  fillSampler_ = 0;
}

void Renderer::emitDrawn(const Texture& t, const State& s, const Point* poly, int n, const Affine& toUv, const float c[4],
                         const float box[4], WrapMode wrapX, WrapMode wrapY) {
  batcher_.setSampler(fillSampler_);
  if (!emitByTiles(t.id, s, poly, n, toUv, c, box, t.cover.get(), wrapX, wrapY)) emitPolygon(t.id, s, poly, n, toUv, c, box);
  batcher_.setSampler(0);
}

// Emits a convex outline as a fan around poly[0]: 5 points give the triangles 0-1-2, 0-2-3 and
// 0-3-4, 9 vertices. Texture coordinates are derived from position, so corners created by trimming
// get the right ones. Needs n of at least 3.
void Renderer::emitPolygon(GLuint tex, const State& s, const Point* poly, int n, const Affine& toUv, const float c[4],
                           const float box[4]) {
  Vertex* v = batcher_.reserve(tex, s.blend, s.mask, s.clip, 3 * (n - 2), s.stack);
  for (int i = 1; i + 1 < n; ++i) {
    for (const Point& p : {poly[0], poly[i], poly[i + 1]}) {
      const Point uv = toUv.apply(p.x, p.y);
      *v++ = Vertex{p.x, p.y, uv.x, uv.y, 1, c[0], c[1], c[2], c[3], 0, 0, 0, 0, 0, 0, 0, 0, box[0], box[1], box[2], box[3]};
    }
  }
}

// Cuts the quad to where the picture and the innermost mask hull can change the target. Returns
// the number of points, 0 when nothing is left, or -1 when the caller should use the untrimmed
// quad. toUv must be invertible, and admit() must have counted the quad already.
int Renderer::trimPicture(const Texture& t, const State& s, const Point px[4], const Affine& toUv, Point* out, int cap) {
  // The hull that matters for this blend: what leaves the target unchanged differs by mode.
  const PictureCover::Hull* hull = nullptr;
  if (t.cover) {
    const bool whiteTint = s.tint.r >= 0.9999f && s.tint.g >= 0.9999f && s.tint.b >= 0.9999f;
    // Black adds nothing, so Add is bounded by colour. White leaves a multiplied target alone, but
    // only under a white tint; with another tint white texels darken it, so the alpha hull is
    // used. Normal and Screen change nothing where the picture is transparent.
    switch (s.blend) {
      case BlendMode::Add: hull = &t.cover->colour; break;
      case BlendMode::Multiply: hull = whiteTint ? &t.cover->notWhite : &t.cover->alpha; break;
      case BlendMode::Normal:
      case BlendMode::Screen: hull = &t.cover->alpha; break;
    }
  }
  const bool byPicture = hull && !hull->full, byMask = s.maskPolyN >= 3;
  if (!byPicture && !byMask) return -1;
  Point cur[kTrimCap], next[kTrimCap];
  std::copy_n(px, 4, cur);
  int n = 4;
  auto clipBy = [&](const Point* poly, int m) {
    // A negative result leaves the outline as it was: a looser outline still draws correctly, it
    // only costs more pixels.
    const int k = clipConvex(cur, n, poly, m, next, kTrimCap);
    if (k >= 0) {
      n = k;
      std::copy_n(next, k, cur);
    }
  };
  if (byPicture) {
    // An empty hull means that no texel would change the target under this blend mode.
    if (hull->poly.empty()) n = 0;
    Point mapped[16];
    const Affine fromUv = toUv.inverse();
    const int m = static_cast<int>(std::min(hull->poly.size(), std::size(mapped)));
    for (int i = 0; i < m; ++i) mapped[i] = fromUv.apply(hull->poly[static_cast<size_t>(i)].x, hull->poly[static_cast<size_t>(i)].y);
    if (n > 0) clipBy(mapped, m);
  }
  if (byMask && n > 0) clipBy(s.maskPoly, s.maskPolyN);
  // The quad's area was counted when it was admitted; count what is left instead.
  const Point clipRect[4] = {{s.clip.x0, s.clip.y0}, {s.clip.x1, s.clip.y0}, {s.clip.x1, s.clip.y1}, {s.clip.x0, s.clip.y1}};
  Point inClip[kTrimCap];
  const int k = n > 0 ? clipConvex(cur, n, clipRect, 4, inClip, kTrimCap) : 0;
  const float left = k > 0 ? polygonArea(inClip, k) : 0;
  // Adds the difference: a quad counted at 1000 pixels and trimmed to 600 changes the total by
  // -400.
  stats_.coveredPixels += static_cast<double>(left) - static_cast<double>(clippedArea(px, 4, s.clip));
  // admit() counted the object as drawn; it turned out invisible, so it moves to the culled count.
  if (n == 0 || k == 0) {
    --stats_.objectsDrawn;
    ++stats_.objectsCulled;
    return 0;
  }
  if (n > cap) return -1;
  // The outline goes back without the cut to the clip, which served the area count only; s.clip
  // travels to the batcher with the vertices.
  std::copy_n(cur, n, out);
  return n;
}

void Renderer::drawText(const Text& t, const State& s) {
  const Bounds lb = t.localBounds();
  if (lb.empty() || lb.xMax - lb.xMin <= 0 || lb.yMax - lb.yMin <= 0) return;
  Point px[4];
  corners(s.m, lb, px);
  if (!admit(px, s, t.embossed ? 3 : 1)) return;
  const Texture* tex = textures_.text(t, frame_);
  if (!tex) return;
  const float uvq[4][3] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  float c[4];
  if (t.embossed) {  // light copy down-right, dark copy up-left, both under the face
    const Color* copies[2] = {&t.highlight, &t.shadow};
    const float offs[2] = {1, -1};
    for (int k = 0; k < 2; ++k) {
      const Affine shifted = s.m * Affine{1, 0, 0, 1, offs[k], offs[k]};
      Point q[4];
      corners(shifted, lb, q);
      premul(*copies[k], s.alpha, s.tint, c);
      emitQuad(tex->id, s, q, uvq, c);
    }
  }
  premul(t.color, s.alpha, s.tint, c);
  const float w = lb.xMax - lb.xMin, h = lb.yMax - lb.yMin;
  if (t.embossed || !trimming_ || !tex->cover || !(std::fabs(s.m.det()) > 1e-12f)) {
    emitQuad(tex->id, s, px, uvq, c);
    return;
  }
  // Trimmed to its glyphs like a picture; the text's colour takes the place of a tint, so a
  // black multiplied copy is trimmed by where the glyphs cover, not where the texels differ
  // from white.
  State ts = s;
  ts.tint = {s.tint.r * t.color.r, s.tint.g * t.color.g, s.tint.b * t.color.b, s.tint.a * t.color.a};
  const Affine toUv = Affine{1 / w, 0, 0, 1 / h, -lb.xMin / w, -lb.yMin / h} * s.m.inverse();
  const float box[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  Point poly[kTrimCap];
  int n = trimPicture(*tex, ts, px, toUv, poly, kTrimCap);
  if (n == 0) return;
  if (n < 0) {
    std::copy_n(px, 4, poly);
    n = 4;
  }
  Affine drawUv = toUv;
  const Affine toTexels = Affine{static_cast<float>(tex->w), 0, 0, static_cast<float>(tex->h), 0, 0} * toUv;
  const Texture* drawn = atPixels(t, false, 0, 0, toTexels, px, drawUv);
  if (!drawn) drawn = tex;
  emitDrawn(*drawn, ts, poly, n, drawUv, c, box, WrapMode::Clamp, WrapMode::Clamp);
  fillSampler_ = 0;
}

const Texture* Renderer::atPixels(const Text& t, bool pair, int dx, int dy, const Affine& toTexels, const Point corners[4],
                                  Affine& toUv) {
  // Worth it where the picture holds half as many texels again as the pixels it covers.
  constexpr float kFiner = 1.5f;
  if (!atPixels_ || toTexels.b != 0 || toTexels.c != 0 || !(std::fabs(toTexels.a * toTexels.d) >= kFiner)) return nullptr;
  PixelBox b;
  if (!pixelsOf(corners, b)) return nullptr;
  return drawnAtPixels(textures_.shown(t, pair, dx, dy, toTexels, b, frame_), b, toUv);
}

const Texture* Renderer::pictureAtPixels(const Image& img, const Texture& t, const Point corners[4], const float box[4],
                                         Affine& toUv) {
  if (!atPixels_ || img.globeStrip || toUv.b != 0 || toUv.c != 0) return nullptr;
  PixelBox b;
  if (!pixelsOf(corners, b)) return nullptr;
  const Affine toTexels = Affine{static_cast<float>(t.w), 0, 0, static_cast<float>(t.h), 0, 0} * toUv;
  return drawnAtPixels(textures_.shownPicture(img.id(), t, img.wrapX, img.wrapY, toTexels, box, b, frame_), b, toUv);
}

bool Renderer::pixelsOf(const Point corners[4], PixelBox& b) const {
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x);
    x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y);
    y1 = std::max(y1, corners[i].y);
  }
  // The pixels whose centres the quad holds, and one more round them for the rasteriser's
  // rounding, within the target.
  b = PixelBox{static_cast<int>(std::ceil(x0 - 0.5f)) - 1, static_cast<int>(std::ceil(y0 - 0.5f)) - 1,
               static_cast<int>(std::ceil(x1 - 0.5f)) + 1, static_cast<int>(std::ceil(y1 - 0.5f)) + 1};
  b.x0 = std::max(b.x0, 0);
  b.y0 = std::max(b.y0, 0);
  b.x1 = std::min(b.x1, curTargetW_);
  b.y1 = std::min(b.y1, curTargetH_);
  return b.w() > 0 && b.h() > 0;
}

const Texture* Renderer::drawnAtPixels(const Texture* at, const PixelBox& b, Affine& toUv) {
  if (!at) return nullptr;
  ++stats_.drawnAtPixels;
  const float w = static_cast<float>(b.w()), h = static_cast<float>(b.h());
  toUv = Affine{1 / w, 0, 0, 1 / h, -static_cast<float>(b.x0) / w, -static_cast<float>(b.y0) / h};
  // Each pixel centre falls on its texel's: the nearest texel is what the filter would give.
  fillSampler_ = textures_.nearestSampler(WrapMode::Clamp, WrapMode::Clamp);
  return at;
}

bool Renderer::drawTextPair(const Group& g, const State& parent) {
  // On the screen only, cleared opaque: the normal blend writes an alpha where the multiply
  // and the addition kept the target's, which there is 1 either way.
  if (!textPairs_ || targetDepth_ != 0 || !clearBlack_ || g.children().size() != 2) return false;
  const DisplayObject& first = *g.children()[0];
  const DisplayObject& second = *g.children()[1];
  if (first.kind() != Kind::Text || second.kind() != Kind::Text || first.mask || second.mask) return false;
  const Text& shadow = static_cast<const Text&>(first);
  const Text& face = static_cast<const Text&>(second);
  if (shadow.blend != BlendMode::Multiply || face.blend != BlendMode::Add || shadow.embossed || face.embossed ||
      shadow.color.r != 0 || shadow.color.g != 0 || shadow.color.b != 0 || shadow.text() != face.text() ||
      shadow.font() != face.font() || shadow.size() != face.size())
    return false;
  State ss, fs;
  if (!drawnState(shadow, parent, ss) || !drawnState(face, parent, fs)) return false;
  const Bounds lb = face.localBounds();
  const Bounds slb = shadow.localBounds();
  if (lb.empty() || !(lb.xMax > lb.xMin && lb.yMax > lb.yMin) || slb.xMin != lb.xMin || slb.yMin != lb.yMin ||
      slb.xMax != lb.xMax || slb.yMax != lb.yMax)
    return false;
  // The same picture moved: the same linear part, a shift of whole texels.
  const float scale = std::fabs(fs.m.a) + std::fabs(fs.m.b) + std::fabs(fs.m.c) + std::fabs(fs.m.d);
  const float eps = 1e-5f * scale;
  if (!(std::fabs(fs.m.det()) > 1e-12f) || std::fabs(fs.m.a - ss.m.a) > eps || std::fabs(fs.m.b - ss.m.b) > eps ||
      std::fabs(fs.m.c - ss.m.c) > eps || std::fabs(fs.m.d - ss.m.d) > eps)
    return false;
  const auto bm = face.bitmap();
  if (!bm || bm->pixelW <= 0 || bm->pixelH <= 0) return false;
  const float tw = static_cast<float>(bm->pixelW), th = static_cast<float>(bm->pixelH);
  const float w = lb.xMax - lb.xMin, h = lb.yMax - lb.yMin;
  // Face texels of a target point, and the shadow's texels of the same point: their difference.
  const Affine toTexels = Affine{tw / w, 0, 0, th / h, -lb.xMin * tw / w, -lb.yMin * th / h} * fs.m.inverse();
  const Point shadowOrigin = ss.m.apply(lb.xMin, lb.yMin);
  const Point at = toTexels.apply(shadowOrigin.x, shadowOrigin.y);  // where the shadow's texel (0, 0) falls
  const float rx = std::round(at.x), ry = std::round(at.y);
  constexpr float kWhole = 1e-3f;  // texels: a shift this close to whole samples alike
  constexpr int kMaxShift = 8;
  if (std::fabs(at.x - rx) > kWhole || std::fabs(at.y - ry) > kWhole || std::fabs(rx) > kMaxShift ||
      std::fabs(ry) > kMaxShift || (rx == 0 && ry == 0))
    return false;
  const int dx = static_cast<int>(rx), dy = static_cast<int>(ry);
  if (!TextureCache::pairFits(*bm, dx, dy)) return false;
  // Both texts keep their places in the drawing order, as drawn one by one.
  curSeq_ = seq_;
  seq_ += 2;
  const float ox = static_cast<float>(std::max(0, -dx)), oy = static_cast<float>(std::max(0, -dy));
  const float pw = static_cast<float>(bm->pixelW + std::abs(dx)), ph = static_cast<float>(bm->pixelH + std::abs(dy));
  // The pair's rectangle in the face's local units, and target pixels → the pair's texels.
  const Bounds pb{lb.xMin - ox * w / tw, lb.yMin - oy * h / th, lb.xMin + (pw - ox) * w / tw, lb.yMin + (ph - oy) * h / th};
  Point all[4];
  corners(fs.m, pb, all);
  if (!admit(all, fs)) return true;
  Affine toUv = Affine{1 / pw, 0, 0, 1 / ph, ox / pw, oy / ph} * toTexels;
  // Drawn at its pixels, the pair's own texture is not asked for and is let go.
  const Texture* drawn = atPixels(face, true, dx, dy, Affine{pw, 0, 0, ph, 0, 0} * toUv, all, toUv);
  if (!drawn) drawn = textures_.textPair(face, dx, dy, frame_);
  if (!drawn) return true;
  float faceColour[4], shadowColour[4];
  premul(face.color, fs.alpha, fs.tint, faceColour);
  premul(shadow.color, ss.alpha, ss.tint, shadowColour);
  State ps = fs;
  ps.blend = BlendMode::Normal;
  ps.tint = {1, 1, 1, 1};
  const float box[4] = {-kNoUvClamp, -kNoUvClamp, kNoUvClamp, kNoUvClamp};
  auto part = [&](const Bounds& b, bool withFace) {
    if (!(b.xMax > b.xMin && b.yMax > b.yMin)) return;
    const float c[4] = {withFace ? faceColour[0] : 0, withFace ? faceColour[1] : 0, withFace ? faceColour[2] : 0, shadowColour[3]};
    Point px[4];
    corners(fs.m, b, px);
    emitDrawn(*drawn, ps, px, 4, toUv, c, box, WrapMode::Clamp, WrapMode::Clamp);
  };
  // The text's colour over its own rectangle only; beyond it the shadow alone (an L of two
  // rectangles on the side the shadow falls).
  part(lb, true);
  const float sx0 = dx > 0 ? lb.xMax : pb.xMin, sx1 = dx > 0 ? pb.xMax : lb.xMin;
  part({sx0, pb.yMin, sx1, pb.yMax}, false);
  const float sy0 = dy > 0 ? lb.yMax : pb.yMin, sy1 = dy > 0 ? pb.yMax : lb.yMin;
  part({lb.xMin, sy0, lb.xMax, sy1}, false);
  fillSampler_ = 0;
  return true;
}

void Renderer::drawSnapshot(Snapshot& snap, const State& s) {
  if (!(snap.w > 0) || !(snap.h > 0)) return;
  Point local[4], px[4];
  snap.corners(local);
  for (int i = 0; i < 4; ++i) px[i] = s.m.apply(local[i].x, local[i].y);
  // corners() runs TL, BL, BR, TR; admit() only needs the outline.
  if (!admit(px, s)) return;
  const int pw = std::clamp(static_cast<int>(std::ceil(snap.w * viewScale_)), 1, static_cast<int>(maxTexture_));
  const int ph = std::clamp(static_cast<int>(std::ceil(snap.h * viewScale_)), 1, static_cast<int>(maxTexture_));
  // With latency, frames alternate between two targets; the quad shows last frame's one.
  const unsigned long long key = snap.id() * 2 + (snapshotLatency_ ? (frame_ & 1u) : 0u);
  const SnapshotTargets::Target* target = targets_.get(key, pw, ph, frame_);
  const SnapshotTargets::Target* shown = target;
  // The quad, mapped projectively; the texture's rows are bottom-up.
  float q[4];
  projectiveWeights(px, q);
  const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  float uvq[4][3];
  for (int i = 0; i < 4; ++i) {
    uvq[i][0] = st[i][0] * q[i];
    uvq[i][1] = (1 - st[i][1]) * q[i];
    uvq[i][2] = q[i];
  }
  // Of a snapshot on the screen only the part its quad shows there is drawn, and a margin
  // (the flat ground hangs over the screen's edges: about a third of it shows). Under
  // latency the quad shows last frame's content, drawn around where the quad lay then: after
  // a move of more than half the margin (a leap, a resize) this frame's own content shows.
  Point view[16];
  int viewN = 0;
  bool showOwn = false;
  if (targetDepth_ == 0 && trimming_ && snapshotViews_) {
    QuadPlace& was = quadPlaces_[snap.id()];
    float moved = kContentMargin;
    if (was.frame + 1 == frame_) {
      moved = 0;
      for (int i = 0; i < 4; ++i) moved = std::max({moved, std::fabs(px[i].x - was.px[i].x), std::fabs(px[i].y - was.px[i].y)});
    }
    showOwn = !(moved < kContentMargin / 2);
    was.frame = frame_;
    std::copy_n(px, 4, was.px);
    viewN = visibleContent(px, uvq, s.clip, pw, ph, view);
  }
  if (snapshotLatency_ && target && !showOwn) {
    const SnapshotTargets::Target* prev = targets_.find(snap.id() * 2 + ((frame_ + 1) & 1u));
    if (prev && prev->w == pw && prev->h == ph && prev->lastFrame + 1 == frame_) shown = prev;
  }
  if (!target) {
    logOnce(warnedFbo_, "renderer: the driver refused a " + std::to_string(pw) + "x" + std::to_string(ph) +
                            " snapshot framebuffer; snapshots are not drawn");
    return;
  }
  // The content pass: the unmoved quad's local rectangle fills the texture.
  ++stats_.snapshotPasses;
  const float l = -snap.anchorX * snap.w, top = -snap.anchorY * snap.h;
  const float sx = static_cast<float>(pw) / snap.w, sy = static_cast<float>(ph) / snap.h;
  State inner;
  inner.m = {sx, 0, 0, sy, -l * sx, -top * sy};
  inner.clip = {0, 0, static_cast<float>(pw), static_cast<float>(ph)};
  if (viewN >= 3) {  // drawn one by one, the content keeps to the view's rectangle
    Bounds vb;
    for (int i = 0; i < viewN; ++i) vb.add(view[i].x, view[i].y);
    inner.clip = inner.clip.intersect({std::floor(vb.xMin), std::floor(vb.yMin), std::ceil(vb.xMax), std::ceil(vb.yMax)});
  }
  const bool masked = snap.mask && pushMask(snap, inner);
  if (snap.mask && !masked) return;  // the mask leaves nothing of the picture
  // Under a mask the clear colour is part of the masked picture, so it is painted, not cleared.
  const bool paintClear = masked && inner.mask != 0 && snap.clearColor.a > 0;
  batcher_.pushTarget(target->fbo, pw, ph, paintClear ? Color{0, 0, 0, 0} : snap.clearColor);
  if (paintClear) {
    const Point full[4] = {{0, 0}, {static_cast<float>(pw), 0}, {static_cast<float>(pw), static_cast<float>(ph)},
                           {0, static_cast<float>(ph)}};
    const float uvq[4][3] = {{0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}};
    float k[4];
    premul(snap.clearColor, 1, {1, 1, 1, 1}, k);
    State clearState = inner;
    clearState.blend = BlendMode::Normal;
    emitQuad(textures_.white().id, clearState, full, uvq, k);
  }
  ++targetDepth_;
  const int outerW = curTargetW_, outerH = curTargetH_;
  curTargetW_ = pw;
  curTargetH_ = ph;
  if (snap.clearColor.a > 0 || !drawContentFused(snap, inner, pw, ph, view, viewN))  // a painted clear is no transparent start
    for (const auto& c : snap.children()) walk(*c, inner);
  curTargetW_ = outerW;
  curTargetH_ = outerH;
  --targetDepth_;
  batcher_.popTarget();

  float c[4];
  premul({1, 1, 1, 1}, s.alpha, s.tint, c);
  emitQuad(shown->tex, s, px, uvq, c);
}

int Renderer::visibleContent(const Point px[4], const float uvq[4][3], const PixelRect& clip, int pw, int ph,
                             Point* out) const {
  // u, v and q are affine across the quad (a projective map): solved from three corners.
  const float x0 = px[0].x, y0 = px[0].y;
  const float ax = px[1].x - x0, ay = px[1].y - y0, bx = px[3].x - x0, by = px[3].y - y0;
  const float det = ax * by - ay * bx;
  if (!(std::fabs(det) > 1e-6f)) return 0;
  float k[3][3];  // per coordinate: value at corner 0, d/dx, d/dy
  for (int j = 0; j < 3; ++j) {
    const float f0 = uvq[0][j], fa = uvq[1][j] - f0, fb = uvq[3][j] - f0;
    k[j][1] = (fa * by - fb * ay) / det;
    k[j][2] = (fb * ax - fa * bx) / det;
    k[j][0] = f0;
  }
  const Point grown[4] = {{clip.x0 - kContentMargin, clip.y0 - kContentMargin},
                          {clip.x1 + kContentMargin, clip.y0 - kContentMargin},
                          {clip.x1 + kContentMargin, clip.y1 + kContentMargin},
                          {clip.x0 - kContentMargin, clip.y1 + kContentMargin}};
  Point shown[16];
  const int n = clipConvex(px, 4, grown, 4, shown, 16);
  if (n < 3) return 0;
  Bounds b;
  for (int i = 0; i < n; ++i) {
    const float dx = shown[i].x - x0, dy = shown[i].y - y0;
    const float u = k[0][0] + k[0][1] * dx + k[0][2] * dy, v = k[1][0] + k[1][1] * dx + k[1][2] * dy;
    const float w = k[2][0] + k[2][1] * dx + k[2][2] * dy;
    if (!(w > 1e-6f)) return 0;  // beyond the horizon of the map: leave it whole
    out[i] = {u / w * static_cast<float>(pw), (1 - v / w) * static_cast<float>(ph)};
    b.add(out[i].x, out[i].y);
  }
  // All of it, or near enough: no clipping to pay for.
  if (b.xMin <= 0 && b.yMin <= 0 && b.xMax >= static_cast<float>(pw) && b.yMax >= static_cast<float>(ph)) return 0;
  return n;
}

// --- read-back ---------------------------------------------------------------------------------

std::vector<unsigned char> Renderer::readPixels(int x, int y, int w, int h) const {
  // Returns RGBA bytes, top row first, with (x, y) measured from the frame's top left; empty on
  // failure. Reads the framebuffer currently bound for reading, so call it before the frame is
  // swapped away.
  std::vector<unsigned char> out;
  if (!ready_ || lastW_ <= 0) {
    res_.console().print("renderer: readPixels() before a rendered frame");
    return out;
  }
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > lastW_ || y + h > lastH_) {
    res_.console().print("renderer: readPixels(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                         std::to_string(w) + ", " + std::to_string(h) + ") leaves the " + std::to_string(lastW_) +
                         "x" + std::to_string(lastH_) + " frame");
    return out;
  }
  out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  std::vector<unsigned char> rows(out.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL counts from the bottom: in a 600 pixel high frame, y = 10 and h = 20 start at row 570.
  glReadPixels(x, lastH_ - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int r = 0; r < h; ++r)  // GL's rows run bottom-up
    std::copy_n(rows.data() + static_cast<size_t>(h - 1 - r) * stride, stride, out.data() + static_cast<size_t>(r) * stride);
  return out;
}

// Saves the whole last frame. readPixels() reports its own failures, so an empty result returns
// false without a second message.
bool Renderer::capturePng(const std::string& path) const {
  std::vector<unsigned char> px = readPixels(0, 0, lastW_, lastH_);
  if (px.empty()) return false;
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the screen itself is opaque
  if (!stbi_write_png(path.c_str(), lastW_, lastH_, 4, px.data(), lastW_ * 4)) {
    res_.console().print("renderer: cannot write screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace engine
