/*
 * Checks the asteroid effects on the running app: launch, flight, smoke, impact flash and random
 * launches. Asteroids, smoke puffs and flashes share one layer, GrpAsteroids, and the tests judge
 * results by counting and reading its children. Sky switches random launches off, so what appears
 * there comes from launch() or from direct calls to Anim. Time moves when a test runs frames, so
 * values read right after a call are starting values.
 */
#include <gtest/gtest.h>

#include <set>

#include "scene/asteroid_object.h"
#include "tests/scene/scene_fixture.h"

using harness::AppHarness;
using scene::AsteroidObject;
using scenetest::named;
using scenetest::sounding;
using scenetest::toFirstFrame;

namespace {

// The real app at its first frame, with no random asteroids of its own.
struct Sky {
  AppHarness h;
  app::App* a = nullptr;
  Sky() {
    toFirstFrame(h);
    a = h.app.get();
    a->Options.setShowAsteroids(false);
  }
  // Child numbers start at 1, so the newest object is child(numChildren()). An unchanged count
  // means the launch was refused, and the result is null.
  std::shared_ptr<AsteroidObject> launch() {
    const int before = a->GrpAsteroids->numChildren();
    a->Anim->createAsteroids();
    if (a->GrpAsteroids->numChildren() == before) return nullptr;
    return std::dynamic_pointer_cast<AsteroidObject>(a->GrpAsteroids->child(a->GrpAsteroids->numChildren()));
  }
  // The body the impact looks at: child 1 of the planet, child 1 of GrpPlanets.
  std::shared_ptr<engine::DisplayObject> body() const {
    auto planet = std::dynamic_pointer_cast<engine::Group>(a->GrpPlanets->child(1));
    return planet ? planet->child(1) : nullptr;
  }
  // Meets the conditions for an impact flash: x exactly 0, at least half size, not flat. A body
  // must already be shown, as body() must not be null here.
  void bodyInView() {
    auto b = body();
    b->x = 0;
    b->xScale = 1;
    a->flatMode = false;
  }
  int count(const char* name) const { return static_cast<int>(named(*a->GrpAsteroids, name).size()); }
};

}  // namespace

TEST(Asteroids, LaunchFromARandomCornerJustOutsideTheScreen) {
  Sky s;
  auto& a = *s.a;
  // Forty launches make a missed corner unlikely: with equal odds for each, about 4 * 0.75^40, or
  // 0.00004.
  std::set<std::pair<bool, bool>> corners;
  for (int i = 0; i < 40; ++i) {
    auto ast = s.launch();
    ASSERT_TRUE(ast);
    EXPECT_TRUE(ast->isAsteroid);
    // The scale at which the sprite is a fifth of the screen wide. On a 480 unit screen that is 96
    // units, so the allowed widths run from 24 to 192.
    const float base = 0.2f * a.deviceW / ast->spriteWidth();
    EXPECT_GE(ast->xScale, base * 0.25f - 1e-4f);
    EXPECT_LE(ast->xScale, base * 2 + 1e-4f);
    EXPECT_FLOAT_EQ(ast->yScale, ast->xScale);
    // The offset is the full drawn width on both axes, so larger asteroids start farther out.
    const float e = ast->spriteWidth() * ast->xScale;
    const bool right = ast->x > a.centerX, bottom = ast->y > a.centerY;
    EXPECT_FLOAT_EQ(ast->x, right ? a.deviceW + e : -e);
    EXPECT_FLOAT_EQ(ast->y, bottom ? a.deviceH + e : -e);
    corners.insert({right, bottom});
    auto sprite = ast->sprite();
    EXPECT_TRUE(sprite->isPlaying());
    EXPECT_EQ(sprite->sequence(), "Asteroid1Anim");
    EXPECT_GE(a.SeqAsteroid1.time, 1200);
    EXPECT_LE(a.SeqAsteroid1.time, 2000);
    // Clears the layer for the next round; left in place, ten asteroids would fill it and the
    // eleventh launch would return null.
    a.rt.remove(ast);
  }
  EXPECT_EQ(corners.size(), 4u);
}

