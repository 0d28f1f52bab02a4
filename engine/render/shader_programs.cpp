/*
 * Builds the renderer's GLSL programs out of one shared set of sources. The text of a variant is a
 * version line, the keyword macros, a mask count and five 0/1 switches, followed by the mask
 * helpers and a main body, and the preprocessor cuts the wanted form out of it. init() empties the
 * table and compiles just the plain maskless program; the accessors in the header call build() for
 * other slots on first request, possibly in the middle of drawing. A failed build leaves id 0 and
 * a mark that stops further attempts until release() resets the slot.
 */
#include "engine/render/shader_programs.h"

#include <cstdio>
#include <functional>
#include <string>

#include "engine/system/console.h"

namespace engine {

namespace shader_source {

// Keywords differ between GLSL 1.00 and 3.x; the sources use these names.
const char* const kCompat = R"(
#if __VERSION__ >= 130
#define VIN in
#define VOUT out
#define FIN in
#define TEX texture
#else
#define VIN attribute
#define VOUT varying
#define FIN varying
#define TEX texture2D
#endif
)";

// GLSL has no zero-length arrays, so the block vanishes when MASKS is 0. Example: a u_maskU row of
// (0.01, 0, -0.5) gives u = 0 at x = 50 and u = 1 at x = 150.
const char* const kMasksVertex = R"(
#if MASKS > 0
uniform vec3 u_maskU[MASKS];
uniform vec3 u_maskV[MASKS];
VOUT vec2 v_mask[MASKS];
// Each mask's coordinates are an affine map of the target pixel p = (x, y, 1).
void passMasks(vec3 p) {
  for (int i = 0; i < MASKS; ++i) v_mask[i] = vec2(dot(u_maskU[i], p), dot(u_maskV[i], p));
}
#endif
)";

// For uv (1.2, 0.5), clampAxes (1, 0) gives inside = 0 and hides the pixel, while (0, 1) leaves
// inside = 1 and the texture's wrap mode decides.
const char* const kMasksFragment = R"(
#if __VERSION__ >= 130
out vec4 fragColor;
#else
#define fragColor gl_FragColor
#endif
#if MASKS > 0
uniform vec2 u_maskClamp[MASKS];
FIN vec2 v_mask[MASKS];
// A clamped mask axis hides everything beyond the mask picture; repeat and mirror tile it.
float maskValue(sampler2D s, vec2 uv, vec2 clampAxes) {
  vec2 outside = vec2(greaterThan(uv, vec2(1.0))) + vec2(lessThan(uv, vec2(0.0)));
  float inside = 1.0 - max(outside.x * clampAxes.x, outside.y * clampAxes.y);
  return TEX(s, uv).a * inside;
}
#endif
)";

}  // namespace shader_source

namespace {
using shader_source::kCompat;

// The output w stays 1, so varyings interpolate linearly across the target; perspective comes from
// the fragment stage dividing by v_uvq.z. Masks take a_pos before projection.
const char* kVertex = R"(
VIN vec2 a_pos;
VIN vec3 a_uvq;
VIN vec4 a_color;
VIN vec4 a_color2;
VIN vec4 a_grad;
VIN vec4 a_uvClamp;
uniform vec4 u_proj;
VOUT vec3 v_uvq;
VOUT vec4 v_color;
VOUT vec4 v_color2;
VOUT vec4 v_grad;
VOUT vec4 v_uvClamp;
void main() {
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
  v_uvq = a_uvq;
  v_color = a_color;
  v_color2 = a_color2;
  v_grad = a_grad;
  v_uvClamp = a_uvClamp;
#if MASKS > 0
  passMasks(vec3(a_pos, 1.0));
#endif
}
)";

// With all five switches 0 the last branch, the full form, remains. There v_grad.w = 0 means no
// gradient; with z = 0.2 and w = 0.6, a length of 0.4 gives t = 0.5. Colours are premultiplied, so
// a mask scales all four channels.
const char* kFragment = R"(
uniform sampler2D u_tex;
#if UNIFORM_COLOUR
uniform vec4 u_color;
#endif
FIN vec3 v_uvq;
FIN vec4 v_color;
FIN vec4 v_color2;
FIN vec4 v_grad;
FIN vec4 v_uvClamp;
#if MASKS > 0
uniform sampler2D u_mask0;
#endif
#if MASKS > 1
uniform sampler2D u_mask1;
#endif
#if MASKS > 2
uniform sampler2D u_mask2;
#endif
void main() {
#if COLOUR
  // The white picture of shapes and of pictures' flat parts: its fetch would only multiply by one.
  vec4 o = v_color;
#elif FETCH_ONLY
  vec4 o = TEX(u_tex, v_uvq.xy);
#elif UNIFORM_COLOUR
  vec4 o = TEX(u_tex, v_uvq.xy) * u_color;
#elif PLAIN
  // Affine texture coordinates, no gradient, nothing held back: the common case, kept short
  // because a software rasteriser pays for every instruction at every pixel.
  vec4 o = TEX(u_tex, v_uvq.xy) * v_color;
#elif PROJECTIVE
  // A snapshot's quad: projective, but with nothing of the full form's gradient and clamp.
  vec4 o = TEX(u_tex, v_uvq.xy / v_uvq.z) * v_color;
#else
  vec4 c = v_color;
  if (v_grad.w > 0.0) {
    float t = clamp((length(v_grad.xy) - v_grad.z) / max(v_grad.w - v_grad.z, 1e-5), 0.0, 1.0);
    c = mix(v_color, v_color2, t);
  }
  // Sheet frames stay inside their texels, so the filter takes nothing from a neighbour.
  vec2 uv = clamp(v_uvq.xy / v_uvq.z, v_uvClamp.xy, v_uvClamp.zw);
  vec4 o = TEX(u_tex, uv) * c;
#endif
#if MASKS > 0
  o *= maskValue(u_mask0, v_mask[0], u_maskClamp[0]);
#endif
#if MASKS > 1
  o *= maskValue(u_mask1, v_mask[1], u_maskClamp[1]);
#endif
#if MASKS > 2
  o *= maskValue(u_mask2, v_mask[2], u_maskClamp[2]);
#endif
  fragColor = o;
}
)";

}  // namespace

