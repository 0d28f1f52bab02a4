/*
 * Checks the script player from text to effect. parse() turns lines into steps or names the line
 * it refuses, load() does the same for a file after checking what kind of file it is, and tick()
 * carries out steps against a Runtime until a wait holds it back. The caller alternates tick() and
 * step(), since only step() moves the virtual clock that waits are measured on. Quitting is passed
 * to the caller through a hook.
 */
#include "engine/runtime/script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/display/shapes.h"

using namespace engine;

TEST(Script, RejectsLinesItDoesNotUnderstandNamingTheLine) {
  Script s;
  std::string err;
  // These lines lack arguments, hold something that is not a number, or use an unknown command.
  // Numbers must also be finite, and 1e400 overflows a double; 1e12 is finite but still refused as
  // a wait.
  const char* bad[] = {"wait", "wait soon", "tap 1", "touch press 1 2", "key", "shot", "quit now", "fly 1 2",
                       "wait nan", "wait inf", "wait 1e400", "tap nan 1", "wheel 1 2 -inf", "wait 1e12"};
  for (const char* line : bad) {
    EXPECT_FALSE(s.parse(std::string("wait 10\n") + line + "\n", err)) << line;
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  }
  // The comment and the blank line give no steps, which leaves 8 from 10 lines. A carriage return
  // at the line end is accepted, and shot takes the rest of its line as one name, spaces included.
  EXPECT_TRUE(s.parse("# comment\n\nwait 10\r\ntap 1 2\ntouch began 1.5 -2\nkey back\nwheel 1 2 -3\nshot a b.png\ndump d.json\nquit\n", err));
  EXPECT_EQ(s.steps().size(), 8u);
  EXPECT_EQ(s.steps()[5].args[0], "a b.png");
}

TEST(Script, WaitHoldsLaterStepsUntilTheClockPassesIt) {
  VirtualClock clock;
  Runtime rt(clock, {});
  auto r = RectShape::create(100, 100);
  r->x = r->y = 100;
  std::vector<std::string> seen;
  r->onTouch = [&](const TouchEvent& e) {
    seen.push_back(std::string(phaseName(e.phase)) + "@" + std::to_string(static_cast<int>(rt.now())));
    return true;
  };
  rt.display()->insert(r);
  Script s;
  std::string err;
  ASSERT_TRUE(s.parse("wait 100\ntap 100 100\nwait 50\ntouch began 90 90\nquit\ntap 1 1\n", err));
  bool quit = false;
  Script::Hooks hooks;
  hooks.quit = [&] { quit = true; };
  // The time limit ends the loop if quit never arrives. As tick() comes before step(), a step sees
  // the time at the start of its frame: the second wait ends at 100 + 50 = 150, and the first
  // frame after that is at 166.7.
  while (!quit && rt.now() < 1000) {
    s.tick(rt, hooks);
    rt.step();
  }
  // frames are 33.3 ms: the first wait ends with the frame at 100 ms, the second at the first frame past 150
  EXPECT_EQ(seen, (std::vector<std::string>{"began@100", "ended@100", "began@166"}));
  EXPECT_TRUE(quit);
  EXPECT_FALSE(s.finished());  // the step after quit never ran
}

// A script file is read as a regular file of bounded size and never waited on; the test
// finishing shows the FIFO did not block.
TEST(Script, LoadReadsRegularFilesAndRefusesOddOnesNamingTheFile) {
  namespace fs = std::filesystem;
  // The random suffix keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("orbitarium-script-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  { std::ofstream(dir / "ok.txt") << "wait 10\ntap 1 2\n"; }
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  { std::ofstream(dir / "huge.txt") << ""; }
  // One byte over the limit, set by resizing so that the test need not write the content itself.
  fs::resize_file(dir / "huge.txt", Script::kMaxFileBytes + 1);

  Script s;
  std::string err;
  EXPECT_TRUE(s.load((dir / "ok.txt").string(), err)) << err;
  EXPECT_EQ(s.steps().size(), 2u);

  struct Case {
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {{dir / "fifo", "not a regular file"},
                        {"/dev/zero", "not a regular file"},
                        {dir, "a folder, not a file"},
                        {dir / "huge.txt", "larger than 8192 KB"},
                        {dir / "missing.txt", "No such file or directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // Cleared so that a message left by the previous case cannot be taken for this one's.
    err.clear();
    EXPECT_FALSE(s.load(c.path.string(), err));
    EXPECT_EQ(err, "script: cannot open " + c.path.string() + ": " + c.reason);
  }
  fs::remove_all(dir);
}
