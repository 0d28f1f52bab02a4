#pragma once
// Delivers input to the display tree: touches to the topmost listener that claims them
// (or to the object holding the touch focus), taps, wheel and keys. The platform adapter
// and the tests call the same methods, in content coordinates.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/display/stage.h"
#include "engine/system/error_events.h"

namespace engine {

class InputRouter {
public:
  InputRouter(Stage& stage, ErrorEvents& errors) : stage_(stage), errors_(errors) {}

  /// A finger (or the mouse, id 0) at content point (x, y).
  void touch(TouchPhase phase, float x, float y, int id = 0, double now = 0);
  /// A key with its name ("back", "p", …).
  void key(const std::string& name, KeyPhase phase);
  /// Mouse wheel at (x, y); dy > 0 scrolls the content up.
  void wheel(float x, float y, float dy);

  /// Sends every later event of that touch to obj alone; nullptr releases it.
  void setFocus(const std::shared_ptr<DisplayObject>& obj, int touchId = 0);
  std::shared_ptr<DisplayObject> focus(int touchId = 0) const;

  /// Listeners that see events before the tree (true claims a key; touches are only observed).
  int addKeyListener(std::function<bool(const KeyEvent&)> fn);
  void removeKeyListener(int id);
  int addTouchObserver(std::function<void(const TouchEvent&)> fn);
  void removeTouchObserver(int id);

  /// A touch is a tap when it ends within this distance of where it began (content units).
  float tapDistance = 10;

  /// The most recent touch event that arrived (for inspection: where did that click land?).
  const TouchEvent& lastTouch() const { return last_; }
  long long touchCount() const { return touchCount_; }

private:
  struct Active { float xStart = 0, yStart = 0; std::weak_ptr<DisplayObject> focus; };
  bool deliver(DisplayObject& o, const TouchEvent& e);
  Stage& stage_;
  ErrorEvents& errors_;
  std::map<int, Active> active_;
  std::vector<std::pair<int, std::function<bool(const KeyEvent&)>>> keyListeners_;
  std::vector<std::pair<int, std::function<void(const TouchEvent&)>>> touchObservers_;
  int nextListener_ = 1;
  TouchEvent last_;
  long long touchCount_ = 0;
};

}  // namespace engine
