/*
 * Builds shader programs that blend a stack of layers in one fragment shader, and caches them by a
 * 64-bit key. stackKey packs what the generated code depends on into the key; vertexSource and
 * fragmentSource work from the key's fields, so a new feature that changes the GLSL needs its own
 * bits there. prepare() compiles a program or marks it as used in this frame, find() merely looks
 * it up, and endFrame() deletes those that prepare() has not asked for lately.
 */
#include "engine/render/layer_stack.h"

#include <string>

#include "engine/render/batcher.h"
#include "engine/system/console.h"

namespace engine {

namespace {

// Key: six bits a layer (blend, rect test, box clamp, source), then the layer and mask counts.
constexpr int kLayerBits = 6;
// Above the layers come four bits of layer count, two of mask count and one flag. With 7 bits on
// top of 6 a layer, 64 bits hold at most 9 layers (54 + 7 = 61).
constexpr int kCountShift = kLayerBits * kMaxStackLayers;
int layersOf(uint64_t key) { return static_cast<int>((key >> kCountShift) & 0xF); }
int masksOf(uint64_t key) { return static_cast<int>((key >> (kCountShift + 4)) & 0x3); }
constexpr int kEachLayerBit = kCountShift + 6;
bool masksEachLayer(uint64_t key) { return ((key >> kEachLayerBit) & 1) != 0; }
uint64_t layerBits(uint64_t key, int i) { return (key >> (kLayerBits * i)) & 0x3F; }
// Blend modes have two bits, so their values must stay within 0..3; a larger one would spill into
// the rect test's bit.
BlendMode blendOf(uint64_t key, int i) { return static_cast<BlendMode>(layerBits(key, i) & 0x3); }
bool testsRect(uint64_t key, int i) { return (layerBits(key, i) & 0x4) != 0; }
bool clampsBox(uint64_t key, int i) { return (layerBits(key, i) & 0x8) != 0; }
LayerStack::Source sourceOf(uint64_t key, int i) { return static_cast<LayerStack::Source>(layerBits(key, i) >> 4); }
bool rides(uint64_t key, int i) {
  const LayerStack::Source k = sourceOf(key, i);
  return k == LayerStack::Source::RiderAlpha || k == LayerStack::Source::RiderGrey;
}

// Coordinate slots of a stack's vertex, as the vertex program reads them (BinPlan::setStackCoord).
const char* const kCoordSlotNames[kStackCoordSlots] = {
    "a_uvq.x",  "a_uvq.y",  "a_uvq.z",  "a_color2.x", "a_color2.y", "a_color2.z", "a_color2.w", "a_grad.x",
    "a_grad.y", "a_grad.z", "a_grad.w", "a_uvClamp.x", "a_uvClamp.y", "a_uvClamp.z", "a_uvClamp.w"};

std::string vertexSource(int layers, int masks) {
  if (stackCoordsInVertices(layers, masks)) {
    std::string s = "#define LAYERS " + std::to_string(layers) + "\n#define MASKS " + std::to_string(masks) + "\n";
    s += R"(
VIN vec2 a_pos;
VIN vec4 a_color;
VIN vec3 a_uvq;
VIN vec4 a_color2;
VIN vec4 a_grad;
VIN vec4 a_uvClamp;
uniform vec4 u_proj;
VOUT vec2 v_l[LAYERS];
VOUT vec4 v_color;
#if MASKS > 0
VOUT vec2 v_mask[MASKS];
#endif
void main() {
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
  v_color = a_color;
)";
    // Layers take their slots first, then masks, two each: layer 0 reads a_uvq.x and a_uvq.y,
    // layer 1 a_uvq.z and a_color2.x. The 15 names suffice for 7 pairs, so stackCoordsInVertices
    // must not accept more layers and masks together.
    int slot = 0;
    auto pair = [&](const std::string& to) {
      const std::string u = kCoordSlotNames[slot++];
      const std::string v = kCoordSlotNames[slot++];
      s += "  " + to + " = vec2(" + u + ", " + v + ");\n";
    };
    for (int i = 0; i < layers; ++i) pair("v_l[" + std::to_string(i) + "]");
    for (int i = 0; i < masks; ++i) pair("v_mask[" + std::to_string(i) + "]");
    return s + "}\n";
  }
  // Here the texture coordinates come from uniforms instead: u_lu and u_lv hold the rows of an
  // affine map from the position, applied as a dot product with (x, y, 1).
  std::string s = R"(
VIN vec2 a_pos;
VIN vec4 a_color;
uniform vec4 u_proj;
uniform vec3 u_lu[LAYERS];
uniform vec3 u_lv[LAYERS];
VOUT vec2 v_l[LAYERS];
VOUT vec4 v_color;
void main() {
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
  vec3 p = vec3(a_pos, 1.0);
  for (int i = 0; i < LAYERS; ++i) v_l[i] = vec2(dot(u_lu[i], p), dot(u_lv[i], p));
  v_color = a_color;
#if MASKS > 0
  passMasks(p);
#endif
}
)";
  return "#define LAYERS " + std::to_string(layers) + "\n#define MASKS " + std::to_string(masks) + "\n" +
         shader_source::kMasksVertex + s;
}

std::string fragmentSource(uint64_t key) {
  const int layers = layersOf(key), masks = masksOf(key);
  std::string s = "#define LAYERS " + std::to_string(layers) + "\n#define MASKS " + std::to_string(masks) + "\n";
  s += shader_source::kMasksFragment;
  s += R"(
uniform vec4 u_rect[LAYERS];
uniform vec4 u_box[LAYERS];
uniform vec4 u_col[LAYERS];
FIN vec2 v_l[LAYERS];
FIN vec4 v_color;
)";
  for (int i = 0; i < layers; ++i) s += "uniform sampler2D u_t" + std::to_string(i) + ";\n";
  for (int i = 0; i < masks; ++i) s += "uniform sampler2D u_m" + std::to_string(i) + ";\n";
  // acc starts clear, so a Multiply layer at the bottom of the stack yields black without alpha.
  s += "void main() {\n  vec4 acc = vec4(0.0);\n  vec4 s;\n  vec2 uv;\n  vec4 r;\n";
  // Each rider's host, paired as brackets are; the hosts are fetched first, as their riders
  // come before them.
  int hostOf[kMaxStackLayers];
  // A host closes the latest rider still open. With riders at 0 and 1 and hosts at 2 and 3, layer
  // 2 serves rider 1 and layer 3 serves rider 0.
  int open[kMaxStackLayers], pending = 0;
  for (int i = 0; i < layers; ++i) {
    hostOf[i] = -1;
    if (rides(key, i)) open[pending++] = i;
    else if (sourceOf(key, i) == LayerStack::Source::Host && pending > 0) hostOf[open[--pending]] = i;
  }
  // Masking each layer differs from masking the result. An opaque black Multiply over opaque white
  // at mask 0.5 gives 0.5 * 0.5 = 0.25 when done by layer, but 0 when the finished stack is
  // masked.
  const bool each = masksEachLayer(key) && masks > 0;
  if (each) {
    s += "  float m = 1.0;\n";
    for (int i = 0; i < masks; ++i) {
      const std::string k = std::to_string(i);
      s += "  m *= maskValue(u_m" + k + ", v_mask[" + k + "], u_maskClamp[" + k + "]);\n";
    }
  }
  for (int i = 0; i < layers; ++i) {
    // The texel is kept as fetched, before tint, rect test and mask, because the rider needs its
    // plain alpha.
    if (sourceOf(key, i) != LayerStack::Source::Host) continue;
    const std::string k = std::to_string(i);
    s += "  uv = v_l[" + k + "];\n";
    if (clampsBox(key, i)) s += "  uv = clamp(uv, u_box[" + k + "].xy, u_box[" + k + "].zw);\n";
    s += "  vec4 f" + k + " = TEX(u_t" + k + ", uv);\n";
  }
  for (int i = 0; i < layers; ++i) {
    const std::string k = std::to_string(i);
    // Outside its picture a layer adds nothing: a premultiplied 0 leaves every blend unchanged.
    switch (sourceOf(key, i)) {
      case LayerStack::Source::Own:
        s += "  uv = v_l[" + k + "];\n";
        if (clampsBox(key, i)) s += "  uv = clamp(uv, u_box[" + k + "].xy, u_box[" + k + "].zw);\n";
        s += "  s = TEX(u_t" + k + ", uv) * u_col[" + k + "];\n";
        break;
      case LayerStack::Source::Host: s += "  s = vec4(f" + k + ".rgb, 1.0) * u_col[" + k + "];\n"; break;
      case LayerStack::Source::RiderAlpha:
      case LayerStack::Source::RiderGrey: {
        // A rider without a host draws nothing (stackKey never makes one).
        const std::string f = hostOf[i] >= 0 ? "f" + std::to_string(hostOf[i]) + ".a" : "0.0";
        s += sourceOf(key, i) == LayerStack::Source::RiderAlpha ? "  s = vec4(" + f + ") * u_col[" + k + "];\n"
                                                                : "  s = vec4(vec3(" + f + "), 1.0) * u_col[" + k + "];\n";
        break;
      }
    }
    if (testsRect(key, i) && !rides(key, i)) {
      // uv is read afresh because the box clamp may have pulled an outside sample in. The test is
      // half open: uv.x equal to r.x counts as inside, equal to r.z as outside.
      s += "  uv = v_l[" + k + "];\n  r = u_rect[" + k + "];\n";
      s += "  s *= step(r.x, uv.x) * (1.0 - step(r.z, uv.x)) * step(r.y, uv.y) * (1.0 - step(r.w, uv.y));\n";
    }
    if (each) s += "  s *= m;\n";
    // The target's blend equations (batcher.cpp), clamped as an 8-bit target would be.
    switch (blendOf(key, i)) {
      case BlendMode::Normal: s += "  acc = s + acc * (1.0 - s.a);\n"; break;
      // Add and Multiply leave acc.a as it was. In Multiply a premultiplied 0.2 with alpha 0.5
      // scales the colour by 0.2 + 0.5 = 0.7, and a clear texel scales it by 1.
      case BlendMode::Add: s += "  acc.rgb = min(acc.rgb + s.rgb, vec3(1.0));\n"; break;
      case BlendMode::Multiply: s += "  acc.rgb = acc.rgb * (s.rgb + vec3(1.0 - s.a));\n"; break;
      case BlendMode::Screen:
        s += "  acc = vec4(s.rgb + acc.rgb * (vec3(1.0) - s.rgb), s.a + acc.a * (1.0 - s.a));\n";
        break;
    }
  }
  s += "  vec4 o = acc * v_color;\n";
  for (int i = 0; i < masks && !each; ++i) {
    const std::string k = std::to_string(i);
    s += "  o *= maskValue(u_m" + k + ", v_mask[" + k + "], u_maskClamp[" + k + "]);\n";
  }
  s += "  fragColor = o;\n}\n";
  return s;
}

}  // namespace

