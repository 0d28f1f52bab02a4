#include "engine/runtime/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/runtime/tree_dump.h"

namespace engine {

SdlHost::SdlHost(Runtime& rt, HostOptions options) : rt_(rt), opt_(std::move(options)) {}

SdlHost::~SdlHost() {
  rt_.captureScreen = nullptr;
  renderer_.reset();
  window_.reset();
  if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::string SdlHost::preferredLanguage() {
  if (SDL_WasInit(SDL_INIT_EVENTS) || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    if (SDL_Locale* loc = SDL_GetPreferredLocales()) {  // NULL under the C locale
      std::string out = loc[0].language ? loc[0].language : "";
      if (!out.empty() && loc[0].country) out += std::string("_") + loc[0].country;
      SDL_free(loc);
      if (!out.empty()) return out;
    }
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") return v;
  }
  return "";
}

bool SdlHost::open() {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    rt_.console.print(std::string("host: SDL could not start: ") + SDL_GetError());
    return false;
  }
  sdlInit_ = true;
  if (opt_.noRender) return true;
  window_ = std::make_unique<GlWindow>(rt_.console);
  GlWindowOptions wo;
  wo.title = opt_.title;
  wo.headless = opt_.headless;
  wo.fullscreen = opt_.fullscreen;
  wo.vsync = false;  // the host paces frames itself
  if (opt_.windowW > 0 && opt_.windowH > 0) {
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
  if (!renderer_->init()) {
    rt_.console.print("host: the renderer could not start");
    return false;
  }
  const auto d = window_->drawableSize();
  rt_.setScreenPixels(d.w, d.h);
  rt_.captureScreen = [this](const std::string& path) { return screenshot(path); };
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
}  // namespace

void SdlHost::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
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
        if (!e.key.repeat) rt_.input.key(keyName(e.key.keysym.sym), KeyPhase::Down);
        break;
      case SDL_KEYUP: rt_.input.key(keyName(e.key.keysym.sym), KeyPhase::Up); break;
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
  hooks.quit = [this] { quit_ = true; };

  while (!quit_ && !rt_.system.exitRequested) {
    if (opt_.frames >= 0 && rt_.frameCount() >= opt_.frames) break;
    if (opt_.seconds >= 0 && rt_.now() >= opt_.seconds * 1000) break;
    pumpEvents();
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
    ++fpsFrames;
    if (opt_.fps && rt_.now() - fpsMark >= 5000) {
      const double wall = std::chrono::duration<double>(clock::now() - fpsWall).count();
      rt_.console.print("fps: " + std::to_string(static_cast<int>(fpsFrames / std::max(wall, 1e-9))));
      fpsMark = rt_.now();
      fpsFrames = 0;
      fpsWall = clock::now();
    }
    if (!virt) {
      nextFrame += std::chrono::microseconds(static_cast<long long>(Runtime::kFrameMs * 1000));
      const auto now = clock::now();
      if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
      else if (now - nextFrame > std::chrono::milliseconds(250)) nextFrame = now;  // after a stall, do not race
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
