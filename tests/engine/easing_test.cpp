/*
 * Checks the easing curves from four sides: the values at and beyond the ends, known points
 * inside, the symmetry between related curves, and the lookup from name to curve and back. The
 * symmetry test ties the out and in-out curves to each other across the whole range, so the table
 * of known points can stay small.
 */
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

using engine::Easing;
using engine::ease;

namespace {
// A curve left out of this list escapes both the end point test and the name round trip.
const Easing kAll[] = {Easing::Linear, Easing::InQuad, Easing::OutQuad, Easing::InOutQuad, Easing::InCubic,
                       Easing::OutCubic, Easing::InOutCubic, Easing::InSine, Easing::OutSine, Easing::InOutSine,
                       Easing::InCirc, Easing::OutCirc, Easing::InOutCirc, Easing::InBack, Easing::OutBack};
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClamps) {
  for (Easing e : kAll) {
    SCOPED_TRACE(engine::easingName(e));
    EXPECT_FLOAT_EQ(ease(e, 0), 0);
    EXPECT_FLOAT_EQ(ease(e, 1), 1);
    EXPECT_FLOAT_EQ(ease(e, -0.5f), 0);
    EXPECT_FLOAT_EQ(ease(e, 1.5f), 1);
  }
}

TEST(Easing, KnownMidpoints) {
  // The values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25² = 0.125 and OutCubic at
  // 0.5 is 1 - 0.5³ = 0.875. The Back curves leave the range 0 to 1 on purpose.
  struct Case { Easing e; float t, want; } cases[] = {
      {Easing::Linear, 0.5f, 0.5f},       {Easing::InQuad, 0.5f, 0.25f},     {Easing::OutQuad, 0.5f, 0.75f},
      {Easing::InOutQuad, 0.5f, 0.5f},    {Easing::InOutQuad, 0.25f, 0.125f}, {Easing::InCubic, 0.5f, 0.125f},
      {Easing::OutCubic, 0.5f, 0.875f},   {Easing::InOutCubic, 0.25f, 0.0625f}, {Easing::InSine, 0.5f, 1 - 0.70710678f},
      {Easing::OutSine, 0.5f, 0.70710678f}, {Easing::InOutSine, 0.5f, 0.5f},  {Easing::InCirc, 0.5f, 1 - 0.8660254f},
      {Easing::OutCirc, 0.5f, 0.8660254f}, {Easing::InBack, 0.5f, -0.0876975f}, {Easing::OutBack, 0.5f, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::easingName(c.e));
    EXPECT_NEAR(ease(c.e, c.t), c.want, 1e-5);
  }
}

// An out-curve is its in-curve mirrored through the centre; an in-out curve is point symmetric.
TEST(Easing, OutMirrorsInAndInOutIsSymmetric) {
  const std::pair<Easing, Easing> pairs[] = {{Easing::InQuad, Easing::OutQuad}, {Easing::InCubic, Easing::OutCubic},
                                             {Easing::InSine, Easing::OutSine}, {Easing::InCirc, Easing::OutCirc},
                                             {Easing::InBack, Easing::OutBack}};
  // Adding 0.05f repeatedly may land just above 1, so the bound has a little slack to keep the end
  // point in.
  for (auto [in, out] : pairs)
    for (float t = 0; t <= 1.0001f; t += 0.05f) EXPECT_NEAR(ease(out, t), 1 - ease(in, 1 - t), 1e-5) << t;
  for (Easing e : {Easing::InOutQuad, Easing::InOutCubic, Easing::InOutSine, Easing::InOutCirc})
    for (float t = 0; t <= 1.0001f; t += 0.05f) EXPECT_NEAR(ease(e, t), 1 - ease(e, 1 - t), 1e-5) << t;
}

TEST(Easing, NamesRoundTrip) {
  for (Easing e : kAll) {
    // Linear is also the starting value, so for that curve only the returned true proves the
    // lookup.
    Easing back = Easing::Linear;
    ASSERT_TRUE(engine::easingByName(engine::easingName(e), back));
    EXPECT_EQ(back, e);
  }
  Easing x;
  EXPECT_FALSE(engine::easingByName("outInQuad", x));
}
