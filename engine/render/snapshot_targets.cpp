/*
 * Hands out texture-backed framebuffers keyed by snapshot id, made on first request and
 * respecified in place when the size changes. get() stamps each target with the frame number, and
 * endFrame() uses that stamp to free the idle ones. All GL names belong to the map, so release()
 * and the destructor need the context still current.
 */
#include "engine/render/snapshot_targets.h"

namespace engine {

namespace {
void destroy(SnapshotTargets::Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.tex) glDeleteTextures(1, &t.tex);
  t.fbo = t.tex = 0;
}
}  // namespace

SnapshotTargets::~SnapshotTargets() { release(); }

void SnapshotTargets::release() {
  for (auto& [id, t] : targets_) destroy(t);
  targets_.clear();
}

const SnapshotTargets::Target* SnapshotTargets::get(unsigned long long id, int w, int h, unsigned frame) {
  Target& t = targets_[id];
  t.lastFrame = frame;
  if (t.fbo && t.w == w && t.h == h) return &t;
  // The caller may be in the middle of drawing elsewhere, so its framebuffer is put back
  // afterwards; the texture binding is not.
  GLint prevFbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
  if (!t.tex) glGenTextures(1, &t.tex);
  glBindTexture(GL_TEXTURE_2D, t.tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, windowOrder_ ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  if (!t.fbo) glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
  if (!ok) {
    destroy(t);
    targets_.erase(id);
    return nullptr;
  }
  t.w = w;
  t.h = h;
  return &t;
}

void SnapshotTargets::endFrame(unsigned frame) {
  constexpr unsigned kKeepFrames = 60;
  // Sweeps every 30th frame: at frame 150 a target last used at 89 goes, one used at 90 stays.
  if (frame % 30 != 0) return;
  evict_.clear();
  for (const auto& [id, t] : targets_)
    if (frame - t.lastFrame > kKeepFrames) evict_.push_back(id);
  for (unsigned long long id : evict_) {
    destroy(targets_[id]);
    targets_.erase(id);
  }
}

}  // namespace engine
