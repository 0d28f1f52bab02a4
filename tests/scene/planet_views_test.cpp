// The two views of a body: the sphere's and the flat view's layer trees as the dump shows
// them, their per-frame motion, the seamless strips and the one-in-four choice.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/tree_dump.h"
#include "scene/flat_planet.h"
#include "scene/sphere_planet.h"
#include "tests/scene/planet_fixture.h"

using nlohmann::json;
using scenetest::PlanetRun;

namespace {

// Keeps the tree's order and puts "?" for a child without a name, so one comparison checks
// presence, count and order together. The node must have a "children" key, because indexing a
// const json by a missing key is not allowed.
std::vector<std::string> names(const json& node) {
  std::vector<std::string> out;
  for (const auto& c : node["children"]) out.push_back(c.value("name", "?"));
  return out;
}
// Returns a reference into the node passed in, so that node must outlive the result. A missing
// name records a failure but does not stop the test.
const json& childNamed(const json& node, const std::string& name) {
  for (const auto& c : node["children"])
    if (c.value("name", "") == name) return c;
  // Static, so the reference handed back on a miss stays valid after the return.
  static const json none = json::object();
  ADD_FAILURE() << "no child " << name;
  return none;
}
/// Shown height and width of a picture node, content units.
double shownH(const json& n) { return n["height"].get<double>() * n["yScale"].get<double>(); }
double shownW(const json& n) { return n["width"].get<double>() * n["xScale"].get<double>(); }

// Dumps a settled body and compares the json with the record and with sizes given as shares of the
// screen, so the expectations hold for whatever device size the run has.
TEST(SphereView, TheDumpShowsTheLayerTreeInOrderWithItsSizesAndBlendModes) {
  PlanetRun r;
  // A body without ring, corona or glow leaves the two optional groups empty, which is checked
  // further down.
  const int n = r.find([](const scene::PlanetRecord& p) { return !p.ring && !p.corona && !p.glowing; });
  ASSERT_GT(n, 0);
  r.show(n);
  const auto& rec = *r.a->PlanetData->get(n);
  const double H = r.a->deviceH;
  const json planet = engine::dumpTree(*r.planet());

  EXPECT_EQ(planet["name"], "planet");
  EXPECT_EQ(planet["view"], "sphere");
  EXPECT_DOUBLE_EQ(planet["x"].get<double>(), r.a->centerX);
  EXPECT_DOUBLE_EQ(planet["y"].get<double>(), r.a->centerY);
  EXPECT_EQ(names(planet), std::vector<std::string>{"body"});
  const json& body = planet["children"][0];
  EXPECT_EQ(names(body), (std::vector<std::string>{"disc", "atmosphere", "ringOrCorona", "sun"}));
  const json& disc = body["children"][0];
  EXPECT_EQ(names(disc), (std::vector<std::string>{"surface", "shine", "clouds", "rimShade", "nightShadow", "ringShadow"}));
  EXPECT_EQ(disc["mask"]["path"], "gfx/planet_mask.png");
  EXPECT_EQ(disc["mask"]["wrapX"], "clampToEdge");
  EXPECT_EQ(disc["mask"]["wrapY"], "clampToEdge");
  // A scale of H / 512 makes 512 units of the mask span one screen height; with H = 1024 it would
  // be 2.
  EXPECT_NEAR(disc["mask"]["xScale"].get<double>(), H / 512, 1e-4);
  EXPECT_NEAR(disc["mask"]["yScale"].get<double>(), H / 512, 1e-4);

  // Each strip: two copies of its texture, one period apart.
  const json& surface = childNamed(disc, "surface");
  ASSERT_EQ(surface["children"].size(), 2u);
  // The period is measured from the first copy as drawn, so the second copy at x = p has to start
  // exactly where the first ends.
  const double p = shownW(surface["children"][0]);
  for (int i = 0; i < 2; ++i) {
    const json& copy = surface["children"][i];
    EXPECT_EQ(copy["texture"], rec.surfaceTex);
    EXPECT_NEAR(shownH(copy), H, 1e-3);
    EXPECT_NEAR(copy["x"].get<double>(), i * p, 1e-3);
  }
  const json& clouds = childNamed(disc, "clouds");
  EXPECT_EQ(names(clouds), (std::vector<std::string>{"cloudShadow1", "cloudShadow2", "cloud1", "cloud2"}));
  // The first two children are the shadow's copies and the last two the cloud's. With a shown
  // width w the expected x runs 8, 8 + w, 0, w: the shadow is the same strip moved by 8 units in
  // both directions.
  for (int i = 0; i < 4; ++i) {
    const json& c = clouds["children"][i];
    const bool shadow = i < 2;
    EXPECT_EQ(c["texture"], shadow ? rec.cloudShadowTex : rec.cloudTex);
    EXPECT_EQ(c["blend"], shadow ? "multiply" : engine::blendName(rec.cloudBlendOr()));
    EXPECT_NEAR(c["alpha"].get<double>(), shadow ? rec.cloudShadowAlphaOr() : rec.cloudAlphaOr(), 1e-6);
    EXPECT_NEAR(c["x"].get<double>(), (shadow ? 8 : 0) + (i % 2) * shownW(c), 1e-3);
    EXPECT_DOUBLE_EQ(c["y"].get<double>(), shadow ? 8 : 0);
  }

  // Shading pictures: height in screen heights and blend mode.
  struct Layer { const json& node; const char* texture; double heights; const char* blend; };
  // The entries hold references into the planet dump, which therefore has to stay alive until the
  // loop below is done.
  const Layer layers[] = {
      {childNamed(disc, "shine"), "gfx/planet_shine.png", 1.2, "normal"},
      {childNamed(disc, "rimShade"), "gfx/planet_rimshade.png", 1.05, "multiply"},
      {childNamed(disc, "nightShadow"), "gfx/planet_shadow.png", 1.15, "multiply"},
      {childNamed(body, "atmosphere"), "gfx/planet_atmosphere.png", 1.15, "add"},
  };
  for (const Layer& l : layers) {
    SCOPED_TRACE(l.texture);
    EXPECT_EQ(l.node["texture"], l.texture);
    EXPECT_NEAR(shownH(l.node), l.heights * H, 1e-3);
    EXPECT_EQ(l.node["blend"], l.blend);
  }
  const double shine = childNamed(disc, "shine")["alpha"];
  EXPECT_GE(shine, 0.85);
  EXPECT_LE(shine, 1.0);
  EXPECT_NEAR(childNamed(disc, "rimShade")["alpha"].get<double>(), rec.sphereRimAlpha(), 1e-6);
  EXPECT_NEAR(childNamed(body, "atmosphere")["alpha"].get<double>(), rec.sphereAtmosAlpha(), 1e-6);
  // The groups exist even when empty. This keeps the sun at the same position in the body, and
  // other tests here reach it by index.
  EXPECT_TRUE(childNamed(disc, "ringShadow")["children"].empty());
  EXPECT_TRUE(childNamed(body, "ringOrCorona")["children"].empty());

  // The sun: glow up and to the left at 140 degrees, flares below it, all additive.
  const json& sun = childNamed(body, "sun");
  EXPECT_EQ(names(sun), (std::vector<std::string>{"sunGlow", "flareSmall", "flareLarge"}));
  const json& glow = sun["children"][0];
  // The glow sits half a screen height from the centre: 0.5 × sin 140° = 0.3214 to the left and
  // 0.5 × cos 140° = -0.3830, which is upwards because y grows downwards.
  EXPECT_NEAR(glow["x"].get<double>(), -0.3214 * H, 0.001 * H);
  EXPECT_NEAR(glow["y"].get<double>(), -0.3830 * H, 0.001 * H);
  EXPECT_NEAR(shownH(glow), 1.15 * H, 1e-3);
  const double W = r.a->deviceW;
  // Both shares are of the screen width, not the height. The small flare is 0.2 W wide and
  // 0.525322 × 0.15 W, about 0.079 W, below the glow; the large one is 0.4 W wide and about 0.158
  // W below it.
  const double widths[] = {0.2, 0.4}, drops[] = {0.15, 0.3};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sun["children"][i]["blend"], "add");
  for (int i = 0; i < 2; ++i) {
    const json& f = sun["children"][i + 1];
    EXPECT_NEAR(shownW(f), widths[i] * W, 1e-3);
    EXPECT_NEAR(f["y"].get<double>(), glow["y"].get<double>() + 0.525322 * drops[i] * W, 1e-3);
  }

