#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
bool parse(std::vector<const char*> args, app::CommandLine& c, std::string& err) {
  args.insert(args.begin(), "orbitarium");
  return app::parseCommandLine(static_cast<int>(args.size()), args.data(), c, err);
}
}  // namespace

TEST(CommandLine, ReadsEveryOption) {
  app::CommandLine c;
  std::string err;
  ASSERT_TRUE(parse({"--headless", "--virtual-clock", "--window", "960x1720", "--platform", "Android", "--lang", "de",
                     "--documents", "/tmp/d", "--seconds", "40", "--script", "s.txt", "--screenshot", "a.png",
                     "--dump-state", "d.json", "--fps", "--seed", "7", "--fullscreen", "--no-render", "--flat", "always"},
                    c, err))
      << err;
  EXPECT_TRUE(c.headless && c.virtualClock && c.fps && c.fullscreen && c.noRender);
  EXPECT_EQ(c.windowW, 960);
  EXPECT_EQ(c.windowH, 1720);
  EXPECT_EQ(c.platform, "Android");
  EXPECT_EQ(c.lang, "de");
  EXPECT_EQ(c.documents, "/tmp/d");
  EXPECT_DOUBLE_EQ(c.seconds, 40);
  EXPECT_EQ(c.script, "s.txt");
  EXPECT_EQ(c.seed, 7u);
  EXPECT_EQ(c.flat, "always");
}

TEST(CommandLine, RejectsWhatItDoesNotKnowWithAClearMessage) {
  const std::vector<std::vector<const char*>> bad = {
      {"--window", "big"}, {"--window"}, {"--platform", "iOS"}, {"--lang", "fr"}, {"--seconds", "-1"},
      {"--frames", "x"}, {"--bogus"}, {"--flat", "sometimes"}, {"--flat"}, {"--seconds", "1", "--frames", "2"}};
  for (const auto& args : bad) {
    app::CommandLine c;
    std::string err;
    EXPECT_FALSE(parse(args, c, err)) << args[0];
    EXPECT_FALSE(err.empty());
  }
}
