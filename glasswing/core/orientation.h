#pragma once
// Tells the toolkit when the screen turns. The engine reports window resizes only; a change
// of the screen's aspect between portrait and landscape counts as a rotation. The engine
// cannot tell the two landscape sides apart, so a turn to landscape is "landscapeRight".
namespace glasswing {

class Glasswing;

class OrientationWatch {
public:
  /// Registers with the module's runtime for resizes; the module must outlive the watch.
  explicit OrientationWatch(Glasswing& g);
  ~OrientationWatch();
  OrientationWatch(const OrientationWatch&) = delete;
  OrientationWatch& operator=(const OrientationWatch&) = delete;

  /// The screen is wider than high (as of the last resize; at load, the load-time size).
  bool landscape() const { return landscape_; }

private:
  void onResize();
  Glasswing& g_;
  int listener_ = 0;
  bool landscape_ = false;
};

}  // namespace glasswing
