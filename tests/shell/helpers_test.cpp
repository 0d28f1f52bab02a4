// The shared helpers: text and number helpers as tables, the display helpers on a real
// runtime with a virtual clock and real touches, the probe against 127.0.0.1 only.
#include "shell/display_helpers.h"
#include "shell/helpers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/display/text.h"

namespace {

using engine::Runtime;
using engine::TouchPhase;
using shell::AnimatedGroup;

// --- text and numbers ----------------------------------------------------------------------

TEST(Explode, SplitsAtEveryPlainSeparatorAndKeepsEmptyPieces) {
  using V = std::vector<std::string>;
  // The number of pieces is one more than the number of separators: "a||b|" holds three bars and
  // gives four pieces, and an empty text gives one empty piece. A lone ":" does not match the
  // separator "::".
  struct Case { const char* sep; const char* text; V pieces; } cases[] = {
      {"|", "a||b|", {"a", "", "b", ""}},
      {"|", "no bar here", {"no bar here"}},
      {"|", "", {""}},
      {"|", "|", {"", ""}},
      {"|", "|a", {"", "a"}},
      {"::", "a::b:c", {"a", "b:c"}},
      {".", "x.y", {"x", "y"}},      // no pattern characters: "." is a dot
      {"%d", "1%d2", {"1", "2"}},
  };
  for (const Case& c : cases) {
    auto got = shell::explode(c.sep, c.text);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.pieces) << "'" << c.sep << "' in '" << c.text << "'";
  }
  // An empty separator has no place to split at, so it yields no value at all rather than an empty
  // list.
  EXPECT_FALSE(shell::explode("", "a|b").has_value());
}

