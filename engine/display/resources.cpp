/*
 * Resolves resource paths and caches picture sizes and alpha maps by relative name. mu_ guards the
 * caches and the set of reported names, but is released around file reading and before
 * reportMissing, which locks it again.
 */
#include "engine/display/resources.h"

#include <stb/stb_image.h>

#include <string>

namespace engine {

Resources::Resources(Console& console, std::string resourceDir) : console_(console), dir_(std::move(resourceDir)) {}

std::string Resources::path(const std::string& rel) const {
  if (!rel.empty() && rel[0] == '/') return rel;
  if (dir_.empty()) return rel;
  return dir_ + "/" + rel;
}

// Failures are cached as well, so a bad picture is not probed again. Two threads may both probe a
// new name; they store the same answer.
Resources::Size Resources::imageSize(const std::string& rel) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    auto it = sizes_.find(rel);
    if (it != sizes_.end()) return it->second;
  }
  Size s;
  int comp = 0;
  if (!stbi_info(path(rel).c_str(), &s.w, &s.h, &comp)) {
    reportMissing(rel);
  } else if (s.w > maxPictureSide || s.h > maxPictureSide) {
    reportMissing(rel, ("picture too large (" + std::to_string(s.w) + "x" + std::to_string(s.h) + ", at most " +
                        std::to_string(maxPictureSide) + " pixels a side):").c_str());
    s = Size{};
  } else {
    s.ok = true;
  }
  std::lock_guard<std::mutex> lk(mu_);
  sizes_[rel] = s;
  return s;
}

float Resources::alphaAt(const std::string& rel, int px, int py) {
  std::unique_lock<std::mutex> lk(mu_);
  auto it = alpha_.find(rel);
  if (it == alpha_.end()) {
    // pictureFits and reportMissing both take mu_, so holding it here would deadlock.
    lk.unlock();
    AlphaMap m;
    int comp = 0;
    unsigned char* d = pictureFits(rel) ? stbi_load(path(rel).c_str(), &m.w, &m.h, &comp, 4) : nullptr;
    if (d) {
      m.a.resize(static_cast<size_t>(m.w) * m.h);
      // A picture without an alpha channel masks by its brightness, as the renderer draws it.
      const bool hasAlpha = comp == 2 || comp == 4;
      for (size_t i = 0; i < m.a.size(); ++i) {
        const unsigned char* p = d + i * 4;
        // The weights add up to 256, so the shift by 8 keeps white at 255.
        m.a[i] = hasAlpha ? p[3] : static_cast<unsigned char>((p[0] * 54 + p[1] * 183 + p[2] * 19) >> 8);
      }
      stbi_image_free(d);
    } else {
      reportMissing(rel);
    }
    lk.lock();
    // An unreadable picture is stored as a 0x0 map, which puts every texel out of range and
    // answers 0. If another thread stored the map first, emplace keeps that one.
    it = alpha_.emplace(rel, std::move(m)).first;
  }
  const AlphaMap& m = it->second;
  if (px < 0 || py < 0 || px >= m.w || py >= m.h) return 0;
  return m.a[static_cast<size_t>(py) * m.w + px] / 255.0f;
}

Mask Resources::makeMask(const std::string& rel, WrapMode wrapX, WrapMode wrapY) {
  Mask m;
  m.path = rel;
  m.wrapX = wrapX;
  m.wrapY = wrapY;
  const Size s = imageSize(rel);
  m.width = s.w;
  m.height = s.h;
  return m;
}

void Resources::reportMissing(const std::string& rel, const char* what) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    // Keyed by name alone, so a second problem with the same file prints nothing.
    if (!reported_.insert(rel).second) return;
  }
  console_.print(std::string("resource: ") + what + " " + rel);
}

}  // namespace engine
