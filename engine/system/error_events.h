#pragma once
// The uncaught-error event: an exception escaping a frame, touch, key, timer or tween
// handler is caught at the dispatch point, reported to the handlers with its message and
// the stack trace of the throw, and then printed to the console (the platform's own
// handling); the program goes on with the next handler.
#include <functional>
#include <string>
#include <vector>

#include "engine/system/console.h"

namespace engine {

class ErrorEvents {
public:
  using Handler = std::function<void(const std::string& message, const std::string& stackTrace)>;

  explicit ErrorEvents(Console& console) : console_(console) {}
  void addHandler(Handler h) { handlers_.push_back(std::move(h)); }

  /// Runs f; an exception escaping it is reported (where names the dispatch point).
  /// Answers false when f threw.
  template <class F>
  bool guard(const char* where, F&& f) {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      report(where, e.what());
    } catch (...) {
      report(where, "unknown exception");
    }
    return false;
  }

  void report(const char* where, const std::string& message);
  int reported() const { return reported_; }

private:
  Console& console_;
  std::vector<Handler> handlers_;
  int reported_ = 0;
};

/// Stack trace recorded when the most recent exception on this thread was thrown.
std::string lastThrowTrace();

}  // namespace engine
