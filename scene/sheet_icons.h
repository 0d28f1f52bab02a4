#pragma once
// The descriptor of "gfx/sheet_icons.png": menu and body icons and the panels' shade.
#include "scene/sheet_descriptor.h"

namespace scene {

/// 26 frames on a 512 × 1024 picture.
SheetDescriptor sheet_icons();

}  // namespace scene
