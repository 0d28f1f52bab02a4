/*
 * Checks the command-line parser through its return value, the settings it fills in and its error
 * text. Each case goes through a helper that adds the program name, so the tests list options
 * alone. One test reads a long valid line, one refuses unknown, incomplete or conflicting options,
 * and one tries numbers on both sides of their limits.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The arguments are taken by value, so adding the program name leaves the caller's tables
// unchanged. The array has no closing null pointer, so its end is known from the count alone.
bool parse(std::vector<const char*> args, app::CommandLine& c, std::string& err) {
  args.insert(args.begin(), "orbitarium");
  return app::parseCommandLine(static_cast<int>(args.size()), args.data(), c, err);
}
}  // namespace

TEST(CommandLine, ReadsEveryOption) {
  app::CommandLine c;
  std::string err;
  // --frames is left out because it is refused together with --seconds.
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
  // The single-item lists with a known option check a value missing at the end of the line; the
  // last entry checks two options that exclude each other.
  const std::vector<std::vector<const char*>> bad = {
      {"--window", "big"}, {"--window"}, {"--platform", "iOS"}, {"--lang", "fr"}, {"--seconds", "-1"},
      {"--frames", "x"}, {"--bogus"}, {"--flat", "sometimes"}, {"--flat"}, {"--seconds", "1", "--frames", "2"}};
  for (const auto& args : bad) {
    // Both objects are new for each case, so an earlier message cannot satisfy the check for error
    // text.
    app::CommandLine c;
    std::string err;
    EXPECT_FALSE(parse(args, c, err)) << args[0];
    EXPECT_FALSE(err.empty());
  }
}

// Numbers are checked before they become integers: nothing out of range reaches a cast, and
// each refusal names its option.
TEST(CommandLine, NumbersMustBeFiniteInRangeAndWholeForCounts) {
  struct Case {
    std::vector<const char*> args;
    const char* option;
  };
  // Some values would go wrong only in conversion: 1e400 overflows a double, 3000000000 a 32-bit
  // int, 4294967296 is one past the largest 32-bit unsigned number, and 99999999999999999999 does
  // not fit in 64 bits.
  const Case bad[] = {
      {{"--seconds", "nan"}, "--seconds"},      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "1e400"}, "--seconds"},    {{"--seconds", "0x10"}, "--seconds"},
      {{"--seconds", "2e9"}, "--seconds"},      {{"--seconds", ""}, "--seconds"},
      {{"--window", "nanxnan"}, "--window"},    {{"--window", "1e10x5"}, "--window"},
      {{"--window", "infx860"}, "--window"},    {{"--window", "3000000000x860"}, "--window"},
      {{"--window", "480.5x860"}, "--window"},  {{"--window", "0x860"}, "--window"},
      {{"--window", "-480x860"}, "--window"},   {{"--window", "480x"}, "--window"},
      {{"--window", "20000x860"}, "--window"},  {{"--frames", "1e30"}, "--frames"},
      {{"--frames", "2.5"}, "--frames"},        {{"--frames", "-1"}, "--frames"},
      {{"--frames", "99999999999999999999"}, "--frames"},
      {{"--seed", "1e20"}, "--seed"},           {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", "-3"}, "--seed"},             {{"--seed", "7.5"}, "--seed"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[1]);
    app::CommandLine cl;
    std::string err;
    EXPECT_FALSE(parse(c.args, cl, err));
    // rfind with position 0 matches only at the start, so the message must begin with the option's
    // name.
    EXPECT_EQ(err.rfind(c.option, 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }

  app::CommandLine cl;
  std::string err;
  // These edge values must pass: a height of 1, where 0 is refused, and a seed of 4294967295, the
  // largest 32-bit unsigned number. The frame count needs a 64-bit field.
  ASSERT_TRUE(parse({"--window", "16384x1", "--seed", "4294967295", "--frames", "1000000000000"}, cl, err)) << err;
  EXPECT_EQ(cl.windowW, 16384);
  EXPECT_EQ(cl.seed, 4294967295u);
  EXPECT_EQ(cl.frames, 1000000000000LL);
  // Parsed on its own line, since --seconds and --frames exclude each other. The exponent form is
  // accepted: 2.5e1 is 25.
  app::CommandLine timed;
  ASSERT_TRUE(parse({"--seconds", "2.5e1"}, timed, err)) << err;
  EXPECT_DOUBLE_EQ(timed.seconds, 25);
}
