// Sheet frames lie exactly where the descriptors and the theme put them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res_fixture.h"

using namespace restest;

namespace {

// A frame in sheet pixels, measured from the top left corner. The name is a borrowed pointer, here
// to string literals.
struct Rect {
    const char* name;
    int x, y, w, h;
};

// The icon sheet descriptor's frames.
const std::vector<Rect> kIconRects = {
    {"_dummy1", 2, 2, 64, 64},         {"_dummy2", 68, 2, 64, 64},         {"fade", 134, 2, 128, 128},
    {"icon_1", 264, 2, 128, 128},      {"icon_10", 2, 132, 128, 128},      {"icon_11", 132, 132, 128, 128},
    {"icon_12", 262, 132, 128, 128},   {"icon_13", 2, 262, 128, 128},      {"icon_14", 132, 262, 128, 128},
    {"icon_2", 262, 262, 128, 128},    {"icon_3", 2, 392, 128, 128},       {"icon_4", 132, 392, 128, 128},
    {"icon_5", 132, 392, 128, 128},    {"icon_6", 262, 392, 128, 128},     {"icon_7", 2, 522, 128, 128},
    {"icon_8", 132, 522, 128, 128},    {"icon_9", 262, 522, 128, 128},     {"icon_cloud", 392, 522, 64, 64},
    {"icon_left", 2, 652, 128, 128},   {"icon_menu", 132, 652, 128, 128},  {"icon_options", 262, 652, 128, 128},
    {"icon_orbits", 2, 782, 128, 128}, {"icon_right", 132, 782, 128, 128}, {"icon_shade", 262, 782, 64, 64},
    {"icon_sliders", 328, 782, 128, 128}, {"icon_zoom", 2, 912, 64, 64},
};

bool insideAny(const std::vector<Rect>& rects, int x, int y) {
    // Right and bottom edges are exclusive: a frame at x 264 with width 128 covers 264 to 391, so
    // the gap between neighbouring frames counts as outside.
    for (const Rect& r : rects)
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
    return false;
}

// Whether anything was drawn outside the frames: picture content out of place.
int strayPixels(const Picture& p, const std::vector<Rect>& rects) {
    int n = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.alpha(x, y) > 0 && !insideAny(rects, x, y)) ++n;
    return n;
}

std::vector<Rect> asteroidRects() {
    std::vector<Rect> v;
    // Seven frames to a row, 130 px apart: 128 of picture and a gap of 2. Frame 9 has column 8 % 7
    // = 1 and row 8 / 7 = 1, so it starts at 132, 132.
    for (int k = 1; k <= 49; ++k) v.push_back({"asteroid", 2 + 130 * ((k - 1) % 7), 2 + 130 * ((k - 1) / 7), 128, 128});
    return v;
}

// Mean absolute difference per channel, alpha included, so a changed outline counts as well as
// changed colour. The size comes from a alone, and b must be at least as large.
double frameDiff(const Picture& p, const Rect& a, const Rect& b) {
    double s = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            for (int k = 0; k < 4; ++k) s += std::abs(int(p.at(a.x + x, a.y + y)[k]) - int(p.at(b.x + x, b.y + y)[k]));
    return s / (a.w * a.h * 4.0);
}

}  // namespace

TEST(Sheets, EveryIconFrameHoldsAPictureAndNothingLiesOutside) {
    Picture p = loadPicture("gfx/sheet_icons.png");
    ASSERT_TRUE(p.ok());
    for (const Rect& r : kIconRects) EXPECT_GE(opaqueCount(p, r.x, r.y, r.w, r.h), 16) << r.name;
    EXPECT_EQ(strayPixels(p, kIconRects), 0);
}

TEST(Sheets, BodyIconsAreRoundGlobesAndTheFadeIsAGradient) {
    Picture p = loadPicture("gfx/sheet_icons.png");
    ASSERT_TRUE(p.ok());
    for (const Rect& r : kIconRects) {
        std::string n = r.name;
        // Keeps icon_1 to icon_14 and skips names like icon_cloud, whose sixth character isn't a
        // digit. The prefix test runs first, so n[5] is read only once five characters are known
        // to be there.
        if (n.rfind("icon_", 0) != 0 || !isdigit(n[5])) continue;
        // An opaque centre with a clear bottom left corner tells a disc from a filled square.
        EXPECT_GT(p.alpha(r.x + 64, r.y + 64), 250) << n << " centre";
        EXPECT_LT(p.alpha(r.x + 1, r.y + 127), 10) << n << " corner";
    }
    // Taken by position, so "fade" has to stay the third entry of kIconRects.
    const Rect& fade = kIconRects[2];
    // Dense over the left three fifths of the middle band, thinning to nothing at the right,
    // top and bottom.
    int left = p.alpha(fade.x + 2, fade.y + 64), dense = p.alpha(fade.x + 70, fade.y + 30),
        thin = p.alpha(fade.x + 100, fade.y + 64), right = p.alpha(fade.x + 125, fade.y + 64);
    EXPECT_GT(left, 250);
    EXPECT_GT(dense, 250);
    // Together with the next check this demands a falling order, dense above thin above right, so
    // a hard cut from full to nothing would fail.
    EXPECT_GT(dense, thin);
    EXPECT_GT(thin, right);
    EXPECT_LT(right, 10);
    EXPECT_LT(p.alpha(fade.x + 2, fade.y + 1), 10);
    EXPECT_LT(p.alpha(fade.x + 2, fade.y + 126), 10);
}

