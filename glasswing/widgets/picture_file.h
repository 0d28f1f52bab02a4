#pragma once
// Where a widget's picture file is read from: its `baseDir` property names the folder.
#include <string>

#include "glasswing/core/value.h"

namespace glasswing {

class Glasswing;

/// Path of the picture `file` in the folder `baseDir`: absent or "resources" is the app's
/// resource folder (the path stays relative to it), "documents" the documents folder, any
/// other text a folder of its own.
std::string picturePath(Glasswing& gui, const Value& baseDir, const std::string& file);

}  // namespace glasswing
