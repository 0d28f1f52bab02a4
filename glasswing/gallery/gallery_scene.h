#pragma once
// The gallery's scene: one window per area of the toolkit, built from the shipped theme and
// tinted, so a user of the toolkit sees what it offers. Each new widget kind adds itself here.
#include "glasswing/core/glasswing.h"

namespace glasswing::gallery {

/// Loads "theme_1" from themes/theme_1/, tints it and builds the gallery's windows.
/// Answers false (the toolkit has logged why) when the theme cannot be loaded.
bool buildGallery(Glasswing& gui, const Value& tint);

}  // namespace glasswing::gallery
