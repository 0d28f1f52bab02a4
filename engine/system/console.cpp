/*
 * Sends a line either to the installed hook or, through printRaw, to stdout. A hook that called
 * print on the same console would re-enter itself.
 */
#include "engine/system/console.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
// Shared by every Console in the process; relaxed order suffices because the flag guards no other
// data.
std::atomic<bool> echo{true};
}

void Console::print(std::string_view line) const {
  if (hook_) {
    hook_(std::string(line));
    return;
  }
  printRaw(line);
}

void Console::printRaw(std::string_view line) {
  if (!echo.load(std::memory_order_relaxed)) return;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

Console::Hook Console::setHook(Hook hook) {
  Hook old = std::move(hook_);
  hook_ = std::move(hook);
  return old;
}

void Console::setEcho(bool on) { echo.store(on, std::memory_order_relaxed); }

}  // namespace engine
