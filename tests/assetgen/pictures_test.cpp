// Every picture the app names exists with its size; maps and backdrops tile without seams;
// the sphere mask's disc sits where the shading layers expect it; the bodies' maps show their
// known features where they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "res_fixture.h"

using namespace restest;

namespace {

struct Expected {
    std::string path;
    int w, h;
};

std::vector<Expected> expectedPictures() {
    std::vector<Expected> v;
    for (const char* b : {"sun", "mercury", "venus", "earth", "moon", "mars", "ceres", "jupiter", "saturn", "uranus", "neptune",
                          "pluto", "eris", "haumea"})
        v.push_back({std::string("gfx/planet_") + b + ".jpg", 1024, 512});
    for (int i = 1; i <= 6; ++i) {
        v.push_back({"gfx/planet_clouds" + std::to_string(i) + ".jpg", 1024, 512});
        v.push_back({"gfx/planet_clouds" + std::to_string(i) + "_shadow.jpg", 1024, 512});
    }
    for (int i = 1; i <= 10; ++i) v.push_back({"gfx/space" + std::to_string(i) + ".jpg", 540, 960});
    for (int i = 1; i <= 6; ++i) v.push_back({"gfx/overlay" + std::to_string(i) + ".jpg", 270, 480});
    const std::vector<Expected> fixed = {
        {"gfx/planet_mask.png", 512, 512},          {"gfx/planet_shine.png", 512, 512},
        {"gfx/planet_rimshade.png", 512, 512},      {"gfx/planet_shadow.png", 512, 512},
        {"gfx/planet_atmosphere.png", 512, 512},    {"gfx/planet_ring.png", 1024, 512},
        {"gfx/planet_ring_shadow.png", 1024, 512},  {"gfx/planet_corona.jpg", 1024, 1024},
        {"gfx/sun.jpg", 512, 512},                  {"gfx/sunflare1.png", 256, 256},
        {"gfx/planet_mask_flat.png", 512, 256},     {"gfx/planet_shade_flat.png", 512, 512},
        {"gfx/planet_rimshade_flat.png", 512, 128}, {"gfx/planet_atmosphere_flat.png", 512, 128},
        {"gfx/stars.jpg", 540, 960},                {"gfx/stripe.png", 16, 512},
        {"gfx/dust.jpg", 256, 256},                 {"gfx/overlay_mask.png", 256, 256},
        {"gfx/stripe_horizontal.png", 512, 32},     {"gfx/smoke2.jpg", 256, 256},
        {"gfx/ring.jpg", 256, 256},                 {"gfx/sheet_icons.png", 512, 1024},
        {"gfx/sheet_asteroid1.png", 1024, 1024},    {"gfx/splash.jpg", 540, 960},
        {"gfx/premium.jpg", 256, 256},              {"gfx/interstitial.jpg", 540, 960},
        {"gfx/interstitial_de.jpg", 540, 960},      {"themes/theme_1/gfx_widgets.png", 512, 512},
        {"themes/theme_1/gfx_icons.png", 512, 512}, {"themes/theme_1/gfx_mask.png", 256, 256},
    };
    v.insert(v.end(), fixed.begin(), fixed.end());
    return v;
}

}  // namespace

TEST(Pictures, EveryNamedPictureExistsWithItsSize) {
    for (const Expected& e : expectedPictures()) {
        Picture p = loadPicture(e.path);
        ASSERT_TRUE(p.ok()) << e.path << " is missing or unreadable";
        EXPECT_EQ(p.w, e.w) << e.path;
        EXPECT_EQ(p.h, e.h) << e.path;
    }
}

TEST(Pictures, RepeatingPicturesHaveNoSeamLeftToRight) {
    std::vector<std::string> tiling;
    for (const Expected& e : expectedPictures())
        if (e.path.find("planet_") != std::string::npos && e.w == 1024 && e.h == 512 && e.path.find("ring") == std::string::npos)
            tiling.push_back(e.path);
    for (int i = 1; i <= 10; ++i) tiling.push_back("gfx/space" + std::to_string(i) + ".jpg");
    tiling.push_back("gfx/stars.jpg");
    tiling.push_back("gfx/overlay_mask.png");
    ASSERT_EQ(tiling.size(), 14u + 12u + 11u + 1u);
    for (const std::string& path : tiling) {
        Picture p = loadPicture(path);
        ASSERT_TRUE(p.ok()) << path;
        double seam = columnDiff(p, p.w - 1, 0), usual = typicalColumnStep(p);
        // The wrap may differ from a neighbour step by no more than JPEG noise.
        EXPECT_LE(seam, usual * 1.6 + 1.5) << path << ": seam " << seam << " vs step " << usual;
    }
}

