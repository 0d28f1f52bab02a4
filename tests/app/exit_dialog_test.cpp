// The exit dialog behind the phone's back key and the one-button notice, answered with real
// touches on the running app; store pages go to a recording URL opener.
#include <gtest/gtest.h>

#include "glasswing/core/glasswing.h"
#include "glasswing/core/window.h"
#include "glasswing/widgets/button.h"
#include "glasswing/widgets/text.h"
#include "app/config.h"
#include "shell/crypt.h"
#include "tests/harness/app_harness.h"

using harness::AppHarness;
using harness::HarnessOptions;

namespace {

// Stands in for the system's opener and reports success. It keeps a reference to the caller's
// list, which must outlive it.
class RecordingOpener : public engine::UrlOpener {
public:
  explicit RecordingOpener(std::vector<std::string>& urls) : urls_(urls) {}
  bool open(const std::string& url) override {
    urls_.push_back(url);
    return true;
  }

private:
  std::vector<std::string>& urls_;
};

struct Phone {
  explicit Phone(bool freeEdition = true) : h(options(freeEdition)) {
    // Installed before start(), so no page can reach the real opener.
    h.rt->system.urlOpener = std::make_unique<RecordingOpener>(urls);
    h.start();
    h.runFor(4000);  // past the splash
  }
  static HarnessOptions options(bool freeEdition) {
    HarnessOptions o;
    o.platform = "Android";
    o.freeEdition = freeEdition;
    return o;
  }
  std::vector<std::shared_ptr<glasswing::Window>> windows() const {
    std::vector<std::shared_ptr<glasswing::Window>> out;
    for (const auto& [name, w] : h.app->GUI->Widgets)
      if (w->typ == glasswing::TYPE_WINDOW) out.push_back(std::static_pointer_cast<glasswing::Window>(w));
    return out;
  }
  // Gives null for no window and also for more than one, so a test that gets a dialog knows it is
  // the only window open.
  std::shared_ptr<glasswing::Window> dialog() const {
    auto all = windows();
    return all.size() == 1 ? all.front() : nullptr;
  }
  // Answers count from 1. Child 1 is the message text, so answer 1 is child 2.
  static std::shared_ptr<glasswing::Button> answer(const glasswing::Window& w, int i) {
    return std::dynamic_pointer_cast<glasswing::Button>(w.Widgets->child(i + 1));
  }
  // Shape is in the widget's own units; localToContent applies the window's scale and position,
  // giving a point that can be touched.
  static engine::Point centre(const glasswing::Widget& w) {
    auto s = w.Props->get("Shape");
    return w.localToContent(static_cast<float>(s["w"].num() / 2), static_cast<float>(s["h"].num() / 2));
  }
  // A failed ASSERT here leaves this helper only, and the calling test goes on.
  void tapAnswer(int i) {
    auto d = dialog();
    ASSERT_TRUE(d);
    const engine::Point c = centre(*answer(*d, i));
    h.tap(c.x, c.y);
  }
  std::string text(const char* key) const { return (*h.app->Texts)[key]; }

  // Declared before the harness, so it is built first and destroyed last; the opener owned by the
  // harness refers to it.
  std::vector<std::string> urls;
  AppHarness h;
};

TEST(ExitDialog, BackKeyOpensItOnceAndSavesEachTime) {
  Phone p;
  p.h.app->Options.setShade(0.25);
  p.h.key("back");
  // The stored file is encoded, so it goes through crypt before it is parsed.
  EXPECT_EQ(nlohmann::json::parse(shell::crypt(p.h.read("settings_free")))["shade"], 0.25);
  auto d = p.dialog();
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->prop("modal").isTrue());
  EXPECT_EQ(d->prop("caption").text(), p.text("QUIT") + "?");
  EXPECT_FLOAT_EQ(d->xScale, p.h.app->GUIScale);
  // Shape holds the width before scaling, so it is multiplied by xScale to compare with the
  // screen.
  EXPECT_NEAR(d->Props->get("Shape")["w"].num() * d->xScale, 0.6 * p.h.app->deviceW, 1);  // shown width
  auto message = std::dynamic_pointer_cast<glasswing::TextWidget>(d->Widgets->child(1));
  ASSERT_TRUE(message);
  EXPECT_GT(message->lineCount(), 1);  // the question wraps inside the dialog
  // One message and three buttons.
  ASSERT_EQ(d->Widgets->numChildren(), 4);
  const char* captions[] = {"QUIT", "RATE", "REMOVE_ADS"};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Phone::answer(*d, i)->prop("caption").text(), p.text(captions[i - 1]));
    EXPECT_EQ(Phone::answer(*d, i)->prop("icon").num(), 0);
  }

  // A changed value shows that the second press saves again, although it opens no second dialog.
  p.h.app->Options.setShade(0.5);
  p.h.key("back");
  EXPECT_EQ(nlohmann::json::parse(shell::crypt(p.h.read("settings_free")))["shade"], 0.5);
  EXPECT_EQ(p.windows().size(), 1u);
}

