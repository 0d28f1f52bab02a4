#include "engine/render/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <stb/stb_image.h>

#include "engine/display/resources.h"
#include "engine/display/text.h"
#include "engine/render/pixel_resample.h"

namespace engine {

namespace {

GLint glWrap(WrapMode m) {
  switch (m) {
    case WrapMode::Clamp: return GL_CLAMP_TO_EDGE;
    case WrapMode::Repeat: return GL_REPEAT;
    case WrapMode::Mirror: return GL_MIRRORED_REPEAT;
  }
  return GL_CLAMP_TO_EDGE;
}

// Index into the kVariants slots of an entry: modes valued 1 and 2 give 1 * 3 + 2 = 5. It stays
// within 0..8 only while the enumerators run from 0 to 2.
int variant(WrapMode wx, WrapMode wy) { return static_cast<int>(wx) * 3 + static_cast<int>(wy); }

// Texels touched by the linear filter near a fully transparent edge must not darken it,
// so colours are stored premultiplied and blended with (ONE, ONE_MINUS_SRC_ALPHA).
void premultiply(unsigned char* p, size_t texels) {
  for (size_t i = 0; i < texels; ++i, p += 4) {
    const unsigned a = p[3];
    // Adding 127 rounds to the nearest value instead of down: 200 at alpha 128 gives 25727 / 255 =
    // 100. Alpha 255 leaves a colour unchanged and alpha 0 clears it.
    p[0] = static_cast<unsigned char>((p[0] * a + 127) / 255);
    p[1] = static_cast<unsigned char>((p[1] * a + 127) / 255);
    p[2] = static_cast<unsigned char>((p[2] * a + 127) / 255);
  }
}

}  // namespace

// Stops at the first coloured texel, so only grey pictures are scanned to the end. The texels must
// already be premultiplied: a coloured but fully transparent texel has become black by then and no
// longer forces four channels.
TextureCache::Channels TextureCache::channelsOf(const unsigned char* p, size_t texels) {
  bool opaque = true;
  for (size_t i = 0; i < texels; ++i, p += 4) {
    if (p[0] != p[1] || p[0] != p[2]) return Channels::Rgba;
    opaque = opaque && p[3] == 255;
  }
  return opaque ? Channels::Grey : Channels::GreyAlpha;
}

size_t TextureCache::bytes() const {
  size_t sum = white_.bytes;
  for (const auto& [path, e] : entries_)
    for (const auto* slots : {&e.image, &e.mask})
      for (const Slot& s : *slots) sum += s.tex.bytes + s.other.bytes;
  for (const auto& [id, t] : texts_) sum += t.tex.bytes;
  for (const auto& [id, t] : pairs_) sum += t.tex.bytes;
  for (const auto& [host, riders] : packs_)
    for (const auto& [rider, p] : riders) sum += p.tex.bytes;
  return sum;
}

TextureCache::~TextureCache() { release(); }

bool TextureCache::init() {
  // Dropping everything first lets init() be called again without leaking the earlier textures.
  release();
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  // Swizzles came with GL 3.3 and GLES 3; GLES 2 keeps four bytes a texel.
  swizzle_ = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 33 : epoxy_gl_version() >= 30;
  unsigned char px[4] = {255, 255, 255, 255};
  // Uploaded with `upright` left false, so the white texture stays in RGBA order even when window
  // order is on.
  upload(white_, 1, 1, px, Channels::Rgba, WrapMode::Repeat, WrapMode::Repeat);
  return white_.id != 0;
}

void TextureCache::release() {
  auto drop = [](Texture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    t = Texture{};
  };
  for (auto& [path, e] : entries_) {
    for (Slot& s : e.image) {
      drop(s.tex);
      drop(s.other);
    }
    for (Slot& s : e.mask) drop(s.tex);
  }
  entries_.clear();
  for (auto& [id, t] : texts_) drop(t.tex);
  texts_.clear();
  for (auto& [id, t] : pairs_) drop(t.tex);
  pairs_.clear();
  for (auto& [host, riders] : packs_)
    for (auto& [rider, p] : riders) drop(p.tex);
  packs_.clear();
  drop(white_);
  for (GLuint& id : nearest_)
    if (id) {
      glDeleteSamplers(1, &id);
      id = 0;
    }
}

GLuint TextureCache::nearestSampler(WrapMode wx, WrapMode wy) {
  if (!swizzle_) return 0;  // samplers came with swizzles: GL 3.3, GLES 3
  GLuint& id = nearest_[static_cast<size_t>(variant(wx, wy))];
  if (!id) {
    glGenSamplers(1, &id);
    glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_S, glWrap(wx));
    glSamplerParameteri(id, GL_TEXTURE_WRAP_T, glWrap(wy));
  }
  return id;
}