TEST(Pictures, OverlayMaskRepeatsTopToBottomToo) {
    Picture p = loadPicture("gfx/overlay_mask.png");
    ASSERT_TRUE(p.ok());
    EXPECT_LE(rowDiff(p, p.h - 1, 0), typicalRowStep(p) * 1.6 + 1.5);
}

// The engine clips by a mask's alpha channel when it has one: the shape must be there, and
// agree with the brightness the picture shows.
TEST(Pictures, MasksCarryTheirShapeInAlpha) {
    for (const char* path : {"gfx/planet_mask.png", "gfx/planet_mask_flat.png", "gfx/overlay_mask.png",
                             "themes/theme_1/gfx_mask.png"}) {
        SCOPED_TRACE(path);
        Picture p = loadPicture(path);
        ASSERT_TRUE(p.ok());
        int transparent = 0;
        for (int y = 0; y < p.h; y += 7)
            for (int x = 0; x < p.w; x += 7) {
                EXPECT_NEAR(p.alpha(x, y), p.at(x, y)[0], 1) << x << "," << y;
                transparent += p.alpha(x, y) < 8;
            }
        EXPECT_GT(transparent, 0);
    }
}

TEST(Pictures, SphereMaskIsACentredDiscWithABlackBorder) {
    Picture p = loadPicture("gfx/planet_mask.png");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.at(256, 256)[0], 255);
    for (int c : {0, 511}) {
        EXPECT_EQ(p.at(c, c)[0], 0);
        EXPECT_EQ(p.at(c, 256)[0], 0);
        EXPECT_EQ(p.at(256, c)[0], 0);
    }
    // The limb: where the mask crosses half brightness along the four axes.
    for (int dir = 0; dir < 4; ++dir) {
        int edge = 0;
        for (int r = 0; r < 256; ++r) {
            int x = 256 + (dir == 0 ? r : dir == 1 ? -r - 1 : 0), y = 256 + (dir == 2 ? r : dir == 3 ? -r - 1 : 0);
            if (p.at(x, y)[0] >= 128) edge = r;
        }
        EXPECT_GE(edge, 244);
        EXPECT_LE(edge, 252);
    }
}

TEST(Pictures, ShadingLayersAreTransparentOrNeutralWhereTheyMustBe) {
    // The rim shade leaves the disc's centre untouched and darkens the limb.
    Picture rim = loadPicture("gfx/planet_rimshade.png");
    ASSERT_TRUE(rim.ok());
    EXPECT_LT(rim.alpha(256, 256), 8);
    EXPECT_GT(rim.alpha(256 + 236, 256), 180);
    // The night shadow is white (no change) towards the light, dark on the far side.
    Picture sh = loadPicture("gfx/planet_shadow.png");
    ASSERT_TRUE(sh.ok());
    EXPECT_GT(sh.at(180, 180)[0], 240);
    EXPECT_LT(sh.at(380, 380)[0], 40);
    // Additive glows fade to black before the picture's border, so no square shows.
    for (const char* glow : {"gfx/sun.jpg", "gfx/planet_corona.jpg", "gfx/ring.jpg", "gfx/dust.jpg", "gfx/smoke2.jpg"}) {
        Picture g = loadPicture(glow);
        ASSERT_TRUE(g.ok()) << glow;
        EXPECT_LT(g.at(0, 0)[0] + g.at(0, g.h / 2)[0] + g.at(g.w - 1, g.h / 2)[0] + g.at(g.w / 2, 0)[0], 12) << glow;
    }
    // The ring's far half is cut away where the planet stands in front of it.
    Picture ring = loadPicture("gfx/planet_ring.png");
    ASSERT_TRUE(ring.ok());
    // Rows 80..140 px from the centre cross the ring band at the disc's middle (radius 238 px).
    int farInsideDisc = opaqueCount(ring, 480, 256 - 140, 64, 60, 8);
    int nearInsideDisc = opaqueCount(ring, 480, 256 + 80, 64, 60, 8);
    EXPECT_EQ(farInsideDisc, 0);
    EXPECT_GT(nearInsideDisc, 100);
    // The flat view's layers do nothing above the horizon.
    Picture shade = loadPicture("gfx/planet_shade_flat.png");
    ASSERT_TRUE(shade.ok());
    EXPECT_EQ(opaqueCount(shade, 0, 0, 512, 160, 0), 0);
    Picture rimFlat = loadPicture("gfx/planet_rimshade_flat.png");
    ASSERT_TRUE(rimFlat.ok());
    EXPECT_EQ(opaqueCount(rimFlat, 0, 0, 512, 30, 0), 0);
}

