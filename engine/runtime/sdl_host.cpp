#include "engine/runtime/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/render/gl_window.h"
#include "engine/display/text.h"
#include "engine/render/renderer.h"
#include "engine/runtime/foreign_window.h"
#include "engine/runtime/tree_dump.h"
#include "engine/system/locale.h"

namespace engine {

namespace {
volatile std::sig_atomic_t gTerminationSignal = 0;
extern "C" void onTerminationSignal(int sig) { gTerminationSignal = sig; }
}  // namespace

void SdlHost::catchTerminationSignals() {
  // SDL would turn SIGINT and SIGTERM into a quit event only while events are polled; ours
  // also ends a run that is sleeping between frames, and covers SIGHUP.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction sa {};
  sa.sa_handler = onTerminationSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

int SdlHost::terminationSignal() { return gTerminationSignal; }

SdlHost::SdlHost(Runtime& rt, HostOptions options) : rt_(rt), opt_(std::move(options)) {}

SdlHost::~SdlHost() {
  rt_.captureScreen = nullptr;
  rt_.textInput.getClipboard = nullptr;
  rt_.textInput.setClipboard = nullptr;
  rt_.system.toggleFullscreen = nullptr;
  renderer_.reset();
  window_.reset();
  if (videoHeld_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::string SdlHost::preferredLanguage() {
  if (std::string env = languageFromEnvironment(); !env.empty()) return env;
  if (SDL_WasInit(SDL_INIT_EVENTS) || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    if (SDL_Locale* loc = SDL_GetPreferredLocales()) {  // NULL under the C locale
      std::string out = loc[0].language ? loc[0].language : "";
      if (!out.empty() && loc[0].country) out += std::string("_") + loc[0].country;
      SDL_free(loc);
      if (!out.empty()) return out;
    }
  }
  return "";
}

namespace {
// A window of our own needs a display: on SDL's offscreen and dummy drivers the app would
// run where nobody can see it, and never end. On success the video subsystem stays up for
// the window: started again after quitting, SDL opens a second X connection, which now and
// then fails ("x11 not available"; a loop of SDL's init and quit fails about once in 150).
bool displayAvailable(Console& console) {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const std::string where = d && *d ? d : w && *w ? w : "(neither DISPLAY nor WAYLAND_DISPLAY is set)";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    console.print("cannot open display " + where + ": " + SDL_GetError());
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    console.print("cannot open display " + where + " (use --headless to run without one)");
    return false;
  }
  return true;
}
}  // namespace

bool SdlHost::resolveForeign(GlWindowOptions& wo) {
  foreignWatch_ = std::make_unique<ForeignWindow>();
  if (!foreignWatch_->connect()) {
    const char* d = std::getenv("DISPLAY");
    rt_.console.print(std::string("cannot open display ") + (d && *d ? d : "(DISPLAY is not set)"));
    return false;
  }
  foreignId_ = opt_.foreignWindow ? opt_.foreignWindow : foreignWatch_->rootWindow();
  int w = 0, h = 0;
  if (!foreignWatch_->size(foreignId_, w, h)) {
    rt_.console.print("host: there is no window " + std::to_string(foreignId_) + " to draw into");
    return false;
  }
  ForeignWindow::tolerateXErrors();
  wo.foreignWindow = foreignId_;
  wo.width = w;
  wo.height = h;
  return true;
}

bool SdlHost::open() {
  // X11's input method turns key presses into UTF-8 text only under the user's character set.
  std::setlocale(LC_CTYPE, "");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    rt_.console.print(std::string("host: SDL could not start: ") + SDL_GetError());
    return false;
  }
  sdlInit_ = true;
  if (opt_.noRender) return true;
  GlWindowOptions wo;
  const bool foreign = !opt_.headless && (opt_.foreignWindow != 0 || opt_.rootWindow);
  if (foreign && !resolveForeign(wo)) return false;
  if (!opt_.headless && !foreign) {
    if (!displayAvailable(rt_.console)) return false;
    videoHeld_ = true;
  }
  window_ = std::make_unique<GlWindow>(rt_.console);
  wo.title = opt_.title;
  wo.headless = opt_.headless;
  wo.fullscreen = opt_.fullscreen;
  wo.vsync = false;  // the host paces frames itself
  if (foreign) {
    // the owner's size, read above
  } else if (opt_.windowW > 0 && opt_.windowH > 0) {
    wo.width = opt_.windowW;
    wo.height = opt_.windowH;
  } else if (!opt_.headless) {
    // fit the portrait content into the usable screen height
    SDL_Rect usable{0, 0, 480, 860};
    if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GetDisplayUsableBounds(0, &usable);
    const float s = std::min(1.0f, std::min(usable.w / 480.0f, (usable.h - 40) / 860.0f));
    wo.width = std::max(240, static_cast<int>(480 * s));
    wo.height = std::max(430, static_cast<int>(860 * s));
  }
  if (!window_->open(wo)) return false;
  renderer_ = std::make_unique<Renderer>(rt_.resources, rt_.fonts);
  renderer_->setSnapshotLatency(!opt_.headless);  // a real window's thread must not wait for the driver
  if (!renderer_->init()) {
    rt_.console.print("host: the renderer could not start");
    return false;
  }
  const auto d = window_->drawableSize();
  rt_.setScreenPixels(d.w, d.h);
  rt_.captureScreen = [this](const std::string& path) { return screenshot(path); };
  rt_.textInput.getClipboard = [] {
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
  };
  rt_.textInput.setClipboard = [](const std::string& s) { SDL_SetClipboardText(s.c_str()); };
  SDL_StopTextInput();  // SDL starts it with the window; a text field asks for it
  if (!foreign)
    rt_.system.toggleFullscreen = [this] {
      if (window_) window_->setFullscreen(!window_->fullscreen());
    };
  return true;
}

Point SdlHost::toContent(int wx, int wy) const {
  if (!window_) return {static_cast<float>(wx), static_cast<float>(wy)};
  const auto w = window_->windowSize(), d = window_->drawableSize();
  const float sx = w.w > 0 ? static_cast<float>(d.w) / w.w : 1, sy = w.h > 0 ? static_cast<float>(d.h) / w.h : 1;
  return {wx * sx / rt_.pixelScale(), wy * sy / rt_.pixelScale()};
}

namespace {
std::string keyName(SDL_Keycode k) {
  if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return "back";  // the phone's back key and its desktop stand-in
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>(k));
  std::string n = SDL_GetKeyName(k);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return n;
}

// Ctrl and Alt make a name of their own ("ctrl+q", "alt+return"), so a plain key's listener
// never fires for a shortcut; Shift is left to the key itself.
std::string keyName(const SDL_Keysym& k) {
  const std::string base = keyName(k.sym);
  switch (k.sym) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LGUI: case SDLK_RGUI: return base;
    default: break;
  }
  std::string prefix;
  if (k.mod & KMOD_CTRL) prefix += "ctrl+";
  if (k.mod & KMOD_ALT) prefix += "alt+";
  return prefix + base;
}
}  // namespace