TEST(Sheets, AsteroidFramesFillTheGridAndTurnOnceAround) {
    Picture p = loadPicture("gfx/sheet_asteroid1.png");
    ASSERT_TRUE(p.ok());
    std::vector<Rect> rects = asteroidRects();
    // The index starts at 0 while the message counts frames from 1.
    for (size_t k = 0; k < rects.size(); ++k) EXPECT_GE(opaqueCount(p, rects[k].x, rects[k].y, 128, 128), 1500) << "frame " << k + 1;
    EXPECT_EQ(strayPixels(p, rects), 0);
    // Frames 2..49 are one revolution: the last frame is next to the first of the loop,
    // a quarter turn away looks clearly different.
    double closing = frameDiff(p, rects[48], rects[1]);
    // Indexes 1 and 13 are frames 2 and 14. Twelve steps out of the loop's 48 make the quarter
    // turn.
    double quarter = frameDiff(p, rects[1], rects[13]);
    double step = frameDiff(p, rects[1], rects[2]);
    // Neighbouring frames must differ measurably, otherwise a sheet of nearly identical pictures
    // would pass as a rotation.
    EXPECT_GT(step, 0.5);
    EXPECT_LT(closing, quarter * 0.6);
    // The jump from frame 49 back to frame 2 may be at most about the size of a normal step, with
    // room for uneven ones.
    EXPECT_LT(closing, step * 2.5);
}

TEST(Sheets, ThemeWidgetFramesAreDrawnOnTheirGrid) {
    Picture p = loadPicture("themes/theme_1/gfx_widgets.png");
    ASSERT_TRUE(p.ok());
    // Every frame the theme names, by role; 52 is the invisible touch catcher.
    const std::vector<int> named = {1,  2,  3,  13, 14, 15, 25, 26, 27, 67, 68, 69, 10, 11, 12, 22, 23, 24, 34, 35, 36, 19, 20,
                                    21, 53, 54, 31, 32, 43, 44, 40, 41, 42, 66, 46, 47, 48, 45, 58, 59, 60, 55, 56, 57, 37, 38,
                                    39, 49, 50, 51, 89, 61, 62, 63, 73, 74, 75, 85, 86, 87, 64, 65, 70, 71, 72, 82, 83, 84, 103,
                                    106, 107, 108, 79, 80, 105, 97, 98, 99, 100, 81, 4,  5,  6,  16, 17, 18, 28, 29, 30, 7,  8, 9};
    // Frame numbers start at 1 and run along rows of twelve 40 px cells. Frame 27 gives 26 % 12 =
    // 2 and, in fy, 26 / 12 = 2, so it lies at 80, 80.
    auto fx = [](int n) { return ((n - 1) % 12) * 40; };
    auto fy = [](int n) { return ((n - 1) / 12) * 40; };
    // The low alpha threshold of 20 lets faint, translucent widgets count as drawn.
    for (int n : named) EXPECT_GE(opaqueCount(p, fx(n), fy(n), 40, 40, 20), 12) << "frame " << n;
    // With threshold 0 a single pixel of any alpha in this frame would fail the test.
    EXPECT_EQ(opaqueCount(p, fx(52), fy(52), 40, 40, 0), 0);
    // The unused strip beyond the 12 x 12 grid stays empty.
    EXPECT_EQ(opaqueCount(p, 480, 0, 32, 512, 0) + opaqueCount(p, 0, 480, 512, 32, 0), 0);
    // Checked and unchecked looks differ.
    EXPECT_NE(opaqueCount(p, fx(31), fy(31), 40, 40, 200), opaqueCount(p, fx(32), fy(32), 40, 40, 200));
    // The middles of three-part widgets stretch: their left and right columns match.
    for (int m : {2, 11, 23, 35, 41, 47, 59, 71, 83, 98, 107}) {
        double d = 0;
        for (int y = 0; y < 40; ++y)
            for (int k = 0; k < 4; ++k) d += std::abs(int(p.at(fx(m), fy(m) + y)[k]) - int(p.at(fx(m) + 39, fy(m) + y)[k]));
        // 160 is 40 rows times 4 channels, which makes d a mean difference per channel value.
        EXPECT_LT(d / 160, 2.0) << "middle frame " << m;
    }
}

TEST(Sheets, ThemeIconsAndMask) {
    Picture icons = loadPicture("themes/theme_1/gfx_icons.png");
    ASSERT_TRUE(icons.ok());
    // Six icons of 85 px fill 510 of the 512 px width. Icon 18 has column 5 and row 2, so it
    // starts at 425, 170.
    for (int n = 1; n <= 18; ++n) EXPECT_GE(opaqueCount(icons, ((n - 1) % 6) * 85, ((n - 1) / 6) * 85, 85, 85), 100) << "icon " << n;
    Picture mask = loadPicture("themes/theme_1/gfx_mask.png");
    ASSERT_TRUE(mask.ok());
    // The mask is white in the middle and black at a corner and at the right edge; red stands for
    // brightness.
    EXPECT_EQ(mask.at(128, 128)[0], 255);
    EXPECT_EQ(mask.at(0, 0)[0], 0);
    EXPECT_EQ(mask.at(255, 128)[0], 0);
}
