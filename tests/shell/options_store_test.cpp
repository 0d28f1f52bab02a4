/*
 * Saves and loads settings records in a temporary folder and checks the returned values, the bytes
 * on disk and the console messages collected in lines. A record goes to disk as JSON text passed
 * through crypt(), and the tests read it back by applying crypt() again. Loading tells a file that
 * cannot be read from one whose content is no record, while loadOrCreate() builds on both calls to
 * give start-up a usable record. Because lines keeps growing, tests clear it before checking the
 * messages of a single step.
 */
#include "shell/options_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "shell/crypt.h"
#include "store_fixture.h"

namespace shell {
namespace {

using nlohmann::json;
using test::readFile;
using test::StoreTest;
using test::writeFile;
using ::testing::StartsWith;

TEST_F(StoreTest, DefaultRecordRoundTripsThroughTheRotatedFile) {
  ASSERT_TRUE(store.saveTable(Options::defaults()));
  EXPECT_EQ(lines, (std::vector<std::string>{"\nsaveTable(): OK"}));

  // The file is the rotated JSON and nothing else: no line end, names rotated.
  const std::string raw = readFile(settingsPath());
  // The rotation moves letters by 13 places, so a second pass completes the 26 and restores the
  // text. Quotes, colons and digits are not letters and stay as they are.
  EXPECT_EQ(json::parse(crypt(raw)), Options::defaults().json());
  EXPECT_NE(raw.find("\"fubjVasb\":gehr"), std::string::npos);  // "showInfo":true
  EXPECT_NE(raw.back(), '\n');

  const std::optional<Options> back = store.loadTable();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Options::defaults());
  EXPECT_EQ(lines.back(), "loadTable(): OK");
  EXPECT_FALSE(std::filesystem::exists(dir / "settings_free.tmp"));
}

TEST_F(StoreTest, AbsentFieldsStayAbsentAndUnknownOnesSurviveASave) {
  const json stored = json::parse(
      R"({"zoom":2.5,"musicVolume":0.3,"futureField":{"list":[1,"two",null]},"note":"Grüße"})");
  writeFile(settingsPath(), crypt(stored.dump()));

  std::optional<Options> loaded = store.loadTable();
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(loaded->has("showInfo"));
  EXPECT_TRUE(loaded->showInfo());  // an absent switch reads as its default
  EXPECT_EQ(loaded->zoom(), 2.5);

  loaded->setMusicVolume(0.6);
  ASSERT_TRUE(store.saveTable(*loaded));
  // Starting from the stored JSON and changing one field proves that the save neither fills in
  // absent settings nor drops unknown ones, nested values and null included.
  json expected = stored;
  expected["musicVolume"] = 0.6;
  EXPECT_EQ(json::parse(crypt(readFile(settingsPath()))), expected);
}

TEST_F(StoreTest, TextThatIsNotUtf8IsReplacedNotThrownOnWhenSaving) {
  Options o = Options::defaults();
  // \xC3 opens a two-byte UTF-8 sequence whose second byte is absent. The JSON library's default
  // dump() throws on such text; here the broken byte becomes U+FFFD, the bytes EF BF BD, in values
  // and in keys alike.
  o.json()["note"] = std::string("Gesamtlautst\xC3");  // cut inside "ä"
  o.json()["bad \xFF key"] = 1;
  ASSERT_TRUE(store.saveTable(o));
  const json back = json::parse(crypt(readFile(settingsPath())));
  EXPECT_EQ(back["note"], "Gesamtlautst\xEF\xBF\xBD");
  EXPECT_EQ(back["bad \xEF\xBF\xBD key"], 1);
  ASSERT_TRUE(store.loadTable());
}

TEST_F(StoreTest, ExplicitNameAndFolderOverrideTheDefaults) {
  const auto other = dir / "other";
  std::filesystem::create_directory(other);
  Options o;
  o.setZoom(3);
  ASSERT_TRUE(store.saveTable(o, "custom", other));
  EXPECT_TRUE(std::filesystem::exists(other / "custom"));
  // The explicit name and folder replace the defaults, so nothing may appear at the usual path.
  EXPECT_FALSE(std::filesystem::exists(settingsPath()));
  const auto back = store.loadTable("custom", other);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->zoom(), 3);
}

TEST_F(StoreTest, ContentThatIsNotAJsonObjectLoadsAsNothingAndIsReportedDamaged) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  auto randomBytes = [&](std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
  };
  const std::string valid = crypt(Options::defaults().json().dump());
  struct Case {
    const char* name;
    std::string raw;  // bytes on disk
  };
  // Unrotated JSON fails because loading rotates it: true turns into gehr, which is no JSON word.
  // The two big cases are exactly kMaxFileBytes long, so they pass the size limit and must be
  // turned down for their content; the brackets also test very deep nesting, as rotation leaves
  // them unchanged. The last four are valid JSON but not objects.
  const Case cases[] = {
      {"not JSON", crypt("this is not json")},
      {"plain JSON, not rotated", Options::defaults().json().dump()},
      {"empty", ""},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"one byte short", valid.substr(0, valid.size() - 1)},
      {"binary", randomBytes(4096)},
      {"1 MB of garbage", randomBytes(OptionsStore::kMaxFileBytes)},
      {"1 MB of open brackets", std::string(OptionsStore::kMaxFileBytes, '[')},
      {"valid object followed by junk", valid + "junk"},
      {"array", crypt("[1,2,3]")},
      {"number", crypt("42")},
      {"string", crypt("\"text\"")},
      {"null", crypt("null")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(settingsPath(), c.raw);
    lines.clear();
    // Preset to the opposite answer, so the check below fails if loadTable() leaves status
    // untouched.
    OptionsStore::LoadStatus status = OptionsStore::LoadStatus::Loaded;
    EXPECT_FALSE(store.loadTable("", "", &status));
    EXPECT_EQ(status, OptionsStore::LoadStatus::Damaged);
    EXPECT_EQ(lines, (std::vector<std::string>{"loadTable(): DAMAGED: the file holds no settings record"}));
  }
}

