#pragma once
// The mouse wheel over a slider moves it one step: away from the user towards the maximum.
#include <memory>

namespace glasswing { class Slider; }

namespace menu {

/// Lets the wheel step `slider` (its `step`, or a twentieth of its range without one). The
/// change reaches the slider's onChange as a drag would.
void stepOnWheel(const std::shared_ptr<glasswing::Slider>& slider);

}  // namespace menu
