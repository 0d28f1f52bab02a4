#pragma once
// A stack of pictures composed in one pass. On a software rasteriser every layer drawn on its
// own costs a full pass over its pixels (rasterising, reading and writing the target) on top of
// its texture fetch; a stack of pictures over the same region (a sphere's surface, shine,
// clouds and shading) drawn as one pass costs the fetches alone. The fragment program samples
// every layer at the pixel, blends them in order exactly as the blend modes would (starting
// from transparent, as an offscreen composition would), and writes the result once.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/display/types.h"
#include "engine/render/shader_programs.h"

namespace engine {

class Console;
class Image;

/// Texture coordinate box that holds nothing back.
constexpr float kNoUvClamp = 1e9f;

constexpr int kMaxStackLayers = 8;
constexpr size_t kMaxStackPrograms = 24;
/// Frames a stack program may go unused before it is deleted (a body's stack is used while it
/// is shown; the driver's code for it is a megabyte or so, and the bodies before it would
/// otherwise keep theirs for long after they went).
constexpr unsigned kStackProgramIdleFrames = 300;

struct LayerStack {
  /// Where a layer's sample comes from. Two layers may share one fetch (a fetch costs a
  /// software rasteriser more than the rest of a pass): a host's picture holds its colour in
  /// red, green and blue, its alpha being 1, and in its alpha channel a rider's, which is
  /// either a white picture's coverage (RiderAlpha: all four channels that value) or an
  /// opaque grey picture's grey (RiderGrey). A rider is sampled at its host's coordinates and
  /// comes before it in the stack; riders and hosts pair as brackets do, innermost first.
  enum class Source { Own, Host, RiderAlpha, RiderGrey };
  struct Layer {
    GLuint tex = 0;
    BlendMode blend = BlendMode::Normal;
    float u[3] = {0, 0, 0}, v[3] = {0, 0, 0};  // target pixel → texture coordinates (rows)
    float rect[4] = {0, 0, 0, 0};   // texture coordinates the picture spans (u, v min; u, v max), half-open
    float box[4] = {0, 0, 0, 0};    // texture coordinates are held inside this box (sheet frames)
    float color[4] = {1, 1, 1, 1};  // premultiplied: opacity and tint
    bool covers = false;  // the picture spans every pixel drawn: no need to test `rect`
    bool opaque = false;  // every texel has alpha 1
    Source source = Source::Own;
    const Image* picture = nullptr;  // the picture (its first copy, for a strip) it draws
    /// The texture's smooth cells, where known (pictures, rider packs, products), and how
    /// its sampler wraps; where the layer reads smooth texels only, a draw may read it
    /// through `sampler` (the nearest texel; 0: the texture's own filter). Not in the key:
    /// a sampler is state, not program.
    const struct QuietCells* cells = nullptr;
    WrapMode wrapX = WrapMode::Clamp, wrapY = WrapMode::Clamp;
    GLuint sampler = 0;
    /// Its coordinates are not held in a box.
    bool openBox() const { return box[0] <= -kNoUvClamp && box[1] <= -kNoUvClamp && box[2] >= kNoUvClamp && box[3] >= kNoUvClamp; }
    bool rides() const { return source == Source::RiderAlpha || source == Source::RiderGrey; }
  };
  int count = 0;
  Layer layers[kMaxStackLayers];
  /// The masks thin each layer before it is blended, as when each picture is drawn through
  /// them into a transparent target (a snapshot's content), instead of the composition once.
  bool maskEachLayer = false;
};

/// Vertex fields a stack's draw can carry coordinates in (BinPlan::setStackCoord).
constexpr int kStackCoordSlots = 15;
/// Whether a stack of `layers` layers under `masks` masks takes its layers' and masks'
/// coordinates from its vertices, computed on the CPU, instead of making them in the vertex
/// program from its uniforms. Made there, the four corners of a rectangle are not exactly
/// affine, and llvmpipe draws it as two triangles, shading the 4 × 4 blocks along the
/// diagonal twice (a tenth of a 16-pixel strip); exact, it takes its rectangle path.
inline bool stackCoordsInVertices(int layers, int masks) { return 2 * (layers + masks) <= kStackCoordSlots; }

/// Identifies the program a stack needs with `masks` masks active.
uint64_t stackKey(const LayerStack& stack, int masks);

struct StackProgram {
  GLuint id = 0;
  GLint proj = -1;
  GLint lu = -1, lv = -1, rect = -1, box = -1, color = -1;  // arrays of kMaxStackLayers
  GLint maskU[kMaxMasks] = {-1, -1, -1}, maskV[kMaxMasks] = {-1, -1, -1}, maskClamp[kMaxMasks] = {-1, -1, -1};
};

/// Programs by stack key, compiled the first time a key is asked for.
class StackPrograms {
public:
  StackPrograms() = default;
  ~StackPrograms();
  StackPrograms(const StackPrograms&) = delete;
  StackPrograms& operator=(const StackPrograms&) = delete;

  /// Compiles the program for the key unless it exists, and notes it used in `frame`; false
  /// (and one console line, once) when it does not compile, or when kMaxStackPrograms exist.
  /// Needs the context current.
  bool prepare(Console& console, uint64_t key, unsigned frame);
  /// The compiled program for a key; nullptr when prepare() did not succeed for it.
  const StackProgram* find(uint64_t key) const;
  /// Deletes the programs not prepared for kStackProgramIdleFrames frames.
  void endFrame(unsigned frame);
  void release();

private:
  std::map<uint64_t, StackProgram> programs_;
  std::map<uint64_t, unsigned> used_;  // frame each program was last prepared for
  std::map<uint64_t, bool> failed_;
};

}  // namespace engine
