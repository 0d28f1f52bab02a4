// gallery: a tour of the Glasswing toolkit, one page per family of widget kinds.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/sdl_host.h"
#include "glasswing/gallery/gallery.h"

namespace {

// Runs the gallery from the command line: main reads the options, prepares clock, fonts and host,
// builds the gallery and hands control to the host's loop. The helpers before it find a font file,
// compose the help text and parse numbers. Option values and the start page are checked before the
// host opens, while the script file is read only afterwards. Clock, runtime, host, toolkit and
// gallery are created in that order because each builds on earlier ones, and as locals they are
// destroyed in reverse.
std::string fontFile(engine::Runtime& rt, const std::string& name) {
  for (const char* ext : {".ttf", ".otf"}) {
    const std::string rel = "fonts/" + name + ext;
    // With an error code argument, exists() answers false on a file system error instead of
    // throwing, so an unreadable path counts as a missing font.
    std::error_code ec;
    if (std::filesystem::exists(rt.resources.path(rel), ec)) return rel;
  }
  return "";
}

std::string usage(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "  --help                 this text\n"
         "  --page ID|N            start on this page (id or 1-based number)\n"
         "  --lang de|en           language of the toolkit's own texts and of the pages that show them\n"
         "  --list-pages           print the pages' ids and titles\n"
         "  --window WxH           window size in pixels (the 480x860 content is letterboxed)\n"
         "  --resources DIR        where the theme and fonts are\n"
         "  --headless             render offscreen, no display\n"
         "  --virtual-clock        advance exactly one frame (1000/30 ms) per frame, as fast as possible\n"
         "  --seconds S            stop after S seconds of clock time\n"
         "  --frames N             stop after N frames (headless default: 20 without a script)\n"
         "  --script FILE          drive the gallery: wait MS, tap X Y, touch began|moved|ended X Y,\n"
         "                         key NAME, wheel X Y DY, shot PATH, dump PATH, quit\n"
         "  --screenshot PATH      save a PNG of the last frame\n"
         "  --dump-state PATH      write the display tree and gallery state as JSON at the end\n";
}

// Accepts s only if strtod consumed all of it: "2.5" passes, while "12x" stops at the x and fails.
// The empty string needs its own test, because end then points at the terminator just as after a
// full match. out is overwritten even when the answer is false.
bool number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}

}  // namespace

// Returns 2 for a bad option, page or script, 1 when the host cannot open or the gallery cannot be
// built, and otherwise 0 after printing a text or whatever host.run() answers.
int main(int argc, char** argv) {
  const std::string program = std::filesystem::path(argv[0]).filename().string();
  bool headless = false, virtualClock = false, listPages = false;
  std::string screenshot, dumpState, script, page, lang = "en", resources = GALLERY_RES_DIR;
  // -1 stands for "not given"; the options accept only values from 0 up, so the two cannot be
  // confused.
  double seconds = -1, frames = -1;
  int windowW = 0, windowH = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. As the last argument an option has no value; the false then leads to the
    // shared message below.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    bool ok = true;
    if (a == "--help" || a == "-h") {
      std::fputs(usage(program).c_str(), stdout);
      return 0;
    } else if (a == "--headless") headless = true;
    else if (a == "--virtual-clock") virtualClock = true;
    else if (a == "--list-pages") listPages = true;
    else if (a == "--screenshot") ok = value(screenshot);
    else if (a == "--dump-state") ok = value(dumpState);
    else if (a == "--script") ok = value(script);
    else if (a == "--page") ok = value(page);
    else if (a == "--lang") ok = value(lang) && (lang == "de" || lang == "en");
    else if (a == "--resources") ok = value(resources);
    else if (a == "--seconds") ok = value(v) && number(v, seconds) && seconds >= 0;
    else if (a == "--frames") ok = value(v) && number(v, frames) && frames >= 0;
    else if (a == "--window") ok = value(v) && std::sscanf(v.c_str(), "%dx%d", &windowW, &windowH) == 2 && windowW > 0 && windowH > 0;
    else {
      std::fprintf(stderr, "%s: unknown option '%s' (see --help)\n", program.c_str(), a.c_str());
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "%s: option '%s' needs a valid value (see --help)\n", program.c_str(), a.c_str());
      return 2;
    }
  }
  // Waits until the whole command line is read, so a bad option after --list-pages still ends with
  // code 2.
  if (listPages) {
    const auto& all = glasswing::gallery::pages();
    for (size_t i = 0; i < all.size(); ++i) std::printf("%zu %s  %s\n", i + 1, all[i].id, all[i].title);
    return 0;
  }
  int startPage = 0;
  if (!page.empty()) {
    double n = 0;
    // A number is tried first and turned from 1-based to 0-based: "3" gives index 2, and "0" gives
    // -1, which the range check rejects. Other text is looked up as a page id.
    startPage = number(page, n) ? static_cast<int>(n) - 1 : glasswing::gallery::Gallery::find(page);
    if (startPage < 0 || startPage >= static_cast<int>(glasswing::gallery::pages().size())) {
      std::fprintf(stderr, "%s: no page '%s' (see --list-pages)\n", program.c_str(), page.c_str());
      return 2;
    }
  }
  if (headless) {
    // Must be set before the host opens, since SDL reads these variables when it starts its video
    // and audio; the 1 replaces values already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Without any limit or script a headless run gets 20 frames; giving --seconds, --frames or
    // --script leaves frames as it was.
    if (frames < 0 && seconds < 0 && script.empty()) frames = 20;
  }

  std::unique_ptr<engine::Clock> clock;
  // Headless runs get the virtual clock even without --virtual-clock.
  if (headless || virtualClock) clock = std::make_unique<engine::VirtualClock>();
  else clock = std::make_unique<engine::SteadyClock>();
  engine::SystemServices sys;
  sys.appName = "Glasswing gallery";
  sys.environment = "simulator";
  sys.resourceDir = resources;
  engine::Runtime rt(*clock, std::move(sys));

  // The app's two font names; without the generated font files the system's DejaVu stands in.
  const std::string hand = fontFile(rt, "Font_handgotn"), tech = fontFile(rt, "Font_final frontier");
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Both names are registered in either case, so texts that ask for them by name find an entry
  // even without the generated files.
  rt.fonts.registerFont("Font_handgotn", hand.empty() ? dejavu : hand);
  rt.fonts.registerFont("Font_final frontier", tech.empty() ? dejavu : tech);
  rt.fonts.setFallback(hand.empty() ? dejavu : hand);

  engine::HostOptions ho;
  ho.title = "Glasswing gallery";
  ho.headless = headless;
  ho.windowW = windowW;
  ho.windowH = windowH;
  ho.seconds = seconds;
  ho.frames = static_cast<long long>(frames);
  ho.screenshot = screenshot;
  ho.dumpState = dumpState;
  engine::SdlHost host(rt, ho);
  if (!host.open()) return 1;
  if (!script.empty()) {
    std::string error;
    host.script = std::make_unique<engine::Script>();
    if (!host.script->load(script, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }

  glasswing::Glasswing gui(rt);
  // Set before the gallery is built, because pages choose their German or English texts while they
  // build.
  gui.language = lang;
  glasswing::gallery::Gallery gallery(gui);
  if (!gallery.build(glasswing::Value::list({0.55, 0.85, 1.0}))) return 1;
  if (startPage) gallery.show(startPage);
  // Captures gallery by reference, so the gallery has to stay alive for as long as run() may ask
  // for its state.
  host.appState = [&] { return gallery.state(); };
  return host.run();
}