TEST(SeparateThousands, GroupsOnlyTheLeadingRunOfDigits) {
  // Groups of three are counted from the right end of the leading digits, after an optional minus.
  // In "1234567.891" only 1234567 is grouped and the rest is copied, "0.12345" has a single
  // leading digit, and "x12345" has none, so both stay as they are.
  struct Case { const char* in; const char* out; } cases[] = {
      {"1234567.891", "1 234 567.891"}, {"-1234", "-1 234"}, {"123", "123"}, {"1000", "1 000"},
      {"999", "999"}, {"12345678", "12 345 678"}, {"", ""}, {"-", "-"}, {"x12345", "x12345"},
      {"0.12345", "0.12345"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::separateThousands(std::string_view(c.in)), c.out) << c.in;
  // The overload for numbers must write whole values without a decimal part and otherwise group
  // just like the text form.
  EXPECT_EQ(shell::separateThousands(1234567.0), "1 234 567");
  EXPECT_EQ(shell::separateThousands(-98765.25), "-98 765.25");
  EXPECT_EQ(shell::separateThousands(42.0), "42");
}

TEST(Round, HalvesGoUpwards) {
  // The table agrees with floor(x + 0.5), unlike std::round, which takes halves away from zero:
  // -2.5 gives -2 here, not -3. Negative places round to the left of the point, so 1250 with -2 is
  // 12.5 hundreds, which becomes 13 and so 1300.
  struct Case { double x; int places; double out; } cases[] = {
      {2.5, 0, 3}, {-2.5, 0, -2}, {-0.5, 0, 0}, {0.49, 0, 0}, {-0.51, 0, -1},
      {1.25, 1, 1.3}, {3.14159, 2, 3.14}, {1250, -2, 1300}, {1249, -2, 1200},
  };
  for (const Case& c : cases) EXPECT_NEAR(shell::round(c.x, c.places), c.out, 1e-9) << c.x << " " << c.places;
  EXPECT_EQ(shell::round(7.5), 8);
}

TEST(GetAngle, WholeDegreesWithYDownAndNoWrapToZero) {
  // With y pointing down, a target straight below is at 90 degrees. For (10, -0.01) the angle is
  // about 359.94, which rounds to 360 and stays so, while exactly (10, 0) gives 0. Two equal
  // points give 0 as well.
  struct Case { double x1, y1, x2, y2; int deg; } cases[] = {
      {0, 0, 0, 10, 90}, {0, 0, -10, 0, 180}, {0, 0, 10, -0.01, 360}, {0, 0, 10, 0, 0},
      {0, 0, 0, -10, 270}, {5, 5, 15, 15, 45}, {3, 3, 3, 3, 0}, {0, 0, -10, -10, 225},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::getAngle(c.x1, c.y1, c.x2, c.y2), c.deg) << c.x2 - c.x1 << "," << c.y2 - c.y1;
}

TEST(ToMinSec, RoundsThenSplitsIntoMinutesAndSeconds) {
  // Rounding comes before the split, so no "00:60" can appear: 59.6 becomes 60 seconds and then
  // "01:00". Minutes do not carry into hours, so 3600 reads "60:00".
  struct Case { double s; const char* out; } cases[] = {
      {75, "01:15"}, {599.6, "10:00"}, {6000, "100:00"}, {59.6, "01:00"},
      {59.4, "00:59"}, {0, "00:00"}, {9.5, "00:10"}, {3600, "60:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::toMinSec(c.s), c.out) << c.s;
}

TEST(FileExists, OpensForReadingInTheGivenDirectory) {
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("helpers_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sub");
  // The temporary stream closes at the end of its statement, so the file is complete before it is
  // looked for.
  std::ofstream(dir / "present.txt") << "x";
  std::ofstream(dir / "sub" / "deep.txt") << "y";
  EXPECT_TRUE(shell::fileExists("present.txt", dir.string()));
  EXPECT_TRUE(shell::fileExists("deep.txt", (dir / "sub").string()));
  EXPECT_TRUE(shell::fileExists("sub/deep.txt", dir.string()));
  EXPECT_FALSE(shell::fileExists("deep.txt", dir.string()));
  EXPECT_FALSE(shell::fileExists("absent.txt", dir.string()));
  // An empty name would leave just the directory itself, which must not pass for a file.
  EXPECT_FALSE(shell::fileExists("", dir.string()));
  EXPECT_FALSE(shell::fileExists("present.txt", ""));
  std::filesystem::remove_all(dir);
}

// --- connectivity probe (127.0.0.1 only) ---------------------------------------------------

/// A TCP socket on an ephemeral port of 127.0.0.1, listening when asked.
struct LoopbackPort {
  // The address starts zeroed, so bind() asks for port 0 and the system picks a free one. A socket
  // that is bound but not listening keeps its port reserved while connections to it are refused,
  // which gives a dependable offline case.
  explicit LoopbackPort(bool listening) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (listening) listen(fd, 4);
    // The address is used again as output: getsockname() fills in the port that was really
    // assigned, in network byte order.
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~LoopbackPort() { close(fd); }
  int fd = -1, port = 0;
};

TEST(Connectivity, ReportsTheOutcomeOnTheConsoleAndInIsOnline) {
  engine::Console console;
  std::vector<std::string> lines;
  console.setHook([&](const std::string& l) { lines.push_back(l); });

  LoopbackPort open(true), closed(false);
  ASSERT_NE(open.port, 0);
  ASSERT_NE(closed.port, 0);
  shell::Connectivity probe("127.0.0.1", open.port);
  EXPECT_TRUE(probe.wifiEnabled(console));
  EXPECT_TRUE(probe.isOnline);
  // The same probe is used again, so isOnline has to fall from true back to false and not merely
  // keep its first result.
  probe.port = closed.port;
  EXPECT_FALSE(probe.wifiEnabled(console));
  EXPECT_FALSE(probe.isOnline);
  EXPECT_EQ(lines, (std::vector<std::string>{"wifiEnabled(): 1", "wifiEnabled(): nil"}));
}

// --- display helpers -------------------------------------------------------------------------

/// A runtime on a virtual clock that steps 10 ms a frame, so times land exactly.
class DisplayHelpers : public ::testing::Test {
protected:
  DisplayHelpers() : rt(clock, {}) { rt.console.setHook([this](const std::string& l) { printed.push_back(l); }); }
  void runFor(double ms) {
    // The small allowance keeps rounding in the summed frame times from adding a frame: 100 ms is
    // ten steps, not eleven.
    const double until = rt.now() + ms - 1e-6;
    while (rt.now() < until) rt.step();
  }
  // Anchors of 0 make x and y the top left corner, so the tests can work out bounds and touch
  // points directly.
  std::shared_ptr<engine::RectShape> rect(float x, float y, float w, float h) {
    auto r = engine::RectShape::create(w, h);
    r->anchorX = r->anchorY = 0;
    r->x = x;
    r->y = y;
    return r;
  }
  // The clock must be declared before the runtime, because members are built in declaration order
  // and the runtime is constructed with the clock.
  engine::VirtualClock clock{10};
  Runtime rt;
  std::vector<std::string> printed;
};

TEST_F(DisplayHelpers, DelGroupCancelsTheFirstLevelTweensAndRemovesEverything) {
  auto g = engine::Group::create();
  rt.display()->insert(g);
  auto a = g->insert(engine::Group::create());
  auto b = g->insert(rect(0, 0, 10, 10));
  auto deep = a->insert(rect(0, 0, 5, 5));
  int completions = 0;
  // The list names the base type because the three objects are of different classes, a group and
  // two rectangles.
  for (const std::shared_ptr<engine::DisplayObject>& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{a, b, deep}) {
    engine::TweenSpec s;
    s.to.x = 100;
    s.time = 50;
    s.onComplete = [&] { ++completions; };
    rt.tweenTo(o, s);
  }
  shell::delGroup(rt, g);
  EXPECT_EQ(rt.tweens.countFor(a.get()), 0);
  EXPECT_EQ(rt.tweens.countFor(b.get()), 0);
  EXPECT_EQ(rt.tweens.countFor(deep.get()), 1);  // not this function's business ...
  EXPECT_EQ(g->numChildren(), 0);
  EXPECT_TRUE(g->removed() && a->removed() && b->removed() && deep->removed());
  EXPECT_EQ(rt.display()->numChildren(), 0);
  // Twice the length of the tweens, so any survivor would have finished and been counted.
  runFor(100);
  EXPECT_EQ(completions, 0);  // ... yet it dies with its removed object, silently
  EXPECT_EQ(deep->x, 0);
  // A null group must be accepted and do nothing.
  shell::delGroup(rt, nullptr);
}

TEST_F(DisplayHelpers, CenterContentShiftsChildrenByHalfTheContentSize) {
  auto g = engine::Group::create();
  rt.display()->insert(g);
  auto a = g->insert(rect(0, 0, 100, 40));
  auto b = g->insert(rect(80, 60, 20, 20));  // the content spans 100 × 80
  // The children move, each by the same (-50, -40), half of 100 × 80. Their places relative to
  // each other stay as they were: the second goes from (80, 60) to (30, 20).
  shell::centerContent(g);
  EXPECT_FLOAT_EQ(a->x, -50);
  EXPECT_FLOAT_EQ(a->y, -40);
  EXPECT_FLOAT_EQ(b->x, 30);
  EXPECT_FLOAT_EQ(b->y, 20);
}

TEST_F(DisplayHelpers, ModalBackgroundBlocksTouchesAndTapsUntilRemoved) {
  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "darkened");
    auto target = rt.display()->insert(rect(100, 100, 200, 200));
    int touches = 0, taps = 0;
    // Both handlers sit on an object below the background and count whatever reaches it, before
    // and after the background is removed.
    target->onTouch = [&](const engine::TouchEvent&) { ++touches; return true; };
    target->onTap = [&](const engine::TapEvent&) { ++taps; return true; };

    auto bg = shell::createModalBG(rt, plain);
    EXPECT_EQ(bg->x, 0);
    EXPECT_EQ(bg->y, 0);
    EXPECT_EQ(bg->w, rt.stage.deviceW);
    EXPECT_EQ(bg->h, rt.stage.deviceH);
    // Being the last child puts the background on top of the target, where it meets touches first.
    EXPECT_EQ(rt.display()->children().back(), bg);
    if (plain) {
      EXPECT_EQ(bg->fill.type, engine::Paint::Type::Solid);
      EXPECT_FLOAT_EQ(bg->fill.color.a, 0.01f);
    } else {
      EXPECT_EQ(bg->fill.type, engine::Paint::Type::Radial);
      EXPECT_FLOAT_EQ(bg->fill.innerRadius, 0.4f);
      EXPECT_FLOAT_EQ(bg->fill.outerRadius, 0.75f);
      // The first colour is almost clear and the second is opaque, which is what sets the darkened
      // form apart from the plain one.
      EXPECT_FLOAT_EQ(bg->fill.color.a, 0.01f);
      EXPECT_FLOAT_EQ(bg->fill.color2.a, 1);
    }
    // The point (150, 150) lies within the target, which covers 100 to 300 both ways, so only the
    // background can be what keeps the touch from it.
    rt.input.touch(TouchPhase::Began, 150, 150);
    rt.input.touch(TouchPhase::Ended, 150, 150);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(taps, 0);

    shell::removeModalBG(rt, bg);
    EXPECT_TRUE(bg->removed());
    EXPECT_FALSE(bg->onTouch);
    rt.input.touch(TouchPhase::Began, 150, 150);
    rt.input.touch(TouchPhase::Ended, 150, 150);
    // One press and release arrives as two touch events, began and ended, but as a single tap.
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(taps, 1);
    // Clears the stage, so the second pass does not meet the first pass's target.
    rt.remove(target);
  }
}

TEST_F(DisplayHelpers, FadesTweenAScreenRectangleAndRemoveIt) {
  shell::fadeOut(rt, 400, 0.6f);
  ASSERT_EQ(rt.display()->numChildren(), 1);
  auto out = std::static_pointer_cast<engine::RectShape>(rt.display()->child(1));
  EXPECT_EQ(out->blend, engine::BlendMode::Add);
  EXPECT_EQ(out->w, rt.stage.deviceW);
  EXPECT_FLOAT_EQ(out->alpha, 0.6f);
  runFor(200);
  // The fade is linear: 200 of 400 ms takes the alpha from 0.6 to 0.3.
  EXPECT_NEAR(out->alpha, 0.3f, 1e-4);
  runFor(200);
  EXPECT_TRUE(out->removed());

  int ended = 0;
  double musicMs = -1;
  shell::fadeIn(rt, 300, [&] { ++ended; }, [&](double ms) { musicMs = ms; });
  // Checked before any frame has run, so the music callback must be called within fadeIn() itself
  // and be given the full duration.
  EXPECT_EQ(musicMs, 300);  // the music fades alongside, from the start
  auto in = rt.display()->child(1);
  EXPECT_FLOAT_EQ(in->alpha, 0);
  runFor(150);
  EXPECT_NEAR(in->alpha, 0.5f, 1e-4);
  EXPECT_EQ(ended, 0);
  runFor(150);
  // The callback and the removal both belong to the frame at which the 300 ms are up.
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(in->removed());
  shell::fadeIn(rt);  // neither callback given
  // Long enough for the default duration to run out, and missing callbacks must not stop the
  // rectangle from being removed.
  runFor(750);
  EXPECT_EQ(rt.display()->numChildren(), 0);
}

TEST_F(DisplayHelpers, OutlinedTextHasShadowOutlineAndFace) {
  auto parent = rt.display()->insert(engine::Group::create());
  for (bool noShadow : {false, true}) {
    SCOPED_TRACE(noShadow ? "no shadow" : "shadow");
    auto g = shell::createOutlinedText(rt, noShadow ? nullptr : parent, "Font1", "Hi", 20, 30, 16, noShadow,
                                       engine::Color{1, 0.5f, 0, 1});
    EXPECT_EQ(g->x, 20);
    EXPECT_EQ(g->y, 30);
    // With a null parent the finished group is returned unattached, and the caller places it.
    EXPECT_EQ(g->parent(), noShadow ? nullptr : parent.get());
    // The count is twelve with or without a shadow: copy 0 is the shadow, 1 to 10 the outline and
    // 11 the face, drawn last. Without a shadow, copy 0 stays in the group at the centre, in the
    // face's colour, so the other indices do not shift.
    ASSERT_EQ(g->numChildren(), 12);
    // Turns the zero-based copy number into the group's child index, which starts at 1.
    auto copy = [&](int i) { return std::static_pointer_cast<engine::Text>(g->child(i + 1)); };
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(copy(i)->text(), "Hi");
      EXPECT_EQ(copy(i)->size(), 16);
      EXPECT_FLOAT_EQ(copy(i)->anchorX, 0.5f);
    }
    for (int i = 1; i <= 10; ++i) {
      // The outline is made of ten black copies on a circle of radius 3 around the face.
      EXPECT_NEAR(copy(i)->x, 3 * std::sin(36.0 * i), 1e-4) << i;
      EXPECT_NEAR(copy(i)->y, 3 * std::cos(36.0 * i), 1e-4) << i;
      EXPECT_EQ(copy(i)->color, (engine::Color{0, 0, 0, 1}));
    }
    EXPECT_EQ(copy(11)->x, 0);
    EXPECT_EQ(copy(11)->color, (engine::Color{1, 0.5f, 0, 1}));
    if (noShadow) {
      EXPECT_EQ(copy(0)->x, 0);
      EXPECT_EQ(copy(0)->color, copy(11)->color);
    } else {
      EXPECT_EQ(copy(0)->x, 8);
      EXPECT_EQ(copy(0)->y, 8);
      EXPECT_EQ(copy(0)->color, (engine::Color{0, 0, 0, 0.35f}));
    }
  }
  // Leaves out the last two arguments to check the default: the face is white.
  auto white = shell::createOutlinedText(rt, nullptr, "Font1", "W", 0, 0, 10);
  EXPECT_EQ(std::static_pointer_cast<engine::Text>(white->child(12))->color, (engine::Color{1, 1, 1, 1}));
}

