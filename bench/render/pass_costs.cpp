// What one full-window pass costs the software rasteriser, by what its pixels do: a colour,
// texture fetches (filtered, or the nearest texel), blending, the texture's byte order, an upright or a turned quad, or
// the window cut into squares of its own corner colours (what each piece costs). The
// renderer's choices (fusing layers, flat tiles, the colour-only program) rest on these
// figures. Needs a real X window (Xvfb will do). llvmpipe keeps a faster path for upright
// rectangles of BGRA pictures blended into a BGRA target; each BGRA case is checked against
// its RGBA twin (the same picture), as that path's speed is worth nothing if it draws other
// colours (in Mesa 22.3 it does for a texel multiplied by the vertex colour, not for one
// multiplied by a uniform colour).
// The passes are its own, not the renderer's: each case is one shader, one state.
//   DISPLAY=:1 LP_NUM_THREADS=1 build/bench/render/bench_pass_costs
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/shader_programs.h"
#include "engine/system/console.h"

namespace {

constexpr int kW = 480, kH = 860, kTexW = 540, kTexH = 960, kFrames = 40;

const char* kVertex = R"(in vec2 a_pos; in vec2 a_uv; in vec4 a_color;
out vec3 v_uvq; out vec4 v_color;
void main() { gl_Position = vec4(a_pos, 0.0, 1.0); v_uvq = vec3(a_uv, 1.0); v_color = a_color; })";

struct Shader {
  const char* name;
  const char* fragment;
};
const Shader kColour{"colour", R"(in vec4 v_color; out vec4 o; void main() { o = v_color; })"};
const Shader kFetch{"fetch x colour", R"(uniform sampler2D t0; in vec3 v_uvq; in vec4 v_color; out vec4 o;
void main() { o = texture(t0, v_uvq.xy) * v_color; })"};
const Shader kFetchUniform{"fetch x uniform colour", R"(uniform sampler2D t0; uniform vec4 u_col; in vec3 v_uvq; out vec4 o;
void main() { o = texture(t0, v_uvq.xy) * u_col; })"};
const Shader kFetchOnly{"fetch", R"(uniform sampler2D t0; in vec3 v_uvq; out vec4 o; void main() { o = texture(t0, v_uvq.xy); })"};
const Shader kThree{"3 fetches added", R"(uniform sampler2D t0, t1, t2; in vec3 v_uvq; in vec4 v_color; out vec4 o;
void main() {
  vec2 uv = v_uvq.xy;
  o = (texture(t0, uv) + texture(t1, vec2(1.0) - uv) + texture(t2, uv * 0.9 + 0.05)) * v_color;
})"};

GLuint program(const Shader& sh) {
  static engine::Console console;
  const std::string head = "#version 330 core\n";
  GLuint vs = engine::shader_source::compile(console, GL_VERTEX_SHADER, head + kVertex);
  GLuint fs = engine::shader_source::compile(console, GL_FRAGMENT_SHADER, head + sh.fragment);
  GLuint p = vs && fs ? engine::shader_source::link(console, vs, fs, [](GLuint id) {
    glBindAttribLocation(id, 0, "a_pos");
    glBindAttribLocation(id, 1, "a_uv");
    glBindAttribLocation(id, 2, "a_color");
  }) : 0;
  if (!p) std::exit(1);  // the console said why
  glUseProgram(p);
  for (int i = 0; i < 3; ++i) glUniform1i(glGetUniformLocation(p, ("t" + std::to_string(i)).c_str()), i);
  glUniform4f(glGetUniformLocation(p, "u_col"), 0.9f, 0.8f, 0.7f, 0.9f);  // the quads' vertex colour
  return p;
}

/// A picture with some texture in it, uploaded in RGBA or in BGRA byte order (with
/// an unsized internal format, so the driver keeps the order it was given).
GLuint picture(bool bgra) {
  std::vector<unsigned char> px(static_cast<size_t>(kTexW) * kTexH * 4);
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x) {
      unsigned char* p = &px[(static_cast<size_t>(y) * kTexW + static_cast<size_t>(x)) * 4];
      const int a = 128 + (x * 7 + y * 3) % 128;
      p[0] = static_cast<unsigned char>((x * 5) % a);
      p[1] = static_cast<unsigned char>((y * 3) % a);
      p[2] = static_cast<unsigned char>((x + y) % a);
      p[3] = static_cast<unsigned char>(a);
      if (bgra) std::swap(p[0], p[2]);  // the same picture, in the other order
    }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, bgra ? GL_RGBA : GL_RGBA8, kTexW, kTexH, 0, bgra ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE,
               px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

