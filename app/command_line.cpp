#include "app/command_line.h"

#include <cstdlib>

namespace app {

namespace {
bool toNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}
}  // namespace

bool parseCommandLine(int argc, const char* const* argv, CommandLine& c, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) { error = a + " needs a value"; return false; }
      out = argv[++i];
      return true;
    };
    std::string v;
    double n = 0;
    if (a == "--help" || a == "-h") c.help = true;
    else if (a == "--version") c.version = true;
    else if (a == "--fullscreen") c.fullscreen = true;
    else if (a == "--headless") c.headless = true;
    else if (a == "--virtual-clock") c.virtualClock = true;
    else if (a == "--no-render") c.noRender = true;
    else if (a == "--fps") c.fps = true;
    else if (a == "--window") {
      if (!value(v)) return false;
      const size_t x = v.find('x');
      double w = 0, h = 0;
      if (x == std::string::npos || !toNumber(v.substr(0, x), w) || !toNumber(v.substr(x + 1), h) || w < 1 || h < 1) {
        error = "--window wants WIDTHxHEIGHT, e.g. 480x860";
        return false;
      }
      c.windowW = static_cast<int>(w);
      c.windowH = static_cast<int>(h);
    } else if (a == "--platform") {
      if (!value(c.platform)) return false;
      if (c.platform != "Android" && c.platform != "Win" && c.platform != "Linux") {
        error = "--platform wants Android, Win or Linux";
        return false;
      }
    } else if (a == "--lang") {
      if (!value(c.lang)) return false;
      if (c.lang != "de" && c.lang != "en") { error = "--lang wants de or en"; return false; }
    } else if (a == "--documents") { if (!value(c.documents)) return false; }
    else if (a == "--resources") { if (!value(c.resources)) return false; }
    else if (a == "--script") { if (!value(c.script)) return false; }
    else if (a == "--screenshot") { if (!value(c.screenshot)) return false; }
    else if (a == "--dump-state") { if (!value(c.dumpState)) return false; }
    else if (a == "--seconds") {
      if (!value(v) || !toNumber(v, n) || n < 0) { error = "--seconds wants a number of seconds"; return false; }
      c.seconds = n;
    } else if (a == "--frames") {
      if (!value(v) || !toNumber(v, n) || n < 0) { error = "--frames wants a number of frames"; return false; }
      c.frames = static_cast<long long>(n);
    } else if (a == "--flat") {
      if (!value(c.flat)) return false;
      if (c.flat != "always" && c.flat != "never" && c.flat != "random") {
        error = "--flat wants always, never or random";
        return false;
      }
    } else if (a == "--globe") {
      c.globe = true;
    } else if (a == "--seed") {
      if (!value(v) || !toNumber(v, n) || n < 0) { error = "--seed wants a whole number"; return false; }
      c.seed = static_cast<unsigned>(n);
    } else {
      error = "unknown option " + a + " (try --help)";
      return false;
    }
  }
  if (c.seconds >= 0 && c.frames >= 0) {
    error = "give --seconds or --frames, not both";
    return false;
  }
  return true;
}

std::string usage(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "  --help                 this text\n"
         "  --version              print the version\n"
         "  --fullscreen           fill the screen\n"
         "  --window WxH           window size in pixels (the 480x860 content is letterboxed)\n"
         "  --platform NAME        behave as Android, Win or Linux (Android: 3 s splash, Escape is back)\n"
         "  --lang de|en           interface language (default: the system's)\n"
         "  --documents DIR        where settings, log and screenshots go\n"
         "  --resources DIR        where the app's pictures, sounds and fonts are\n"
         "  --headless             render offscreen, no display\n"
         "  --virtual-clock        advance exactly one frame (1000/30 ms) per frame, as fast as possible\n"
         "  --no-render            run without drawing\n"
         "  --seconds S            stop after S seconds of clock time\n"
         "  --frames N             stop after N frames\n"
         "  --script FILE          drive the app: wait MS, tap X Y, touch began|moved|ended X Y,\n"
         "                         key NAME, wheel X Y DY, shot PATH, dump PATH, quit\n"
         "  --screenshot PATH      save a PNG of the last frame\n"
         "  --dump-state PATH      write the display tree and app state as JSON at the end\n"
         "  --seed N               fix the random source\n"
         "  --flat always|never|random  show the bodies flat, as spheres, or flat one time in four\n"
         "  --globe                draw the spheres' surface and clouds as a projected globe\n"
         "  --fps                  print frames per second\n";
}

}  // namespace app
