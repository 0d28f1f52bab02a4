#include "engine/render/texture_cache.h"

#include <stb/stb_image.h>

#include "engine/display/resources.h"
#include "engine/display/text.h"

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

int variant(WrapMode wx, WrapMode wy) { return static_cast<int>(wx) * 3 + static_cast<int>(wy); }

// Texels touched by the linear filter near a fully transparent edge must not darken it,
// so colours are stored premultiplied and blended with (ONE, ONE_MINUS_SRC_ALPHA).
void premultiply(unsigned char* p, size_t texels) {
  for (size_t i = 0; i < texels; ++i, p += 4) {
    const unsigned a = p[3];
    p[0] = static_cast<unsigned char>((p[0] * a + 127) / 255);
    p[1] = static_cast<unsigned char>((p[1] * a + 127) / 255);
    p[2] = static_cast<unsigned char>((p[2] * a + 127) / 255);
  }
}

}  // namespace

TextureCache::~TextureCache() { release(); }

bool TextureCache::init() {
  release();
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  const unsigned char px[4] = {255, 255, 255, 255};
  upload(white_, 1, 1, px, WrapMode::Repeat, WrapMode::Repeat);
  return white_.id != 0;
}

void TextureCache::release() {
  auto drop = [](Texture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    t = Texture{};
  };
  for (auto& [path, e] : entries_) {
    for (Slot& s : e.image) drop(s.tex);
    for (Slot& s : e.mask) drop(s.tex);
  }
  entries_.clear();
  for (auto& [id, t] : texts_) drop(t.tex);
  texts_.clear();
  drop(white_);
}

void TextureCache::upload(Texture& t, int w, int h, const unsigned char* rgba, WrapMode wx, WrapMode wy) {
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(wx));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(wy));
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  t.w = w;
  t.h = h;
  ++uploads_;
}

bool TextureCache::load(const std::string& path, WrapMode wx, WrapMode wy, bool asMask, Texture& out) {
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
  if (asMask) {
    const bool hasAlpha = comp == 2 || comp == 4;
    unsigned char* p = data;
    for (size_t i = 0; i < n; ++i, p += 4) {
      const unsigned v = hasAlpha ? p[3] : (p[0] * 77u + p[1] * 150u + p[2] * 29u + 128u) >> 8;
      p[0] = p[1] = p[2] = p[3] = static_cast<unsigned char>(v);
    }
  } else {
    premultiply(data, n);
  }
  upload(out, w, h, data, wx, wy);
  stbi_image_free(data);
  return true;
}

const Texture* TextureCache::lookup(const std::string& path, WrapMode wx, WrapMode wy, bool asMask) {
  if (path.empty()) return nullptr;
  auto it = entries_.find(path);
  if (it == entries_.end()) it = entries_.emplace(path, Entry{}).first;
  Slot& s = (asMask ? it->second.mask : it->second.image)[static_cast<size_t>(variant(wx, wy))];
  if (!s.tried) {
    s.tried = true;
    load(path, wx, wy, asMask, s.tex);
  }
  return s.tex.id ? &s.tex : nullptr;
}

const Texture* TextureCache::image(const std::string& path, WrapMode wx, WrapMode wy) {
  return lookup(path, wx, wy, false);
}

const Texture* TextureCache::mask(const std::string& path, WrapMode wx, WrapMode wy) {
  return lookup(path, wx, wy, true);
}

const Texture* TextureCache::text(const Text& t, unsigned frame) {
  const unsigned gen = t.generation();  // rasterises when the text changed
  TextTex& e = texts_[t.id()];
  e.lastFrame = frame;
  if (!e.tex.id || e.generation != gen) {
    const auto bm = t.bitmap();
    if (!bm || bm->pixelW <= 0 || bm->pixelH <= 0) return nullptr;
    const size_t n = static_cast<size_t>(bm->pixelW) * static_cast<size_t>(bm->pixelH);
    scratch_.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {  // white, premultiplied: every channel is the coverage
      const unsigned char a = bm->alpha[i];
      scratch_[i * 4] = scratch_[i * 4 + 1] = scratch_[i * 4 + 2] = scratch_[i * 4 + 3] = a;
    }
    upload(e.tex, bm->pixelW, bm->pixelH, scratch_.data(), WrapMode::Clamp, WrapMode::Clamp);
    e.generation = gen;
  }
  return &e.tex;
}

void TextureCache::endFrame(unsigned frame) {
  constexpr unsigned kKeepFrames = 120;  // about four seconds at 30 frames a second
  if (frame % 30 != 0) return;
  evict_.clear();
  for (const auto& [id, t] : texts_)
    if (frame - t.lastFrame > kKeepFrames) evict_.push_back(id);
  for (unsigned long long id : evict_) {
    auto it = texts_.find(id);
    if (it->second.tex.id) glDeleteTextures(1, &it->second.tex.id);
    texts_.erase(it);
  }
}

}  // namespace engine
