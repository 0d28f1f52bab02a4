/*
 * Turns script text into checked steps, then plays them into the runtime's input router and the
 * host's hooks. parse() validates the verb and arguments of every step up front, so tick()
 * converts numbers without checking them again. tick() runs steps in a burst until a wait is not
 * yet due, a quit is reached or the script ends; next_ and waitUntil_ carry the position from one
 * frame to the next.
 */
#include "engine/runtime/script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/system/bounded_file.h"

namespace engine {

namespace {
// Finite only: "nan" or "1e999" would hold a wait forever or put a touch nowhere.
bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The whole word must be consumed, so "12px" is refused, as is any magnitude above 1e9.
  return end && *end == '\0' && std::isfinite(v) && std::fabs(v) <= 1e9;
}
float num(const std::string& s) { return static_cast<float>(std::strtod(s.c_str(), nullptr)); }
}  // namespace

bool Script::parse(const std::string& text, std::string& error) {
  steps_.clear();
  next_ = 0;
  waitUntil_ = -1;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Comments and blank lines count too, so the number in an error message matches the file.
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream ls(raw);
    Step st;
    st.line = lineNo;
    if (!(ls >> st.verb) || st.verb[0] == '#') continue;
    std::string a;
    while (ls >> a) st.args.push_back(a);
    const auto& v = st.verb;
    const auto& g = st.args;
    // Stays false for an unknown verb, which is then reported like a wrong argument.
    bool ok = false;
    if (v == "wait") ok = g.size() == 1 && isNumber(g[0]);
    else if (v == "tap") ok = g.size() == 2 && isNumber(g[0]) && isNumber(g[1]);
    else if (v == "touch")
      ok = g.size() == 3 && (g[0] == "began" || g[0] == "moved" || g[0] == "ended" || g[0] == "cancelled") &&
           isNumber(g[1]) && isNumber(g[2]);
    else if (v == "wheel") ok = g.size() == 3 && isNumber(g[0]) && isNumber(g[1]) && isNumber(g[2]);
    else if (v == "key") ok = g.size() == 1;
    else if (v == "shot" || v == "dump") {
      // paths may contain blanks: keep the rest of the line
      const size_t at = raw.find(v) + v.size();
      // Cut from the raw line, since splitting into words would lose the blanks: "shot my
      // pic.png" keeps both. A line with nothing after the verb yields an empty path and is
      // refused.
      std::string path = raw.substr(at);
      path.erase(0, path.find_first_not_of(" \t"));
      st.args = {path};
      ok = !path.empty();
    } else if (v == "quit") ok = g.empty();
    if (!ok) {
      error = "script line " + std::to_string(lineNo) + ": cannot understand \"" + raw + "\"";
      // Drops the steps accepted so far, so a script with a bad line runs not even in part.
      steps_.clear();
      return false;
    }
    steps_.push_back(std::move(st));
  }
  return true;
}

bool Script::load(const std::string& path, std::string& error) {
  engine::BoundedRead file = readBoundedFile(path, kMaxFileBytes);
  if (!file.ok()) {
    error = "script: cannot open " + path + ": " + file.reason;
    return false;
  }
  return parse(file.content, error);
}

void Script::tick(Runtime& rt, const Hooks& hooks) {
  while (next_ < steps_.size()) {
    if (waitUntil_ >= 0) {
      if (rt.now() + 1e-6 < waitUntil_) return;  // frames of 1000/30 ms must not miss by rounding
      waitUntil_ = -1;
    }
    const Step& st = steps_[next_++];
    const auto& g = st.args;
    if (st.verb == "wait") {
      // Counts from the current frame, not from when the previous wait fell due. With 33.3 ms
      // frames from 0, "wait 50" resumes at 66.7, and a second one right after it aims for 116.7
      // and resumes at 133.3.
      waitUntil_ = rt.now() + num(g[0]);
    } else if (st.verb == "tap") {
      // Both phases go out in the same tick with the same time and touch id, so no frame passes
      // between press and release.
      rt.input.touch(TouchPhase::Began, num(g[0]), num(g[1]), 0, rt.now());
      rt.input.touch(TouchPhase::Ended, num(g[0]), num(g[1]), 0, rt.now());
    } else if (st.verb == "touch") {
      const TouchPhase p = g[0] == "began" ? TouchPhase::Began
                           : g[0] == "moved" ? TouchPhase::Moved
                           : g[0] == "ended" ? TouchPhase::Ended : TouchPhase::Cancelled;
      rt.input.touch(p, num(g[1]), num(g[2]), 0, rt.now());
    } else if (st.verb == "wheel") {
      rt.input.wheel(num(g[0]), num(g[1]), num(g[2]));
    } else if (st.verb == "key") {
      rt.input.key(g[0], KeyPhase::Down);
      rt.input.key(g[0], KeyPhase::Up);
    } else if (st.verb == "shot") {
      // A missing hook counts as a failure; either way the script prints a message and goes on.
      if (!hooks.shot || !hooks.shot(g[0])) rt.console.print("script: screenshot failed: " + g[0]);
    } else if (st.verb == "dump") {
      if (!hooks.dump || !hooks.dump(g[0])) rt.console.print("script: dump failed: " + g[0]);
    } else if (st.verb == "quit") {
      if (hooks.quit) hooks.quit();
      return;
    }
  }
}

}  // namespace engine
