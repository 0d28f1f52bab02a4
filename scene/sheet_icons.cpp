/*
 * Lists the icon rectangles by hand and passes them to SheetDescriptor, which numbers them by
 * sorted name.
 */
#include "scene/sheet_icons.h"

namespace scene {

// The rows already stand in sorted order, so a row's position is its frame number: "fade" is 3,
// "icon_1" is 4, "icon_10" is 5 and "icon_2" is 10. Adding a name shifts the number of every name
// that sorts after it.
SheetDescriptor sheet_icons() {
  // "icon_5" shares the rectangle of "icon_4" on the picture.
  return SheetDescriptor(512, 1024, {
      {"_dummy1", {2, 2, 64, 64}},
      {"_dummy2", {68, 2, 64, 64}},
      {"fade", {134, 2, 128, 128}},
      {"icon_1", {264, 2, 128, 128}},
      {"icon_10", {2, 132, 128, 128}},
      {"icon_11", {132, 132, 128, 128}},
      {"icon_12", {262, 132, 128, 128}},
      {"icon_13", {2, 262, 128, 128}},
      {"icon_14", {132, 262, 128, 128}},
      {"icon_2", {262, 262, 128, 128}},
      {"icon_3", {2, 392, 128, 128}},
      {"icon_4", {132, 392, 128, 128}},
      {"icon_5", {132, 392, 128, 128}},
      {"icon_6", {262, 392, 128, 128}},
      {"icon_7", {2, 522, 128, 128}},
      {"icon_8", {132, 522, 128, 128}},
      {"icon_9", {262, 522, 128, 128}},
      {"icon_cloud", {392, 522, 64, 64}},
      {"icon_left", {2, 652, 128, 128}},
      {"icon_menu", {132, 652, 128, 128}},
      {"icon_options", {262, 652, 128, 128}},
      {"icon_orbits", {2, 782, 128, 128}},
      {"icon_right", {132, 782, 128, 128}},
      {"icon_shade", {262, 782, 64, 64}},
      {"icon_sliders", {328, 782, 128, 128}},
      {"icon_zoom", {2, 912, 64, 64}},
  });
}

}  // namespace scene
