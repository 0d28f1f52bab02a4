#include "engine/render/batcher.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstddef>


namespace engine {

namespace {

/// The blend state of added runs whose colour is the blending's constant (flush()).
constexpr int kAddConstant = -4;

void applyBlend(BlendMode m) {
  // Premultiplied colours throughout. Add and multiply leave the target's alpha alone, so a
  // snapshot's texture keeps them additive / multiplicative when it is composited later.
  switch (m) {
    case BlendMode::Normal:
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Add:
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Multiply:  // dst × (src·a + 1 − a)
      glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Screen:  // 1 − (1 − src)(1 − dst)
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

void setAttribs() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto at = [](size_t off) { return reinterpret_cast<const void*>(off); };
  glEnableVertexAttribArray(kAttrPos);
  glVertexAttribPointer(kAttrPos, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
  glEnableVertexAttribArray(kAttrUvq);
  glVertexAttribPointer(kAttrUvq, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
  glEnableVertexAttribArray(kAttrColor);
  glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, r)));
  glEnableVertexAttribArray(kAttrColor2);
  glVertexAttribPointer(kAttrColor2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, r2)));
  glEnableVertexAttribArray(kAttrGrad);
  glVertexAttribPointer(kAttrGrad, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, gx)));
  glEnableVertexAttribArray(kAttrUvClamp);
  glVertexAttribPointer(kAttrUvClamp, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uMin)));
}

/// Binds a layer stack's program, uniforms and textures: its layers on units 0.., then masks.
/// Units that read through a sampler of their own are added to `samplerUnits`.
void useStack(const StackProgram& sp, const LayerStack& st, const MaskState& ms, int targetW, int targetH,
              unsigned& samplerUnits) {
  glUseProgram(sp.id);
  glUniform4f(sp.proj, 2.0f / static_cast<float>(targetW), -2.0f / static_cast<float>(targetH), -1.0f, 1.0f);
  float lu[3 * kMaxStackLayers], lv[3 * kMaxStackLayers], rect[4 * kMaxStackLayers], box[4 * kMaxStackLayers],
      col[4 * kMaxStackLayers];
  for (int i = 0; i < st.count; ++i) {
    const LayerStack::Layer& l = st.layers[i];
    std::copy_n(l.u, 3, lu + 3 * i);
    std::copy_n(l.v, 3, lv + 3 * i);
    std::copy_n(l.rect, 4, rect + 4 * i);
    std::copy_n(l.box, 4, box + 4 * i);
    std::copy_n(l.color, 4, col + 4 * i);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    glBindTexture(GL_TEXTURE_2D, l.tex);
    const unsigned bit = 1u << i;
    if (l.sampler || (samplerUnits & bit)) glBindSampler(static_cast<GLuint>(i), l.sampler);
    samplerUnits = l.sampler ? samplerUnits | bit : samplerUnits & ~bit;
  }
  glUniform3fv(sp.lu, st.count, lu);
  glUniform3fv(sp.lv, st.count, lv);
  glUniform4fv(sp.rect, st.count, rect);
  glUniform4fv(sp.box, st.count, box);
  glUniform4fv(sp.color, st.count, col);
  for (int i = 0; i < ms.count; ++i) {
    const MaskState::Slot& s = ms.slots[i];
    glUniform3fv(sp.maskU[i], 1, s.u);
    glUniform3fv(sp.maskV[i], 1, s.v);
    glUniform2f(sp.maskClamp[i], s.clampX, s.clampY);
    const GLuint unit = static_cast<GLuint>(st.count + i);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, s.tex);
    if (samplerUnits & (1u << unit)) {
      glBindSampler(unit, 0);
      samplerUnits &= ~(1u << unit);
    }
  }
}

}  // namespace

Batcher::~Batcher() { release(); }

bool Batcher::init() {
  release();
  glGenBuffers(kVertexBuffers, vbos_);
  if (epoxy_gl_version() >= 30) glGenVertexArrays(1, &vao_);
  return vbos_[kVertexBuffers - 1] != 0;
}

void Batcher::release() {
  if (vbos_[0]) glDeleteBuffers(kVertexBuffers, vbos_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  std::fill(std::begin(vbos_), std::end(vbos_), 0u);
  std::fill(std::begin(vboBytes_), std::end(vboBytes_), size_t{0});
  vao_ = 0;
}

void Batcher::begin(int w, int h, Color clear) {
  verts_.clear();
  cmds_.clear();
  replace_ = false;
  alphaOnly_ = false;
  sampler_ = 0;
  frameBatches_ = false;
  masks_.clear();
  masks_.push_back(MaskState{});
  stacks_.clear();
  stacks_.push_back(LayerStack{});
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &defaultFbo_);  // SDL's surface need not be 0
  Command c;
  c.type = Command::Type::Push;
  c.tex = static_cast<GLuint>(defaultFbo_);
  c.w = w;
  c.h = h;
  c.clear = clear;
  cmds_.push_back(c);
}

