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
#include "engine/runtime/sdl_host.h"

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
  }

  std::unique_ptr<engine::Clock> clock;
  if (cl.virtualClock) clock = std::make_unique<engine::VirtualClock>();
  else clock = std::make_unique<engine::SteadyClock>();

  engine::SystemServices sys;
  sys.platform = cl.platform.empty() ? "Linux" : cl.platform;
  sys.appName = app::config::kAppName;
  sys.appVersion = app::config::kAppVersion;
  sys.documentsDir = cl.documents.empty() ? engine::defaultDocumentsDir() : cl.documents;
  sys.resourceDir = findResources(cl.resources);
  sys.preferredLanguage = engine::SdlHost::preferredLanguage();
  if (!engine::makeDirs(sys.documentsDir))
    std::fprintf(stderr, "cannot create the documents folder %s; settings will not be kept\n", sys.documentsDir.c_str());

  engine::Runtime rt(*clock, std::move(sys));
  rt.system.urlOpener = std::make_unique<engine::SdlUrlOpener>(rt.console);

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
  engine::SdlHost host(rt, ho);
  if (!host.open()) return 1;
  // A virtual clock runs faster than real time: sound then follows the clock on the null device.
  rt.openAudio(!cl.virtualClock);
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
  if (cl.headless || cl.noRender || cl.virtualClock || !cl.script.empty()) ls.probeHost = "127.0.0.1";
  ls.flat = cl.flat;
  ls.globe = cl.globe;
  app::App orbitarium(rt, ls);
  host.appState = [&] { return orbitarium.dumpState(); };
  orbitarium.start();
  return host.run();
}