uint64_t stackKey(const LayerStack& stack, int masks) {
  uint64_t key = static_cast<uint64_t>(stack.count) << kCountShift | static_cast<uint64_t>(masks) << (kCountShift + 4) |
                 static_cast<uint64_t>(stack.maskEachLayer && masks > 0) << kEachLayerBit;
  for (int i = 0; i < stack.count; ++i) {
    const LayerStack::Layer& l = stack.layers[i];
    // The two test bits are set when a test is needed. Riders get neither, so riders that differ
    // just in covers or box share a program. Blend value 1, covering, with a closed box and source
    // value 0 gives 1 + 8 = 9.
    const uint64_t bits = static_cast<uint64_t>(l.blend) | (l.covers || l.rides() ? 0u : 4u) |
                          (l.openBox() || l.rides() ? 0u : 8u) | static_cast<uint64_t>(l.source) << 4;
    key |= bits << (kLayerBits * i);
  }
  return key;
}

StackPrograms::~StackPrograms() { release(); }

// Needs the context that made the programs to be current. Clearing failed_ as well lets stacks
// that failed before be tried again.
void StackPrograms::release() {
  for (auto& [key, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
  programs_.clear();
  used_.clear();
  failed_.clear();
}

// Does not count as use: a stack that is drawn but no longer prepared still ages out. Do not keep
// the pointer past endFrame() or release(), which may erase the entry.
const StackProgram* StackPrograms::find(uint64_t key) const {
  const auto it = programs_.find(key);
  return it == programs_.end() ? nullptr : &it->second;
}

void StackPrograms::endFrame(unsigned frame) {
  for (auto it = programs_.begin(); it != programs_.end();) {
    if (frame - used_[it->first] > kStackProgramIdleFrames) {
      glDeleteProgram(it->second.id);
      // used_ must be erased first, while the iterator still gives the key.
      used_.erase(it->first);
      it = programs_.erase(it);
    } else {
      ++it;
    }
  }
}

bool StackPrograms::prepare(Console& console, uint64_t key, unsigned frame) {
  if (programs_.count(key)) {
    used_[key] = frame;
    return true;
  }
  // A failed build is remembered, so the compiler is not run for it again until release().
  // Reaching the limit below is not recorded, so the stack can be built once endFrame() has freed
  // a place.
  if (failed_.count(key)) return false;
  // Each program costs the driver's compiler a moment and its code memory; stacks beyond
  // these are drawn layer by layer.
  if (programs_.size() >= kMaxStackPrograms) return false;
  const int layers = layersOf(key), masks = masksOf(key);
  const std::string head = shader_source::header() + shader_source::kCompat;
  GLuint vs = shader_source::compile(console, GL_VERTEX_SHADER, head + vertexSource(layers, masks));
  GLuint fs = shader_source::compile(console, GL_FRAGMENT_SHADER, head + fragmentSource(key));
  GLuint id = 0;
  if (vs && fs) {
    id = shader_source::link(console, vs, fs, shader_source::bindVertexAttribs);
  } else {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
  }
  if (!id) {
    failed_[key] = true;
    return false;
  }
  StackProgram p;
  // A uniform the program does not use has location -1, which glUniform calls ignore; this happens
  // to u_lu and u_lv when the coordinates come in the vertices.
  p.id = id;
  p.proj = glGetUniformLocation(id, "u_proj");
  p.lu = glGetUniformLocation(id, "u_lu");
  p.lv = glGetUniformLocation(id, "u_lv");
  p.rect = glGetUniformLocation(id, "u_rect");
  p.box = glGetUniformLocation(id, "u_box");
  p.color = glGetUniformLocation(id, "u_col");
  // Sampler units are stored in the program, so setting them once is enough. Masks follow the
  // layers: with 3 layers and 2 masks, the masks read units 3 and 4, and drawing must bind
  // textures to match.
  glUseProgram(id);
  for (int i = 0; i < layers; ++i)
    glUniform1i(glGetUniformLocation(id, ("u_t" + std::to_string(i)).c_str()), i);
  for (int i = 0; i < masks; ++i) {
    const std::string k = std::to_string(i);
    glUniform1i(glGetUniformLocation(id, ("u_m" + k).c_str()), layers + i);
    p.maskU[i] = glGetUniformLocation(id, ("u_maskU[" + k + "]").c_str());
    p.maskV[i] = glGetUniformLocation(id, ("u_maskV[" + k + "]").c_str());
    p.maskClamp[i] = glGetUniformLocation(id, ("u_maskClamp[" + k + "]").c_str());
  }
  // No program is left bound, so the caller has to bind its own again before drawing.
  glUseProgram(0);
  programs_[key] = p;
  used_[key] = frame;
  return true;
}

}  // namespace engine