int Batcher::addMaskState(const MaskState& m) {
  masks_.push_back(m);
  return static_cast<int>(masks_.size()) - 1;
}

void Batcher::pushTarget(GLuint fbo, int w, int h, Color clear) {
  Command c;
  c.type = Command::Type::Push;
  c.tex = fbo;
  c.w = w;
  c.h = h;
  c.clear = clear;
  cmds_.push_back(c);
}

void Batcher::popTarget() {
  Command c;
  c.type = Command::Type::Pop;
  cmds_.push_back(c);
}

int Batcher::addStack(const LayerStack& s) {
  stacks_.push_back(s);
  return static_cast<int>(stacks_.size()) - 1;
}

Vertex* Batcher::reserve(GLuint tex, BlendMode blend, int mask, const PixelRect& clip, int n, int stack) {
  const int first = static_cast<int>(verts_.size());
  // Whole groups of six vertices: the rasteriser pairs a draw's triangles into rectangles
  // only six vertices at a time from its start, so one lone triangle (a cut piece) would
  // shift every quad after it. The rest is a triangle of one point, which draws nothing.
  const int padded = (n + 5) / 6 * 6;
  if (stack) tex = 0;
  const GLuint sampler = stack ? 0 : sampler_;
  Command* last = cmds_.empty() ? nullptr : &cmds_.back();
  if (last && last->type == Command::Type::Draw && last->tex == tex && last->blend == blend && last->mask == mask &&
      last->clip == clip && last->replace == replace_ && last->alphaOnly == alphaOnly_ && last->stack == stack &&
      last->sampler == sampler) {
    last->count += padded;
  } else {
    Command c;
    c.tex = tex;
    c.blend = blend;
    c.replace = replace_;
    c.alphaOnly = alphaOnly_;
    c.sampler = sampler;
    c.mask = mask;
    c.stack = stack;
    c.clip = clip;
    c.first = first;
    c.count = padded;
    cmds_.push_back(c);
  }
  Vertex none{};
  none.q = 1;
  none.uMin = none.vMin = -kNoUvClamp;
  none.uMax = none.vMax = kNoUvClamp;
  verts_.resize(verts_.size() + static_cast<size_t>(padded), none);
  return verts_.data() + first;
}

void Batcher::squareUp(const Command& c) {
  for (int i = c.first; i + 6 <= c.first + c.count; i += 6) rectangles_ += BinPlan::squareUp(verts_.data() + i);
}

void Batcher::placeStackCoords(const Command& c) {
  const LayerStack& st = stacks_[static_cast<size_t>(c.stack)];
  const MaskState& ms = masks_[static_cast<size_t>(c.mask)];
  if (!stackCoordsInVertices(st.count, ms.count)) return;  // the program makes them
  for (int i = c.first, e = c.first + c.count; i < e; ++i) {
    Vertex& v = verts_[static_cast<size_t>(i)];
    int slot = 0;
    auto place = [&](const float* row) { BinPlan::setStackCoord(v, slot++, row[0] * v.x + row[1] * v.y + row[2]); };
    for (int l = 0; l < st.count; ++l) {
      place(st.layers[l].u);
      place(st.layers[l].v);
    }
    for (int m = 0; m < ms.count; ++m) {
      place(ms.slots[m].u);
      place(ms.slots[m].v);
    }
  }
  if (!squaresUp(c.stack, c.mask)) return;
  const int coords = 2 * (st.count + ms.count);
  for (int i = c.first; i + 6 <= c.first + c.count; i += 6) rectangles_ += BinPlan::squareUpStack(verts_.data() + i, coords);
}

void Batcher::chooseForm(Command& c) const {
  // One look at the vertices for both: an open box and no gradient, and affine coordinates too.
  bool open = c.stack == 0, affine = open;
  for (int i = c.first, e = c.first + c.count; i < e && open; ++i) {
    const Vertex& v = verts_[static_cast<size_t>(i)];
    open = v.gOuter <= 0 && v.uMin <= -kNoUvClamp && v.vMin <= -kNoUvClamp && v.uMax >= kNoUvClamp && v.vMax >= kNoUvClamp;
    affine = affine && v.q == 1;
  }
  c.plain = open && affine;
  c.projective = open && !affine;
}

