#pragma once
// The renderer's shader programs: one per number of active masks (0..kMaxMasks), each in a
// full, a plain (shorter), a colour-only, a projective and a plain form that takes its colour
// from a uniform, and a plain one without masks that only fetches, all sharing one vertex
// layout. Written once for GLSL 3.30, GLSL ES 3.00 and GLSL ES 1.00.
#include <epoxy/gl.h>

#include <functional>
#include <string>

namespace engine {

class Console;

/// What every program's sources share (also used by the layer-stack programs).
namespace shader_source {
/// Keyword macros that let one source serve GLSL 3.30, ES 3.00 and ES 1.00.
extern const char* const kCompat;
/// The masks' vertex side (uniforms, varyings, passMasks(p)); after the MASKS define.
extern const char* const kMasksVertex;
/// The fragment output `fragColor` and the masks' fragment side (maskValue()); after MASKS.
extern const char* const kMasksFragment;
/// The #version line (and precision) for the current context.
std::string header();
/// 0 and one console line when the source does not compile.
GLuint compile(Console& console, GLenum type, const std::string& src);
/// Links and deletes both shaders; `beforeLink` binds attribute locations. 0 and one line on failure.
GLuint link(Console& console, GLuint vs, GLuint fs, const std::function<void(GLuint)>& beforeLink);
/// Binds the vertex attributes (VertexAttrib) to the names the programs give them.
void bindVertexAttribs(GLuint program);
}  // namespace shader_source

/// Nested masks one draw can honour (e.g. a masked disc inside a masked group, and one more).
constexpr int kMaxMasks = 3;

/// Vertex attribute locations, bound before linking.
enum VertexAttrib : GLuint { kAttrPos = 0, kAttrUvq = 1, kAttrColor = 2, kAttrColor2 = 3, kAttrGrad = 4, kAttrUvClamp = 5 };

struct Program {
  GLuint id = 0;
  GLint proj = -1;  // vec4: ndc = pos * proj.xy + proj.zw
  GLint tex = -1;
  GLint color = -1;  // vec4, premultiplied: the uniform-colour form's colour
  GLint maskTex[kMaxMasks] = {-1, -1, -1};
  GLint maskU[kMaxMasks] = {-1, -1, -1};  // vec3 rows: mask uv = (dot(U, p1), dot(V, p1))
  GLint maskV[kMaxMasks] = {-1, -1, -1};
  GLint maskClamp[kMaxMasks] = {-1, -1, -1};  // vec2: 1 where the axis is clamped (outside = 0)
  bool failed = false;  // did not compile: not tried again
};

class ShaderPrograms {
public:
  ShaderPrograms() = default;
  ~ShaderPrograms();
  ShaderPrograms(const ShaderPrograms&) = delete;
  ShaderPrograms& operator=(const ShaderPrograms&) = delete;

  /// Compiles the plain program for the current context; the other variants are compiled
  /// when first asked for (each one the driver compiles is its code in memory, a megabyte
  /// or two on llvmpipe, and most frames use few). False and one console line on failure.
  bool init(Console& console);
  void release();
  /// Program for a number of masks, 0..kMaxMasks; `plain` for draws whose vertices all have
  /// affine texture coordinates, no gradient and an open texture-coordinate box; `colour`
  /// (with plain) for such draws of the white texture, which need no texture fetch;
  /// `uniformColour` (with plain, not colour) for plain draws whose colour is the uniform
  /// `color` instead of the vertices' (llvmpipe's 8-bit path in Mesa 22.3 multiplies a BGRA
  /// texel by a vertex colour wrongly, by a uniform one rightly). `projective` (without
  /// plain) for draws with projective coordinates but no gradient and an open box (a
  /// snapshot's quad): the full form's gradient and clamp cost llvmpipe a twentieth of a
  /// flat view's frame at every pixel of the ground.
  /// A variant that does not compile answers an id of 0 (and one console line).
  const Program& forMasks(int n, bool plain = false, bool colour = false, bool uniformColour = false,
                          bool projective = false) {
    Program& p = programs_[form(plain, colour, uniformColour, projective)][n];
    if (!p.id && !p.failed) build(form(plain, colour, uniformColour, projective), n);
    return p;
  }
  /// The plain program without masks that fetches the texel and nothing more: for plain draws
  /// in the colour white, which llvmpipe's fast path draws in half the time of a fetch times
  /// a colour, even one of 1.
  const Program& fetchOnly() {
    Program& p = programs_[kFetchOnly][0];
    if (!p.id && !p.failed) build(kFetchOnly, 0);
    return p;
  }
  /// The program's slot among all (0 .. kForms × (kMaxMasks + 1) − 1), for per-program caches.
  static int slot(int n, bool plain, bool colour, bool uniformColour = false, bool projective = false) {
    return n + (kMaxMasks + 1) * form(plain, colour, uniformColour, projective);
  }
  static constexpr int kFetchOnlySlot = 0 + (kMaxMasks + 1) * 5;
  static constexpr int kForms = 6;

private:
  static constexpr int kFetchOnly = 5;
  // full, plain, colour, plain with a uniform colour, projective (fetch only: fetchOnly())
  static int form(bool plain, bool colour, bool uniformColour, bool projective) {
    return !plain ? (projective ? 4 : 0) : colour ? 2 : uniformColour ? 3 : 1;
  }
  bool build(int form, int masks);
  Program programs_[kForms][kMaxMasks + 1];
  Console* console_ = nullptr;
};

}  // namespace engine