  // Showing a body stores the renderer's defaults into its record.
  EXPECT_TRUE(rec.cloudColor && rec.shineColor && rec.atmosColor && rec.rimColor && rec.shadowAlpha);
}

// The ring is drawn in one group of the body and its shadow in another inside the disc. Requiring
// exactly one child in ringOrCorona also proves that no corona was added beside the ring.
TEST(SphereView, ARingedBodyShowsItsRingAndItsShadowAndNoCorona) {
  PlanetRun r;
  const int n = r.find([](const scene::PlanetRecord& p) { return p.ring; });
  ASSERT_GT(n, 0);
  r.show(n);
  const auto& rec = *r.a->PlanetData->get(n);
  const double H = r.a->deviceH;
  // Copied by value: the dump is a temporary, and a reference into it would dangle after this
  // statement.
  const json body = engine::dumpTree(*r.planet())["children"][0];
  const json& shadow = childNamed(body["children"][0], "ringShadow");
  ASSERT_EQ(shadow["children"].size(), 1u);
  EXPECT_EQ(shadow["children"][0]["texture"], "gfx/planet_ring_shadow.png");
  EXPECT_EQ(shadow["children"][0]["blend"], "multiply");
  EXPECT_NEAR(shownW(shadow["children"][0]), 2.1 * H, 1e-3);
  EXPECT_NEAR(shadow["children"][0]["y"].get<double>(), 0.05 * H, 1e-3);
  EXPECT_NEAR(shadow["children"][0]["alpha"].get<double>(), *rec.ringShadowAlpha, 1e-6);
  const json& roc = childNamed(body, "ringOrCorona");
  ASSERT_EQ(roc["children"].size(), 1u);
  EXPECT_EQ(roc["children"][0]["texture"], "gfx/planet_ring.png");
  EXPECT_EQ(roc["children"][0]["blend"], "normal");
  EXPECT_NEAR(shownW(roc["children"][0]), 2.1 * H, 1e-3);
}

