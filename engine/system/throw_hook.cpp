// Records a stack trace whenever an exception is thrown, so that an error caught at a
// dispatch point can still say where it came from. Forwards to the runtime's own throw.
#include <dlfcn.h>

#include <typeinfo>

namespace engine {
void recordThrowTrace();
// Referenced from error_events.cpp so the linker always keeps this file.
bool throwHookLinked() { return true; }
}

extern "C" {
using CxaThrow = void (*)(void*, std::type_info*, void (*)(void*));

[[noreturn]] void __cxa_throw(void* ex, std::type_info* info, void (*dest)(void*)) {
  static CxaThrow real = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  engine::recordThrowTrace();
  real(ex, info, dest);
  __builtin_unreachable();
}
}
