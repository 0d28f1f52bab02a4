#include "app/resource_check.h"

#include <filesystem>

namespace app {

namespace {
// A few files every part of the app needs; a folder with all of them is taken as complete
// (a single damaged file is still reported by name when it is read).
constexpr const char* kProbes[] = {"gfx/splash.jpg", "gfx/sheet_icons.png", "gfx/sheet_asteroid1.png",
                                   "snd/press.ogg", "themes/theme_1/theme_1.json"};
}  // namespace

bool checkResourceFolder(const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    error = "the resource folder " + dir + " does not exist (give --resources DIR)";
    return false;
  }
  for (const char* rel : kProbes) {
    if (!fs::is_regular_file(fs::path(dir) / rel, ec)) {
      error = "the resource folder " + dir + " does not hold the app's resources (" + rel +
              " is missing; give --resources DIR)";
      return false;
    }
  }
  return true;
}

}  // namespace app