/// A grey picture in one byte a texel, its one channel read back as grey and opaque (as the
/// renderer keeps grey pictures).
GLuint greyPicture() {
  std::vector<unsigned char> px(static_cast<size_t>(kTexW) * kTexH);
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x) px[static_cast<size_t>(y) * kTexW + static_cast<size_t>(x)] = static_cast<unsigned char>((x * 5 + y * 3) % 256);
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kTexW, kTexH, 0, GL_RED, GL_UNSIGNED_BYTE, px.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

enum class Blend { None, Over, Add, Multiply };

struct Case {
  const Shader* shader;
  bool bgra;
  Blend blend;
  float turn;  // radians; a turned quad is two triangles, not an upright rectangle
  bool gradient = false;  // the vertex colour changes across the quad
  float uvTurn = 0;       // radians: an upright quad whose texture coordinates are turned
  bool nearest = false;   // the nearest texel instead of the linear filter's four (a sampler)
  bool grey = false;      // the grey picture in one byte a texel instead (bgra ignored)
  int tile = 0;           // pixels: the window in upright squares this big, each its own two triangles
  int strips = 0;         // instead: this many upright strips 48 pixels high, 80 apart (lines of text)
  bool drawEach = false;  // each strip in a draw of its own
};

/// The window covered by one quad (turned and enlarged to still cover it).
void quad(float turn, bool gradient, float uvTurn) {
  struct V {
    float x, y, u, v, r, g, b, a;
  };
  const float grow = turn != 0 ? 2.2f : 1.0f, c = std::cos(turn) * grow, s = std::sin(turn) * grow;
  const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  V v[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corner[i][0], y = corner[i][1];
    const float k = gradient ? 0.4f + 0.25f * static_cast<float>(i) * 0.5f : 0.9f;
    const float cu = std::cos(uvTurn), su = std::sin(uvTurn);
    const float tu = (x * cu - y * su) * 0.45f + 0.5f, tv = (x * su + y * cu) * 0.45f + 0.5f;
    v[i] = {x * c - y * s, x * s + y * c, tu, tv, 0.9f * k, 0.8f * k, 0.7f * k, k};
  }
  const V tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
  glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STREAM_DRAW);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(8));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(16));
  for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
}

struct ColourVertex {
  float x, y, u, v, r, g, b, a;
};

/// Hands the vertices to the bound buffer and its attributes; returns how many.
int upload(const std::vector<ColourVertex>& out) {
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(out.size() * sizeof(ColourVertex)), out.data(), GL_STREAM_DRAW);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ColourVertex), nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ColourVertex), reinterpret_cast<void*>(8));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ColourVertex), reinterpret_cast<void*>(16));
  for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
  return static_cast<int>(out.size());
}

/// The window in upright squares of `side` pixels, each two triangles with colours of its own
/// at its corners (a smooth ramp across the window), as pieces cut along tiles are drawn.
/// Returns the vertices drawn.
int tiles(int side) {
  std::vector<ColourVertex> out;
  auto at = [](float px, float py) {
    const float x = 2 * px / kW - 1, y = 2 * py / kH - 1;
    const float u = (x * 0.45f) + 0.5f, v = (y * 0.45f) + 0.5f;
    return ColourVertex{x, y, u, v, 0.3f + 0.5f * u, 0.2f + 0.6f * v, 0.5f, 0.9f};
  };
  for (int y = 0; y < kH; y += side)
    for (int x = 0; x < kW; x += side) {
      const float x1 = static_cast<float>(std::min(x + side, kW)), y1 = static_cast<float>(std::min(y + side, kH));
      const ColourVertex a = at(static_cast<float>(x), static_cast<float>(y)), b = at(x1, static_cast<float>(y)), c = at(x1, y1),
              d = at(static_cast<float>(x), y1);
      for (const ColourVertex& q : {a, b, c, a, c, d}) out.push_back(q);
    }
  return upload(out);
}