// --- the key-frame animator ----------------------------------------------------------------

std::shared_ptr<AnimatedGroup> animated(Runtime& rt, const char* mode, std::vector<AnimatedGroup::KeyFrame> frames,
                                        double speed, double pause) {
  // The fields must be filled before animate() is called. The position (50, 60) set here is the
  // origin to which the MOVE key frames are added.
  auto o = AnimatedGroup::create();
  o->x = 50;
  o->y = 60;
  o->mode = mode;
  o->data = std::move(frames);
  o->speed = speed;
  o->pause = pause;
  rt.display()->insert(o);
  return o;
}

TEST_F(DisplayHelpers, AnimateLoopsMoveKeyFramesAndWaitsOutThePause) {
  using K = AnimatedGroup::KeyFrame;
  // Each key frame takes 100 ms and its offset counts from the start position, not from the
  // previous frame: (10, 10) leads to (60, 70). The pause is counted from the start of the last
  // key frame, at 200 ms, so a round lasts 200 + 300 = 500 ms.
  auto o = animated(rt, "MOVE", {K::move(10, 0), K::move(10, 10), K::move(0, 10)}, 100, 300);
  shell::animate(rt, o);
  // Already 2 when animate() returns, although the first key frame has only begun to play.
  EXPECT_EQ(o->curr, 2);
  EXPECT_EQ(o->ox, 50);
  EXPECT_EQ(o->oy, 60);
  struct Sample { double at; float x, y; } samples[] = {
      {50, 55, 60}, {100, 60, 60}, {200, 60, 70}, {300, 50, 70},
      {450, 50, 70},  // the last key frame holds until the pause ends at 500
      {550, 55, 60},  // back at the start, on the way to the first key frame again
      {700, 60, 70}, {800, 50, 70},
  };
  for (const Sample& s : samples) {
    // The table holds absolute times, so each step runs only the difference from the current
    // clock.
    runFor(s.at - rt.now());
    EXPECT_NEAR(o->x, s.x, 1e-3) << "t=" << s.at;
    EXPECT_NEAR(o->y, s.y, 1e-3) << "t=" << s.at;
  }
}

