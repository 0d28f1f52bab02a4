/*
 * Joins a picture's name to its folder, adding a slash only where the folder lacks one; names
 * starting with a slash pass through unchanged.
 */
#include "glasswing/widgets/picture_file.h"

#include "glasswing/core/glasswing.h"

namespace glasswing {

std::string picturePath(Glasswing& gui, const Value& baseDir, const std::string& file) {
  if (baseDir.absent() || baseDir.toText() == "resources" || (!file.empty() && file.front() == '/')) return file;
  std::string dir = baseDir.toText() == "documents" ? gui.runtime().system.documentsDir : baseDir.toText();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + file;
}

}  // namespace glasswing
