// Images wrapping the caller's pictures, and an info bubble that points at one.
#include "glasswing/gallery/gallery.h"
#include "glasswing/widgets/info_bubble.h"

namespace glasswing::gallery {

namespace {

// Places two images of the same theme sprite, the second mirrored, and an info bubble that points
// at the first. The images need the theme and are left out without it, while the bubble is created
// either way. The order matters: widgets first, then a layout of the window, and the bubble's
// position last.
void build(PageContext& p) {
  Glasswing& gui = p.gui;
  const Value in = Value(p.window);
  if (Theme* t = gui.theme("theme_1")) {
    gui.NewImage(gui.newSprite(t->SetIcons, 14), Table::make({{"name", "GAL_IMAGE"}, {"parentGroup", in},
                                                             {"width", 96}, {"height", 72}, {"newLayoutLine", true},
                                                             {"leftMargin", 110}, {"bottomMargin", 8}}));
    gui.NewImage(gui.newSprite(t->SetIcons, 14), Table::make({{"parentGroup", in}, {"width", 96}, {"height", 72},
                                                             {"flipX", true}, {"leftMargin", 16}}));
  }
  auto bubble = gui.NewInfoBubble(Table::make({{"name", "GAL_BUBBLE"}, {"parentGroup", in}, {"caption", "Tap me"},
                                               {"icon", 7}, {"position", "bottom"}, {"showArrow", true},
                                               {"animation", true}, {"targetDistance", 24}}));
  // Lays the window out now, so that GAL_IMAGE has its place before the bubble is pointed at it;
  // otherwise the bubble would aim at a position not yet worked out.
  if (auto w = gui.GetHandle(p.window)) w->layout(true);
  if (bubble) bubble->position("GAL_IMAGE");
}

}  // namespace

Page pagePictures() {
  return {"pictures", "Pictures",
          "gui.NewImage(sprite, {width, height, flipX}); gui.NewInfoBubble({caption, icon, position, showArrow, "
          "animation}), then its position(\"GAL_IMAGE\") points it at the image",
          build};
}

}  // namespace glasswing::gallery
