#pragma once
// Collects a frame's triangles and state changes, then uploads the vertices once and replays
// the commands. Consecutive triangles with the same texture, blend mode, masks and clip
// rectangle share one draw call. Render-target switches (snapshot passes) are commands too,
// so a snapshot's content is drawn before the quad that shows it. Buffers keep their
// capacity between frames: the steady state does not allocate.
#include <epoxy/gl.h>

#include <vector>

#include "engine/display/types.h"
#include "engine/render/bin_plan.h"
#include "engine/render/geometry.h"
#include "engine/render/layer_stack.h"
#include "engine/render/shader_programs.h"

namespace engine {

struct Vertex {
  float x, y;          // target pixels, y down
  float u, v, q;       // projective texture coordinate (q = 1 for affine quads)
  float r, g, b, a;    // premultiplied colour
  float r2, g2, b2, a2;  // premultiplied rim colour of a radial gradient
  float gx, gy, gInner, gOuter;  // radial gradient position and radii; gOuter 0 = no gradient
  float uMin, vMin, uMax, vMax;  // texture coordinates are held inside this box (sheet frames)
};


/// Masks active for a draw: texture and target-pixel → mask-uv rows per mask.
struct MaskState {
  struct Slot {
    GLuint tex = 0;
    float u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    float clampX = 1, clampY = 1;
  };
  int count = 0;
  Slot slots[kMaxMasks];
};

class Batcher {
public:
  Batcher() = default;
  ~Batcher();
  Batcher(const Batcher&) = delete;
  Batcher& operator=(const Batcher&) = delete;

  /// Creates the vertex buffer (and array object where the API has them).
  bool init();
  void release();

