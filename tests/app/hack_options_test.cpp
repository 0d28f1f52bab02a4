// The screensaver hack's options on the command line, and the user's language and home
// from the environment and the password database.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <map>
#include <vector>

#include "app/command_line.h"
#include "app/hack_options.h"
#include "engine/system/locale.h"

namespace {
// The program name goes in front because the parser takes a whole argv; each case then lists only
// its own switches. The vector is taken by value, so the insertion leaves the caller's list alone.
bool parse(std::vector<const char*> args, app::CommandLine& c, std::string& err) {
  args.insert(args.begin(), "orbitarium");
  return app::parseCommandLine(static_cast<int>(args.size()), args.data(), c, err);
}
}  // namespace

TEST(HackOptions, XscreensaverStyleOptionsWithOneDashOrTwo) {
  app::CommandLine c;
  std::string err;
  ASSERT_TRUE(parse({"-window-id", "0x1e00007", "-delay", "20000", "-fps", "-no-asteroids", "--info", "-no-overlays",
                     "-sound", "-lang", "de", "-flat", "never", "-globe", "-log"},
                    c, err))
      << err;
  EXPECT_EQ(c.windowId, 0x1e00007ul);
  EXPECT_TRUE(c.saver());
  EXPECT_EQ(c.delayUs, 20000);
  EXPECT_TRUE(c.fps && c.log);
  // The switch fields are optionals, and an empty optional never equals false. This line therefore
  // fails if -no-asteroids was skipped, not only if it was read as true.
  EXPECT_EQ(c.asteroids, false);
  EXPECT_EQ(c.info, true);
  EXPECT_EQ(c.overlays, false);
  EXPECT_EQ(c.sound, true);
  EXPECT_EQ(c.lang, "de");
  EXPECT_EQ(c.flat, "never");
  EXPECT_TRUE(c.globe);

  // Root mode counts as saver mode although no window id is given, so saver() can't rest on
  // windowId alone.
  for (const char* root : {"-root", "--root"}) {
    app::CommandLine r;
    ASSERT_TRUE(parse({root}, r, err)) << err;
    EXPECT_TRUE(r.root && r.saver());
    EXPECT_EQ(r.windowId, 0u);
    EXPECT_FALSE(r.asteroids.has_value());  // absent switches leave the stored settings alone
  }
  app::CommandLine d;
  ASSERT_TRUE(parse({"--window-id", "12345"}, d, err)) << err;
  EXPECT_EQ(d.windowId, 12345ul);
  app::CommandLine plain;
  ASSERT_TRUE(parse({}, plain, err));
  EXPECT_FALSE(plain.saver());
}

TEST(HackOptions, BadValuesAreRefusedWithAMessage) {
  // For -window-id the rows cover a missing value, zero, a prefix without digits, trailing
  // characters, a sign, a leading blank and a number too large for 64 bits. The C library's
  // strtoul accepts "-5" and " 12", so a bare call to it would not meet these rows.
  const std::vector<std::vector<const char*>> bad = {
      {"-window-id"},          {"-window-id", "0"},     {"-window-id", "0x"},    {"-window-id", "12ab"},
      {"-window-id", "-5"},    {"-window-id", " 12"},   {"-window-id", "0x1g"},  {"-window-id", "99999999999999999999999"},
      {"-delay", "soon"},      {"-delay", "-1"},        {"-delay"},              {"-lang", "fr"},
      {"-flat", "sometimes"},  {"-no-such-switch"},
  };
  for (const auto& args : bad) {
    // Both objects are new in each pass, so a message left by an earlier row can't satisfy the
    // check on err.
    app::CommandLine c;
    std::string err;
    EXPECT_FALSE(parse(args, c, err)) << args.front() << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(err.empty());
  }
}

TEST(HackOptions, WindowIdsAsXscreensaverWritesThem) {
  unsigned long id = 0;
  EXPECT_TRUE(app::parseWindowId("0x400001", id));
  EXPECT_EQ(id, 0x400001ul);
  // The prefix and the digits may be upper case: 0X1A is 1 * 16 + 10 = 26.
  EXPECT_TRUE(app::parseWindowId("0X1A", id));
  EXPECT_EQ(id, 26ul);
  EXPECT_TRUE(app::parseWindowId("4194305", id));
  EXPECT_EQ(id, 4194305ul);
  EXPECT_FALSE(app::parseWindowId("", id));
  EXPECT_FALSE(app::parseWindowId("window", id));
}

TEST(Locale, LanguageFollowsThePosixOrder) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string want;
  };
  // The first non-empty entry of LANGUAGE wins, then LC_ALL, LC_MESSAGES and LANG. An empty
  // variable is passed over like an unset one. C or POSIX in LANGUAGE falls through to the next
  // variable, but in LC_ALL it ends the search with an empty result.
  const std::vector<Case> cases = {
      {{{"LANGUAGE", "de_DE:en"}, {"LC_ALL", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "de_DE"},
      {{{"LANGUAGE", ":de"}, {"LANG", "en_US.UTF-8"}}, "de"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "de_AT.UTF-8"}, {"LC_MESSAGES", "en_GB"}, {"LANG", "en_US"}}, "de_AT.UTF-8"},
      {{{"LC_MESSAGES", "de_CH"}, {"LANG", "en_US"}}, "de_CH"},
      {{{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
      {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, ""},  // LC_ALL overrides, even as C
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANGUAGE", "POSIX"}, {"LANG", "de_DE"}}, "de_DE"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    auto env = [&](const char* name) -> const char* {
      // An unset name gives null and an empty one gives "", as getenv does. The pointer refers
      // into the case's map, which outlives the call.
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(engine::languageFromEnvironment(env), c.want) << c.want;
  }
}

TEST(Locale, HomeComesFromThePasswordDatabaseWithoutHome) {
  const passwd* pw = getpwuid(getuid());
  ASSERT_TRUE(pw && pw->pw_dir);
  auto none = [](const char*) -> const char* { return nullptr; };
  EXPECT_EQ(engine::homeDirectory(none), pw->pw_dir);
  // HOME set to an empty string must count as unset, or the home directory would come back empty.
  auto empty = [](const char* n) -> const char* { return std::string(n) == "HOME" ? "" : nullptr; };
  EXPECT_EQ(engine::homeDirectory(empty), pw->pw_dir);
  auto set = [](const char* n) -> const char* { return std::string(n) == "HOME" ? "/home/someone" : nullptr; };
  EXPECT_EQ(engine::homeDirectory(set), "/home/someone");
}