TEST_F(StoreTest, MissingFileIsAFileErrorAndStartUpStoresTheDefaults) {
  // An absent file is reported as a file error, not as damage.
  EXPECT_FALSE(store.loadTable());
  EXPECT_EQ(lines, (std::vector<std::string>{"loadTable(): FILE ERROR: No such file or directory"}));

  lines.clear();
  const Options created = loadOrCreate(store);
  EXPECT_EQ(created, Options::defaults());
  EXPECT_EQ(lines.back(), "\nsaveTable(): OK");
  EXPECT_EQ(json::parse(crypt(readFile(settingsPath()))), Options::defaults().json());
}

TEST_F(StoreTest, StartUpKeepsAStoredRecordAndReplacesAnUnreadableOne) {
  Options mine;
  mine.setShade(0.2);
  ASSERT_TRUE(store.saveTable(mine));
  // The record holds only shade, and it comes back without the other defaults being filled in.
  EXPECT_EQ(loadOrCreate(store), mine);
  EXPECT_EQ(json::parse(crypt(readFile(settingsPath()))), mine.json());

  // This file can be opened but its content is damaged, which is why start-up may replace it with
  // the defaults.
  writeFile(settingsPath(), "\x01\x02garbage");
  EXPECT_EQ(loadOrCreate(store), Options::defaults());
  EXPECT_EQ(json::parse(crypt(readFile(settingsPath()))), Options::defaults().json());
}

TEST_F(StoreTest, AFolderInPlaceOfTheFileIsAFileError) {
  std::filesystem::create_directory(settingsPath());
  EXPECT_FALSE(store.loadTable());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], StartsWith("loadTable(): FILE ERROR: "));
}

TEST_F(StoreTest, UnwritableFolderAnswersFalseWithTheSystemsReason) {
  // A regular file used as a folder fails for root too, whereas permission bits would not stop
  // root.
  writeFile(dir / "plainfile", "x");
  struct Case {
    std::filesystem::path folder;
    std::string message;
  };
  const Case cases[] = {
      {dir / "plainfile", "\nsaveTable(): FILE ERROR: Not a directory"},
      {dir / "plainfile" / "sub", "\nsaveTable(): FILE ERROR: Not a directory"},
      {dir / "missing", "\nsaveTable(): FILE ERROR: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    lines.clear();
    OptionsStore nowhere(console, c.folder, true);
    EXPECT_FALSE(nowhere.saveTable(Options::defaults()));
    EXPECT_EQ(lines, std::vector<std::string>{c.message});
  }
}

// A write that fails half way (here: the file size limit, standing in for a full disk) must
// leave the previous file as it was. Run in a child so the limit stays there.
TEST_F(StoreTest, FailedWriteLeavesThePreviousFileIntact) {
  Options old;
  old.setZoom(0.5);
  ASSERT_TRUE(store.saveTable(old));
  const std::string before = readFile(settingsPath());

  Options big = Options::defaults();
  big.json()["padding"] = std::string(64 * 1024, 'x');

  // The child gets its own copy of store and lines. Failed expectations there would not reach the
  // parent's test result, so the outcome travels back as the exit code.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default SIGXFSZ kills the process. Ignored, it lets the write fail with EFBIG, which the
    // store can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, RLIM_INFINITY};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The padding alone is 65536 bytes, 16 times this limit, so the save cannot complete.
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    lines.clear();
    const bool saved = store.saveTable(big);
    const bool reported =
        lines == std::vector<std::string>{"\nsaveTable(): FILE ERROR: File too large"};
    ::_exit(!saved && reported ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "save did not fail with the file error";
  EXPECT_EQ(readFile(settingsPath()), before);
  // A failed save also removes its temporary file.
  EXPECT_FALSE(std::filesystem::exists(dir / "settings_free.tmp"));
}

TEST_F(StoreTest, FreeAndPremiumEditionsKeepSeparateFiles) {
  OptionsStore pro(console, dir.path(), /*freeEdition=*/false);
  EXPECT_EQ(store.defaultFileName(), "settings_free");
  EXPECT_EQ(pro.defaultFileName(), "settings_pro");

  Options freeOpts;
  freeOpts.setFxVolume(0.1);
  Options proOpts;
  proOpts.setFxVolume(0.9);
  ASSERT_TRUE(store.saveTable(freeOpts));
  // Both stores share one folder, so only the file name keeps the editions apart.
  EXPECT_FALSE(pro.loadTable());  // the premium edition does not see the free file
  ASSERT_TRUE(pro.saveTable(proOpts));

  EXPECT_TRUE(std::filesystem::exists(dir / "settings_free"));
  EXPECT_TRUE(std::filesystem::exists(dir / "settings_pro"));
  EXPECT_EQ(store.loadTable()->fxVolume(), 0.1);
  EXPECT_EQ(pro.loadTable()->fxVolume(), 0.9);
}

}  // namespace
}  // namespace shell
