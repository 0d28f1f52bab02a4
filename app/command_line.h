#pragma once
// The program's command line.
#include <optional>
#include <string>

namespace app {

struct CommandLine {
  bool help = false, version = false;
  bool fullscreen = false;
  int windowW = 0, windowH = 0;   ///< --window WxH; 0 = a default size
  std::string platform;           ///< --platform Android|Win|Linux; "" = the system's own
  std::string lang;               ///< --lang de|en
  std::string documents;          ///< --documents DIR
  std::string resources;          ///< --resources DIR (where the app's pictures and sounds are)
  bool headless = false;          ///< render offscreen, no display
  bool virtualClock = false;      ///< exactly one frame of time per frame, as fast as possible
  bool noRender = false;          ///< run frames without drawing (soak runs)
  double seconds = -1;            ///< stop after this much clock time
  long long frames = -1;          ///< stop after this many frames
  std::string script;             ///< --script FILE
  std::string screenshot;         ///< --screenshot PATH, taken when the run ends
  std::string dumpState;          ///< --dump-state PATH, written when the run ends
  bool fps = false;               ///< print frames per second now and then
  unsigned seed = 0;              ///< --seed N fixes the random source (0 = system seeded)
  std::string flat = "random";    ///< --flat always|never|random: how a body's view is chosen
  bool globe = false;             ///< --globe: spheres drawn as projected globes

  // --- screensaver hack (xscreensaver conventions; see hack_options.h) ---------------------
  unsigned long windowId = 0;     ///< --window-id ID / $XSCREENSAVER_WINDOW: draw into that X window; 0 = none
  bool root = false;              ///< --root: draw into xscreensaver's window, else the root window
  long delayUs = -1;              ///< -delay N: at least N µs between frames; < 0 = the app's 30 frames a second
  bool log = false;               ///< --log: a hack run writes its log.txt (it writes nothing by default)
  /// The app's switches from the hack's options; absent = as the settings file says.
  std::optional<bool> asteroids, info, overlays, sound;
  /// True for a run as a screensaver hack (a window id, or --root).
  bool saver() const { return windowId != 0 || root; }
};

/// Parses argv; false with a message for anything it does not understand.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);
/// The --help text.
std::string usage(const std::string& program);

}  // namespace app
