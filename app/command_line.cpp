/*
 * Turns argv into a CommandLine in one pass from left to right and composes the --help text. A
 * word is compared with the app's own options first; one that matches none goes to
 * parseHackOption, and what that disowns too is an unknown option. Both parsers move the same
 * index past the values they take, so a value is not read again as an option. The first bad word
 * ends the pass with a message, and fields written before it stay written, so the result counts
 * only after a true return.
 */
#include "app/command_line.h"

#include <cmath>
#include <cstdlib>

#include "app/hack_options.h"

namespace app {

namespace {

// Numbers from the command line are checked before any conversion: "nan", "inf" or 1e20
// turned into an integer is undefined behaviour, and a silent default hides the typo.
constexpr long long kMaxWindowSide = 16384;           // pixels, the largest GL texture side
// These bounds are spelled out again as plain digits in the error messages below and partly in
// usage(), so a changed bound has to be carried there by hand.
constexpr double kMaxSeconds = 1e9;                   // some 30 years
constexpr long long kMaxFrames = 1'000'000'000'000;   // some 1000 years at 30 a second
constexpr long long kMaxSeed = 4294967295;            // the random source's seed is 32 bits

// A count: decimal digits only, from lo to hi.
bool toWhole(const std::string& s, long long lo, long long hi, long long& out) {
  // The largest long long has 19 digits, so 18 or fewer cannot overflow strtoll. Leading zeros
  // count towards the 18.
  if (s.empty() || s.size() > 18) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  out = std::strtoll(s.c_str(), nullptr, 10);
  // The value is stored even when it is out of range: "16385" for a window side leaves 16385 in
  // out and returns false.
  return out >= lo && out <= hi;
}

// A finite decimal number from lo to hi (no hex, no "nan" or "inf").
bool toReal(const std::string& s, double lo, double hi, double& out) {
  // strtod by itself would accept leading blanks, hex and "inf", so the characters are filtered
  // first. Exponents pass: "1e3" is 1000.
  if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The filter still lets malformed text through: "1e" stops at the 'e' and "." converts nothing,
  // so *end is not the terminator. "1e999" overflows to infinity and fails isfinite.
  return end && *end == '\0' && std::isfinite(out) && out >= lo && out <= hi;
}

}  // namespace

// c is not reset here: a field that no option touches keeps what the caller put in it. A repeated
// option overwrites its earlier value.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& c, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next word whatever it looks like, so "--script --fps" reads "--fps" as the file
    // name. Moving i here is what makes the loop skip the value.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) { error = a + " needs a value"; return false; }
      out = argv[++i];
      return true;
    };
    std::string v;
    long long whole = 0;
    // These switches only set a flag and the pass goes on, so a bad option after --help still
    // makes the parse fail.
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
      long long w = 0, h = 0;
      // The split is at the first 'x': "480x860" gives 480 and 860, while "480x860x2" leaves
      // "860x2", which fails the digit test. Both sides must pass before either field is written.
      if (x == std::string::npos || !toWhole(v.substr(0, x), 1, kMaxWindowSide, w) ||
          !toWhole(v.substr(x + 1), 1, kMaxWindowSide, h)) {
        error = "--window wants WIDTHxHEIGHT in whole pixels from 1 to 16384, e.g. 480x860";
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
      // 0 is a valid value and differs from the default of -1, which stands for no limit given.
      if (!value(v) || !toReal(v, 0, kMaxSeconds, c.seconds)) {
        error = "--seconds wants a number of seconds from 0 to 1000000000";
        return false;
      }
    } else if (a == "--frames") {
      if (!value(v) || !toWhole(v, 0, kMaxFrames, c.frames)) {
        error = "--frames wants a whole number of frames from 0 to 1000000000000";
        return false;
      }
    } else if (a == "--flat") {
      if (!value(c.flat)) return false;
      if (c.flat != "always" && c.flat != "never" && c.flat != "random") {
        error = "--flat wants always, never or random";
        return false;
      }
    } else if (a == "--globe") {
      c.globe = true;
    } else if (a == "--seed") {
      if (!value(v) || !toWhole(v, 0, kMaxSeed, whole)) {
        error = "--seed wants a whole number from 0 to 4294967295";
        return false;
      }
      // kMaxSeed has bounded the value, so the narrowing loses nothing.
      c.seed = static_cast<unsigned>(whole);
    } else if (const HackOption h = parseHackOption(argc, argv, i, c, error); h != HackOption::NotOurs) {
      if (h == HackOption::Bad) return false;
    } else {
      error = "unknown option " + a + " (try --help)";
      return false;
    }
  }
  // Both defaults are negative and accepted values are not, so this is true only when both options
  // were given, even as 0.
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
         "  --window WxH           window size, 1 to 16384 pixels a side (the 480x860 content is letterboxed)\n"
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
         "  --seed N               fix the random source (0 to 4294967295)\n"
         "  --flat always|never|random  show the bodies flat, as spheres, or flat one time in four\n"
         "  --globe                draw the spheres' surface and clouds as a projected globe\n"
         "  --fps                  print frames per second\n" +
         hackUsage();
}

}  // namespace app