void SdlHost::syncTextInput() {
  // SDL delivers text (and opens the input method) only while asked to.
  if (rt_.textInput.active() == static_cast<bool>(SDL_IsTextInputActive())) return;
  if (!rt_.textInput.active()) return SDL_StopTextInput();
  const auto a = rt_.textInput.area;
  const auto w = window_ ? window_->windowSize() : GlWindow::Size{480, 860};
  const auto d = window_ ? window_->drawableSize() : w;
  const float k = rt_.pixelScale() * (d.w > 0 ? static_cast<float>(w.w) / d.w : 1);
  SDL_Rect r{static_cast<int>(a.x * k), static_cast<int>(a.y * k), static_cast<int>(a.w * k), static_cast<int>(a.h * k)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

void SdlHost::pumpEvents() {
  syncTextInput();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        endReason_ = "window closed";
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (window_) {
              const auto d = window_->drawableSize();
              rt_.setScreenPixels(d.w, d.h);
            }
            break;
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_MINIMIZED: visible_ = false; break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_MAXIMIZED: visible_ = true; break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          const Point p = toContent(e.button.x, e.button.y);
          mouseDown_ = true;
          rt_.input.touch(TouchPhase::Began, p.x, p.y, 0, rt_.now());
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
          const Point p = toContent(e.motion.x, e.motion.y);
          rt_.input.touch(TouchPhase::Moved, p.x, p.y, 0, rt_.now());
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
          const Point p = toContent(e.button.x, e.button.y);
          mouseDown_ = false;
          rt_.input.touch(TouchPhase::Ended, p.x, p.y, 0, rt_.now());
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const auto d = window_ ? window_->drawableSize() : GlWindow::Size{480, 860};
        const float x = e.tfinger.x * d.w / rt_.pixelScale(), y = e.tfinger.y * d.h / rt_.pixelScale();
        const TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                              : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        rt_.input.touch(ph, x, y, static_cast<int>(e.tfinger.fingerId % 1000) + 1, rt_.now());
        break;
      }
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        const Point p = toContent(mx, my);
        rt_.input.wheel(p.x, p.y, e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y));
        break;
      }
      case SDL_KEYDOWN:
        // A text field takes its editing keys (repeats included) before anyone else; Alt
        // combinations stay the desktop's.
        if (rt_.textInput.active() && (e.key.keysym.mod & KMOD_LALT) == 0 &&
            rt_.textInput.key(keyName(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0,
                              (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0))
          break;
        if (!e.key.repeat) rt_.input.key(keyName(e.key.keysym), KeyPhase::Down);
        break;
      case SDL_KEYUP:
        if (!rt_.textInput.keyUp(keyName(e.key.keysym.sym))) rt_.input.key(keyName(e.key.keysym), KeyPhase::Up);
        break;
      case SDL_TEXTINPUT: rt_.textInput.commit(e.text.text); break;
      case SDL_TEXTEDITING: rt_.textInput.compose(e.edit.text, e.edit.start); break;
      default: break;
    }
  }
}

