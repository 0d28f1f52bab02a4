#pragma once
// Easing curves: pure functions of progress t in [0, 1], e(0) = 0 and e(1) = 1.
#include <string>

namespace engine {

enum class Easing {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack,
};

/// Eased progress; t is clamped to [0, 1].
float ease(Easing e, float t);
const char* easingName(Easing e);
/// Looks a curve up by name ("outQuad", "inOutSine", …); false when unknown.
bool easingByName(const std::string& name, Easing& out);

}  // namespace engine