void Batcher::arrangeScreen(size_t from, int targetW, int targetH) {
  if (from >= order_.size()) return;
  const size_t n = order_.size() - from;
  plan_.resize(targetW, targetH);
  if (uses_.size() < n) uses_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Command& c = cmds_[static_cast<size_t>(order_[from + i])];
    // Stacks and masks make coordinates in the vertex program, which the rasteriser's exact
    // test for rectangles cannot count on: their triangles count with all their edges.
    const bool own = c.stack == 0 && masks_[static_cast<size_t>(c.mask)].count == 0;
    plan_.use(verts_.data() + c.first, c.count, own, own && c.plain, uses_[i]);
  }

  // The opening additive draws commute (each adds a value of its own, clamped once), so the
  // ones that cross no bin go first and the turned ones (dust, streaks) after them; among
  // those, the ones with much drawn the fast way first: each can then take a batch of its own.
  size_t open = 0;
  auto cmd = [this](int index) -> const Command& { return cmds_[static_cast<size_t>(index)]; };
  while (open < n && cmd(order_[from + open]).replace) ++open;
  size_t end = open;
  while (end < n && cmd(order_[from + end]).blend == BlendMode::Add && cmd(order_[from + end]).stack == 0 &&
         !cmd(order_[from + end]).replace)
    ++end;
  sequence_.resize(n);
  for (size_t i = 0; i < n; ++i) sequence_[i] = i;
  std::stable_sort(sequence_.begin() + static_cast<std::ptrdiff_t>(open),
                   sequence_.begin() + static_cast<std::ptrdiff_t>(end), [this](size_t a, size_t b) {
                     const BinPlan::Use &ua = uses_[a], &ub = uses_[b];
                     if (ua.crosses != ub.crosses) return !ua.crosses;
                     return ua.crosses && ua.fastPixels > ub.fastPixels;
                   });

  // A new batch wherever joining the draw to the current one would send more of the screen
  // the slow way than a batch costs.
  const double worth = kBatchShare * static_cast<double>(targetW) * static_cast<double>(targetH);
  arranged_.assign(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(from));
  for (size_t k = 0; k < n; ++k) {
    const BinPlan::Use& u = uses_[sequence_[k]];
    if (k > 0 && plan_.loss(u) > worth) {
      arranged_.push_back(kBreak);
      plan_.begin();
    }
    plan_.join(u);
    arranged_.push_back(order_[from + sequence_[k]]);
  }
  order_.swap(arranged_);
}

void Batcher::bindTarget(const Target& t) {
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, t.w, t.h);
}

