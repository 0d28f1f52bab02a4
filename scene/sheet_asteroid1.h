#pragma once
// The descriptor of "gfx/sheet_asteroid1.png": the turning asteroid.
#include "scene/sheet_descriptor.h"

namespace scene {

/// 49 frames of 128 × 128 pixels, 7 × 7 with a margin and gap of 2, on a 1024 × 1024 picture;
/// frame k is "asteroid" + (k − 1) in four digits.
SheetDescriptor sheet_asteroid1();

}  // namespace scene