  /// Starts a frame on the default framebuffer of w × h pixels, cleared to `clear`.
  void begin(int w, int h, Color clear);
  /// Registers a mask state for this frame; index 0 is "no masks".
  int addMaskState(const MaskState& m);
  const MaskState& maskState(int i) const { return masks_[static_cast<size_t>(i)]; }
  /// A stack registered this frame (addStack).
  const LayerStack& stack(int i) const { return stacks_[static_cast<size_t>(i)]; }
  /// Draws into a framebuffer object until the matching popTarget(); cleared to `clear`.
  void pushTarget(GLuint fbo, int w, int h, Color clear);
  void popTarget();
  /// Registers a layer stack for this frame; index 0 is "no stack" (a picture of its own).
  int addStack(const LayerStack& s);
  /// Room for n vertices (a multiple of 3) drawn with this state; fill them right away. With a
  /// stack, `tex` is ignored and the vertices' positions and colours alone count.
  Vertex* reserve(GLuint tex, BlendMode blend, int maskState, const PixelRect& clip, int n, int stack = 0);
  /// Whether the draws reserved from now on replace the target's colour instead of blending
  /// (its alpha is kept). Right only where the target still holds an opaque black clear and
  /// the blending would give the source colour there. Default false; begin() resets it.
  void setReplace(bool on) { replace_ = on; }
  /// Whether the draws reserved from now on write the source's alpha alone, without
  /// blending, and leave the target's colour (a picture's coverage put in a texture's alpha
  /// channel). Default false; begin() resets it.
  void setAlphaOnly(bool on) { alphaOnly_ = on; }
  /// The sampler (0: the texture's own) the picture of the draws reserved from now on is read
  /// through; not for stacks. begin() resets it.
  void setSampler(GLuint sampler) { sampler_ = sampler; }
  /// The white texture of shapes: its plain draws use a program without a texture fetch.
  void setWhite(GLuint tex) { white_ = tex; }
  /// Whether draws are made for llvmpipe's fast path (bin_plan.h): upright rectangles that
  /// rounding bent are squared up exactly and plain pictures take their colour from a
  /// uniform (on that path a vertex colour comes out wrong). Default false.
  void setBinBatches(bool on) { binBatches_ = on; }
  /// Whether, with setBinBatches, plain draws in white and added plain draws use the program
  /// that only fetches, an added draw's colour put in the blending's constant (llvmpipe's
  /// fast path draws a fetch alone in half the time of one times a colour). Default true.
  void setBlendConstants(bool on) { blendConstants_ = on; }
  /// Whether, with setBinBatches, the rectangles of layer stacks are squared up too, and the
  /// renderer cuts exact rectangles out of turned pictures' pieces, so the rasteriser takes
  /// them as rectangles (stackCoordsInVertices, Renderer::emitRowPiece). Default true.
  void setExactRects(bool on) { exactRects_ = on; }
  /// Whether flush() will make a draw's upright rectangles exact under this stack (0: none)
  /// and mask state: a picture without masks (theirs are made in the vertex program), or a
  /// stack that carries its coordinates itself.
  bool squaresUp(int stack, int mask) const {
    if (!binBatches_ || !exactRects_) return false;
    const int masks = masks_[static_cast<size_t>(mask)].count;
    return stack == 0 ? masks == 0 : stackCoordsInVertices(stacks_[static_cast<size_t>(stack)].count, masks);
  }
  /// Whether this frame's screen is also reordered and split into batches (a glFlush between,
  /// which the rasteriser bins apart) so that turned edges leave the upright pictures' bins
  /// alone; with setBinBatches; begin() resets it.
  void setFrameBatches(bool on) { frameBatches_ = on; }
  /// Groups of six vertices the last flush() made exact upright rectangles.
  int rectangles() const { return rectangles_; }
  /// Triangles recorded since begin(), the padding of draws to whole groups of six included.
  int triangles() const { return static_cast<int>(verts_.size() / 3); }
  /// Draw calls of the last flush() that only fetched (setBlendConstants).
  int fetchOnlyDraws() const { return fetchOnlyDraws_; }
  /// Uploads and draws everything recorded since begin(). Returns the number of draw calls.
  int flush(ShaderPrograms& programs, const StackPrograms& stackPrograms);

private:
  struct Command {
    enum class Type { Draw, Push, Pop } type = Type::Draw;
    GLuint tex = 0;  // Draw: texture; Push: framebuffer
    BlendMode blend = BlendMode::Normal;
    bool replace = false;  // written without blending (see setReplace)
    bool alphaOnly = false;  // the alpha alone written, without blending (see setAlphaOnly)
    GLuint sampler = 0;      // Draw: the picture's sampler (see setSampler)
    int mask = 0;
    int stack = 0;
    PixelRect clip;
    int first = 0, count = 0;  // Draw: vertices; Push: target size
    int w = 0, h = 0;
    Color clear;
    bool plain = false;  // Draw: the program of plain pictures will do (set by flush())
    bool projective = false;  // Draw: projective coordinates, no gradient, an open box (set by flush())
  };
  struct Target { GLuint fbo; int w, h; };
  void bindTarget(const Target& t);
  /// BinPlan::squareUp for each group of six vertices of the command.
  void squareUp(const Command& c);
  /// A stack's draw: its layers' and masks' coordinates into its vertices where its program
  /// reads them from there (stackCoordsInVertices), each rectangle squared up (setExactRects).
  void placeStackCoords(const Command& c);
  /// Sets `plain` where the command's vertices all have affine coordinates, no gradient and
  /// an open coordinate box (the program of plain pictures will do), `projective` where they
  /// have all that but projective coordinates.
  void chooseForm(Command& c) const;
  /// Reorders and splits the screen's commands in order_ for the rasteriser's bins
  /// (setBinBatches); a break is the index kBreak.
  void arrangeScreen(size_t from, int targetW, int targetH);
  static constexpr int kBreak = -1;
  static constexpr double kBatchShare = 0.08;  ///< of the screen, for a batch of its own

  bool replace_ = false, alphaOnly_ = false;
  GLuint sampler_ = 0;
  bool binBatches_ = false, frameBatches_ = false;
  bool exactRects_ = true;
  bool blendConstants_ = true;
  int rectangles_ = 0, fetchOnlyDraws_ = 0;
  GLuint white_ = 0;
  std::vector<Vertex> verts_;
  std::vector<Command> cmds_;
  std::vector<int> order_, blocks_, arranged_;  // flush(): the order commands run in, reused
  BinPlan plan_;                                 // arrangeScreen(), reused
  std::vector<BinPlan::Use> uses_;
  std::vector<size_t> sequence_;
  std::vector<MaskState> masks_;
  std::vector<LayerStack> stacks_;
  std::vector<Target> targets_;
  static constexpr int kVertexBuffers = 3;  ///< one more than the frames a window lets queue
  GLuint vbos_[kVertexBuffers] = {};
  size_t vboBytes_[kVertexBuffers] = {};  ///< each buffer's store
  int nextVbo_ = 0;
  GLuint vao_ = 0;
  GLint defaultFbo_ = 0;
};

}  // namespace engine
