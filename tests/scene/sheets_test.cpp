/*
 * Checks the sprite sheet descriptors for the icons and the asteroid against known frame names,
 * numbers and rectangles, then the textures and sequences that the started app makes from them.
 * The first two tests need no app, as they build a descriptor directly and look frames up by name.
 * Frame numbers count from 1 while the frame vector counts from 0, hence the "num - 1" at each
 * access. The last test starts the harness and watches real sprites choose and play frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/display/sprite.h"
#include "scene/sheet_asteroid1.h"
#include "scene/sheet_icons.h"
#include "tests/scene/scene_fixture.h"

using scene::SheetDescriptor;

namespace {

// Frame numbers follow the names sorted as texts.
void expectSortedIndex(const SheetDescriptor& d) {
  // The names are taken in the iteration order of frameIndex with no sort here, so the check
  // relies on the container handing out its keys in text order, as std::map does.
  std::vector<std::string> names;
  for (const auto& [name, num] : d.frameIndex) names.push_back(name);
  // Stops early if a frame has no name or a name too many exists, since the numbering below would
  // then be meaningless.
  ASSERT_EQ(static_cast<int>(names.size()), d.count());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(d.frameIndex.at(names[i]), static_cast<int>(i) + 1) << names[i];
}

}  // namespace

TEST(Sheets, IconFramesByName) {
  const SheetDescriptor d = scene::sheet_icons();
  EXPECT_EQ(d.getSheet().sheetContentWidth, 512);
  EXPECT_EQ(d.getSheet().sheetContentHeight, 1024);
  ASSERT_EQ(d.count(), 26);
  expectSortedIndex(d);
  // Sorting as text puts "icon_10" (5) to "icon_14" (9) ahead of "icon_2" (10), so a frame's
  // number does not follow the number in its name.
  struct Case { const char* name; int num, x, y, size; } cases[] = {
      {"_dummy1", 1, 2, 2, 64},      {"fade", 3, 134, 2, 128},       {"icon_1", 4, 264, 2, 128},
      {"icon_10", 5, 2, 132, 128},   {"icon_14", 9, 132, 262, 128},  {"icon_2", 10, 262, 262, 128},
      {"icon_9", 17, 262, 522, 128}, {"icon_cloud", 18, 392, 522, 64}, {"icon_sliders", 25, 328, 782, 128},
      {"icon_zoom", 26, 2, 912, 64},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(d.getFrameIndex(c.name), c.num) << c.name;
    const auto& f = d.getSheet().frames[static_cast<size_t>(c.num - 1)];
    EXPECT_EQ(f.x, c.x) << c.name;
    EXPECT_EQ(f.y, c.y) << c.name;
    EXPECT_EQ(f.width, c.size) << c.name;
    EXPECT_EQ(f.height, c.size) << c.name;
  }
  // The lookup must match exactly: no other case, no trimming of blanks, and no fallback frame for
  // an unknown name.
  for (const char* unknown : {"", "icon_15", "Icon_1", "fade "}) EXPECT_FALSE(d.getFrameIndex(unknown)) << unknown;
  // "icon_4" and "icon_5" show the same picture.
  const auto& f4 = d.getSheet().frames[static_cast<size_t>(*d.getFrameIndex("icon_4") - 1)];
  const auto& f5 = d.getSheet().frames[static_cast<size_t>(*d.getFrameIndex("icon_5") - 1)];
  EXPECT_EQ(std::tie(f4.x, f4.y, f4.width, f4.height), std::tie(f5.x, f5.y, f5.width, f5.height));
  // Every frame lies on the picture.
  for (const auto& f : d.getSheet().frames) {
    EXPECT_LE(f.x + f.width, 512);
    EXPECT_LE(f.y + f.height, 1024);
  }
}

TEST(Sheets, AsteroidGridOfFortyNineFrames) {
  const SheetDescriptor d = scene::sheet_asteroid1();
  EXPECT_EQ(d.getSheet().sheetContentWidth, 1024);
  EXPECT_EQ(d.getSheet().sheetContentHeight, 1024);
  ASSERT_EQ(d.count(), 49);
  expectSortedIndex(d);
  // Seven frames to a row, 130 pixels apart (128 plus a gap of 2), starting at 2. For
  // "asteroid0024", 24 = 3 × 7 + 3, so column and row are both 3 and x = y = 2 + 3 × 130 = 392.
  struct Case { const char* name; int num, x, y; } cases[] = {
      {"asteroid0000", 1, 2, 2},     {"asteroid0006", 7, 782, 2}, {"asteroid0007", 8, 2, 132},
      {"asteroid0024", 25, 392, 392}, {"asteroid0048", 49, 782, 782},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(d.getFrameIndex(c.name), c.num) << c.name;
    const auto& f = d.getSheet().frames[static_cast<size_t>(c.num - 1)];
    EXPECT_EQ(f.x, c.x) << c.name;
    EXPECT_EQ(f.y, c.y) << c.name;
    EXPECT_EQ(f.width, 128);
    EXPECT_EQ(f.height, 128);
  }
  EXPECT_FALSE(d.getFrameIndex("asteroid0049"));
  EXPECT_FALSE(d.getFrameIndex("asteroid48"));
}

TEST(Sheets, StartUpBuildsBothSheetsAndTheirSequences) {
  harness::AppHarness h;
  h.start();
  auto& a = *h.app;
  ASSERT_TRUE(a.TexIcons && a.TexAsteroid1);
  EXPECT_TRUE(a.TexIcons->loaded);
  EXPECT_TRUE(a.TexAsteroid1->loaded);
  EXPECT_EQ(a.TexIcons->sheetWidth, 512);
  EXPECT_EQ(a.TexAsteroid1->sheetWidth, 1024);

  // An icon sprite shows frame 1 (64 × 64) until a frame is picked by name.
  auto icon = engine::Sprite::create(a.TexIcons, {a.SeqIcons});
  EXPECT_EQ(icon->sequence(), "Blubb");
  EXPECT_EQ(icon->sheetFrame(), 1);
  EXPECT_FLOAT_EQ(icon->width(), 64);
  icon->setFrame(*a.SheetIcons->getFrameIndex("icon_10"));
  EXPECT_EQ(icon->sheetFrame(), 5);
  icon->setFrame(26);
  EXPECT_EQ(icon->sheetFrame(), 26);

  // The asteroid sequence runs through sheet frames 2..49 and starts over, never showing frame 1.
  EXPECT_EQ(a.SeqAsteroid1.name, "Asteroid1Anim");
  EXPECT_EQ(a.SeqAsteroid1.length(), 48);
  auto sequence = a.SeqAsteroid1;
  // 480 ms over 48 frames is 10 ms a frame, so each advance by 10 below moves on exactly one
  // frame. The sequence is a copy, which leaves the app's own timing alone.
  sequence.time = 48 * 10;
  auto rock = engine::Sprite::create(a.TexAsteroid1, {sequence});
  rock->play();
  std::vector<int> shown{rock->sheetFrame()};
  // Sixty steps go past the 48 frames of one round, so the return from sheet frame 49 to 2 is seen
  // as well.
  for (int i = 0; i < 60; ++i) {
    rock->advance(10, 10);
    shown.push_back(rock->sheetFrame());
  }
  EXPECT_EQ(shown[0], 2);
  EXPECT_EQ(shown[47], 49);
  EXPECT_EQ(shown[48], 2);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 0);
}
