#pragma once
// The display tree as JSON, for inspection, scripts and tests.
#include <nlohmann/json.hpp>

#include "engine/display/display_object.h"

namespace engine {

/// kind, name, x, y, xScale, yScale, rotation, alpha, visible, blend, tint, anchors, size,
/// texture path / frame, text, mask, the object's own app fields, and children.
nlohmann::json dumpTree(const DisplayObject& root);

}  // namespace engine