TEST_F(DisplayHelpers, AnimateLoopsScaleKeyFramesFromTheStartScale) {
  using K = AnimatedGroup::KeyFrame;
  // Factors apply to the starting scale of 1.5, not to the scale reached so far: 2 leads to 3 and
  // 0.5 to 0.75. At 150 ms the scale is halfway between those, 1.875. At 200 ms it is back at 1.5
  // for the next round.
  auto o = animated(rt, "SCALE", {K::scale(2), K::scale(0.5f)}, 100, 100);
  o->setScale(1.5f, 1.5f);
  shell::animate(rt, o);
  EXPECT_FLOAT_EQ(o->sc, 1.5f);
  struct Sample { double at; float scale; } samples[] = {
      {100, 3}, {150, 1.875f}, {200, 1.5f},  // the wait ends with the last key frame: start over
      {250, 2.25f}, {300, 3}, {400, 1.5f},
  };
  for (const Sample& s : samples) {
    runFor(s.at - rt.now());
    EXPECT_NEAR(o->xScale, s.scale, 1e-3) << "t=" << s.at;
    EXPECT_NEAR(o->yScale, s.scale, 1e-3) << "t=" << s.at;
  }
  EXPECT_EQ(o->x, 50);  // scaling leaves the position alone
}

TEST_F(DisplayHelpers, AShortPauseCutsTheLastKeyFrameShort) {
  using K = AnimatedGroup::KeyFrame;
  auto o = animated(rt, "MOVE", {K::move(10, 0), K::move(20, 0)}, 100, 50);
  shell::animate(rt, o);
  runFor(140);
  // At 140 ms the second key frame has run for 40 of its 100 ms, so x is on its way from 60 to 70
  // and stands at 64.
  EXPECT_NEAR(o->x, 50 + 10 + 10 * 0.4f, 1e-3);  // 40 % of the way to the last key frame
  runFor(10);                                     // t = 150: the wait is over
  // The object jumps straight back to its start and never reaches 70.
  EXPECT_NEAR(o->x, 50, 1e-3);
  runFor(10);
  // The tween that was cut short has to be cancelled, or it and the new one would both write x.
  EXPECT_EQ(rt.tweens.countFor(o.get()), 1);      // only the new first key frame runs
  runFor(40);                                     // t = 200: the last key frame would have ended here
  // 50 ms into the new round gives 55; a leftover tween would have pulled x to 70 by now.
  EXPECT_NEAR(o->x, 55, 1e-3);
}

