#pragma once
// Input events as the display tree delivers them to listeners. Coordinates are content units.
#include <memory>
#include <string>

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;            ///< where the finger is now (content units)
  float xStart = 0, yStart = 0;  ///< where this touch began
  int id = 0;                    ///< finger id; the mouse is 0
  double time = 0;               ///< clock, ms
  /// The object the event is being delivered to (for a focused touch, the focus object).
  std::weak_ptr<DisplayObject> target;
};

/// A tap: a touch that ended near where it began within a short time.
struct TapEvent {
  float x = 0, y = 0;
  int numTaps = 1;
  std::weak_ptr<DisplayObject> target;
};

enum class KeyPhase { Down, Up };

/// Keys carry the platform-neutral names the app tests for ("back", "p", "escape", …).
struct KeyEvent {
  std::string keyName;
  KeyPhase phase = KeyPhase::Down;
};

struct WheelEvent {
  float x = 0, y = 0;    ///< pointer position, content units
  float dy = 0;          ///< scroll amount; positive scrolls content up (wheel away from the user)
};

}  // namespace engine
