#pragma once
// A script drives the program as a person would, one line a step:
//   wait MS | tap X Y | touch began|moved|ended|cancelled X Y | key NAME | wheel X Y DY
//   shot PATH | dump PATH | quit
// Lines starting with '#' and empty lines are ignored. Coordinates are content units.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"

namespace engine {

class Script {
public:
  struct Step {
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
  };

  /// Parses a script; false and a message naming the line when a line is not understood.
  bool parse(const std::string& text, std::string& error);
  /// Reads and parses a script file: a regular file of at most kMaxFileBytes, opened without
  /// blocking; false and a message naming the file otherwise.
  bool load(const std::string& path, std::string& error);
  /// Largest script read: some 400 000 steps, far beyond any recorded session.
  static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

  /// What the script can ask of its host.
  struct Hooks {
    std::function<bool(const std::string& path)> shot;
    std::function<bool(const std::string& path)> dump;
    std::function<void()> quit;
  };

  /// Runs every step that is due at the runtime's clock; call once before each frame.
  /// A `wait` holds the following steps until the clock has passed it.
  void tick(Runtime& rt, const Hooks& hooks);
  bool finished() const { return next_ >= steps_.size(); }
  const std::vector<Step>& steps() const { return steps_; }

private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  double waitUntil_ = -1;
};

}  // namespace engine
