// gallery [--headless] [--screenshot PATH] [--frames N] [--resources DIR]
// Shows the toolkit's widgets; headless with --screenshot it renders offscreen and saves a PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/sdl_host.h"
#include "glasswing/gallery/gallery_scene.h"

namespace {

std::string fontFile(engine::Runtime& rt, const std::string& name) {
  for (const char* ext : {".ttf", ".otf"}) {
    const std::string rel = "fonts/" + name + ext;
    std::error_code ec;
    if (std::filesystem::exists(rt.resources.path(rel), ec)) return rel;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  std::string screenshot, resources = GALLERY_RES_DIR;
  long long frames = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") headless = true;
    else if (a == "--screenshot" && next(screenshot)) {}
    else if (a == "--resources" && next(resources)) {}
    else if (a == "--frames" && next(v)) frames = std::atoll(v.c_str());
    else {
      std::fprintf(stderr, "usage: %s [--headless] [--screenshot PATH] [--frames N] [--resources DIR]\n", argv[0]);
      return 2;
    }
  }
  if (headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (frames < 0) frames = 20;
  }

  std::unique_ptr<engine::Clock> clock;
  if (headless) clock = std::make_unique<engine::VirtualClock>();
  else clock = std::make_unique<engine::SteadyClock>();
  engine::SystemServices sys;
  sys.appName = "Glasswing gallery";
  sys.environment = "simulator";
  sys.resourceDir = resources;
  engine::Runtime rt(*clock, std::move(sys));

  // The app's two font names; without the generated font files the system's DejaVu stands in.
  const std::string hand = fontFile(rt, "Font_handgotn"), tech = fontFile(rt, "Font_final frontier");
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  rt.fonts.registerFont("Font_handgotn", hand.empty() ? dejavu : hand);
  rt.fonts.registerFont("Font_final frontier", tech.empty() ? dejavu : tech);
  rt.fonts.setFallback(hand.empty() ? dejavu : hand);

  engine::HostOptions ho;
  ho.title = "Glasswing gallery";
  ho.headless = headless;
  ho.frames = frames;
  ho.screenshot = screenshot;
  engine::SdlHost host(rt, ho);
  if (!host.open()) return 1;

  glasswing::Glasswing gui(rt);
  if (!glasswing::gallery::buildGallery(gui, glasswing::Value::list({0.55, 0.85, 1.0}))) return 1;
  return host.run();
}
