#pragma once
// Helpers that work on the display tree: removal of groups with their tweens, centring,
// the full-screen touch blocker, screen fades, outlined text and the looping key-frame
// animator. Screen sizes come from the runtime's stage; the screen's top-left corner is
// the content origin (the content is aligned to the left and top).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/runtime/runtime.h"

namespace shell {

/// Cancels the running tweens of each first-level child and removes it, then removes the
/// group. Deeper descendants' tweens are not cancelled here (they die with their removed
/// objects, without callbacks). Nothing for a null group.
void delGroup(engine::Runtime& rt, const std::shared_ptr<engine::Group>& group);

/// Moves every child by minus half the group's content width and height, measured once.
void centerContent(const std::shared_ptr<engine::Group>& group);

/// A screen-sized rectangle on top of everything that claims every touch and tap. Not
/// plain: darkens towards the edges (radial black, alpha 0.01 at the centre to 1 at the
/// rim). Plain: black at alpha 0.01, unseen but still hit.
std::shared_ptr<engine::RectShape> createModalBG(engine::Runtime& rt, bool plain = false);
/// Detaches the blocker's handlers and removes it.
void removeModalBG(engine::Runtime& rt, const std::shared_ptr<engine::RectShape>& blocker);

/// A screen-sized black rectangle, additively blended, tweened from `alpha` (0..1) to 0
/// over `ms` milliseconds, then removed.
void fadeOut(engine::Runtime& rt, double ms = 750, float alpha = 1);
/// The same rectangle tweened from 0 to 1 over `ms`; at the end `onEnd` runs (if given)
/// and the rectangle is removed. `fadeMusic`, if given, is called at once with `ms`: it
/// fades audio channel 1 out when that channel is playing.
void fadeIn(engine::Runtime& rt, double ms = 750, std::function<void()> onEnd = {},
            std::function<void(double ms)> fadeMusic = {});

/// A group at (x, y) with twelve centred copies of the text: a drop shadow (8, 8) at black
/// 0.35 (or, with noShadow, a copy like the face), ten black outline copies on a circle of
/// radius 3, and the face in `color` (white when absent). Added to `parent` if given.
std::shared_ptr<engine::Group> createOutlinedText(engine::Runtime& rt, const std::shared_ptr<engine::Group>& parent,
                                                  const std::string& font, const std::string& text, float x, float y,
                                                  float size, bool noShadow = false,
                                                  std::optional<engine::Color> color = std::nullopt);

/// A group that animate() loops through key frames.
class AnimatedGroup : public engine::Group {
public:
  static std::shared_ptr<AnimatedGroup> create() { return std::shared_ptr<AnimatedGroup>(new AnimatedGroup()); }

  /// One key frame: an offset (dx, dy) from the start position in "MOVE" mode, or a
  /// factor of the start scale in "SCALE" mode.
  struct KeyFrame {
    float dx = 0, dy = 0;  ///< content units, "MOVE"
    float factor = 1;      ///< "SCALE"
    static KeyFrame move(float dx, float dy) { return {dx, dy, 1}; }
    static KeyFrame scale(float f) { return {0, 0, f}; }
  };

  std::string mode = "MOVE";     ///< "MOVE" or "SCALE"; set by the caller
  std::vector<KeyFrame> data;    ///< the key frames, at least one; set by the caller
  double speed = 500;            ///< ms per key frame, > 0
  double pause = 0;              ///< ms of the wait that starts with the last key frame, ≥ 0
  int curr = 0;                  ///< next key frame, 1-based; 0 until animate() first runs
  float ox = 0, oy = 0;          ///< start position, taken on the first animate()
  float sc = 1;                  ///< start horizontal scale, taken on the first animate()
  float dummy = 0;               ///< what the wait "tweens"; stays 0

  void describeFields(engine::FieldSink& sink) const override;

private:
  AnimatedGroup() = default;
  friend void animate(engine::Runtime& rt, const std::shared_ptr<AnimatedGroup>& obj);
  engine::TweenId lastFrameTween_ = 0;  // cut short when the wait ends first
};

/// Advances the key-frame loop by one step (the first call starts it; it then runs by
/// itself until the object is removed). Writes "animate(): ..." and does nothing for an
/// unknown mode or an empty list of key frames.
void animate(engine::Runtime& rt, const std::shared_ptr<AnimatedGroup>& obj);

}  // namespace shell
