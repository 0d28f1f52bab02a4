/*
 * Keeps the call stack of the latest recorded throw for each thread and turns it into text when an
 * error is reported. The frames must be captured at the throw, because a catch block runs after
 * the stack has been unwound.
 */
#include "engine/system/error_events.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>

namespace engine {

bool throwHookLinked();

namespace {
thread_local void* throwFrames[48];
thread_local int throwFrameCount = 0;

// For example "app(_Z3foov+0x1f) [0x401]" becomes "app(foo()+0x1f) [0x401]"; a line without a
// name, or one that fails to demangle, comes back as it was.
std::string demangleLine(const char* line) {
  // backtrace_symbols gives "binary(mangled+0x1f) [0xaddr]"
  std::string s(line);
  const size_t open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
  const std::string mangled = s.substr(open + 1, plus - open - 1);
  int status = 0;
  char* dem = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !dem) return s;
  std::string out = s.substr(0, open + 1) + dem + s.substr(plus);
  std::free(dem);
  return out;
}
}  // namespace

void recordThrowTrace() { throwFrameCount = backtrace(throwFrames, 48); }

std::string lastThrowTrace() {
  if (!throwHookLinked()) return {};
  if (throwFrameCount <= 0) return "stack traceback:\n\t(not available)";
  char** syms = backtrace_symbols(throwFrames, throwFrameCount);
  std::string out = "stack traceback:";
  // frame 0 and 1 are the recorder and the throw hook
  for (int i = 2; i < throwFrameCount; ++i) {
    out += "\n\t";
    out += syms ? demangleLine(syms[i]) : "?";
  }
  // backtrace_symbols allocates the array and its strings as one block, so a single free releases
  // both.
  std::free(syms);
  return out;
}

void ErrorEvents::report(const char* where, const std::string& message) {
  ++reported_;
  // Taken before the handlers run, since a throw inside one could replace the recorded frames.
  const std::string trace = lastThrowTrace();
  const std::string msg = std::string(where) + ": " + message;
  for (auto& h : handlers_) {
    try {
      h(msg, trace);
    } catch (...) {  // a failing error handler must not take the program down
    }
  }
  Console::printRaw("Runtime error\n" + msg + "\n" + trace);
}

}  // namespace engine
