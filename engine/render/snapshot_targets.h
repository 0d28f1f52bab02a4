#pragma once
// Framebuffer objects that snapshots render into, one per snapshot, kept while it is drawn.
#include <epoxy/gl.h>

#include <unordered_map>
#include <vector>

namespace engine {

class SnapshotTargets {
public:
  struct Target {
    GLuint fbo = 0, tex = 0;
    int w = 0, h = 0;
    unsigned lastFrame = 0;
  };
  SnapshotTargets() = default;
  ~SnapshotTargets();
  SnapshotTargets(const SnapshotTargets&) = delete;
  SnapshotTargets& operator=(const SnapshotTargets&) = delete;

  /// The target of a snapshot (by object id) with this pixel size, made or resized as needed.
  /// nullptr when the driver refuses the framebuffer.
  const Target* get(unsigned long long id, int w, int h, unsigned frame);
  /// The target under this id if there is one; makes nothing.
  const Target* find(unsigned long long id) const {
    auto it = targets_.find(id);
    return it == targets_.end() ? nullptr : &it->second;
  }
  /// Targets made from now on keep BGRA texels, the order llvmpipe's fast path draws into
  /// (TextureCache::setWindowOrder). Desktop OpenGL only.
  void setWindowOrder(bool on) { windowOrder_ = on; }
  /// Frees targets whose snapshots were not drawn for a while.
  void endFrame(unsigned frame);
  void release();
  int count() const { return static_cast<int>(targets_.size()); }

private:
  std::unordered_map<unsigned long long, Target> targets_;
  std::vector<unsigned long long> evict_;
  bool windowOrder_ = false;
};

}  // namespace engine
