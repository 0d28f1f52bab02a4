#pragma once
// The desktop host: an SDL window (or an offscreen one), the frame loop at 30 frames a
// second, SDL events turned into the runtime's input calls, and the pictures it draws.
// While the window is hidden or minimised nothing is drawn, but the frames go on.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/runtime.h"
#include "engine/runtime/script.h"

namespace engine {

class GlWindow;
class Renderer;
class ForeignWindow;
struct GlWindowOptions;

struct HostOptions {
  std::string title = "Orbitarium";
  bool headless = false;       ///< offscreen window, no display
  bool fullscreen = false;
  int windowW = 0, windowH = 0;  ///< 0: fit 480 × 860 into the screen
  bool noRender = false;       ///< no window, no drawing at all (soak runs)
  bool fps = false;            ///< print frames per second every 5 s of clock time
  double seconds = -1;         ///< stop after this much clock time; < 0 runs until quit
  long long frames = -1;       ///< stop after this many frames; < 0 runs until quit
  std::string screenshot;      ///< PNG of the last frame, written at the end
  std::string dumpState;       ///< JSON of tree and state, written at the end
  /// Draw into this X window made by someone else (a screensaver's host); 0: none.
  unsigned long foreignWindow = 0;
  /// Draw into the root window (when foreignWindow is 0).
  bool rootWindow = false;
  /// Least time between frame starts, µs; the clock's 1000/30 ms when smaller. Default 0.
  long frameDelayUs = 0;
};

class SdlHost {
public:
  SdlHost(Runtime& rt, HostOptions options);
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  /// Starts SDL and opens the window and renderer; sets the runtime's screen size.
  /// False (with a console line) when no window could be made.
  bool open();

  /// What the dump contains besides the display tree (the app's own state).
  std::function<nlohmann::json()> appState;
  /// An optional script that drives the run.
  std::unique_ptr<Script> script;

  /// Runs frames until the limits are reached, the script quits, the app asks to exit or
  /// the window is closed. Answers the process exit code.
  int run();

  /// Draws the current tree now and saves it as PNG.
  bool screenshot(const std::string& path);
  /// Writes {"tree": …, "state": …}.
  bool dump(const std::string& path);
  /// The user's language: $LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG in that order, then
  /// SDL's preferred locales; "" when none is set.
  static std::string preferredLanguage();

  /// SIGTERM, SIGINT and SIGHUP end run() after the frame under way (an orderly end).
  static void catchTerminationSignals();
  /// The signal that asked for the end, 0 while none did.
  static int terminationSignal();

  /// Why run() ended (for the log): "window closed", "signal 15", "limit", "script", "app".
  const std::string& endReason() const { return endReason_; }

  /// Turns the queued SDL events into the runtime's input calls (run does it every frame).
  void pumpEvents();

private:
  void syncTextInput();
  bool followForeignWindow();
  bool resolveForeign(GlWindowOptions& wo);
  void updateFpsText(int fps);
  void draw();
  void renderNow();
  Point toContent(int wx, int wy) const;
  Runtime& rt_;
  HostOptions opt_;
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<Renderer> renderer_;
  bool sdlInit_ = false;
  bool videoHeld_ = false;  // the video subsystem started to find the display, kept for the window
  bool visible_ = true;
  bool quit_ = false;
  bool mouseDown_ = false;
  bool idleApplied_ = true;
  std::string endReason_;
  std::unique_ptr<ForeignWindow> foreignWatch_;
  unsigned long foreignId_ = 0;
  bool foreignGone_ = false;  // the foreign window vanished before a swap; the loop ends
  std::shared_ptr<Group> fpsText_;
};

}  // namespace engine
