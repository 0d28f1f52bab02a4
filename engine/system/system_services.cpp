/*
 * Implements the system calls behind the services: opening addresses, trimming the heap, and
 * choosing and creating the data folder. defaultDocumentsDir only builds a path; makeDirs has to
 * create it.
 */
#include "engine/system/system_services.h"

#include "engine/system/locale.h"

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
  if (const std::string home = homeDirectory(); !home.empty()) return home + "/.local/share/orbitarium";
  return "";  // no home at all: the caller says so and keeps nothing
}

bool makeDirs(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The answer comes from this check because create_directories returns false for a folder that
  // already exists, which counts as success here.
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace engine
