/*
 * Recognises one screensaver option per call, checks its value and stores it in the CommandLine.
 * NotOurs leaves i, c and error untouched, so the caller can report the word itself; after Taken,
 * i stands on the last word used. parseWindowId also serves main, which reads a window id from the
 * environment.
 */
#include "app/hack_options.h"

#include <cerrno>
#include <cctype>
#include <cstdlib>

#include "app/command_line.h"

namespace app {

bool parseWindowId(const std::string& text, unsigned long& id) {
  // "0x" alone is too short to count as hex and then fails as decimal because of its 'x'.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return false;
  // strtoul would accept blanks and a sign, and would wrap "-1" to a huge id, so only digits may
  // reach it.
  for (char ch : digits)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(ch)) : std::isdigit(static_cast<unsigned char>(ch)))) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
  // Zero is refused because windowId 0 means no window. id is written only on success: "0x2a"
  // stores 42.
  if (errno == ERANGE || !end || *end != '\0' || v == 0) return false;
  id = v;
  return true;
}

HackOption parseHackOption(int argc, const char* const* argv, int& i, CommandLine& c, std::string& error) {
  std::string a = argv[i];
  if (a.size() < 2 || a[0] != '-') return HackOption::NotOurs;
  // "-root" and "--root" both become "root"; a keeps the spelling as typed for the messages.
  const std::string name = a[1] == '-' ? a.substr(2) : a.substr(1);
  auto value = [&](std::string& out) {
    if (i + 1 >= argc) {
      error = a + " needs a value";
      return false;
    }
    out = argv[++i];
    return true;
  };
  std::string v;
  if (name == "window-id") {
    if (!value(v)) return HackOption::Bad;
    if (!parseWindowId(v, c.windowId)) {
      error = a + " wants an X window id (decimal or 0x hex), not " + v;
      return HackOption::Bad;
    }
  } else if (name == "root") {
    c.root = true;
  } else if (name == "delay") {
    if (!value(v)) return HackOption::Bad;
    char* end = nullptr;
    errno = 0;
    // Empty text skips strtol and leaves end null, so the next test looks at v.empty() first.
    // "16x" stops at the 'x' and is refused.
    const long n = v.empty() ? -1 : std::strtol(v.c_str(), &end, 10);
    if (v.empty() || errno == ERANGE || !end || *end != '\0' || n < 0 || n > 10000000) {
      error = a + " wants microseconds between frames (0 to 10000000)";
      return HackOption::Bad;
    }
    c.delayUs = n;
  } else if (a == "-fps") {
    c.fps = true;
  } else if (a == "-lang") {  // --lang is the app's own
    // This compares the whole word, not the bare name, so just the one-dash form matches;
    // parseCommandLine has handled --lang before calling here.
    if (!value(c.lang)) return HackOption::Bad;
    if (c.lang != "de" && c.lang != "en") {
      error = "-lang wants de or en";
      return HackOption::Bad;
    }
  } else if (a == "-flat") {
    if (!value(c.flat)) return HackOption::Bad;
    if (c.flat != "always" && c.flat != "never" && c.flat != "random") {
      error = "-flat wants always, never or random";
      return HackOption::Bad;
    }
  } else if (name == "globe") {
    c.globe = true;
  } else if (name == "log") {
    c.log = true;
  } else {
    // "-no-sound" gives off = true and sw = "sound", which stores false. A switch that is not
    // given stays empty, which differs from false.
    const bool off = name.rfind("no-", 0) == 0;
    const std::string sw = off ? name.substr(3) : name;
    std::optional<bool>* target = sw == "asteroids" ? &c.asteroids
                                  : sw == "info"    ? &c.info
                                  : sw == "overlays" ? &c.overlays
                                  : sw == "sound"   ? &c.sound
                                                    : nullptr;
    // The prefix works for these four switches alone: "-no-root" ends here and is reported as
    // unknown.
    if (!target) return HackOption::NotOurs;
    *target = !off;
  }
  return HackOption::Taken;
}

std::string hackUsage() {
  return "Screensaver hack (one dash or two):\n"
         "  -window-id ID          draw into that X window (decimal or 0x hex); $XSCREENSAVER_WINDOW does the same\n"
         "  -root                  draw into xscreensaver's window, or else the root window\n"
         "  -delay N               at least N microseconds between frames (at most 30 frames a second)\n"
         "  -fps                   show the frame rate\n"
         "  -lang de|en, -flat always|never|random, -globe (spheres as projected globes)\n"
         "  -asteroids, -no-asteroids   -info, -no-info   -overlays, -no-overlays\n"
         "  -sound, -no-sound      sound in the hack (default off)\n"
         "  -log                   keep log.txt (a hack run writes nothing by default)\n";
}

}  // namespace app
