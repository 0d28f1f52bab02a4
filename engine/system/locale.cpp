/*
 * Finds the user's language and home folder by trying sources in order of precedence, with an
 * empty string as the answer when they run out.
 */
#include "engine/system/locale.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

const char* processEnv(const char* name) { return std::getenv(name); }

std::string languageFromEnvironment(const EnvReader& env) {
  auto usable = [](const std::string& v) { return !v.empty() && v != "C" && v != "POSIX" && v.rfind("C.", 0) != 0; };
  if (const char* list = env("LANGUAGE"); list && *list) {
    const std::string all = list;
    size_t from = 0;
    // With "C::de:en" the entries "C" and "" are skipped and "de" is returned. After a trailing
    // colon, from equals the size, which substr accepts as an empty entry.
    while (from <= all.size()) {
      const size_t colon = all.find(':', from);
      const std::string entry = all.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
      if (usable(entry)) return entry;
      if (colon == std::string::npos) break;
      from = colon + 1;
    }
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = env(var);
    // A set variable decides, even as "C": it hides the ones after it.
    if (v && *v) return usable(v) ? v : "";
  }
  return "";
}

std::string homeDirectory(const EnvReader& env) {
  if (const char* h = env("HOME"); h && *h) return h;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when it has no fixed limit, hence the fallback size.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  // pw_dir points into buf, so it is copied into the returned string before buf is destroyed.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir && *found->pw_dir)
    return found->pw_dir;
  return "";
}

}  // namespace engine