void SdlHost::renderNow() {
  const auto d = window_->drawableSize();
  View v;
  v.width = d.w;
  v.height = d.h;
  v.scale = rt_.pixelScale();
  renderer_->render(rt_.stage, v);
}

void SdlHost::draw() {
  if (!renderer_ || !window_) return;
  renderNow();
  // A window someone else owns may go at any moment (xscreensaver tears its window down when
  // the user comes back). Presenting into a window that is gone has the driver copy a frame
  // of whatever size its failed size query left behind, and that crashes inside XPutImage;
  // so every frame asks, right before it is shown, and a gone window ends the run instead.
  int w = 0, h = 0;
  if (window_->foreign() && foreignWatch_ && !foreignWatch_->size(foreignId_, w, h)) {
    rt_.console.print("host: the window " + std::to_string(foreignId_) + " is gone");
    foreignGone_ = true;
    return;
  }
  window_->swap();
}

bool SdlHost::screenshot(const std::string& path) {
  if (!renderer_ || !window_) {
    rt_.console.print("screenshot: nothing is drawn in this run");
    return false;
  }
  renderNow();  // the back buffer holds this frame until the next swap
  return renderer_->capturePng(path);
}

bool SdlHost::dump(const std::string& path) {
  nlohmann::json j;
  j["tree"] = dumpTree(*rt_.display());
  j["state"] = appState ? appState() : nlohmann::json::object();
  const TouchEvent& t = rt_.input.lastTouch();
  j["input"] = {{"touches", rt_.input.touchCount()},
                {"lastTouch", {{"phase", phaseName(t.phase)}, {"x", t.x}, {"y", t.y}}}};
  std::ofstream f(path);
  if (!f) return false;
  // Any text may end up here (captions, settings, script paths): bytes that are not UTF-8
  // are replaced, never thrown on.
  f << j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return static_cast<bool>(f);
}

bool SdlHost::followForeignWindow() {
  if (!foreignWatch_ || !window_ || !window_->foreign()) return true;
  int w = 0, h = 0;
  if (!foreignWatch_->size(foreignId_, w, h)) {
    rt_.console.print("host: the window " + std::to_string(foreignId_) + " is gone");
    return false;
  }
  const auto d = window_->drawableSize();
  if (w > 0 && h > 0 && (w != d.w || h != d.h)) {
    window_->setForeignSize(w, h);
    rt_.setScreenPixels(w, h);
  }
  return true;
}

