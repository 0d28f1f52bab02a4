#pragma once
// The desktop's keys: Escape closes the topmost thing (dialog, settings window, orbit chart,
// menu) and otherwise does nothing; F11 and Alt+Enter toggle fullscreen; Ctrl+Q and Q quit
// (an orderly end that stores the options); Left and Right step to the previous and next
// body. None of them fires while a text field has the keyboard. Android keeps Escape as its
// back key (App::onBackKey) and gets none of these.
#include "engine/display/events.h"

namespace app {

class App;

class DesktopInput {
public:
  explicit DesktopInput(App& app);
  ~DesktopInput();
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;

  /// The key listener; true when the key did something.
  bool onKey(const engine::KeyEvent& e);
  /// Closes the topmost open thing; false when nothing was open.
  bool closeTopmost();

private:
  App& app_;
  int listener_ = 0;
};

}  // namespace app