namespace {

// Mean colour of the map around a place (degrees; longitude -180 at the left edge).
struct Rgb {
    double r = 0, g = 0, b = 0;
    double luma() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

Rgb around(const Picture& p, double lat, double lon, int radius = 4) {
    int cx = int((lon + 180) / 360 * p.w), cy = int((90 - lat) / 180 * p.h);
    Rgb m;
    int n = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (y < 0 || y >= p.h) continue;
            const unsigned char* px = p.at(((x % p.w) + p.w) % p.w, y);
            m.r += px[0];
            m.g += px[1];
            m.b += px[2];
            ++n;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

}  // namespace

// The maps are drawn from the bodies' real geography: a few known places, each against a
// place that must look different.
TEST(Pictures, BodiesShowTheirKnownFeaturesWhereTheyAre) {
    Picture earth = loadPicture("gfx/planet_earth.jpg");
    ASSERT_TRUE(earth.ok());
    struct Place {
        const char* name;
        double lat, lon;
        bool land;
    };
    const Place places[] = {
        {"Congo basin", 0, 22, true},     {"Brazil", -10, -55, true},     {"Siberia", 60, 100, true},
        {"Australia", -25, 134, true},    {"Canada", 55, -105, true},     {"India", 20, 78, true},
        {"mid Pacific", 0, -150, false},  {"south Atlantic", -30, -15, false}, {"Indian Ocean", -20, 75, false},
        {"north Atlantic", 40, -40, false}, {"Tasman Sea", -40, 160, false}, {"Gulf of Mexico", 25, -90, false},
    };
    for (const Place& pl : places) {
        Rgb c = around(earth, pl.lat, pl.lon);
        bool sea = c.b > c.r * 1.6 && c.b > c.g * 1.1;
        EXPECT_EQ(!sea, pl.land) << pl.name << " reads as " << (sea ? "sea" : "land") << " (" << c.r << ", " << c.g << ", " << c.b << ")";
    }
    // Ice at the poles only: Antarctica white, the equator nowhere near white.
    EXPECT_GT(around(earth, -85, 0).luma(), 200);
    EXPECT_LT(around(earth, 5, 20).luma(), 150);

    struct Contrast {
        const char* map;
        const char* what;
        double lat, lon;   // the feature
        double rLat, rLon; // a reference place beside it
        bool darker;       // the feature is darker (else brighter) than the reference
    };
    const Contrast contrasts[] = {
        {"gfx/planet_moon.jpg", "Mare Imbrium", 33, -16, -30, 60, true},
        {"gfx/planet_moon.jpg", "Mare Crisium", 17, 59, 40, 90, true},
        {"gfx/planet_moon.jpg", "Tycho", -43.3, -11.2, -55, 30, false},
        {"gfx/planet_mars.jpg", "Syrtis Major", 8, 69, 20, 30, true},
        {"gfx/planet_mars.jpg", "the north cap", 87, 0, 60, 0, false},
        {"gfx/planet_ceres.jpg", "Occator's faculae", 19.8, -120.7, 19.8, -100, false},
        {"gfx/planet_pluto.jpg", "Sputnik Planitia", 25, 175, 25, 120, false},
        {"gfx/planet_pluto.jpg", "Cthulhu", -3, 105, 40, 105, true},
        {"gfx/planet_haumea.jpg", "the dark red spot", -10, 110, -10, 20, true},
        {"gfx/planet_jupiter.jpg", "the Great Red Spot", -22.5, 20, -22.5, 90, true},
    };
    for (const Contrast& c : contrasts) {
        Picture p = loadPicture(c.map);
        ASSERT_TRUE(p.ok()) << c.map;
        double f = around(p, c.lat, c.lon).luma(), ref = around(p, c.rLat, c.rLon).luma();
        if (c.darker) EXPECT_LT(f, ref - 15) << c.what;
        else EXPECT_GT(f, ref + 15) << c.what;
    }
    // Haumea and Eris are told apart at a glance: Haumea bluish with a red spot, Eris even and pale.
    Picture haumea = loadPicture("gfx/planet_haumea.jpg"), eris = loadPicture("gfx/planet_eris.jpg");
    ASSERT_TRUE(haumea.ok() && eris.ok());
    Rgb h = around(haumea, 20, -60, 40), e = around(eris, 20, -60, 40);
    EXPECT_GT(h.b - h.r, 20);
    EXPECT_LT(std::abs(e.b - e.r), 15);
    EXPECT_GT(e.luma(), 200);
}
