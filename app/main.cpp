// Orbitarium: the program. Reads the command line, sets up the platform layer and hands
// over to the app's start-up.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/app.h"
#include "app/command_line.h"
#include "app/config.h"
#include "app/resource_check.h"
#include "app/hack_options.h"
#include "engine/runtime/sdl_host.h"
#include "engine/system/heap.h"

namespace {

std::filesystem::path executableDir() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : p.parent_path();
}

std::string findResources(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("ORBITARIUM_RES"); env && *env) return env;
  const auto exe = executableDir();
  for (const auto& candidate : {exe / ".." / "res", exe / "res", exe / ".." / "share" / "orbitarium"}) {
    std::error_code ec;
    if (std::filesystem::is_directory(candidate / "gfx", ec)) return std::filesystem::weakly_canonical(candidate).string();
  }
  return (exe / ".." / "res").string();
}

}  // namespace

int main(int argc, char** argv) {
  engine::configureHeap();
  app::CommandLine cl;
  std::string error;
  if (!app::parseCommandLine(argc, argv, cl, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  const std::string program = std::filesystem::path(argv[0]).filename().string();
  if (cl.help) {
    std::fputs(app::usage(program).c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("%s %s (%s edition)\n", app::config::kAppName, app::config::kAppVersion,
                app::config::kFreeEdition ? "free" : "premium");
    return 0;
  }
  if (cl.headless || cl.noRender) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  } else if (cl.windowId == 0) {
    // xscreensaver names its window here (hex or decimal) and runs the hack with -root.
    if (const char* env = std::getenv("XSCREENSAVER_WINDOW"); env && *env) {
      if (!app::parseWindowId(env, cl.windowId)) {
        std::fprintf(stderr, "XSCREENSAVER_WINDOW is not an X window id: %s\n", env);
        return 2;
      }
    }
  }
  const bool saver = cl.saver() && !cl.headless && !cl.noRender;
  engine::SdlHost::catchTerminationSignals();

  std::unique_ptr<engine::Clock> clock;
  if (cl.virtualClock) clock = std::make_unique<engine::VirtualClock>();
  else clock = std::make_unique<engine::SteadyClock>();

  engine::SystemServices sys;
  sys.platform = cl.platform.empty() ? "Linux" : cl.platform;
  sys.appName = app::config::kAppName;
  sys.appVersion = app::config::kAppVersion;
  sys.documentsDir = cl.documents.empty() ? engine::defaultDocumentsDir() : cl.documents;
  sys.resourceDir = findResources(cl.resources);
  if (!app::checkResourceFolder(sys.resourceDir, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  sys.preferredLanguage = engine::SdlHost::preferredLanguage();

  // Only a person at a real window may be sent to a browser; a screensaver has none.
  const bool automated = cl.headless || cl.noRender || cl.virtualClock || !cl.script.empty();
  engine::Runtime rt(*clock, std::move(sys));
  if (automated || saver) rt.system.urlOpener = std::make_unique<engine::LoggingUrlOpener>(rt.console);
  else rt.system.urlOpener = std::make_unique<engine::SdlUrlOpener>(rt.console);

  engine::HostOptions ho;
  ho.title = app::config::kFreeEdition ? "Orbitarium" : "Orbitarium Premium";
  ho.headless = cl.headless;
  ho.noRender = cl.noRender;
  ho.fullscreen = cl.fullscreen;
  ho.windowW = cl.windowW;
  ho.windowH = cl.windowH;
  ho.seconds = cl.seconds;
  ho.frames = cl.frames;
  ho.screenshot = cl.screenshot;
  ho.dumpState = cl.dumpState;
  ho.fps = cl.fps;
  if (saver) {
    ho.foreignWindow = cl.windowId;
    ho.rootWindow = cl.windowId == 0;
    ho.frameDelayUs = cl.delayUs;
  }
  engine::SdlHost host(rt, ho);
  if (!host.open()) return 1;
  // A hack only reads its settings: it must not make folders or files on each run.
  bool keep = !saver;
  const std::string& docs = rt.system.documentsDir;
  if (docs.empty()) {
    std::fprintf(stderr, "no home folder (set HOME or give --documents DIR); settings will not be kept\n");
    keep = false;
  } else if (keep && !engine::makeDirs(docs)) {
    std::fprintf(stderr, "cannot create the documents folder %s; settings will not be kept\n", docs.c_str());
    keep = false;
  }
  // A virtual clock runs faster than real time: sound then follows the clock on the null
  // device. A hack is silent unless asked.
  rt.openAudio(!cl.virtualClock && (!saver || cl.sound.value_or(false)));
  if (!cl.script.empty()) {
    host.script = std::make_unique<engine::Script>();
    if (!host.script->load(cl.script, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }

  app::LaunchSettings ls;
  ls.lang = cl.lang;
  ls.freeEdition = app::config::kFreeEdition;
  ls.seed = cl.seed;
  if (automated) ls.probeHost = "127.0.0.1";
  ls.flat = cl.flat;
  ls.globe = cl.globe;
  ls.saver = saver;
  ls.keepSettings = keep;
  ls.keepLog = keep || (saver && cl.log && !rt.system.documentsDir.empty() && engine::makeDirs(rt.system.documentsDir));
  if (saver) {  // the hack's switches hold for its run; a windowed run has its settings window
    ls.asteroids = cl.asteroids;
    ls.info = cl.info;
    ls.overlays = cl.overlays;
    ls.sound = cl.sound;
  }
  app::App orbitarium(rt, ls);
  host.appState = [&] { return orbitarium.dumpState(); };
  orbitarium.start();
  const int rc = host.run();
  // Every orderly end keeps what was changed: window close, signal, key, exit dialog.
  orbitarium.finish(host.endReason());
  return rc;
}
