/*
 * Checks what the app writes to log.txt for prints and for exceptions thrown in frame handlers.
 * Entries are recognised by the prefix that opens them, and the file is compared with the text the
 * logger holds in memory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "shell/log.h"
#include "tests/scene/scene_fixture.h"

using harness::AppHarness;
using harness::HarnessOptions;
using scenetest::toFirstFrame;

namespace {

// The search resumes one character past the last hit; an empty log gives 0.
int entries(const std::string& log) {
  int n = 0;
  for (size_t p = log.find("\n\nMORVANE "); p != std::string::npos; p = log.find("\n\nMORVANE ", p + 1)) ++n;
  return n;
}

}  // namespace

TEST(Diagnostics, APrintWithTwoArgumentsIsOneEntryWithATab) {
  AppHarness h;
  h.start();
  // Start-up may have logged entries of its own, so the test counts from here.
  const int before = entries(h.read("log.txt"));
  shell::print(h.rt->console, "zoom", 1.25);
  const std::string log = h.read("log.txt");
  EXPECT_EQ(entries(log), before + 1);
  const size_t last = log.rfind("\n\nMORVANE ");
  ASSERT_NE(last, std::string::npos);
  // The expected tail is exactly 10 characters, so this also shows that nothing, not even a
  // newline, follows the entry.
  EXPECT_EQ(log.substr(log.size() - 10), " zoom\t1.25");
  EXPECT_EQ(log, h.app->logger->logTxt());
}

TEST(Diagnostics, TheFirstEntryOfARunReplacesTheOldFile) {
  harness::TempDir docs;
  {
    // The inner block closes the stream, so the old text is on disk before the app starts.
    std::ofstream old(docs.path() / "log.txt");
    old << "Orbitarium 0.9\n\nMORVANE an entry of the previous run, which must not survive";
  }
  AppHarness h({}, docs.path());
  h.start();
  shell::print(h.rt->console, "hello");
  const std::string log = h.read("log.txt");
  // rfind with position 0 can match at the very start alone, which makes this a test for the
  // opening text.
  EXPECT_EQ(log.rfind("Orbitarium 1.0.0\n\nMORVANE ", 0), 0u);
  EXPECT_EQ(log.find("previous run"), std::string::npos);
  EXPECT_EQ(log, h.app->logger->logTxt());
}

TEST(Diagnostics, AnExceptionInAFrameHandlerIsLoggedWithItsStackTraceAndTheAppGoesOn) {
  AppHarness h;
  toFirstFrame(h);
  const int id = h.rt->addEnterFrame([] { throw std::runtime_error("the planet went missing"); });
  h.runFrames(1);
  // The handler would throw again on each later frame, so it goes after one.
  h.rt->removeEnterFrame(id);
  const std::string log = h.read("log.txt");
  const size_t at = log.find("RUNTIME ERROR: --------------------------\n\n");
  ASSERT_NE(at, std::string::npos) << log;
  // Both searches run backwards from the error text; equal results mean the nearest blank line
  // before it is the one that begins the prefix.
  EXPECT_EQ(log.rfind("\n\nMORVANE ", at), log.rfind("\n\n", at)) << "the prefix opens the entry";
  const std::string rest = log.substr(at);
  const size_t msg = rest.find("the planet went missing: ");
  ASSERT_NE(msg, std::string::npos) << rest;
  const std::string trace = rest.substr(msg + std::string("the planet went missing: ").size());
  EXPECT_EQ(trace.rfind("stack traceback:", 0), 0u) << trace;
  EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 2) << "a trace spans several lines";
  // The frame loop carries on.
  const long long frame = h.app->Anim->frame;
  h.runFrames(5);
  EXPECT_EQ(h.app->Anim->frame, frame + 5);
}
