/*
 * Opens an SDL window with a GL context and paces the frames drawn in it. open() closes whatever
 * was open, picks the rasteriser's thread count before the first context exists, then has
 * tryContext() try each API until one fills window_, context_ and api_. After that, swap() shows
 * each frame and keeps the GPU's backlog short. close() undoes it all in reverse order and also
 * serves the failure paths and the destructor, so it copes with a half-opened window.
 */
#include "engine/render/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/rasteriser_threads.h"
#include "engine/system/console.h"

namespace engine {

const char* glApiName(GlApi api) {
  switch (api) {
    case GlApi::None: return "none";
    case GlApi::Gl33Core: return "GL 3.3 core";
    case GlApi::Gles3: return "GLES 3";
    case GlApi::Gles2: return "GLES 2";
  }
  // Reached only by a value outside the enum.
  return "?";
}

GlWindow::GlWindow(Console& console) : console_(console) {}

GlWindow::~GlWindow() { close(); }

// On success window_, context_ and api_ are set together; on failure both pointers are null again,
// so the next attempt starts from nothing. Reads headless_, which open() must have set.
bool GlWindow::tryContext(const GlWindowOptions& o, GlApi api) {
  // Clears the profile and version a failed attempt left behind.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (api == GlApi::Gl33Core) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, api == GlApi::Gles3 ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
  // The pixel format depends on the attributes, so each attempt gets a fresh window.
  if (o.foreignWindow != 0) {
    // SDL may make a GL context on a window it did not create only with this hint.
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(o.foreignWindow)));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (headless_) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  if (o.foreignWindow == 0)
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) return false;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);  // a foreign window itself stays: SDL only lets go of it
    window_ = nullptr;
    return false;
  }
  api_ = api;
  return true;
}

bool GlWindow::open(const GlWindowOptions& o) {
  close();
  if (o.width <= 0 || o.height <= 0) {
    console_.print("GlWindow: invalid window size " + std::to_string(o.width) + "x" + std::to_string(o.height));
    return false;
  }
  // A foreign window wins over headless, which is true by default, so passing its id is enough to
  // draw on it.
  headless_ = o.headless && o.foreignWindow == 0;
  foreign_ = o.foreignWindow != 0;
  // SDL reads this hint while starting video, so it comes before the call below and is skipped
  // when video already runs.
  if (headless_ && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    console_.print(std::string("GlWindow: cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  // SDL counts starts of a subsystem: this notes that close() owes one matching quit, and stays
  // false if the start failed.
  videoInit_ = true;
  // A real window may go fullscreen later, after the rasteriser has started its threads.
  double pixels = static_cast<double>(o.width) * o.height;
  SDL_DisplayMode mode;
  // A 480 × 860 window has 412,800 pixels, but a 1920 × 1080 desktop raises the figure to
  // 2,073,600: three threads instead of one, given four or more CPUs.
  if (!headless_ && SDL_GetDesktopDisplayMode(0, &mode) == 0) pixels = std::max(pixels, static_cast<double>(mode.w) * mode.h);
  // Must run before tryContext(), as llvmpipe reads the variable when it starts.
  chooseRasteriserThreads(pixels);
  for (GlApi api : {GlApi::Gl33Core, GlApi::Gles3, GlApi::Gles2}) {
    if (tryContext(o, api)) break;
  }
  if (!context_ && foreign_) {
    console_.print("GlWindow: cannot draw into window " + std::to_string(o.foreignWindow) + ": " + SDL_GetError());
    close();
    return false;
  }
  if (!context_) {
    console_.print(std::string("GlWindow: no OpenGL context (GL 3.3 core, GLES 3, GLES 2 all failed): ") +
                   SDL_GetError());
    close();
    return false;
  }
  // The swap interval set below applies to the current context. Where -1 (adaptive vsync) is
  // refused, plain vsync is used.
  SDL_GL_MakeCurrent(window_, context_);
  if (foreign_) SDL_GetWindowSize(window_, &foreignSize_.w, &foreignSize_.h);
  // Headless frames run as fast as the machine allows; a real window follows the display.
  if (headless_ || !o.vsync) SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return true;
}

// May be called repeatedly: each handle is tested, then cleared.
void GlWindow::close() {
  // The fences belong to the context, so they go before it.
  if (context_) dropFences();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  api_ = GlApi::None;
  foreign_ = false;
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoInit_ = false;
}

GlWindow::Size GlWindow::drawableSize() const {
  // SDL is not asked here, since the size the host passed to setForeignSize() counts.
  if (foreign_) return foreignSize_;
  Size s;
  if (window_) SDL_GL_GetDrawableSize(window_, &s.w, &s.h);
  return s;
}

GlWindow::Size GlWindow::windowSize() const {
  if (foreign_) return foreignSize_;
  Size s;
  if (window_) SDL_GetWindowSize(window_, &s.w, &s.h);
  return s;
}

void GlWindow::setFullscreen(bool on) {
  if (!window_ || headless_ || foreign_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    console_.print(std::string("GlWindow: cannot change fullscreen: ") + SDL_GetError());
}

bool GlWindow::fullscreen() const {
  // The desktop flag contains the bit of exclusive fullscreen, so the whole mask is compared; a
  // nonzero test would accept both modes.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GlWindow::swap() {
  if (!window_) return;
  SDL_GL_SwapWindow(window_);
  // Waits until the frame is complete, so headless frames cannot queue up.
  if (headless_) glFinish();
  else boundFramesInFlight();
}

// Keeps a queue of fences, one per swapped frame, the oldest in slot 0. Slot 0 stays null until
// the queue has filled: with a length of 2, the third swap is the first to wait, for the first
// frame.
void GlWindow::boundFramesInFlight() {
  // Fences exist from GL 3.2 and GLES 3; older contexts simply finish each frame.
  if (epoxy_gl_version() < (epoxy_is_desktop_gl() ? 32 : 30)) {
    glFinish();
    return;
  }
  if (fences_[0]) {
    auto oldest = static_cast<GLsync>(fences_[0]);
    // The flush bit makes sure the fence reaches the GPU, or the wait might never be met. The
    // timeout is in nanoseconds, so a stalled GPU holds up a swap for a second at most.
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
    glDeleteSync(oldest);
  }
  // Shifting also overwrites the handle just deleted, so it is not waited on or deleted again.
  for (int i = 0; i + 1 < kFramesInFlight; ++i) fences_[i] = fences_[i + 1];
  fences_[kFramesInFlight - 1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlWindow::dropFences() {
  for (void*& f : fences_) {
    if (f) glDeleteSync(static_cast<GLsync>(f));
    // Cleared so that a reopened window does not wait on fences of a context that is gone.
    f = nullptr;
  }
}

bool GlWindow::makeCurrent() {
  return window_ && context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

}  // namespace engine