namespace shader_source {

// Must lead the source, since #version has to precede everything else. ES fragment shaders have no
// default float precision, hence the extra line there.
std::string header() {
  if (!epoxy_is_desktop_gl()) {
    const char* v = epoxy_gl_version() >= 30 ? "#version 300 es\n" : "#version 100\n";
    return std::string(v) + "precision highp float;\n";
  }
  return "#version 330 core\n";
}

// Bindings take effect at the next link, so this has to run before glLinkProgram.
void bindVertexAttribs(GLuint program) {
  glBindAttribLocation(program, kAttrPos, "a_pos");
  glBindAttribLocation(program, kAttrUvq, "a_uvq");
  glBindAttribLocation(program, kAttrColor, "a_color");
  glBindAttribLocation(program, kAttrColor2, "a_color2");
  glBindAttribLocation(program, kAttrGrad, "a_grad");
  glBindAttribLocation(program, kAttrUvClamp, "a_uvClamp");
}

GLuint compile(Console& console, GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    console.print(std::string("renderer: shader does not compile: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Takes over both shaders, whether or not linking succeeds; callers must not delete them
// afterwards.
GLuint link(Console& console, GLuint vs, GLuint fs, const std::function<void(GLuint)>& beforeLink) {
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  if (beforeLink) beforeLink(p);
  glLinkProgram(p);
  // Still attached, the shaders are only flagged here and go when the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    console.print(std::string("renderer: shader program does not link: ") + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace shader_source

using shader_source::compile;
using shader_source::header;

ShaderPrograms::~ShaderPrograms() { release(); }

void ShaderPrograms::release() {
  for (auto& row : programs_)
    for (Program& p : row) {
      if (p.id) glDeleteProgram(p.id);
      // Also clears `failed`, so the slot may be tried again.
      p = Program{};
    }
}

bool ShaderPrograms::init(Console& console) {
  release();
  // Only the pointer is kept: the console must outlive later builds.
  console_ = &console;
  return build(1, 0);
}

// Overwrites the slot without deleting an old program, so it is called only for slots whose id is
// 0. Neither index is checked.
bool ShaderPrograms::build(int form, int n) {
  Program& p = programs_[form][n];
  p = Program{};
  if (!console_) {
    p.failed = true;
    return false;
  }
  // form: 0 full, 1 plain, 2 colour, 3 uniform colour, 4 projective, 5 fetch only
  std::string defs = header();
  defs += kCompat;
  defs += "#define MASKS ";
  // A single digit, which holds for n up to 9.
  defs += static_cast<char>('0' + n);
  // The leading newline ends the MASKS line begun above.
  defs += form == 1 ? "\n#define PLAIN 1\n" : "\n#define PLAIN 0\n";
  defs += form == 2 ? "#define COLOUR 1\n" : "#define COLOUR 0\n";
  defs += form == 3 ? "#define UNIFORM_COLOUR 1\n" : "#define UNIFORM_COLOUR 0\n";
  defs += form == 4 ? "#define PROJECTIVE 1\n" : "#define PROJECTIVE 0\n";
  defs += form == 5 ? "#define FETCH_ONLY 1\n" : "#define FETCH_ONLY 0\n";
  GLuint vs = compile(*console_, GL_VERTEX_SHADER, defs + shader_source::kMasksVertex + kVertex);
  GLuint fs = compile(*console_, GL_FRAGMENT_SHADER, defs + shader_source::kMasksFragment + kFragment);
  if (!vs || !fs) {
    // Both stages are compiled before this test, so both errors get reported; a surviving shader
    // is freed here because link() never receives it.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    p.failed = true;
    return false;
  }
  p.id = shader_source::link(*console_, vs, fs, shader_source::bindVertexAttribs);
  if (!p.id) {
    p.failed = true;
    return false;
  }
  p.proj = glGetUniformLocation(p.id, "u_proj");
  p.tex = glGetUniformLocation(p.id, "u_tex");
  p.color = glGetUniformLocation(p.id, "u_color");
  // glUniform1i writes to the program in use, so the new one is bound briefly and the caller's
  // restored below.
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);  // asked for in the middle of a flush
  glUseProgram(p.id);
  glUniform1i(p.tex, 0);
  for (int i = 0; i < n; ++i) {
    char name[32];
    auto loc = [&](const char* fmt) {
      std::snprintf(name, sizeof name, fmt, i);
      return glGetUniformLocation(p.id, name);
    };
    p.maskTex[i] = loc("u_mask%d");
    p.maskU[i] = loc("u_maskU[%d]");
    p.maskV[i] = loc("u_maskV[%d]");
    p.maskClamp[i] = loc("u_maskClamp[%d]");
    // Sampler units are stored in the program, so setting them once is enough: with n = 2, u_mask0
    // reads unit 1 and u_mask1 unit 2.
    glUniform1i(p.maskTex[i], 1 + i);  // unit 0 is the object's own texture
  }
  glUseProgram(static_cast<GLuint>(current));
  return true;
}

}  // namespace engine
