/*
 * Text, number, file and network helpers that keep no state between calls, except that
 * Connectivity remembers its last probe. Number formatting goes through snprintf into a local
 * buffer, and the time format builds on this namespace's own round.
 */
#include "shell/helpers.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/net/tcp_connect.h"

namespace shell {

std::optional<std::vector<std::string>> explode(std::string_view separator, std::string_view text) {
  if (separator.empty()) return std::nullopt;
  std::vector<std::string> pieces;
  size_t start = 0;
  // The search resumes behind the whole separator, so matches never overlap: "aaa" split at "aa"
  // gives "" and "a".
  for (size_t hit; (hit = text.find(separator, start)) != std::string_view::npos; start = hit + separator.size())
    pieces.emplace_back(text.substr(start, hit - start));
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string separateThousands(std::string_view value) {
  std::string s(value);
  const size_t first = (!s.empty() && s[0] == '-') ? 1 : 0;
  // Blanks go in from the right, and each one shortens the leading run: "1234567" becomes "1234
  // 567", then "1 234 567", where the run of 1 ends the loop.
  for (;;) {
    size_t run = 0;
    while (first + run < s.size() && s[first + run] >= '0' && s[first + run] <= '9') ++run;
    if (run < 4) return s;
    s.insert(first + run - 3, 1, ' ');
  }
}

std::string separateThousands(double value) {
  char buf[64];
  // From 1e14 up this gives exponent form such as "1e+15", whose leading run is too short to
  // split.
  std::snprintf(buf, sizeof buf, "%.14g", value);
  return separateThousands(std::string_view(buf));
}

bool fileExists(const std::string& name, const std::string& directory) {
  if (name.empty() || directory.empty()) return false;
  const std::string path = (std::filesystem::path(directory) / name).string();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

double round(double x, int places) {
  const double m = std::pow(10.0, places);
  return std::floor(x * m + 0.5) / m;
}

int getAngle(double x1, double y1, double x2, double y2) {
  // The app's own value of pi: it decides which directions land on 360 rather than 0.
  const double deg = std::fmod(std::atan2(y2 - y1, x2 - x1) * 180.0 / 3.14159265358 + 360.0, 360.0);
  const double r = std::floor(deg + 0.5);
  // Coordinates that are NaN end up here as NaN, which must not be cast to int.
  return std::isfinite(r) ? static_cast<int>(r) : 0;
}

std::string toMinSec(double seconds) {
  // Rounding comes before the split, so 59.6 gives "01:00" and not "00:60".
  const double s = round(seconds);
  const double minutes = std::floor(s / 60);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", minutes, s - minutes * 60);
  return buf;
}

bool Connectivity::wifiEnabled(const engine::Console& console) {
  isOnline = engine::tcpConnect(host, port, timeoutMs);
  console.print(std::string("wifiEnabled(): ") + (isOnline ? "1" : "nil"));
  return isOnline;
}

}  // namespace shell