int Batcher::flush(ShaderPrograms& programs, const StackPrograms& stackPrograms) {
  rectangles_ = 0;
  fetchOnlyDraws_ = 0;
  for (Command& c : cmds_) {
    if (c.type != Command::Type::Draw) continue;
    if (c.stack > 0) {
      placeStackCoords(c);
      continue;
    }
    chooseForm(c);  // squaring up keeps it: it moves points and coordinates only
    if (binBatches_ && c.plain && masks_[static_cast<size_t>(c.mask)].count == 0) squareUp(c);
  }
  if (vao_) glBindVertexArray(vao_);
  // The buffers take turns and keep their stores: a fresh store each frame cost the driver a
  // new mapping of some 400 KB, its page faults and its unmapping. The driver may still read
  // the last frames' vertices; the one written now was drawn from kVertexBuffers frames ago,
  // which the window's fences have seen finish (else the driver waits for it).
  const int b = nextVbo_;
  nextVbo_ = (nextVbo_ + 1) % kVertexBuffers;
  glBindBuffer(GL_ARRAY_BUFFER, vbos_[b]);
  const size_t bytes = verts_.size() * sizeof(Vertex);
  if (bytes > vboBytes_[b]) {
    vboBytes_[b] = std::max(bytes + bytes / 4, size_t{64} * 1024);  // room for the frames to come
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_[b]), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts_.data());
  setAttribs();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // mirrored objects turn their triangles round
  glEnable(GL_BLEND);
  glEnable(GL_SCISSOR_TEST);

  targets_.clear();
  int draws = 0;
  const Program* prog = nullptr;
  unsigned targetSerial = 0;
  unsigned progSerial[ShaderPrograms::kForms * (kMaxMasks + 1)];  // target each program's projection is for
  int progMaskState[ShaderPrograms::kForms * (kMaxMasks + 1)];    // mask state whose uniforms each program holds
  std::fill(std::begin(progSerial), std::end(progSerial), ~0u);
  std::fill(std::begin(progMaskState), std::end(progMaskState), -1);
  GLuint boundTex[kMaxMasks + 1] = {0, 0, 0, 0};
  GLuint boundSampler = 0;  // on unit 0
  unsigned stackSamplers = 0;  // units a stack's layers left a sampler of their own on
  int blend = -1;
  PixelRect scissor{-1, -1, -1, -1};

  // Offscreen passes go first, right after the screen's clear: nothing in them depends on the
  // screen, and a software rasteriser that must finish a pass before its texture is sampled
  // then waits for that pass alone, not for all the screen drew before it.
  order_.clear();
  blocks_.clear();
  int depth = 0;
  for (size_t i = 0; i < cmds_.size(); ++i) {
    const Command::Type type = cmds_[i].type;
    if (type == Command::Type::Push) ++depth;
    (depth >= 2 ? blocks_ : order_).push_back(static_cast<int>(i));
    if (type == Command::Type::Pop) --depth;
  }
  if (!order_.empty()) order_.insert(order_.begin() + 1, blocks_.begin(), blocks_.end());
  if (binBatches_ && frameBatches_ && !cmds_.empty()) arrangeScreen(1 + blocks_.size(), cmds_[0].w, cmds_[0].h);

  for (const int index : order_) {
    if (index == kBreak) {
      glFlush();
      continue;
    }
    const Command& c = cmds_[static_cast<size_t>(index)];
    if (c.type == Command::Type::Push || c.type == Command::Type::Pop) {
      if (c.type == Command::Type::Push) targets_.push_back({c.tex, c.w, c.h});
      else if (!targets_.empty()) targets_.pop_back();
      if (targets_.empty()) break;
      if (blend <= -2) {  // a clear must reach every channel
        glEnable(GL_BLEND);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        blend = -1;
      }
      bindTarget(targets_.back());
      ++targetSerial;
      scissor = {-1, -1, -1, -1};
      if (c.type == Command::Type::Push) {
        glDisable(GL_SCISSOR_TEST);
        const Color k = c.clear;
        glClearColor(k.r * k.a, k.g * k.a, k.b * k.a, k.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
      }
      continue;
    }
    if (c.count <= 0 || targets_.empty()) continue;
    const MaskState& ms = masks_[static_cast<size_t>(c.mask)];
    const Target& t = targets_.back();
    bool uniformColour = false;
    GLint uniformAt = -1;
    if (c.stack > 0) {  // a layer stack: its own program, its layers on units 0.., masks after them
      const LayerStack& st = stacks_[static_cast<size_t>(c.stack)];
      const StackProgram* sp = stackPrograms.find(stackKey(st, ms.count));
      if (!sp) continue;  // prepared by the renderer before it recorded the draw
      if (boundSampler) {  // a stack's layers read through their textures' own
        glBindSampler(0, 0);
        boundSampler = 0;
      }
      useStack(*sp, st, ms, t.w, t.h, stackSamplers);
      prog = nullptr;
      // Units and programs are the regular draws' again from here: bind anew.
      std::fill(std::begin(boundTex), std::end(boundTex), ~0u);
      std::fill(std::begin(progSerial), std::end(progSerial), ~0u);
      std::fill(std::begin(progMaskState), std::end(progMaskState), -1);
    } else {
      for (GLuint unit = 0; stackSamplers; ++unit, stackSamplers >>= 1)
        if (stackSamplers & 1u) glBindSampler(unit, 0);
      const bool plain = c.plain;
      const bool colour = plain && white_ != 0 && c.tex == white_;
      uniformColour = binBatches_ && plain && !colour && ms.count == 0;
      const Program& p = programs.forMasks(ms.count, plain, colour, uniformColour, c.projective);
      if (!p.id) continue;  // reported when it failed to compile
      const int slot = ShaderPrograms::slot(ms.count, plain, colour, uniformColour, c.projective);
      uniformAt = p.color;
      if (&p != prog) {
        glUseProgram(p.id);
        prog = &p;
      }
      if (progSerial[slot] != targetSerial) {
        glUniform4f(p.proj, 2.0f / static_cast<float>(t.w), -2.0f / static_cast<float>(t.h), -1.0f, 1.0f);
        progSerial[slot] = targetSerial;
      }
      if (progMaskState[slot] != c.mask) {
        for (int i = 0; i < ms.count; ++i) {
          const MaskState::Slot& s = ms.slots[i];
          glUniform3fv(p.maskU[i], 1, s.u);
          glUniform3fv(p.maskV[i], 1, s.v);
          glUniform2f(p.maskClamp[i], s.clampX, s.clampY);
        }
        progMaskState[slot] = c.mask;
      }
      for (int i = 0; i < ms.count; ++i) {
        const GLuint mt = ms.slots[i].tex;
        if (boundTex[1 + i] != mt) {
          glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(i));
          glBindTexture(GL_TEXTURE_2D, mt);
          boundTex[1 + i] = mt;
        }
      }
      if (boundTex[0] != c.tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, c.tex);
        boundTex[0] = c.tex;
      }
      if (boundSampler != c.sampler) {
        glBindSampler(0, c.sampler);
        boundSampler = c.sampler;
      }
    }
    const int wantBlend = c.replace ? -2 : c.alphaOnly ? -3 : static_cast<int>(c.blend);
    auto setBlend = [&](int want) {
      if (blend == want) return;
      if (want == -2 || want == -3) {  // replace: the colour is written, the alpha (opaque) stays
        const GLboolean colour = want == -3 ? GL_FALSE : GL_TRUE;
        glDisable(GL_BLEND);
        glColorMask(colour, colour, colour, want == -3 ? GL_TRUE : GL_FALSE);
      } else {
        if (blend < 0 && blend != kAddConstant) {
          glEnable(GL_BLEND);
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        if (want == kAddConstant) glBlendFuncSeparate(GL_CONSTANT_COLOR, GL_ONE, GL_ZERO, GL_ONE);  // the colour times the blend's
        else applyBlend(static_cast<BlendMode>(want));
      }
      blend = want;
    };
    setBlend(wantBlend);
    if (!(scissor == c.clip)) {
      // Pixels y down → GL's bottom-left origin; the projection flips every target alike.
      const int x0 = static_cast<int>(std::floor(c.clip.x0)), x1 = static_cast<int>(std::ceil(c.clip.x1));
      const int y0 = static_cast<int>(std::floor(c.clip.y0)), y1 = static_cast<int>(std::ceil(c.clip.y1));
      glScissor(x0, t.h - y1, x1 - x0, y1 - y0);
      scissor = c.clip;
    }
    if (!uniformColour) {
      glDrawArrays(GL_TRIANGLES, c.first, c.count);
      ++draws;
      continue;
    }
    // One draw a run of triangles of one colour (a picture's pieces share theirs); the
    // padding's point triangles go with any run, so runs keep their groups of six. Runs in
    // white take the program that only fetches, and so do added runs, their colour put in
    // the blending instead (llvmpipe's fast path draws a fetch alone in half the time of one
    // times a colour, even a colour of one).
    const Program* uniformProg = prog;
    // A replaced run lies on the opaque black clear, where adding it gives what replacing does.
    const bool added = blendConstants_ && !c.alphaOnly && (c.blend == BlendMode::Add || c.replace);
    for (int i = c.first, e = c.first + c.count; i < e;) {
      const Vertex& v = verts_[static_cast<size_t>(i)];
      auto fits = [this, &v](int t) {
        const Vertex *a = &verts_[static_cast<size_t>(t)], *b = a + 1, *d = a + 2;
        if (a->x == b->x && a->x == d->x && a->y == b->y && a->y == d->y) return true;  // draws nothing
        for (const Vertex* w : {a, b, d})
          if (!(w->r == v.r && w->g == v.g && w->b == v.b && w->a == v.a)) return false;
        return true;
      };
      int j = i + 3;
      while (j < e && fits(j)) j += 3;
      const bool white = v.r == 1 && v.g == 1 && v.b == 1 && v.a == 1;
      const Program* p = (white && blendConstants_) || added ? &programs.fetchOnly() : uniformProg;
      if (!p->id) p = uniformProg;  // did not compile: the colour goes in the program
      if (p != prog) {
        glUseProgram(p->id);
        prog = p;
      }
      if (p != uniformProg && progSerial[ShaderPrograms::kFetchOnlySlot] != targetSerial) {
        glUniform4f(p->proj, 2.0f / static_cast<float>(t.w), -2.0f / static_cast<float>(t.h), -1.0f, 1.0f);
        progSerial[ShaderPrograms::kFetchOnlySlot] = targetSerial;
      }
      const bool constant = added && p != uniformProg && !white;
      if (p == uniformProg) glUniform4f(uniformAt, v.r, v.g, v.b, v.a);
      if (constant) glBlendColor(v.r, v.g, v.b, v.a);
      setBlend(constant ? kAddConstant : wantBlend);
      glDrawArrays(GL_TRIANGLES, i, j - i);
      ++draws;
      if (p != uniformProg) ++fetchOnlyDraws_;
      i = j;
    }
  }
  if (boundSampler) glBindSampler(0, 0);
  for (GLuint unit = 0; stackSamplers; ++unit, stackSamplers >>= 1)
    if (stackSamplers & 1u) glBindSampler(unit, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(defaultFbo_));
  return draws;
}

}  // namespace engine
