/*
 * Exercises the moving space backdrop on the real app under virtual time: its background pictures,
 * the drifting star layers, and the streaks and dust clouds that fly outwards. Each test except
 * the one for the wrapping arithmetic first runs the app to its first frame, then reads the
 * display tree under GrpSpace, where children count from 1 and the background lies below the star
 * field. Positions, alphas and tween counts are compared after a chosen number of frames or
 * milliseconds. While one background replaces another, the group briefly holds three objects,
 * which shifts the star field's index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/display/image.h"
#include "scene/space.h"
#include "tests/scene/scene_fixture.h"

using harness::AppHarness;
using scene::Space;
using scene::SpaceObject;
using scenetest::toFirstFrame;

namespace {

// Gives null when the child is not a SpaceObject, so a test that is unsure of the tree has to
// assert the result before using it.
std::shared_ptr<SpaceObject> at(const engine::Group& g, int i) { return std::dynamic_pointer_cast<SpaceObject>(g.child(i)); }

// Reads the first copy in the first layer. The casts are unchecked, so this may be called only on
// a background, whose layers are groups of images.
std::string picture(const SpaceObject& bg) {
  auto layer = std::static_pointer_cast<engine::Group>(bg.child(1));
  return std::static_pointer_cast<engine::Image>(layer->child(1))->path();
}

}  // namespace

TEST(Space, FirstFrameBuildsABackgroundBeneathTheStarField) {
  AppHarness h;
  toFirstFrame(h);
  auto& a = *h.app;
  ASSERT_EQ(a.GrpSpace->numChildren(), 2);
  auto bg = at(*a.GrpSpace, 1), stars = at(*a.GrpSpace, 2);
  ASSERT_TRUE(bg && stars);
  EXPECT_TRUE(bg->isBG);
  EXPECT_TRUE(stars->isStars);
  EXPECT_EQ(picture(*bg), "gfx/space" + std::to_string(a.Space->lastNum) + ".jpg");
  for (const auto& o : {bg, stars}) {
    EXPECT_FLOAT_EQ(o->x, a.centerX);
    EXPECT_FLOAT_EQ(o->y, a.centerY);
  }
  // Both background layers hold two screen-sized copies side by side, the second mirrored.
  for (int l = 1; l <= 2; ++l) {
    auto layer = std::static_pointer_cast<engine::Group>(bg->child(l));
    ASSERT_EQ(layer->numChildren(), 2);
    for (int c = 1; c <= 2; ++c) {
      auto pic = std::static_pointer_cast<engine::Image>(layer->child(c));
      EXPECT_FLOAT_EQ(pic->x, (c - 1) * a.deviceW);
      // A mirrored picture has a negative xScale, so its width on screen needs the absolute value.
      EXPECT_FLOAT_EQ(std::fabs(pic->xScale) * pic->width(), a.deviceW);
      EXPECT_FLOAT_EQ(pic->yScale * pic->height(), a.deviceH);
      // Mirroring goes by layer, not by copy: both pictures of layer 2 are flipped and neither of
      // layer 1 is.
      EXPECT_EQ(pic->xScale < 0, l == 2);
      EXPECT_EQ(pic->blend, engine::BlendMode::Add);
    }
  }
  // The streak layer: five streaks then seven dust clouds, each on its own tween.
  auto streaks = std::static_pointer_cast<engine::Group>(stars->child(2));
  ASSERT_EQ(streaks->numChildren(), 12);
  for (int i = 1; i <= 12; ++i) {
    auto img = std::static_pointer_cast<engine::Image>(streaks->child(i));
    EXPECT_EQ(img->path(), i <= 5 ? "gfx/stripe.png" : "gfx/dust.jpg");
    EXPECT_EQ(img->blend, engine::BlendMode::Add);
    EXPECT_EQ(h.rt->tweens.countFor(img.get()), 1);
  }
  // The new background fades in linearly over bgFadeDur.
  h.runFor(a.Options.bgFadeDur() / 2);
  EXPECT_NEAR(bg->alpha, 0.5, 0.02);
  // The extra 100 ms carries the clock past the end of the fade, whatever the frame boundaries.
  h.runFor(a.Options.bgFadeDur() / 2 + 100);
  EXPECT_FLOAT_EQ(bg->alpha, 1);
}

TEST(Space, CreateBGNeverPicksTheExcludedPicture) {
  AppHarness h;
  toFirstFrame(h);
  auto& space = *h.app->Space;
  std::set<int> seen;
  // If the nine allowed pictures are equally likely, the chance that a given one stays unseen in
  // 300 draws is (8/9)^300, about 5 in 10^16, so the count below does not depend on luck.
  for (int i = 0; i < 300; ++i) {
    auto bg = space.createBG(4);
    EXPECT_NE(space.lastNum, 4);
    EXPECT_EQ(picture(*bg), "gfx/space" + std::to_string(space.lastNum) + ".jpg");
    seen.insert(space.lastNum);
    bg->remove(true);
  }
  EXPECT_EQ(seen.size(), 9u);  // every other picture still comes up
  seen.clear();
  for (int i = 0; i < 300; ++i) {
    space.createBG()->remove(true);
    seen.insert(space.lastNum);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST(Space, WrapKeepsLayersWithinOneScreenWidth) {
  // Results lie above -480 and up to 0, and inputs several widths away must come back too: -1000 +
  // 2 × 480 = -40, and 960 - 2 × 480 = 0.
  struct Case { float x, want; } cases[] = {
      {0, 0}, {0.3f, 0.3f - 480}, {-480, 0}, {-479.5f, -479.5f}, {-480.5f, -0.5f}, {960, 0}, {-1000, -40},
  };
  for (const auto& c : cases) EXPECT_NEAR(Space::wrapLayer(c.x, 480), c.want, 1e-3) << "x = " << c.x;
  // A remainder of -480 by 480 can come out as negative zero, which compares equal to 0 and would
  // slip through the table above.
  EXPECT_FALSE(std::signbit(Space::wrapLayer(-480, 480)));
}

TEST(Space, LayersDriftRightWrapAndCrossFade) {
  AppHarness h;
  toFirstFrame(h);
  auto& a = *h.app;
  auto bg = at(*a.GrpSpace, 1), stars = at(*a.GrpSpace, 2);
  auto la = bg->child(1), lb = bg->child(2), sl = stars->child(1);
  // Equal starting points expose the separate speeds: over ten frames the layers move 3, 4 and 2
  // units, that is 0.3, 0.4 and 0.2 a frame.
  la->x = -100;
  lb->x = -100;
  sl->x = -100;
  h.runFrames(10);
  EXPECT_NEAR(la->x, -97, 1e-3);
  EXPECT_NEAR(lb->x, -96, 1e-3);
  EXPECT_NEAR(sl->x, -98, 1e-3);
  const double t = h.rt->now();
  // The alphas swing between 0.2 and 0.8. Sine and cosine are a quarter of a period apart, so the
  // two layers do not peak together.
  EXPECT_NEAR(la->alpha, 0.5 + 0.3 * std::sin(t / 6000), 1e-5);
  EXPECT_NEAR(lb->alpha, 0.5 + 0.3 * std::cos(t / 6000), 1e-5);
  // A layer that reaches −deviceW starts again at 0, never beyond.
  la->x = -a.deviceW - 0.3f;
  // One frame's drift of 0.3 lands the layer on -deviceW, which must already count as 0.
  h.runFrames(1);
  EXPECT_NEAR(la->x, 0, 1e-3);
  for (int i = 0; i < 4000; ++i) {
    h.rt->step();
    ASSERT_GT(la->x, -a.deviceW);
    ASSERT_LE(la->x, 0);
  }
}

TEST(Space, NextBGSwellsTheOldWhileANewOneFadesInBeneath) {
  AppHarness h;
  toFirstFrame(h);
  auto& a = *h.app;
  a.Options.setBgChange(0);  // only the explicit change below
  // Lets the first background finish its own fade, so that the alphas below come from the change
  // alone.
  h.runFor(a.Options.bgFadeDur() + 100);
  auto old = at(*a.GrpSpace, 1);
  const int oldNum = a.Space->lastNum;
  a.Space->nextBG();
  // The new background goes in at the bottom, which moves the old one to index 2 and the stars to
  // 3.
  ASSERT_EQ(a.GrpSpace->numChildren(), 3);
  auto fresh = at(*a.GrpSpace, 1);
  EXPECT_NE(fresh, old);
  EXPECT_NE(a.Space->lastNum, oldNum);
  EXPECT_EQ(at(*a.GrpSpace, 2), old);
  h.runFor(a.Options.bgFadeDur() / 2);
  EXPECT_GT(old->xScale, 1.05);
  EXPECT_LT(old->xScale, 1.75);
  EXPECT_LT(old->alpha, 1);
  EXPECT_GT(fresh->alpha, 0.4);
  EXPECT_LT(fresh->alpha, 0.6);
  h.runFor(a.Options.bgFadeDur() / 2 + 100);
  EXPECT_TRUE(old->removed());
  EXPECT_EQ(a.GrpSpace->numChildren(), 2);
  // The old background has to leave the Objects list as well as the display group.
  EXPECT_EQ(a.Space->Objects.size(), 2u);
  EXPECT_FLOAT_EQ(fresh->alpha, 1);
  // With changes off the background stays for good.
  h.runFor(60000);
  EXPECT_EQ(at(*a.GrpSpace, 1), fresh);
}

TEST(Space, TheDirectorChangesTheBackgroundEachPeriod) {
  AppHarness h;
  toFirstFrame(h);
  auto& a = *h.app;
  std::set<unsigned long long> ids;
  int last = a.Space->lastNum, changes = 0;
  for (int i = 0; i < 3; ++i) {
    // Each pass lasts longer than one change period, so a change falls due in it, and the added
    // fade time lets the replaced background go.
    h.runFor(a.Options.bgChange() + a.Options.bgFadeDur() + 50);
    ids.insert(at(*a.GrpSpace, 1)->id());
    if (a.Space->lastNum != last) ++changes;  // never the same picture twice in a row
    last = a.Space->lastNum;
  }
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(changes, 3);
  EXPECT_LE(a.GrpSpace->numChildren(), 3);
}

TEST(Space, DeletedStreaksAndDustStopCycling) {
  AppHarness h;
  toFirstFrame(h);
  auto& a = *h.app;
  auto streaks = std::static_pointer_cast<engine::Group>(at(*a.GrpSpace, 2)->child(2));
  // These pointers keep the two objects alive after their removal, so their addresses still
  // identify them in the tween counts below.
  auto streak = streaks->child(1), dust = streaks->child(12), other = streaks->child(2);
  streak->removeSelf();  // without cancelling: the cycle must notice by itself
  dust->removeSelf();
  h.runFor(25000);  // past every streak's and cloud's flight
  EXPECT_EQ(h.rt->tweens.countFor(streak.get()), 0);
  EXPECT_EQ(h.rt->tweens.countFor(dust.get()), 0);
  EXPECT_EQ(h.rt->tweens.countFor(other.get()), 1);  // the others go on
  EXPECT_EQ(streaks->numChildren(), 10);
}

TEST(Space, StreaksFlyOutAlongTheirOwnLength) {
  AppHarness h;
  toFirstFrame(h);
  auto& a = *h.app;
  auto streaks = std::static_pointer_cast<engine::Group>(at(*a.GrpSpace, 2)->child(2));
  // Sample a while: each streak stays on the line through the centre along its rotation.
  for (int f = 0; f < 300; ++f) {
    h.rt->step();
    for (int i = 1; i <= 12; ++i) {
      // At rotation 0 the length points down the y axis, and turning it gives the direction (-sin
      // r, cos r). At 90 degrees "along" is -x and "across" is y, so such a streak has to stay at
      // y = 0 and move towards negative x.
      auto s = streaks->child(i);
      const double r = s->rotation * 3.14159265358979 / 180;
      const double along = -std::sin(r) * s->x + std::cos(r) * s->y;  // distance along the length
      const double across = std::cos(r) * s->x + std::sin(r) * s->y;
      ASSERT_NEAR(across, 0, 1e-2) << "object " << i;
      ASSERT_GE(along, -1e-3);
      // The first five objects, the streaks, travel at most one screen width from the centre; the
      // dust clouds go a tenth further.
      ASSERT_LE(along, (i <= 5 ? 1.0 : 1.1) * a.deviceW + 1e-2);
    }
  }
}
