#pragma once
// Watches an X window someone else made (xscreensaver's host window, the root window):
// its size, and whether it still exists. A connection of its own, so a window that goes
// away is an answer here, never a fatal X error inside SDL.
#include <memory>

namespace engine {

class ForeignWindow {
public:
  ForeignWindow();
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  /// Connects to $DISPLAY; false when no display answers.
  bool connect();
  /// The screen's root window, 0 without a connection.
  unsigned long rootWindow() const;
  /// The window's size in pixels; false when it does not exist (any more).
  bool size(unsigned long window, int& w, int& h) const;
  /// X errors on the drawing connection (SDL's and GL's) are kept from ending the process:
  /// the owner may destroy its window at any moment, and the next size() call tells.
  static void tolerateXErrors();

private:
  struct Connection;
  std::unique_ptr<Connection> c_;
};

}  // namespace engine
