/*
 * Drives Log through a console hook and through direct log() and logError() calls, with a fixed
 * clock and a temporary folder, then compares whole texts. Two views of the log are checked
 * against each other: logTxt() in memory and log.txt on disk, which must match after an entry is
 * written. The text starts with the program's name and version, and a blank line comes before each
 * stamped entry. The hook lasts as long as its Log, so tests install it before printing and end
 * the Log's scope to see it released.
 */
#include "shell/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "temp_dir.h"

namespace shell {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

constexpr std::time_t kWhen = 1700000000;
// kWhen in UTC, in the C locale's %c form, with the prefix around it.
const std::string kPrefix = "MORVANE Tue Nov 14 22:13:20 2023 ";

class LogTest : public ::testing::Test {
protected:
  // Runs once before the first test. The expected stamp is in UTC, so a machine in another zone
  // would otherwise print a different hour; tzset() makes the C library take up the new TZ.
  static void SetUpTestSuite() {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }

  std::unique_ptr<Log> makeLog(const std::filesystem::path& folder) {
    return std::make_unique<Log>(folder, "Orbitarium", "1.0.0", [] { return kWhen; });
  }

  TempDir dir;
  // Tests hold their Log as a local, so it is destroyed before the console it has hooked.
  engine::Console console;
};

TEST_F(LogTest, PrintJoinsItsArgumentsWithTabsIntoOneEntry) {
  auto log = makeLog(dir.path());
  log->installPrintHook(console);

  testing::internal::CaptureStdout();
  print(console, "zoom", 1.5);
  const std::string terminal = testing::internal::GetCapturedStdout();
  EXPECT_EQ(terminal, "zoom\t1.5\n");
  // The terminal line ends in a newline, but the stored entry does not.
  EXPECT_EQ(log->logTxt(), "Orbitarium 1.0.0\n\n" + kPrefix + "zoom\t1.5");

  testing::internal::CaptureStdout();
  print(console, "volume", 0.85, 1.0, 3, true, std::string("end"));
  print(console, "alone");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log->logTxt(), "Orbitarium 1.0.0\n\n" + kPrefix + "zoom\t1.5" + "\n\n" + kPrefix +
                               "volume\t0.85\t1\t3\ttrue\tend" + "\n\n" + kPrefix + "alone");
}

TEST_F(LogTest, FirstEntryReplacesThePreviousRunsFile) {
  // The old text is 64 bytes and the new one 56, so overwriting without truncating would leave 8
  // old bytes at the end.
  writeFile(dir / "log.txt", "Orbitarium 0.9\n\nMORVANE old entry from the last run, long enough");
  auto log = makeLog(dir.path());
  log->log("first");
  EXPECT_EQ(readFile(log->filePath()), "Orbitarium 1.0.0\n\n" + kPrefix + "first");
}

TEST_F(LogTest, FileHoldsExactlyTheLogTextAfterEveryEntry) {
  auto log = makeLog(dir.path());
  log->installPrintHook(console);
  testing::internal::CaptureStdout();
  for (int i = 0; i < 50; ++i) {
    // Entries 3, 13, 23, 33 and 43 take the error path, so both kinds of entry are mixed in one
    // file.
    if (i % 10 == 3) {
      log->logError("boom " + std::to_string(i), "stack traceback:\n\tframe 1\n\tframe 2");
    } else {
      console.print("line " + std::to_string(i));
    }
    ASSERT_EQ(readFile(log->filePath()), log->logTxt()) << "after entry " << i;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log->filePath(), dir / "log.txt");

  // A second run starts over.
  auto next = makeLog(dir.path());
  next->log("new run");
  EXPECT_EQ(readFile(dir / "log.txt"), "Orbitarium 1.0.0\n\n" + kPrefix + "new run");
}

TEST_F(LogTest, RuntimeErrorEntryLayout) {
  auto log = makeLog(dir.path());
  log->log("before");
  log->logError("attempt to index a nil value", "stack traceback:\n\tmain.lua:12\n\t[C]: ?");
  EXPECT_EQ(log->logTxt(),
            "Orbitarium 1.0.0"
            "\n\n" + kPrefix + "before"
            "\n\n" + kPrefix + "RUNTIME ERROR: --------------------------\n\n"
            "attempt to index a nil value: stack traceback:\n\tmain.lua:12\n\t[C]: ?");
  EXPECT_EQ(readFile(log->filePath()), log->logTxt());
}

TEST_F(LogTest, AFileThatCannotBeWrittenIsIgnoredAndTheNextEntryWritesItWhole) {
  const auto later = dir / "later";
  auto log = makeLog(later);
  log->log("while the folder is missing");
  EXPECT_FALSE(std::filesystem::exists(later / "log.txt"));

  std::filesystem::create_directory(later);
  log->log("folder is back");
  EXPECT_EQ(readFile(log->filePath()), log->logTxt());
  EXPECT_NE(log->logTxt().find("while the folder is missing"), std::string::npos);

  // Removed or cut short by someone else: the next entry restores the whole text.
  std::filesystem::remove(log->filePath());
  log->log("after removal");
  EXPECT_EQ(readFile(log->filePath()), log->logTxt());
  // Appending only the new entry would leave "cut" at the front, so this passes only if the whole
  // text is rewritten.
  writeFile(log->filePath(), "cut");
  log->log("after truncation");
  EXPECT_EQ(readFile(log->filePath()), log->logTxt());
}

TEST_F(LogTest, HookIsHandedBackWhenTheLogGoesAway) {
  std::vector<std::string> before;
  console.setHook([&](const std::string& line) { before.push_back(line); });
  {
    auto log = makeLog(dir.path());
    log->installPrintHook(console);
    testing::internal::CaptureStdout();
    console.print("logged");
    testing::internal::GetCapturedStdout();
    // The earlier hook is replaced, not chained: it hears nothing while the log is installed.
    EXPECT_TRUE(before.empty());
  }
  console.print("after");
  EXPECT_EQ(before, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace shell