/// `n` upright strips 48 pixels high, 80 apart, across the window: lines of text. Returns the
/// vertices drawn.
int strips(int n) {
  std::vector<ColourVertex> out;
  auto at = [](float px, float py) {
    const float x = 2 * px / kW - 1, y = 2 * py / kH - 1;
    const float u = (x * 0.45f) + 0.5f, v = (y * 0.45f) + 0.5f;
    return ColourVertex{x, y, u, v, 0.9f, 0.9f, 0.9f, 0.9f};
  };
  for (int i = 0; i < n; ++i) {
    const float y = 20.0f + 80.0f * static_cast<float>(i), y1 = y + 48;
    const ColourVertex a = at(8, y), b = at(470, y), c = at(470, y1), d = at(8, y1);
    for (const ColourVertex& q : {a, b, c, a, c, d}) out.push_back(q);
  }
  return upload(out);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_pass_costs: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window* window = SDL_CreateWindow("pass costs", 0, 0, kW, kH, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bench_pass_costs: no GL 3.3 window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLuint rgba[3] = {picture(false), picture(false), picture(false)};
  const GLuint bgra[3] = {picture(true), picture(true), picture(true)};
  const GLuint grey[3] = {greyPicture(), greyPicture(), greyPicture()};

  const Case cases[] = {
      {&kColour, false, Blend::Over, 0},    {&kFetch, false, Blend::None, 0},      {&kFetch, false, Blend::Over, 0},
      {&kFetch, false, Blend::Add, 0},      {&kThree, false, Blend::None, 0},      {&kThree, false, Blend::Over, 0},
      {&kFetchOnly, false, Blend::Over, 0}, {&kFetchOnly, false, Blend::Add, 0},   {&kFetch, false, Blend::Over, 0.3f},
      {&kFetchUniform, false, Blend::Over, 0}, {&kFetchUniform, true, Blend::Over, 0},
      {&kFetchOnly, false, Blend::Over, 0.3f},
      {&kFetch, true, Blend::Over, 0},      {&kFetch, true, Blend::Add, 0},        {&kFetchOnly, true, Blend::Over, 0},
      {&kFetchOnly, true, Blend::Add, 0},   {&kFetch, true, Blend::Over, 0.3f},    {&kFetchOnly, true, Blend::Over, 0.3f},
      {&kColour, false, Blend::Over, 0.3f}, {&kColour, false, Blend::Over, 0.3f, true},
      {&kColour, false, Blend::Multiply, 0.3f, true}, {&kFetch, false, Blend::Multiply, 0.3f, true},
      {&kFetchOnly, false, Blend::Add, 0, false, 0.5f}, {&kFetchOnly, true, Blend::Add, 0, false, 0.5f},
      {&kFetchUniform, false, Blend::Add, 0, false, 0.5f}, {&kFetchUniform, true, Blend::Add, 0, false, 0.5f},
      {&kFetchUniform, false, Blend::Over, 0, false, 0.5f}, {&kFetchUniform, true, Blend::Over, 0, false, 0.5f},
      {&kFetch, false, Blend::Over, 0.3f, false, 0, true}, {&kFetch, false, Blend::Multiply, 0.3f, false, 0, true},
      {&kFetchUniform, true, Blend::Over, 0, false, 0, true},
      {&kFetchUniform, false, Blend::Add, 0}, {&kFetchUniform, true, Blend::Add, 0},
      {&kFetchUniform, false, Blend::Add, 0, false, 0, false, true},
      {&kFetchUniform, false, Blend::Add, 0.3f}, {&kFetchUniform, false, Blend::Add, 0.3f, false, 0, false, true},
      {&kFetch, false, Blend::Multiply, 0.3f, false, 0, false, true},
      {&kColour, false, Blend::Add, 0}, {&kColour, false, Blend::Add, 0, false, 0, false, false, 16},
      {&kColour, false, Blend::Add, 0, false, 0, false, false, 64},
      {&kFetch, false, Blend::Add, 0}, {&kFetch, false, Blend::Add, 0, false, 0, false, false, 16},
      {&kFetch, false, Blend::Add, 0, false, 0, true}, {&kFetch, false, Blend::Add, 0, false, 0, true, false, 16},
      {&kColour, false, Blend::Over, 0, false, 0, false, false, 0, 10, false},
      {&kColour, false, Blend::Over, 0, false, 0, false, false, 0, 10, true},
      {&kFetchUniform, true, Blend::Over, 0, false, 0, true, false, 0, 10, false},
      {&kFetchUniform, true, Blend::Over, 0, false, 0, true, false, 0, 10, true},
      {&kFetchUniform, false, Blend::Over, 0, false, 0, true, false, 0, 10, true},
  };
  GLuint nearest = 0;
  glGenSamplers(1, &nearest);
  glSamplerParameteri(nearest, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(nearest, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // What each RGBA case left in the window, to check its BGRA twin against: the fast path
  // is only worth its speed if it draws the same.
  std::map<std::string, std::vector<unsigned char>> drawn;
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("%d x %d window, %s, LP_NUM_THREADS=%s, %d frames a case (median)\n\n", kW, kH,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), threads ? threads : "(default)", kFrames);
  std::printf("| pixels | texture | blending | quad | ms a pass | largest difference from RGBA (levels) |\n"
              "|---|---|---|---|---|---|\n");
  for (const Case& c : cases) {
    GLuint p = program(*c.shader);
    for (int i = 0; i < 3; ++i) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      glBindTexture(GL_TEXTURE_2D, c.grey ? grey[i] : c.bgra ? bgra[i] : rgba[i]);
    }
    glBindSampler(0, c.nearest ? nearest : 0);
    int vertices = 6;
    if (c.strips > 0) vertices = strips(c.strips);
    else if (c.tile > 0) vertices = tiles(c.tile);
    else quad(c.turn, c.gradient, c.uvTurn);
    if (c.blend == Blend::None) glDisable(GL_BLEND);
    else glEnable(GL_BLEND);
    if (c.blend == Blend::Multiply) glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFunc(GL_ONE, c.blend == Blend::Add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    std::vector<double> ms;
    std::vector<unsigned char> px(static_cast<size_t>(kW) * kH * 4);
    for (int f = -3; f < kFrames; ++f) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glFinish();
      // One pass a frame: llvmpipe drops what a later opaque pass over a whole tile hides.
      const auto t0 = std::chrono::steady_clock::now();
      if (c.drawEach)
        for (int k = 0; k < vertices; k += 6) glDrawArrays(GL_TRIANGLES, k, 6);
      else
        glDrawArrays(GL_TRIANGLES, 0, vertices);
      glFinish();
      const auto t1 = std::chrono::steady_clock::now();
      if (f == kFrames - 1) glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
      SDL_GL_SwapWindow(window);
      if (f >= 0) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const char* blend = c.blend == Blend::None       ? "none"
                        : c.blend == Blend::Over     ? "over"
                        : c.blend == Blend::Multiply ? "multiplied"
                                                     : "added";
    const std::string texture = std::string(c.shader == &kColour ? (c.gradient ? "- (gradient)" : "-")
                                            : c.grey                ? "grey, 1 byte"
                                            : c.bgra                ? "BGRA"
                                                                    : "RGBA") +
                                (c.nearest ? ", nearest texel" : "");
    const std::string key = std::string(c.shader->name) + blend + (c.turn != 0 ? "turned" : "upright") + (c.gradient ? "g" : "") +
                            (c.uvTurn != 0 ? "u" : "") + (c.nearest ? "n" : "") + std::to_string(c.tile);
    std::string differs = "-";
    if (c.grey) {
      // another picture: nothing to compare with
    } else if (!c.bgra) {
      drawn[key] = px;
    } else if (drawn.count(key)) {
      int most = 0;
      const auto& ref = drawn[key];
      for (size_t i = 0; i < px.size(); ++i) most = std::max(most, std::abs(px[i] - ref[i]));
      differs = std::to_string(most);
    }
    std::printf("| %s | %s | %s | %s | %.2f | %s |\n", c.shader->name, texture.c_str(), blend,
                c.strips > 0 ? ("upright, " + std::to_string(c.strips) + " strips 48 pixels high (0.56 of the window)" +
                                (c.drawEach ? ", a draw each" : ", one draw")).c_str()
                : c.tile > 0 ? ("upright, in " + std::to_string(c.tile) + "-pixel squares, each its own corner colours").c_str()
                : c.turn != 0 ? "turned"
                : c.uvTurn != 0 ? "upright, picture turned inside"
                                : "upright",
                median(ms), differs.c_str());
    glDeleteProgram(p);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