TEST(ExitDialog, EachAnswerDoesItsOneThingAndCloses) {
  const std::string free = app::config::kAppUrlFree, premium = app::config::kAppUrlPremium;
  struct Case {
    bool freeEdition;
    int answer;
    std::vector<std::string> urls;
  } cases[] = {{true, 2, {free}}, {true, 3, {premium}}, {false, 2, {premium}}, {false, 3, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.freeEdition ? "free " : "premium ") + std::to_string(c.answer));
    // A new app for each case, so the list of opened pages starts empty.
    Phone p(c.freeEdition);
    p.h.key("back");
    p.h.runFor(300);  // the dimming fades in
    ASSERT_TRUE(p.dialog());
    EXPECT_EQ(Phone::answer(*p.dialog(), 3)->prop("caption").text(), p.text(c.freeEdition ? "REMOVE_ADS" : "CANCEL"));
    p.tapAnswer(c.answer);
    EXPECT_EQ(p.urls, c.urls);
    EXPECT_TRUE(p.windows().empty());
    EXPECT_FALSE(p.h.app->GUI->confirmOpen);
    EXPECT_EQ(p.h.app->GUI->Fader, nullptr);
    // Longer than the one-second delay of the quit answer, so an exit started by mistake would
    // show up here.
    p.h.runFor(2000);
    EXPECT_FALSE(p.h.rt->system.exitRequested);
  }
}

TEST(ExitDialog, QuitEndsTheAppOneSecondAfterTheAnswer) {
  Phone p;
  p.h.key("back");
  p.h.runFor(300);
  p.tapAnswer(1);
  EXPECT_TRUE(p.windows().empty());
  // 950 ms and then 100 more place the exit between 950 and 1050 ms after the tap.
  p.h.runFor(950);
  EXPECT_FALSE(p.h.rt->system.exitRequested);
  p.h.runFor(100);
  EXPECT_TRUE(p.h.rt->system.exitRequested);
  EXPECT_TRUE(p.urls.empty());
}

TEST(Notify, TheNoticeLogsItsPressAndClosesOnRelease) {
  Phone p;
  p.h.app->notify("Saved.");
  auto d = p.dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->prop("caption").text(), p.text("NOTIFY"));
  ASSERT_EQ(d->Widgets->numChildren(), 2);
  auto ok = Phone::answer(*d, 1);
  EXPECT_EQ(ok->prop("caption").text(), p.text("OKAY"));
  p.h.runFor(300);
  const engine::Point c = Phone::centre(*ok);
  // The touch is sent in two halves because they do different things: the press writes to the log
  // with the notice still open, and the release closes it.
  p.h.touch(engine::TouchPhase::Began, c.x, c.y);
  EXPECT_NE(p.h.read("log.txt").find("Button pressed: 1"), std::string::npos);
  EXPECT_TRUE(p.dialog());
  p.h.touch(engine::TouchPhase::Ended, c.x, c.y);
  EXPECT_TRUE(p.windows().empty());

  // The first notice must be gone by now, as dialog() gives null when two windows are open. The
  // second argument replaces the default caption.
  p.h.app->notify("Again", "Title");
  ASSERT_TRUE(p.dialog());
  EXPECT_EQ(p.dialog()->prop("caption").text(), "Title");
}

}  // namespace