TEST(SphereView, TheSunGlowsFromBehindWithATurningCoronaAndFlickeringClouds) {
  PlanetRun r;
  // Ringed bodies are left out so that the single child of ringOrCorona has to be the corona.
  const int n = r.find([](const scene::PlanetRecord& p) { return p.glowing && p.corona && !p.ring; });
  ASSERT_GT(n, 0);
  r.show(n);
  const auto& rec = *r.a->PlanetData->get(n);
  const double H = r.a->deviceH;
  const json body = engine::dumpTree(*r.planet())["children"][0];
  const json& roc = childNamed(body, "ringOrCorona");
  ASSERT_EQ(roc["children"].size(), 1u);
  EXPECT_EQ(roc["children"][0]["texture"], "gfx/planet_corona.jpg");
  EXPECT_EQ(roc["children"][0]["blend"], "add");
  EXPECT_NEAR(shownW(roc["children"][0]), 2.4 * H, 1e-3);
  const json& glow = childNamed(body, "sun")["children"][0];
  // A glowing body is its own light, so its glow is centred on it instead of standing off to the
  // upper left as on other bodies.
  EXPECT_DOUBLE_EQ(glow["x"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(glow["y"].get<double>(), 0);

  // The clouds setting does not reach a glowing body: its clouds follow the flicker alone.
  r.a->Options.setClouds(0);
  auto planet = std::static_pointer_cast<scene::SpherePlanet>(r.planet());
  // child() counts from 1 while the dump's arrays count from 0: child(3) is ringOrCorona, child(4)
  // is the sun group, and the sun's child(1) is the glow.
  auto rocGroup = std::static_pointer_cast<engine::Group>(planet->body()->child(3));
  auto glowImg = std::static_pointer_cast<engine::Group>(planet->body()->child(4))->child(1);
  const float turn0 = rocGroup->rotation;
  for (int i = 0; i < 40; ++i) {
    r.h.rt->step();
    // The clock is read after the step, so the formulas below use the same time as the frame just
    // computed.
    const double t = r.h.rt->now();
    // The clamp matters here: a cloud opacity of 0.8 plus the full swing of 0.4 would be 1.2 and
    // has to end at 1. The glow on the next line needs none, as it stays between 0.3 and 0.9.
    ASSERT_NEAR(planet->cloudStrip()->alpha, std::clamp(rec.cloudAlphaOr() + 0.4 * std::sin(t / 300), 0.0, 1.0), 1e-4);
    ASSERT_NEAR(glowImg->alpha, 0.6 + 0.3 * std::sin(t / 4000), 1e-4);
    ASSERT_NEAR(rocGroup->alpha, std::clamp(*rec.coronaAlpha + 0.2 + 0.2 * std::sin(t / 4000), 0.0, 1.0), 1e-4);
  }
  // The corona turns by a fixed 0.2 per step rather than by elapsed time, which makes 8 after 40
  // steps.
  EXPECT_NEAR(rocGroup->rotation - turn0, 40 * 0.2, 1e-3);
}

TEST(SphereView, TheBodyBreathesAroundTheZoomTiltsAndFollowsShadeAndClouds) {
  PlanetRun r;
  const int n = r.find([](const scene::PlanetRecord& p) { return !p.glowing; });
  r.show(n);
  auto& o = r.a->Options;
  // The option and the current zoom are both set to 2, because the loop expects the scale to swing
  // around 2 from its very first step.
  o.setZoom(2);
  r.a->currZoom = 2;
  o.setClouds(0.3);
  o.setShade(0.5);
  const float shadowAlpha = *r.a->PlanetData->get(n)->shadowAlpha;
  auto planet = std::static_pointer_cast<scene::SpherePlanet>(r.planet());
  auto disc = std::static_pointer_cast<engine::Group>(planet->body()->child(1));
  auto sun = std::static_pointer_cast<engine::Group>(planet->body()->child(4));
  // Both start outside the reachable range of 1.6 to 2.4, so the first frame replaces them.
  double lo = 9, hi = 0;
  // A full breath is about 43,982 ms, so 1400 steps reach both extremes as long as a step lasts at
  // least 31.4 ms.
  for (int i = 0; i < 1400; ++i) {  // over a full breath (2π × 7000 ms)
    r.h.rt->step();
    const double t = r.h.rt->now();
    const float s = planet->body()->xScale;
    lo = std::min<double>(lo, s);
    hi = std::max<double>(hi, s);
    ASSERT_NEAR(s, 2 + 0.4 * std::sin(t / 7000), 1e-4);
    ASSERT_NEAR(planet->body()->rotation, 15 * std::sin(t / 8500), 1e-3);
    // Scale and tilt are checked on each frame, the opacities on one frame in fifty, 28 times in
    // the run.
    if (i % 50) continue;
    EXPECT_NEAR(planet->cloudStrip()->alpha, 0.3, 1e-6);
    // child(5) of the disc is nightShadow. The shade setting multiplies the record's opacity, so
    // 0.5 halves it.
    EXPECT_NEAR(disc->child(5)->alpha, shadowAlpha * 0.5, 1e-6);
    const float g = sun->child(1)->alpha;
    // The unclamped value runs from -0.6 to 1, so the glow is fully out while the sine is below
    // -0.25. The flares are shares of the clamped value and go out with it.
    EXPECT_NEAR(g, std::clamp(0.2 + 0.8 * std::sin(t / 4000), 0.0, 1.0), 1e-4);
    EXPECT_NEAR(sun->child(2)->alpha, 0.5 * g, 1e-5);
    EXPECT_NEAR(sun->child(3)->alpha, 0.6 * g, 1e-5);
  }
  EXPECT_NEAR(lo, 1.6, 0.01);
  EXPECT_NEAR(hi, 2.4, 0.01);
}

TEST(SphereView, TheEntryGrowsFromATenthIntoTheBreathingWithoutAJump) {
  PlanetRun r;
  r.show(2);
  // The leaving body is kept so that nextBody can be given it and return the one that enters; the
  // check on num confirms it is body 3.
  auto old = r.planet();
  r.maker().remove(3);
  auto planet = std::static_pointer_cast<scene::SpherePlanet>(r.nextBody(old));
  ASSERT_EQ(planet->num, 3);
  EXPECT_LT(planet->alpha, 0.1f);
  EXPECT_LT(planet->body()->xScale, 0.2f);
  while (r.maker().moving) r.h.rt->step();
  // The scale at the end of the entry is compared with the first frame of breathing after it. The
  // tolerance of 0.002 leaves room for one frame's change but not for a visible jump.
  const float landed = planet->body()->xScale;
  r.h.rt->step();
  EXPECT_NEAR(planet->body()->xScale, landed, 0.002);
}

TEST(Strips, WrapIntoOnePeriodLeftOfZero) {
  const float p = 1720;
  // The result lies in (-p, 0]: zero belongs to the range and -p does not, so p and -p both become
  // 0. With p = 1720, an input of 1 becomes -1719 and -1721 becomes -1.
  const struct { float in, out; } cases[] = {
      {0, 0}, {-p, 0}, {-p - 1, -1}, {-1, -1}, {1, 1 - p}, {p, 0}, {-2.5f * p, -0.5f * p}, {3 * p + 5, 5 - p},
  };
  for (const auto& c : cases) EXPECT_NEAR(scene::wrapStrip(c.in, p), c.out, 1e-2) << c.in;
  EXPECT_FLOAT_EQ(scene::wrapStrip(-37, 0), -37);  // no period: left alone

  // The stream wraps the other way, into [0, h): -1 becomes 1023, 2051 becomes 3, and h itself
  // becomes 0. The case 1023.5 shows that fractions just below the seam are kept.
  const float h = 1024;
  const struct { float in, out; } down[] = {{0, 0}, {h, 0}, {-1, h - 1}, {1023.5f, 1023.5f}, {2 * h + 3, 3}};
  for (const auto& c : down) EXPECT_NEAR(scene::wrapStream(c.in, h), c.out, 1e-3) << c.in;
}

TEST(Strips, TheSpinningSurfaceAlwaysCoversTheDisc) {
  PlanetRun r;
  r.show(4);
  auto planet = std::static_pointer_cast<scene::SpherePlanet>(r.planet());
  const float p = planet->surfacePeriod, pc = planet->cloudPeriod, radius = r.a->deviceH / 2;
  // Two copies are enough only if the period is wider than the disc. With x in (-p, 0] the left
  // edge x - p/2 is at most -p/2 and the right edge x + 3p/2 is more than p/2, and p/2 exceeds the
  // radius. For p = 1720 and x = -1719 the right edge is still at 861.
  ASSERT_GT(p, 2 * radius);
  // The speeds cover a slow crawl, both directions, and jumps as large as a whole period in a
  // single call.
  const double speeds[] = {0.3, 37.7, -51.3, 1719.9, -p};
  for (double v : speeds) {
    for (int i = 0; i < 200; ++i) {
      planet->rotSpeed = v;
      // scroll() is called directly, without stepping the runtime, so the strips move by the
      // chosen speed alone.
      planet->scroll();
      const float x = planet->surfaceStrip()->x, xc = planet->cloudStrip()->x;
      ASSERT_GT(x, -p);
      ASSERT_LE(x, 0);
      ASSERT_GT(xc, -pc);
      ASSERT_LE(xc, 0);
      // The copies span [x − p/2, x + 3p/2]: the whole disc lies inside.
      ASSERT_LE(x - p / 2, -radius);
      ASSERT_GE(x + 1.5f * p, radius);
    }
  }
}

// "always" forces the flat view, and the cast below confirms it. The test then checks placement,
// the snapshot's four corners and its mask.
TEST(FlatView, TheGroundIsATrapezoidSnapshotSpanningOnePointThreeScreenWidths) {
  PlanetRun r("always");
  r.show(4);
  auto flat = std::dynamic_pointer_cast<scene::FlatPlanet>(r.planet());
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(r.a->flatMode);
  const float W = r.a->deviceW, H = r.a->deviceH;
  // The ground is 512 units wide before scaling, so this factor makes its top edge 1.3 screen
  // widths long.
  EXPECT_NEAR(flat->sc, 1.3f * W / 512, 1e-5);
  EXPECT_FLOAT_EQ(flat->xScale, flat->sc);
  EXPECT_FLOAT_EQ(flat->x, r.a->centerX);
  EXPECT_FLOAT_EQ(flat->y, 0.25f * H);
  EXPECT_GE(flat->rot, -90);
  EXPECT_LE(flat->rot, 90);
  // The sway is added to a resting angle that differs between showings, so the expected value is
  // built from rot and the clock instead of a constant.
  EXPECT_NEAR(flat->rotation, flat->rot + 45 * std::sin(r.h.rt->now() / 8000), 0.05);

  engine::Point c[4];
  flat->snapshot()->corners(c);
  // The corners run top left, bottom left, bottom right, top right. The base is a 512 × 350
  // rectangle around the origin whose lower corners are pushed out by 614.4 = 1.2 × 512 each, so
  // the near edge is 1740.8 units wide against 512 at the far one.
  const engine::Point want[4] = {{-256, -175}, {-256 - 614.4f, 175}, {256 + 614.4f, 175}, {256, -175}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[i].x, want[i].x, 1e-3) << "corner " << i + 1;
    EXPECT_NEAR(c[i].y, want[i].y, 1e-3) << "corner " << i + 1;
  }
  EXPECT_FLOAT_EQ(flat->snapshot()->y, 175);  // top edge on the inner group's origin
  ASSERT_TRUE(flat->snapshot()->mask);
  EXPECT_EQ(flat->snapshot()->mask->path, "gfx/planet_mask_flat.png");
  EXPECT_EQ(flat->snapshot()->mask->wrapX, engine::WrapMode::Clamp);
  EXPECT_NEAR(flat->snapshot()->mask->xScale, 1, 1e-6);
  // The mask is stretched vertically, from 256 units to the ground's 350, and keeps its width.
  EXPECT_NEAR(flat->snapshot()->mask->yScale, 350.0 / 256, 1e-6);
}

TEST(FlatView, TheDumpShowsItsLayersWithoutShineRingOrCorona) {
  PlanetRun r("always");
  // A ringed body is chosen so that finding no ring in the flat view's dump means something.
  const int n = r.find([](const scene::PlanetRecord& p) { return p.ring; });
  const int sun = r.find([](const scene::PlanetRecord& p) { return p.glowing; });
  ASSERT_GT(n, 0);
  r.show(n);
  const auto& rec = *r.a->PlanetData->get(n);
  const json planet = engine::dumpTree(*r.planet());
  EXPECT_EQ(planet["view"], "flat");
  EXPECT_EQ(names(planet), (std::vector<std::string>{"ground", "sun"}));
  const json& inner = planet["children"][0]["children"][0];
  // The shades and the atmosphere are siblings of the snapshot, not its children, so they lie over
  // the finished trapezoid and are not part of the picture that gets distorted.
  EXPECT_EQ(names(inner), (std::vector<std::string>{"snapshot", "groundShade", "rimShade", "atmosphere"}));
  const json& snap = inner["children"][0];
  EXPECT_EQ(snap["kind"], "snapshot");
  EXPECT_EQ(names(snap), (std::vector<std::string>{"surface", "clouds"}));
  const json& surface = snap["children"][0];
  for (int i = 0; i < 2; ++i) {
    const json& copy = surface["children"][i];
    EXPECT_EQ(copy["texture"], rec.surfaceTex);
    EXPECT_DOUBLE_EQ(copy["rotation"].get<double>(), 90);
    // Both copies hang from the same point on the ground's top edge, one by its left end and one
    // by its right. Turned by 90 degrees they extend to opposite sides of it, which gives a
    // seamless vertical strip.
    EXPECT_DOUBLE_EQ(copy["anchorX"].get<double>(), i);
    EXPECT_DOUBLE_EQ(copy["x"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(copy["y"].get<double>(), -175);
  }
  const json& clouds = snap["children"][1];
  EXPECT_EQ(names(clouds), (std::vector<std::string>{"cloudShadow1", "cloudShadow2", "cloud1", "cloud2"}));
  EXPECT_EQ(clouds["children"][0]["blend"], "multiply");
  EXPECT_DOUBLE_EQ(clouds["children"][0]["x"].get<double>(), 8);
  // The ground's top edge at -175 plus the shadow's offset of 8.
  EXPECT_DOUBLE_EQ(clouds["children"][0]["y"].get<double>(), -167);
  EXPECT_NEAR(shownH(clouds["children"][2]), 512, 1e-3);  // scaled to span the ground
  EXPECT_EQ(inner["children"][1]["blend"], "multiply");
  EXPECT_EQ(inner["children"][3]["blend"], "add");
  EXPECT_NEAR(inner["children"][3]["alpha"].get<double>(), rec.flatAtmosAlpha(), 1e-6);
  // Searching the whole dump as text finds a picture at any depth, and "planet_ring" also matches
  // the ring shadow's file name.
  std::string all = planet.dump();
  EXPECT_EQ(all.find("planet_ring"), std::string::npos);
  EXPECT_EQ(all.find("planet_shine"), std::string::npos);

  // A rim opacity of 1 stays at 1 although the flat view adds 0.1.
  r.show(sun);
  const auto& srec = *r.a->PlanetData->get(sun);
  const json s = engine::dumpTree(*r.planet());
  EXPECT_EQ(s.dump().find("planet_corona"), std::string::npos);
  EXPECT_NEAR(s["children"][0]["children"][0]["children"][2]["alpha"].get<double>(),
              std::min(1.0f, srec.flatRimAlpha()), 1e-6);
}

// Follows 300 frames of the flat view and compares the strip, the sun and the scale with the clock
// after each.
TEST(FlatView, StreamsTowardsTheViewerPulsesItsSunAndIgnoresTheZoom) {
  PlanetRun r("always");
  r.show(4);
  auto flat = std::dynamic_pointer_cast<scene::FlatPlanet>(r.planet());
  ASSERT_NE(flat, nullptr);
  // A zoom of 2 would show up in the scale if the flat view used it; the loop requires xScale to
  // stay at sc.
  r.a->currZoom = 2;
  const unsigned v0 = flat->snapshot()->version();
  auto sun = std::static_pointer_cast<engine::Group>(flat->child(2));
  // Divides the current pulse out of the glow's scale to get its base size. The pulse runs from
  // 0.2 to 1, so the divisor cannot be zero.
  const float glowSc = sun->child(1)->xScale / (0.2f + std::fabs(0.8f * std::sin(static_cast<float>(r.h.rt->now()) / 6000)));
  for (int i = 0; i < 300; ++i) {
    const float y0 = flat->surfaceStrip()->y;
    r.h.rt->step();
    const double t = r.h.rt->now();
    const float y = flat->surfaceStrip()->y;
    ASSERT_GE(y, 0);
    ASSERT_LT(y, 1024);
    // The difference is wrapped as well, because y drops at the seam: from 1023.5 a step of 1.3333
    // leads to 0.8333, a difference of -1022.6667, which wraps back to 1.3333.
    ASSERT_NEAR(scene::wrapStream(y - y0, 1024), flat->rotSpeed, 1e-3) << "streams down by rotSpeed";
    const double p = 0.2 + std::fabs(0.8 * std::sin(t / 6000));
    ASSERT_NEAR(sun->child(1)->alpha, p, 1e-4);
    ASSERT_NEAR(sun->child(1)->xScale, glowSc * p, 1e-4);
    ASSERT_FLOAT_EQ(flat->xScale, flat->sc);
  }
  EXPECT_NEAR(flat->rotSpeed, 4.0 / 3.0, 1e-3);
  EXPECT_GE(flat->snapshot()->version(), v0 + 300) << "the snapshot is rendered anew every frame";
}

// The first pass goes to the next body and the second to the previous one, with the same
// expectations for both, so the direction must not affect the motion.
TEST(FlatView, EntersFromTheBottomAndLeavesToTheBottomWhicheverWay) {
  PlanetRun r("always");
  r.show(4);
  const float H = r.a->deviceH;
  for (int dir = 0; dir < 2; ++dir) {
    auto leaving = std::dynamic_pointer_cast<scene::FlatPlanet>(r.planet());
    if (dir == 0) r.maker().removeNext();
    else r.maker().removePrev();
    // After 900 ms the old body is still on its way out: low on the screen, enlarged and nearly
    // transparent, but not yet gone.
    r.h.runFor(900);
    EXPECT_GT(leaving->y, 0.8f * H);
    EXPECT_GT(leaving->xScale, 1.7f * leaving->sc);
    EXPECT_LT(leaving->alpha, 0.25f);
    auto coming = std::dynamic_pointer_cast<scene::FlatPlanet>(r.nextBody(leaving));
    ASSERT_NE(coming, nullptr);
    // The new body starts near the bottom edge at about twice its resting scale and almost
    // invisible.
    EXPECT_GT(coming->y, 0.95f * H);
    EXPECT_GT(coming->xScale, 1.9f * coming->sc);
    EXPECT_LT(coming->alpha, 0.1f);
    // Lets the entry finish, so that the resting place can be checked and the second pass starts
    // from a body at rest.
    r.settle();
    EXPECT_NEAR(coming->y, 0.25f * H, 1e-3);
    EXPECT_NEAR(coming->xScale, coming->sc, 1e-5);
  }
}

TEST(Views, AboutOneShowingInFourIsFlat) {
  PlanetRun r("random");
  int flat = 0;
  const int showings = 200;
  for (int i = 0; i < showings; ++i) {
    // Alternates between bodies 4 and 3, so each showing is a change to another body and brings a
    // new choice of view.
    r.show(i % 2 ? 3 : 4);
    const bool isFlat = r.planet()->flat();
    EXPECT_EQ(r.a->flatMode, isFlat);
    flat += isFlat;
  }
  // With a chance of one in four, 50 of 200 showings are expected. The limits of 34 and 66 lie
  // about 2.6 standard deviations away on either side.
  EXPECT_GT(flat, showings * 0.17);
  EXPECT_LT(flat, showings * 0.33);
}

}  // namespace

// The globe look (--globe) changes how the strips are drawn, not the tree: the disc carries
// the mask's radius, the six strip pictures are marked, and the dump is the same.
TEST(SphereView, TheGlobeLookProjectsTheStripsAndKeepsTheDump) {
  PlanetRun r;
  const int n = r.find([](const scene::PlanetRecord& p) { return !p.ring && !p.corona && !p.glowing; });
  ASSERT_GT(n, 0);
  r.show(n);
  // Taken before globeView is switched on, as the reference for the comparison at the end.
  const json flatDump = engine::dumpTree(*r.planet());
  r.a->globeView = true;
  // Another body is shown in between, 2 if n is 1 and otherwise 1, so that n comes up again as a
  // new showing with the globe look on.
  r.show(n == 1 ? 2 : 1);
  r.show(n);
  auto body = std::dynamic_pointer_cast<engine::Group>(r.planet()->child(1));
  ASSERT_TRUE(body);
  auto disc = std::dynamic_pointer_cast<engine::Group>(body->child(1));
  ASSERT_TRUE(disc);
  // The radius is 250 of the mask's 512 units, scaled like the mask itself; a screen height of
  // 1024 would give 500.
  EXPECT_NEAR(disc->globeRadius, 250.0 / 512.0 * r.a->deviceH, 1e-3);
  // Counts the marked pictures: two copies of the surface, two of the cloud shadow and two of the
  // clouds.
  int strips = 0;
  for (const char* group : {"surface", "clouds"}) {
    auto g = std::dynamic_pointer_cast<engine::Group>(disc->find(group));
    ASSERT_TRUE(g) << group;
    for (const auto& c : g->children())
      if (auto img = std::dynamic_pointer_cast<engine::Image>(c)) strips += img->globeStrip;
  }
  EXPECT_EQ(strips, 6);
  json globeDump = engine::dumpTree(*r.planet());
  // Only the random start longitudes and the breathing differ between two showings.
  auto strip = [](json j) {
    // A std::function, because the lambda has to call itself for the children. Erasing a key that
    // a node lacks does nothing, so nodes of different kinds can share one list.
    std::function<void(json&)> clean = [&](json& o) {
      for (const char* k : {"x", "y", "xScale", "yScale", "rotation", "alpha"}) o.erase(k);
      if (o.contains("children"))
        for (json& c : o["children"]) clean(c);
    };
    // j is the lambda's own copy, so the original dumps keep their values.
    clean(j);
    return j;
  };
  EXPECT_EQ(strip(globeDump), strip(flatDump));
  // Searches the uncleaned dump, so the globe look must not appear in it even as an extra key.
  EXPECT_EQ(globeDump.dump().find("globe"), std::string::npos);
}
