// The settings file through the whole app: a file it refuses stays as it was through a
// session and the exit dialog's save, until the user changes something; a damaged file is
// kept beside the new one and the log says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "glasswing/core/glasswing.h"
#include "shell/crypt.h"
#include "shell/options_store.h"
#include "tests/harness/app_harness.h"

namespace {

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

harness::HarnessOptions phone() {
  harness::HarnessOptions o;
  o.platform = "Android";  // the back key opens the exit dialog, which saves
  return o;
}

TEST(SettingsFile, ARefusedFileOutlivesASessionUntilASettingChanges) {
  harness::TempDir docs;
  const auto file = docs.path() / "settings_free";
  // Too large to read: the user's own file, whatever it holds, is not ours to replace.
  const std::string mine = shell::crypt(R"({"shade":0.3,"notes":")" +
                                        std::string(shell::OptionsStore::kMaxFileBytes, 'x') + "\"}");
  { std::ofstream(file, std::ios::binary) << mine; }

  harness::AppHarness h(phone(), docs.path());
  h.start();
  h.runFor(5000);
  h.key("back");  // the exit dialog stores the options as it opens
  h.runFor(1000);
  ASSERT_TRUE(h.app->GUI->confirmOpen) << "the exit dialog did not open";
  EXPECT_EQ(readFile(file), mine);
  const std::string log = h.read("log.txt");
  EXPECT_NE(log.find("loadTable(): FILE ERROR: larger than 1024 KB"), std::string::npos);
  EXPECT_NE(log.find("the settings file is left as it is; running on the defaults"), std::string::npos);
  EXPECT_EQ(log.find("saveTable()"), std::string::npos);

  h.app->Options.setMusicVolume(0.2);  // what the settings window's slider does
  EXPECT_TRUE(h.app->store->saveTable(h.app->Options));
  const std::optional<shell::Options> now = h.app->store->loadTable();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->musicVolume(), 0.2);
}

TEST(SettingsFile, ADamagedFileIsKeptBesideAndTheLogSaysTheSettingsWereReset) {
  harness::TempDir docs;
  { std::ofstream(docs.path() / "settings_free", std::ios::binary) << "{\"fubjVasb\":gehr,"; }  // cut short
  harness::AppHarness h(phone(), docs.path());
  h.start();
  h.runFor(2000);
  EXPECT_EQ(readFile(docs.path() / "settings_free.damaged"), "{\"fubjVasb\":gehr,");
  EXPECT_EQ(h.app->Options, shell::Options::defaults());
  EXPECT_NE(h.read("log.txt").find("the settings were reset to the defaults; the damaged file is kept as "
                                   "settings_free.damaged"),
            std::string::npos);
  EXPECT_EQ(shell::crypt(readFile(docs.path() / "settings_free")), shell::Options::defaults().json().dump());
}

}  // namespace