TEST(Asteroids, FlightEndsAtTheCentreAndEverythingRemovesItself) {
  Sky s;
  auto& a = *s.a;
  const double t0 = a.rt.now();
  auto ast = s.launch();
  ASSERT_TRUE(ast);
  const float startScale = ast->xScale;
  // "ASTEROID" sounds 300 ms after the launch.
  s.h.runFor(260);  // eight frames: 267 ms
  EXPECT_EQ(sounding(a, "ASTEROID"), 0);
  // Two more frames, to about 333 ms, which passes the 300 ms mark.
  s.h.runFor(40);
  EXPECT_EQ(sounding(a, "ASTEROID"), 1);
  // Shrinking on its way in, smoking behind.
  s.h.runFor(2000);
  EXPECT_LT(ast->xScale, startScale);
  // About 70 frames with a puff every third make some 23; the bound leaves room for puffs already
  // gone.
  EXPECT_GT(s.count("smoke"), 15);
  while (!ast->removed() && a.rt.now() - t0 < 8100) s.h.runFrames(1);
  // The loop also gives up 8100 ms after the launch, so a flight that does not end fails here
  // instead of hanging the test. Holding ast keeps its final values readable after removal.
  EXPECT_TRUE(ast->removed());
  EXPECT_NEAR(ast->x, a.centerX, 1e-3);
  EXPECT_NEAR(ast->y, a.centerY, 1e-3);
  EXPECT_NEAR(ast->xScale, 0.01f, 1e-6);
  EXPECT_FLOAT_EQ(ast->alpha, 0.7f);
  // Puffs outlive it by up to 6 s, flashes likewise; then the layer is empty and nothing waits.
  s.h.runFor(6100);
  EXPECT_EQ(a.GrpAsteroids->numChildren(), 0);
}

TEST(Asteroids, SmokeEveryThirdFrameAtTheAsteroid) {
  Sky s;
  auto& a = *s.a;
  auto ast = s.launch();
  ASSERT_TRUE(ast);
  std::vector<int> puffsAfter;
  for (int f = 0; f < 30; ++f) {
    const int before = s.count("smoke");
    s.h.runFrames(1);
    const int laid = s.count("smoke") - before;
    EXPECT_EQ(laid, a.Anim->frame % 3 == 0 ? 1 : 0) << "frame " << a.Anim->frame;
    if (laid) {
      auto puff = a.GrpAsteroids->child(a.GrpAsteroids->numChildren());
      // The scatter shrinks with the asteroid: at scale 0.4 a puff may lie 2 units off on each
      // axis.
      EXPECT_LE(std::fabs(puff->x - ast->x), 5 * ast->xScale + 1e-3);
      EXPECT_LE(std::fabs(puff->y - ast->y), 5 * ast->xScale + 1e-3);
      EXPECT_EQ(puff->blend, engine::BlendMode::Screen);
      EXPECT_FLOAT_EQ(puff->alpha, 0);
    }
  }
  // Any 30 consecutive frames hold ten multiples of three, wherever the counter stood at the
  // start.
  EXPECT_EQ(s.count("smoke"), 10);
}

TEST(Asteroids, NoLaunchWhileTheLayerHoldsTenObjectsOfAnyKind) {
  Sky s;
  auto& a = *s.a;
  auto ast = s.launch();
  ASSERT_TRUE(ast);
  for (int i = 0; i < 7; ++i) a.Anim->smokeTrail(ast, 1);
  // Without a body in view the impact would add nothing, and the layer would stop at eight: one
  // asteroid and seven puffs.
  s.bodyInView();
  a.Anim->fx_asteroidImpact(ast);  // a flare and a glow
  ASSERT_EQ(a.GrpAsteroids->numChildren(), 10);
  EXPECT_FALSE(s.launch());
  EXPECT_EQ(a.GrpAsteroids->numChildren(), 10);
  a.rt.remove(a.GrpAsteroids->child(2));  // one puff gone: room for one more
  // This launch brings nine back to ten, so the next one is refused.
  EXPECT_TRUE(s.launch());
  EXPECT_FALSE(s.launch());
}

