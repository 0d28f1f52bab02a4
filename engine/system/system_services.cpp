#include "engine/system/system_services.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

bool SdlUrlOpener::open(const std::string& url) {
  console_.print("openURL: " + url);
  return SDL_OpenURL(url.c_str()) == 0;
}

bool LoggingUrlOpener::open(const std::string& url) {
  console_.print("openURL: " + url + " (automated run: not launched)");
  opened_.push_back(url);
  return true;
}

void SystemServices::collectGarbage() { malloc_trim(0); }

std::string defaultDocumentsDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/orbitarium";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/orbitarium";
  return "./orbitarium-data";
}

bool makeDirs(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace engine