// Overwrites the caller's buffer, so anything that needs the four-channel texels must run before
// this.
void TextureCache::upload(Texture& t, int w, int h, unsigned char* rgba, Channels channels, WrapMode wx, WrapMode wy,
                          bool upright) {
  if (!swizzle_) channels = Channels::Rgba;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (channels == Channels::Rgba && windowOrder_ && upright) {
    for (size_t i = 0; i < n; ++i) std::swap(rgba[i * 4], rgba[i * 4 + 2]);
    channels = Channels::Bgra;
    t.windowOrder = true;
  } else if (channels == Channels::GreyAlpha) {
    // Packing in place works because writes never overtake reads: texel i is written to bytes 2i
    // and 2i + 1 but read from 4i and 4i + 3, so later texels are still intact.
    for (size_t i = 0; i < n; ++i) {
      rgba[i * 2] = rgba[i * 4];
      rgba[i * 2 + 1] = rgba[i * 4 + 3];
    }
  } else if (channels != Channels::Rgba) {
    for (size_t i = 0; i < n; ++i) rgba[i] = rgba[i * 4];
  }
  uploadTexels(t, w, h, rgba, channels, wx, wy);
}

void TextureCache::uploadTexels(Texture& t, int w, int h, const unsigned char* texels, Channels channels, WrapMode wx,
                                WrapMode wy) {
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  GLint internal = GL_RGBA8;
  GLenum format = GL_RGBA;
  // The sampler's swizzle gives the shader the same four values as four bytes would.
  GLint swz[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  if (channels == Channels::Bgra) {
    // Unsized, so the driver keeps the texels in the order given instead of converting them.
    internal = GL_RGBA;
    format = GL_BGRA;
  } else if (channels == Channels::GreyAlpha) {
    internal = GL_RG8;
    format = GL_RG;
    swz[0] = swz[1] = swz[2] = GL_RED;
    swz[3] = GL_GREEN;
  } else if (channels != Channels::Rgba) {
    internal = GL_R8;
    format = GL_RED;
    swz[0] = swz[1] = swz[2] = GL_RED;
    // A mask or text repeats its single byte in alpha as well, while an opaque grey picture reads
    // alpha as one.
    swz[3] = channels == Channels::Same ? GL_RED : GL_ONE;
  }
  // An existing name is reused, so a re-upload replaces the contents while pointers to the Texture
  // and its id stay valid.
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Packed rows have no padding. With GL's default alignment of 4, a one-byte picture 5 texels
  // wide would be read as 8 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(wx));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(wy));
  if (swizzle_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swz[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swz[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swz[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swz[3]);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, texels);
  t.w = w;
  t.h = h;
  t.fullColour = channels == Channels::Rgba || channels == Channels::Bgra;
  // A 100 by 50 picture counts 20000 bytes in full colour, 10000 as grey with alpha and 5000 in
  // one channel.
  t.bytes = n * (t.fullColour ? 4 : channels == Channels::GreyAlpha ? 2 : 1);
  ++uploads_;
}

// On failure `out` keeps an id of 0, which is how lookup() recognises a picture that cannot be
// drawn. The decoded buffer is freed on every path once stbi_load() has succeeded.
bool TextureCache::load(const std::string& path, WrapMode wx, WrapMode wy, bool asMask, bool upright, Texture& out) {
  if (!res_.pictureFits(path)) return false;  // refused by name before a huge decode
  int w = 0, h = 0, comp = 0;
  unsigned char* data = stbi_load(res_.path(path).c_str(), &w, &h, &comp, 4);
  if (!data) {
    res_.reportMissing(path);
    return false;
  }
  if (w > maxSize_ || h > maxSize_) {
    stbi_image_free(data);
    res_.reportMissing(path, ("is larger than the GPU's " + std::to_string(maxSize_) + " pixels:").c_str());
    return false;
  }
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  Channels channels = Channels::Same;
  out.white = out.grey = false;
  if (asMask) {
    // The decoder is asked for four channels whatever the file holds, but `comp` still reports the
    // file's own count, so 2 and 4 mean a real alpha channel.
    const bool hasAlpha = comp == 2 || comp == 4;
    unsigned char* p = data;
    for (size_t i = 0; i < n; ++i, p += 4) {
      // The luminance weights add up to 256, so the shift by 8 keeps the range: white gives (255 *
      // 256 + 128) >> 8 = 255.
      const unsigned v = hasAlpha ? p[3] : (p[0] * 77u + p[1] * 150u + p[2] * 29u + 128u) >> 8;
      p[0] = p[1] = p[2] = p[3] = static_cast<unsigned char>(v);
    }
  } else {
    premultiply(data, n);
    channels = channelsOf(data, n);
    out.grey = channels == Channels::Grey;
    out.white = channels == Channels::GreyAlpha || channels == Channels::Grey;
    // In premultiplied form a white texel has its colour equal to its alpha. Comparing red alone
    // is enough, since both candidate layouts already have r = g = b.
    for (size_t i = 0; i < n && out.white; ++i) out.white = data[i * 4] == data[i * 4 + 3];
  }
  out.cover = computeCover(data, w, h);  // reads all four channels: before packing
  upload(out, w, h, data, channels, wx, wy, upright && !asMask);
  stbi_image_free(data);
  return true;
}

std::shared_ptr<CellsInWork> TextureCache::readCells(GLuint tex, int w, int h) {
  std::vector<unsigned char> texels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, tex);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  auto job = std::make_shared<CellsInWork>();
  job->start(std::move(texels), w, h);
  return job;
}

void TextureCache::waitForCells() const {
  for (const auto& [host, byRider] : packs_)
    for (const auto& [rider, p] : byRider)
      if (p.cellsInWork) p.cellsInWork->wait();
}

const Texture* TextureCache::riderPack(const std::string& host, const std::string& rider, WrapMode wx, WrapMode wy,
                                       float du, float dv, float vLo, float vHi, unsigned char identity) {
  if (!epoxy_is_desktop_gl() || !swizzle_) return nullptr;  // GLES reads no texture back
  // One pack a pair, made again only when the shift moves by more than rounding from frame
  // to frame can (1/32 texel).
  auto byHost = packs_.find(host);
  if (byHost == packs_.end()) byHost = packs_.emplace(host, std::unordered_map<std::string, Pack>{}).first;
  auto found = byHost->second.find(rider);
  if (found == byHost->second.end()) found = byHost->second.emplace(rider, Pack{}).first;
  Pack& p = found->second;
  if (p.tex.id && p.wx == wx && p.wy == wy && p.identity == identity) {
    const float tw = static_cast<float>(p.tex.w), th = static_cast<float>(p.tex.h), k = 1.0f / 32;
    if (std::fabs(p.du - du) * tw <= k && std::fabs(p.dv - dv) * th <= k && std::fabs(p.vLo - vLo) * th <= k &&
        std::fabs(p.vHi - vHi) * th <= k) {
      p.lastFrame = frame_;
      // Once it has stayed a while (a pair that keeps moving is made again every so often),
      // its smooth cells, so that a composition may read its nearest texel there.
      if (p.cellsInWork) {
        if (auto cells = p.cellsInWork->take()) {
          auto cover = std::make_shared<PictureCover>();
          cover->quiet = *cells;
          p.tex.cover = std::move(cover);
          p.cellsInWork.reset();
        }
      } else if (!p.tex.cover && frame_ - p.made >= 2 * kRemakeFrames) {
        p.cellsInWork = readCells(p.tex.id, p.tex.w, p.tex.h);
      }
      return &p.tex;
    }
  }
  // A rider that keeps moving against its host would cost a pack a frame: such a pair is
  // made again at most twice a second, its layers fetching on their own in between.
  if (p.tex.id && frame_ - p.made < kRemakeFrames) return nullptr;
  const Texture* h = image(host, wx, wy, false);
  const Texture* r = image(rider, wx, wy, false);
  if (!h || !r || !r->grey || h->w != r->w || h->h != r->h || !h->cover || !h->cover->opaque) {
    if (!p.tex.id) byHost->second.erase(found);
    return nullptr;
  }
  const int w = h->w, ht = h->h;
  // The host's own texels (the picture as uploaded, in either order or packed grey); its
  // alpha becomes the rider's.
  std::vector<unsigned char> texels = readTexels(*h);
  const std::vector<unsigned char> rider4 = readTexels(*r);
  // The rider's texel at (x, y) as its sampler wraps it.
  auto at = [&](int x, int y) {
    const size_t i = static_cast<size_t>(wrapTexel(y, ht, wy)) * static_cast<size_t>(w) + static_cast<size_t>(wrapTexel(x, w, wx));
    return static_cast<float>(rider4[i * 4]);
  };
  for (int y = 0; y < ht; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(ht) + dv;
    const bool drawn = v >= vLo && v < vHi;
    const float fy = v * static_cast<float>(ht) - 0.5f;
    const int y0 = static_cast<int>(std::floor(fy));
    const float ty = fy - static_cast<float>(y0);
    for (int x = 0; x < w; ++x) {
      unsigned char& a = texels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3];
      if (!drawn) {
        a = identity;
        continue;
      }
      const float fx = ((static_cast<float>(x) + 0.5f) / static_cast<float>(w) + du) * static_cast<float>(w) - 0.5f;
      const int x0 = static_cast<int>(std::floor(fx));
      const float tx = fx - static_cast<float>(x0);
      const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
      const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
      a = static_cast<unsigned char>(std::lround(std::clamp(top + (bottom - top) * ty, 0.0f, 255.0f)));
    }
  }
  const Texture made = p.tex;  // the texture, kept when made again
  p = Pack{made, wx, wy, identity, du, dv, vLo, vHi, frame_, frame_, nullptr};
  uploadTexels(p.tex, w, ht, texels.data(), Channels::Rgba, wx, wy);
  p.tex.cover.reset();  // (the cells of the pack it was before)
  return &p.tex;
}

const Texture* TextureCache::lookup(const std::string& path, WrapMode wx, WrapMode wy, bool asMask, bool upright) {
  if (path.empty()) return nullptr;
  auto it = entries_.find(path);
  if (it == entries_.end()) it = entries_.emplace(path, Entry{}).first;
  Slot& s = (asMask ? it->second.mask : it->second.image)[static_cast<size_t>(variant(wx, wy))];
  s.lastFrame = frame_;
  if (!s.tried) {
    // Set before loading, so a failure is remembered. endFrame() resets only slots that have a
    // texture, which means a failed picture is not tried again until release().
    s.tried = true;
    load(path, wx, wy, asMask, upright, s.tex);
  }
  if (!s.tex.id) return nullptr;
  // A full-colour picture in the other order than this draw wants: its twin, made once.
  const bool want = windowOrder_ && upright && !asMask;
  if (s.tex.fullColour && s.tex.windowOrder != want) {
    if (!s.other.id) load(path, wx, wy, asMask, want, s.other);
    // If the twin could not be made, the draw falls back to the texture in the other order.
    if (s.other.id) return &s.other;
  }
  return &s.tex;
}

const Texture* TextureCache::image(const std::string& path, WrapMode wx, WrapMode wy, bool upright) {
  return lookup(path, wx, wy, false, upright);
}

const Texture* TextureCache::mask(const std::string& path, WrapMode wx, WrapMode wy) {
  return lookup(path, wx, wy, true, false);
}

namespace {

/// A text's bitmap as premultiplied white: every channel is the coverage.
std::vector<unsigned char> textRgba(const TextBitmap& bm) {
  const size_t texels = static_cast<size_t>(bm.pixelW) * static_cast<size_t>(bm.pixelH);
  std::vector<unsigned char> rgba(texels * 4);
  for (size_t i = 0; i < texels; ++i) rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = bm.alpha[i];
  return rgba;
}

/// A text and its shadow (dx, dy) texels off, `pw` × `ph`: the text as its clamp reads it in
/// grey (the renderer draws its colour only over the text's own rectangle), the shadow clear
/// beyond its bitmap in alpha.
std::vector<unsigned char> pairRgba(const TextBitmap& bm, int dx, int dy, int& pw, int& ph) {
  const int w = bm.pixelW, h = bm.pixelH;
  auto texel = [&](int x, int y) { return bm.alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
  pw = w + std::abs(dx);
  ph = h + std::abs(dy);
  const int ox = std::max(0, -dx), oy = std::max(0, -dy);
  std::vector<unsigned char> rgba(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      unsigned char* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = texel(std::clamp(x - ox, 0, w - 1), std::clamp(y - oy, 0, h - 1));
      const int sx = x - ox - dx, sy = y - oy - dy;
      p[3] = sx >= 0 && sy >= 0 && sx < w && sy < h ? texel(sx, sy) : 0;
    }
  return rgba;
}

}  // namespace

const Texture* TextureCache::text(const Text& t, unsigned frame) {
  const unsigned gen = t.generation();  // rasterises when the text changed
  TextTex& e = texts_[t.id()];
  e.lastFrame = frame;
  if (!e.tex.id || e.generation != gen) {
    const auto bm = t.bitmap();
    if (!bm || bm->pixelW <= 0 || bm->pixelH <= 0) return nullptr;
    // Where the glyphs' coverage can change the target: the renderer trims the text's quad to
    // it (its colour comes with the draw, as a tint does).
    std::vector<unsigned char> rgba = textRgba(*bm);
    e.tex.cover = computeCover(rgba.data(), bm->pixelW, bm->pixelH);
    // White, premultiplied: every channel is the coverage, so the bitmap is the texture.
    if (swizzle_) {
      uploadTexels(e.tex, bm->pixelW, bm->pixelH, bm->alpha.data(), Channels::Same, WrapMode::Clamp, WrapMode::Clamp);
    } else {
      uploadTexels(e.tex, bm->pixelW, bm->pixelH, rgba.data(), Channels::Rgba, WrapMode::Clamp, WrapMode::Clamp);
    }
    e.generation = gen;
  }
  return &e.tex;
}


bool TextureCache::pairFits(const TextBitmap& bm, int dx, int dy) {
  const int w = bm.pixelW, h = bm.pixelH;
  auto texel = [&](int x, int y) { return bm.alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
  // The shadow's edges that face into the pair must be clear: there the pair shows no shadow
  // where the shadow's own clamp would have repeated its edge.
  bool clear = w > 2 && h > 2;
  const int col = dx > 0 ? 0 : w - 1, row = dy > 0 ? 0 : h - 1;
  for (int y = 0; y < h && clear && dx != 0; ++y) clear = texel(col, y) == 0;
  for (int x = 0; x < w && clear && dy != 0; ++x) clear = texel(x, row) == 0;
  return clear;
}

bool TextureCache::ShownTex::same(const ShownTex& o) const {
  return generation == o.generation && text == o.text && pair == o.pair && dx == o.dx && dy == o.dy && map.a == o.map.a &&
         map.b == o.map.b && map.c == o.map.c && map.d == o.map.d && map.tx == o.map.tx && map.ty == o.map.ty &&
         box.x0 == o.box.x0 && box.y0 == o.box.y0 && box.x1 == o.box.x1 && box.y1 == o.box.y1 &&
         std::equal(uvBox, uvBox + 4, o.uvBox) && wrapX == o.wrapX && wrapY == o.wrapY;
}

template <typename Texels>
const Texture* TextureCache::shownFrom(ShownTex& e, const ShownTex& want, unsigned frame, Texels texels) {
  const bool asked = e.askedFrame + 1 == frame || e.askedFrame == frame;
  e.lastFrame = frame;
  if (e.tex.id && e.same(want)) return &e.tex;
  if (!asked || !e.same(want)) {  // first asked so, or asked differently: wait for the next frame
    if (e.tex.id) glDeleteTextures(1, &e.tex.id);
    e = want;
    e.tex = Texture{};
    e.lastFrame = e.askedFrame = frame;
    return nullptr;
  }
  e.askedFrame = frame;
  const PixelBox& box = want.box;
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return nullptr;
  // A frame resamples at most a screen's worth (a window of icons opening at once); the rest
  // stay asked and follow in the next frames.
  if (shownBudgetFrame_ != frame) {
    shownBudgetFrame_ = frame;
    shownBudget_ = kMaxShownTexels;
  }
  const long texelsNeeded = static_cast<long>(box.w()) * box.h();
  if (texelsNeeded > shownBudget_) return nullptr;
  shownBudget_ -= texelsNeeded;
  int w = 0, h = 0;
  const std::vector<unsigned char>& source = texels(w, h);
  if (source.empty()) return nullptr;
  std::vector<unsigned char> rgba = resampleAtPixels(source.data(), w, h, want.map, box, want.uvBox, want.wrapX, want.wrapY);
  e.tex.cover = computeCover(rgba.data(), box.w(), box.h());
  // Drawn upright one texel a pixel: in the window's order, llvmpipe's fast path may take it.
  const Channels packed = channelsOf(rgba.data(), rgba.size() / 4);
  const bool bgra = windowOrder_ && (want.text || packed == Channels::Rgba);
  upload(e.tex, box.w(), box.h(), rgba.data(), bgra ? Channels::Rgba : packed, WrapMode::Clamp, WrapMode::Clamp, bgra);
  return &e.tex;
}

const Texture* TextureCache::shown(const Text& t, bool pair, int dx, int dy, const Affine& targetToTexels,
                                   const PixelBox& box, unsigned frame) {
  ShownTex want;
  want.generation = t.generation();
  want.text = true;
  want.pair = pair;
  want.dx = dx;
  want.dy = dy;
  want.map = targetToTexels;
  want.box = box;
  return shownFrom(shown_[t.id()], want, frame, [&](int& w, int& h) -> const std::vector<unsigned char>& {
    const auto bm = t.bitmap();
    scratch_.clear();
    if (!bm || bm->pixelW <= 0 || bm->pixelH <= 0) return scratch_;
    w = bm->pixelW;
    h = bm->pixelH;
    scratch_ = pair ? pairRgba(*bm, dx, dy, w, h) : textRgba(*bm);
    return scratch_;
  });
}

const Texture* TextureCache::shownPicture(unsigned long long objectId, const Texture& source, WrapMode wrapX,
                                          WrapMode wrapY, const Affine& targetToTexels, const float uvBox[4],
                                          const PixelBox& box, unsigned frame) {
  if (!epoxy_is_desktop_gl() || !swizzle_ || static_cast<long>(box.w()) * box.h() > kMaxShownTexels) return nullptr;
  ShownTex want;
  want.generation = source.id;
  want.wrapX = wrapX;
  want.wrapY = wrapY;
  want.map = targetToTexels;
  want.box = box;
  std::copy_n(uvBox, 4, want.uvBox);
  return shownFrom(shown_[objectId], want, frame, [&](int& w, int& h) -> const std::vector<unsigned char>& {
    w = source.w;
    h = source.h;
    // The frames of one sheet come to be resampled together: the sheet is read back once.
    ReadBack& kept = readBacks_[source.id];
    kept.lastFrame = frame;
    if (kept.w == w && kept.h == h && !kept.rgba.empty()) return kept.rgba;
    kept.w = w;
    kept.h = h;
    kept.rgba = readTexels(source);
    return kept.rgba;
  });
}

std::vector<unsigned char> TextureCache::readTexels(const Texture& t) {
  const size_t n = static_cast<size_t>(t.w) * static_cast<size_t>(t.h);
  std::vector<unsigned char> rgba(n * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // The packed ones spread as their swizzle spreads them: one byte is grey and opaque (a grey
  // picture) or all four channels (masks, texts, white pictures).
  if (t.fullColour) {
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  } else if (t.bytes == n * 2) {
    std::vector<unsigned char> ga(n * 2);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RG, GL_UNSIGNED_BYTE, ga.data());
    for (size_t i = 0; i < n; ++i) {
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = ga[i * 2];
      rgba[i * 4 + 3] = ga[i * 2 + 1];
    }
  } else {
    std::vector<unsigned char> g(n);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, g.data());
    for (size_t i = 0; i < n; ++i) {
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = g[i];
      rgba[i * 4 + 3] = t.grey ? 255 : g[i];
    }
  }
  return rgba;
}

const Texture* TextureCache::textPair(const Text& t, int dx, int dy, unsigned frame) {
  const unsigned gen = t.generation();
  PairTex& e = pairs_[t.id()];
  e.lastFrame = frame;
  if (e.made && e.generation == gen && e.dx == dx && e.dy == dy) return e.tex.id ? &e.tex : nullptr;
  e.made = true;
  e.generation = gen;
  e.dx = dx;
  e.dy = dy;
  const auto bm = t.bitmap();
  if (!bm || !pairFits(*bm, dx, dy)) {
    if (e.tex.id) glDeleteTextures(1, &e.tex.id);
    e.tex = Texture{};
    return nullptr;
  }
  int pw = 0, ph = 0;
  std::vector<unsigned char> rgba = pairRgba(*bm, dx, dy, pw, ph);
  // Not premultiplied (the text's grey reaches past the shadow's alpha): of the cover, only
  // the clear cells and the flat ones count for a normal blend, and both hold as they are.
  e.tex.cover = computeCover(rgba.data(), pw, ph);
  upload(e.tex, pw, ph, rgba.data(), Channels::GreyAlpha, WrapMode::Clamp, WrapMode::Clamp, false);
  return &e.tex;
}

void TextureCache::endFrame(unsigned frame) {
  constexpr unsigned kKeepFrames = 120;  // about four seconds at 30 frames a second
  frame_ = frame + 1;
  // Read back for a moment only: the sheets are megabytes each.
  std::erase_if(readBacks_, [frame](const auto& e) { return frame - e.second.lastFrame > 1; });
  if (!scratch_.empty()) scratch_ = std::vector<unsigned char>{};
  if (frame % 30 != 0) return;
  for (auto& [path, e] : entries_) {
    for (auto* slots : {&e.image, &e.mask})
      for (Slot& s : *slots)
        if (s.tex.id && frame - s.lastFrame > kKeepPictureFrames) {
          readBacks_.erase(s.tex.id);  // the name may come back for another picture
          readBacks_.erase(s.other.id);
          glDeleteTextures(1, &s.tex.id);
          if (s.other.id) glDeleteTextures(1, &s.other.id);
          s = Slot{};  // loads again when next drawn
        }
  }
  for (auto& [host, riders] : packs_)
    std::erase_if(riders, [frame](auto& e) {
      if (frame - e.second.lastFrame <= kKeepPictureFrames) return false;
      glDeleteTextures(1, &e.second.tex.id);
      return true;
    });
  std::erase_if(packs_, [](const auto& e) { return e.second.empty(); });
  evict_.clear();
  for (const auto& [id, t] : texts_)
    if (frame - t.lastFrame > kKeepFrames) evict_.push_back(id);
  for (unsigned long long id : evict_) {
    auto it = texts_.find(id);
    if (it->second.tex.id) glDeleteTextures(1, &it->second.tex.id);
    texts_.erase(it);
  }
  std::erase_if(shown_, [frame](auto& e) {
    if (frame - e.second.lastFrame <= kKeepFrames) return false;
    if (e.second.tex.id) glDeleteTextures(1, &e.second.tex.id);
    return true;
  });
  std::erase_if(pairs_, [frame](auto& e) {
    if (frame - e.second.lastFrame <= kKeepFrames) return false;
    if (e.second.tex.id) glDeleteTextures(1, &e.second.tex.id);
    return true;
  });
}

}  // namespace engine
