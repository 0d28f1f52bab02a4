/*
 * Drives the input router with synthetic touches and keys against a small stage and records which
 * listeners ran, in what order. Touches go to the frontmost object under the point and on to those
 * behind it until a listener claims them, unless an object holds the focus. The remaining tests
 * cover what cuts across that path: hidden objects, masks, removal during dispatch, taps and
 * listeners that throw.
 */
#include "engine/input/input_router.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <vector>

#include "engine/display/shapes.h"

using namespace engine;

namespace {
// The order of the members matters: each is built from ones declared above it.
struct InputFixture : ::testing::Test {
  Console console;
  Resources res{console, std::filesystem::temp_directory_path().string()};
  Stage stage{res};
  ErrorEvents errors{console};
  InputRouter input{stage, errors};
  std::vector<std::string> log;

  // Adds a 100 by 100 box centred on (x, y) in front of those already there. Its listener logs
  // every phase it receives and returns claim, which decides whether the touch goes on to the
  // objects behind.
  std::shared_ptr<RectShape> box(const std::string& name, float x, float y, bool claim) {
    auto r = RectShape::create(100, 100);
    r->name = name;
    r->x = x; r->y = y;
    r->onTouch = [this, name, claim](const TouchEvent& e) {
      log.push_back(name + ":" + phaseName(e.phase));
      return claim;
    };
    stage.root()->insert(r);
    return r;
  }
};
}  // namespace

TEST_F(InputFixture, TopmostFirstAndUnclaimedTouchesFallThrough) {
  box("back", 100, 100, true);
  box("front", 120, 120, false);
  // The boxes cover 50 to 150 and 70 to 170, so (110, 110) is in both. The front one sees the
  // touch first but doesn't claim it.
  input.touch(TouchPhase::Began, 110, 110);
  EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began"}));
  log.clear();
  input.touch(TouchPhase::Began, 60, 60);  // only the back box is there
  EXPECT_EQ(log, (std::vector<std::string>{"back:began"}));
}

TEST_F(InputFixture, InvisibleAndTransparentObjectsTakeNoTouches) {
  box("back", 100, 100, true);
  // Both boxes added after the back one lie in front of it and would claim the touch, so only
  // their being skipped lets it through.
  auto hidden = box("hidden", 100, 100, true);
  hidden->isVisible = false;
  auto clear = box("clear", 100, 100, true);
  clear->alpha = 0;
  input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"back:began"}));
  log.clear();
  clear->isHitTestable = true;  // an invisible catcher can opt in
  input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"clear:began"}));
}

TEST_F(InputFixture, FocusKeepsTheTouchAfterTheFingerLeaves) {
  auto a = box("a", 100, 100, true);
  box("b", 400, 100, true);
  a->onTouch = [&](const TouchEvent& e) {
    log.push_back(std::string("a:") + phaseName(e.phase));
    if (e.phase == TouchPhase::Began) input.setFocus(a);
    if (e.phase == TouchPhase::Ended) input.setFocus(nullptr);
    return true;
  };
  input.touch(TouchPhase::Began, 100, 100);
  // This point is over b, which would claim the touch; a gets it only because it took the focus on
  // Began.
  input.touch(TouchPhase::Moved, 400, 100);
  input.touch(TouchPhase::Ended, 400, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:ended"}));
  log.clear();
  // The focus was given up on Ended, so a new touch is again delivered by position.
  input.touch(TouchPhase::Began, 400, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"b:began"}));
}

TEST_F(InputFixture, ListenerRemovingItselfMidDispatchIsSafe) {
  auto a = box("a", 100, 100, false);
  box("b", 100, 100, false);  // in front of a
  // Children count from 1 in back to front order, so child(2) is b. Once a is removed b moves down
  // to child(1), and it then removes itself while its own listener is still running.
  stage.root()->child(2)->onTouch = [&](const TouchEvent&) {
    a->removeSelf();
    stage.root()->child(1)->removeSelf();
    log.push_back("b");
    return false;
  };
  input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));  // a was removed before its turn
  EXPECT_EQ(stage.root()->numChildren(), 0);
}

TEST_F(InputFixture, TapOnlyWhenTheTouchEndsNearItsStart) {
  auto r = box("r", 100, 100, true);
  int taps = 0;
  r->onTap = [&](const TapEvent&) { ++taps; return true; };
  // The first touch ends 5 units from its start and counts as a tap; the second ends 40 away and
  // does not.
  input.touch(TouchPhase::Began, 100, 100);
  input.touch(TouchPhase::Ended, 105, 100);
  input.touch(TouchPhase::Began, 100, 100);
  input.touch(TouchPhase::Moved, 140, 100);
  input.touch(TouchPhase::Ended, 140, 100);
  EXPECT_EQ(taps, 1);
}

TEST_F(InputFixture, MaskClipsTouches) {
  // 16×16 mask: left half opaque, right half transparent
  const std::string path = (std::filesystem::temp_directory_path() / "input_test_mask.png").string();
  std::vector<unsigned char> px(16 * 16 * 4, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) px[(y * 16 + x) * 4 + 3] = 255, px[(y * 16 + x) * 4] = 255;
  // The last argument is the row stride in bytes: 16 pixels of 4 bytes.
  ASSERT_TRUE(stbi_write_png(path.c_str(), 16, 16, 4, px.data(), 64));
  auto r = box("r", 100, 100, true);
  Mask m;
  m.path = path;
  m.width = m.height = 16;
  // Each mask pixel covers 6.25 units of the box, which starts at x = 50. A touch at 75 falls on
  // column 4, which is opaque, and one at 125 on column 12, which is transparent.
  m.xScale = m.yScale = 100.0f / 16;  // the mask covers the box
  r->mask = m;
  input.touch(TouchPhase::Began, 75, 100);
  input.touch(TouchPhase::Ended, 75, 100);
  input.touch(TouchPhase::Began, 125, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"r:began", "r:ended"}));
}

TEST_F(InputFixture, KeyListenersInOrderUntilClaimed) {
  std::vector<std::string> seen;
  // Claims only "back", so the second listener never hears that key but does get "p".
  input.addKeyListener([&](const KeyEvent& e) { seen.push_back("1" + e.keyName); return e.keyName == "back"; });
  input.addKeyListener([&](const KeyEvent& e) { seen.push_back("2" + e.keyName); return true; });
  input.key("back", KeyPhase::Up);
  input.key("p", KeyPhase::Up);
  EXPECT_EQ(seen, (std::vector<std::string>{"1back", "1p", "2p"}));
}

TEST_F(InputFixture, ExceptionInListenerIsReportedAndDispatchGoesOn) {
  std::string msg, trace;
  errors.addHandler([&](const std::string& m, const std::string& t) { msg = m; trace = t; });
  // The echo switch is static and so shared by all tests, which is why it is turned on again after
  // the touches.
  Console::setEcho(false);
  auto r = box("r", 100, 100, true);
  // The return type must be spelled out: a lambda that only throws would be deduced as void and
  // would not fit a listener returning bool.
  r->onTouch = [](const TouchEvent&) -> bool { throw std::runtime_error("boom"); };
  input.touch(TouchPhase::Began, 100, 100);
  input.touch(TouchPhase::Ended, 100, 100);
  Console::setEcho(true);
  // Two reports for two touches: the first exception didn't keep the second touch from being
  // delivered.
  EXPECT_EQ(errors.reported(), 2);
  EXPECT_NE(msg.find("boom"), std::string::npos);
  EXPECT_NE(trace.find("stack traceback:"), std::string::npos);
  EXPECT_NE(trace.find("\n\t"), std::string::npos);  // at least one frame
}
