#pragma once
// Where the content lands in the framebuffer, and the frame's statistics.
#include "engine/display/types.h"

namespace engine {

/// The framebuffer and the mapping content units → pixels: pixel = content × scale + offset.
struct View {
  int width = 0;         ///< framebuffer width in pixels (> 0 to draw); default 0
  int height = 0;        ///< framebuffer height in pixels (> 0 to draw); default 0
  float scale = 1;       ///< pixels per content unit (> 0); default 1
  float offsetX = 0;     ///< pixel x of content x 0; default 0
  float offsetY = 0;     ///< pixel y of content y 0 (y down); default 0
  Color clear{0, 0, 0, 1};  ///< colour of the whole framebuffer before drawing; default opaque black

  /// Letterboxes a contentW × contentH area into the framebuffer with a uniform scale,
  /// aligned top-left, so the longer side shows content beyond contentW/contentH.
  static View fit(int fbW, int fbH, float contentW = 480, float contentH = 860, Color clear = {0, 0, 0, 1});
};

/// Counters of the last rendered frame (for benchmarks and tests).
struct RenderStats {
  int drawCalls = 0;        ///< glDraw* calls, snapshot passes included
  int objectsDrawn = 0;     ///< leaf objects that produced geometry (snapshots count once)
  int objectsCulled = 0;    ///< leaf objects skipped because they lay wholly outside the target
  int snapshotPasses = 0;   ///< snapshots rendered into their textures
  int textureUploads = 0;   ///< textures created or re-uploaded this frame
  double coveredPixels = 0; ///< sum of the on-target areas of the drawn quads, pixels
  double flatPixels = 0;    ///< of those, drawn in one colour without a texture fetch
  double smoothPixels = 0;  ///< of those, reading the nearest texel where the picture is smooth
  int sharedFetches = 0;    ///< layers of composed stacks that took their sample from another's fetch
  int rectangles = 0;       ///< pieces made exact upright rectangles for llvmpipe's rectangle path
  int triangles = 0;       ///< triangles handed to the driver (llvmpipe sets up each)
  int drawnAtPixels = 0;   ///< texts and pictures drawn from their texels resampled at their pixels
  int fetchOnlyDraws = 0;   ///< draw calls that only fetched, their colour white or in the blending
  double cpuMs = 0;         ///< time spent in render(), milliseconds (GPU work not waited for)
};

}  // namespace engine