void SdlHost::updateFpsText(int fps) {
  if (!window_) return;
  if (!fpsText_) {
    fpsText_ = Group::create();
    fpsText_->name = "fps";
    rt_.stage.root()->insert(fpsText_);
  }
  fpsText_->clear();
  auto t = Text::create(rt_.fonts, "FPS: " + std::to_string(fps), "", 14);
  t->anchorX = 0;
  t->anchorY = 1;
  t->x = 6;
  t->y = rt_.stage.deviceH - 6;
  fpsText_->insert(t);
}

int SdlHost::run() {
  using clock = std::chrono::steady_clock;
  const bool virt = rt_.clock().isVirtual();
  auto nextFrame = clock::now();
  double fpsMark = rt_.now();
  long long fpsFrames = 0;
  auto fpsWall = clock::now();
  Script::Hooks hooks;
  hooks.shot = [this](const std::string& p) { return screenshot(p); };
  hooks.dump = [this](const std::string& p) { return dump(p); };
  hooks.quit = [this] {
    quit_ = true;
    endReason_ = "script";
  };
  const auto period = std::chrono::microseconds(
      std::max(static_cast<long long>(Runtime::kFrameMs * 1000), static_cast<long long>(opt_.frameDelayUs)));
  const bool onScreenFps = opt_.fps && window_ && window_->foreign();  // a hack shows it, as hacks do
  if (onScreenFps) updateFpsText(0);

  while (!quit_) {
    if (rt_.system.exitRequested) { endReason_ = "app"; break; }
    if (const int sig = terminationSignal()) { endReason_ = "signal " + std::to_string(sig); break; }
    if (opt_.frames >= 0 && rt_.frameCount() >= opt_.frames) { endReason_ = "limit"; break; }
    if (opt_.seconds >= 0 && rt_.now() >= opt_.seconds * 1000) { endReason_ = "limit"; break; }
    pumpEvents();
    if (quit_) break;
    if (rt_.frameCount() % 5 == 0 && !followForeignWindow()) { endReason_ = "window gone"; break; }
    if (script) {
      script->tick(rt_, hooks);
      if (quit_) break;
    }
    if (rt_.system.idleTimerEnabled != idleApplied_) {
      idleApplied_ = rt_.system.idleTimerEnabled;
      idleApplied_ ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
    }
    rt_.step();
    if (visible_ && !opt_.noRender) draw();
    if (foreignGone_) { endReason_ = "window gone"; break; }
    ++fpsFrames;
    const double fpsWindow = onScreenFps ? 1000 : 5000;
    if (opt_.fps && rt_.now() - fpsMark >= fpsWindow) {
      const double wall = std::chrono::duration<double>(clock::now() - fpsWall).count();
      const int fps = static_cast<int>(fpsFrames / std::max(wall, 1e-9) + 0.5);
      if (onScreenFps) updateFpsText(fps);
      else rt_.console.print("fps: " + std::to_string(fps));
      fpsMark = rt_.now();
      fpsFrames = 0;
      fpsWall = clock::now();
    }
    if (!virt) {
      nextFrame += period;
      auto now = clock::now();
      if (now - nextFrame > std::chrono::milliseconds(250)) nextFrame = now;  // after a stall, do not race
      // Sleep in short steps, so a signal ends even a long -delay at once.
      while (nextFrame > now && !terminationSignal()) {
        std::this_thread::sleep_for(std::min<clock::duration>(nextFrame - now, std::chrono::milliseconds(20)));
        now = clock::now();
      }
    }
  }
  int rc = 0;
  if (!opt_.screenshot.empty() && !screenshot(opt_.screenshot)) rc = 1;
  if (!opt_.dumpState.empty() && !dump(opt_.dumpState)) {
    rt_.console.print("dump-state: cannot write " + opt_.dumpState);
    rc = 1;
  }
  return rc;
}

}  // namespace engine