TEST(Asteroids, ImpactFlashesOnlyWhenTheBodyIsSquarelyInView) {
  Sky s;
  auto& a = *s.a;
  ASSERT_TRUE(s.body()) << "no body on screen";
  auto ast = s.launch();
  ASSERT_TRUE(ast);
  ast->x = 200;
  ast->y = 300;
  struct Case { const char* what; float x, scale; bool flat, flash; } cases[] = {
      {"in view", 0, 1, false, true},
      {"at exactly half size", 0, 0.5f, false, true},
      {"moving out", 0.5f, 1, false, false},
      {"moving out the other way", -30, 1, false, false},
      {"under half size", 0, 0.49f, false, false},
      {"flat", 0, 1, true, false},
  };
  for (const auto& c : cases) {
    auto b = s.body();
    b->x = c.x;
    b->xScale = c.scale;
    a.flatMode = c.flat;
    // Flashes from earlier cases are still on the layer, as no frame runs inside the loop, so each
    // case compares the change in the counts.
    const int flares = s.count("impactFlare"), glows = s.count("impactGlow"), sound = sounding(a, "IMPACT");
    a.Anim->fx_asteroidImpact(ast);
    EXPECT_EQ(s.count("impactFlare") - flares, c.flash ? 1 : 0) << c.what;
    EXPECT_EQ(s.count("impactGlow") - glows, c.flash ? 1 : 0) << c.what;
    EXPECT_EQ(sounding(a, "IMPACT") - sound, c.flash ? 1 : 0) << c.what;
  }
  // The flash starts at the asteroid: the flare from nothing, the glow at full size.
  auto flare = named(*a.GrpAsteroids, "impactFlare").back();
  auto glow = named(*a.GrpAsteroids, "impactGlow").back();
  for (const auto& o : {flare, glow}) {
    EXPECT_FLOAT_EQ(o->x, 200);
    EXPECT_FLOAT_EQ(o->y, 300);
    EXPECT_EQ(o->blend, engine::BlendMode::Add);
    EXPECT_EQ(o->tint, (engine::Color{1, 0.8f, 0.7f, 1}));
  }
  EXPECT_FLOAT_EQ(flare->xScale, 0.01f);
  const float base = 0.2f * a.deviceW / glow->width();
  EXPECT_GE(glow->xScale, base * 0.85f - 1e-4f);
  EXPECT_LE(glow->xScale, base * 1.15f + 1e-4f);
  s.h.runFor(6100);
  EXPECT_TRUE(flare->removed());
  EXPECT_TRUE(glow->removed());
}

TEST(Asteroids, RandomAsteroidsOnlyIntoAnEmptySky) {
  Sky s;
  auto& a = *s.a;
  a.Options.setShowAsteroids(true);
  // One puff alone keeps random asteroids away however long it lives.
  auto keeper = engine::Image::create(a.rt.resources, "gfx/smoke2.jpg");
  // With launches about 25 s apart on average, 60 s of empty sky would bring at least one about
  // nine times in ten.
  a.GrpAsteroids->insert(keeper);
  s.h.runFor(60000);
  EXPECT_EQ(a.GrpAsteroids->numChildren(), 1);
  a.rt.remove(keeper);
  // An empty sky gets one after about 25 s on average; a few minutes bring several.
  int launches = 0;
  bool wasEmpty = true;
  for (int f = 0; f < 30 * 240; ++f) {
    s.h.runFrames(1);
    const bool empty = a.GrpAsteroids->numChildren() == 0;
    // Counts changes from empty to occupied, so an asteroid's own smoke is not taken for another
    // launch. A wait of 25 s plus up to 14 s of flight and smoke gives about six in these 240 s.
    if (wasEmpty && !empty) ++launches;
    wasEmpty = empty;
  }
  EXPECT_GE(launches, 3);
  a.Options.setShowAsteroids(false);
  // An asteroid already flying may finish: about 8 s of flight and 6 s of smoke fit into 15 s.
  s.h.runFor(15000);
  EXPECT_EQ(a.GrpAsteroids->numChildren(), 0);
  s.h.runFor(60000);
  EXPECT_EQ(a.GrpAsteroids->numChildren(), 0);
}
