#pragma once
// The console every part of the program prints through. The app installs a hook on it
// (its log file mirrors every line); without a hook lines go to stdout unbuffered.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Console {
public:
  using Hook = std::function<void(const std::string& line)>;

  /// Writes one line: to the hook when one is installed, else straight to stdout.
  void print(std::string_view line) const;
  /// Writes to stdout only, bypassing the hook (what the hook itself uses to reach the terminal).
  static void printRaw(std::string_view line);

  /// Installs or clears (empty function) the hook; returns the previous one.
  Hook setHook(Hook hook);
  bool hasHook() const { return static_cast<bool>(hook_); }

  /// When false, printRaw still runs but nothing reaches stdout (quiet test runs).
  static void setEcho(bool on);

private:
  Hook hook_;
};

}  // namespace engine