TEST_F(DisplayHelpers, AnimateSurvivesRemovalOfItsObjectMidTween) {
  using K = AnimatedGroup::KeyFrame;
  auto kept = animated(rt, "MOVE", {K::move(10, 0), K::move(0, 10)}, 100, 100);
  shell::animate(rt, kept);
  // At 150 ms the second key frame is half done and the wait, which ends at 200 ms, is still
  // pending, so the removal has to stop both.
  runFor(150);
  const float x = kept->x, y = kept->y;
  rt.remove(kept);
  runFor(500);
  EXPECT_EQ(kept->x, x);
  EXPECT_EQ(kept->y, y);
  EXPECT_EQ(rt.tweens.countFor(kept.get()), 0);

  // Freed altogether while its wait is pending: the completions find nothing to call.
  auto gone = animated(rt, "SCALE", {K::scale(2)}, 100, 300);
  // The only key frame is also the last, so its wait starts at once. At 150 ms the scaling is done
  // and just the 300 ms wait is left.
  shell::animate(rt, gone);
  runFor(150);
  gone->removeSelf();
  // Gives up the test's own reference, unlike the first half, which kept the object to compare its
  // position.
  gone.reset();
  runFor(500);
  EXPECT_EQ(rt.tweens.count(), 0);
}

TEST_F(DisplayHelpers, AnimateRefusesWhatItCannotPlay) {
  auto empty = animated(rt, "MOVE", {}, 100, 0);
  shell::animate(rt, empty);
  auto odd = animated(rt, "SPIN", {AnimatedGroup::KeyFrame::move(1, 1)}, 100, 0);
  shell::animate(rt, odd);
  // Counts the tweens of the whole runtime: a refused animation must not leave even its wait
  // behind.
  EXPECT_EQ(rt.tweens.count(), 0);
  // Each refusal prints one line, and an unknown mode is named in it.
  EXPECT_EQ(printed, (std::vector<std::string>{"animate(): no key frames", "animate(): unknown mode SPIN"}));
}

}  // namespace
