/*
 * Gathers the gallery's pages in one vector: a single list of names expands first into
 * declarations of the page functions and then into calls to them, which run once, when pages() is
 * first called.
 */
#include "glasswing/gallery/gallery.h"

namespace glasswing::gallery {

// One line a page, in the order of the tour.
#define GALLERY_PAGES(X) \
  X(Windows)             \
  X(Buttons)             \
  X(Choices)             \
  X(Values)              \
  X(Pictures)            \
  X(ShapeButtons)        \
  X(IconBar)             \
  X(Calendar)            \
  X(Dialogs)

#define GALLERY_DECLARE(Family) Page page##Family();
GALLERY_PAGES(GALLERY_DECLARE)
#undef GALLERY_DECLARE

const std::vector<Page>& pages() {
#define GALLERY_ENTRY(Family) page##Family(),
  static const std::vector<Page> all = {GALLERY_PAGES(GALLERY_ENTRY)};
#undef GALLERY_ENTRY
  return all;
}

}  // namespace glasswing::gallery
