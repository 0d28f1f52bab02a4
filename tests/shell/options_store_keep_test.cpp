// Nothing the user made is lost at start-up: a file that cannot be read is left as it is,
// a damaged one is kept beside the new one, and odd files (a FIFO, /dev/zero, a huge file)
// are refused at once instead of hanging or filling the memory.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "shell/crypt.h"
#include "store_fixture.h"

namespace shell {
namespace {

using nlohmann::json;
using test::readFile;
using test::StoreTest;
using test::writeFile;
using ::testing::Contains;
using ::testing::HasSubstr;
using Status = OptionsStore::LoadStatus;

std::string storedRecord(double shade) {
  Options mine;
  mine.setShade(shade);
  return crypt(mine.json().dump());
}

// The child's answer when, as root, it cannot drop to "nobody" (a container without the
// capability): file modes then do not apply and the check cannot be made here.
constexpr int kCannotDropRoot = 77;

bool anyLine(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// The permission check needs a user the file's mode applies to: as root the test drops to
// "nobody" in a child, so the same test runs on a developer's machine and as root in CI.
TEST_F(StoreTest, AnUnreadableFileStaysByteForByteUntilTheUserChangesSomething) {
  const std::string mine = storedRecord(0.3);
  writeFile(settingsPath(), mine);
  ASSERT_EQ(::chmod(settingsPath().c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(kCannotDropRoot);
    OptionsStore::LoadStatus status = Status::Loaded;
    if (store.loadTable("", "", &status) || status != Status::Unreadable) ::_exit(11);
    lines.clear();
    Options running = loadOrCreate(store);
    if (!(running == Options::defaults())) ::_exit(12);
    if (!anyLine(lines, "loadTable(): FILE ERROR: Permission denied")) ::_exit(13);
    if (!anyLine(lines, "left as it is")) ::_exit(14);
    if (anyLine(lines, "saveTable()")) ::_exit(15);
    // The exit dialog and the settings window save as they close: unchanged, nothing is written.
    if (!store.saveTable(running)) ::_exit(16);
    if (std::filesystem::exists(dir / "settings_free.tmp")) ::_exit(17);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotDropRoot) GTEST_SKIP() << "root here cannot become another user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed: " << WEXITSTATUS(status);
  ::chmod(settingsPath().c_str(), 0600);
  EXPECT_EQ(readFile(settingsPath()), mine);
}

TEST_F(StoreTest, AChangedSettingIsSavedOverTheUnreadableFileWhereTheFolderAllows) {
  const std::string mine = storedRecord(0.3);
  writeFile(settingsPath(), mine);
  ASSERT_EQ(::chmod(settingsPath().c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(kCannotDropRoot);
    Options running = loadOrCreate(store);
    if (!store.holding()) ::_exit(11);
    running.setMusicVolume(0.1);
    if (!store.saveTable(running)) ::_exit(12);
    if (store.holding()) ::_exit(13);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotDropRoot) GTEST_SKIP() << "root here cannot become another user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed: " << WEXITSTATUS(status);
  const std::optional<Options> back = store.loadTable();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->musicVolume(), 0.1);
}

TEST_F(StoreTest, ADamagedFileIsKeptBesideTheNewOneTheNewestFewOfThem) {
  const std::vector<std::string> damaged = {"garbage one", crypt("[1,2]"), "\x01\x02 three", "{\"half", "five"};
  for (const std::string& raw : damaged) {
    writeFile(settingsPath(), raw);
    lines.clear();
    EXPECT_EQ(loadOrCreate(store), Options::defaults());
    EXPECT_THAT(lines, Contains(HasSubstr("the settings were reset to the defaults; the damaged file is kept as "
                                          "settings_free.damaged")));
    EXPECT_EQ(lines.back(), "\nsaveTable(): OK");
    EXPECT_EQ(readFile(dir / "settings_free.damaged"), raw);
    EXPECT_EQ(json::parse(crypt(readFile(settingsPath()))), Options::defaults().json());
  }
  // Newest first; the oldest two have been dropped.
  EXPECT_EQ(readFile(dir / "settings_free.damaged.1"), damaged[3]);
  EXPECT_EQ(readFile(dir / "settings_free.damaged.2"), damaged[2]);
  EXPECT_FALSE(std::filesystem::exists(dir / "settings_free.damaged.3"));
}

TEST_F(StoreTest, ADamagedFileInAReadOnlyFolderIsLeftAsItIs) {
  writeFile(settingsPath(), "damaged but mine");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(kCannotDropRoot);
    lines.clear();
    if (!(loadOrCreate(store) == Options::defaults())) ::_exit(11);
    if (!store.holding()) ::_exit(12);
    if (!anyLine(lines, "left as it is")) ::_exit(13);
    if (anyLine(lines, "saveTable()")) ::_exit(14);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::chmod(dir.path().c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotDropRoot) GTEST_SKIP() << "root here cannot become another user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed: " << WEXITSTATUS(status);
  EXPECT_EQ(readFile(settingsPath()), "damaged but mine");
  EXPECT_FALSE(std::filesystem::exists(dir / "settings_free.damaged"));
}

TEST_F(StoreTest, WrongTypedSettingsAreResetByNameAndUnknownOnesKept) {
  writeFile(settingsPath(), crypt(R"({"showInfo":"yes","zoom":"big","shade":0.4,"future":{"a":1}})"));
  const Options loaded = loadOrCreate(store);
  EXPECT_THAT(lines, Contains("loadTable(): wrong-typed settings reset to their defaults: showInfo, zoom"));
  const json onDisk = json::parse(crypt(readFile(settingsPath())));
  EXPECT_EQ(onDisk, json::parse(R"({"showInfo":true,"zoom":1,"shade":0.4,"future":{"a":1}})"));
  EXPECT_EQ(loaded.json(), onDisk);
}

// Each odd file is refused with one line and left in place; the test finishing at all shows
// that nothing blocked (a FIFO would hold a blocking open until a writer came).
TEST_F(StoreTest, OddFilesAreRefusedAtOnceAndLeftInPlace) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      {"link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, "a folder, not a file"},
      {"50 MB file",
       [](const auto& p) {
         writeFile(p, "");
         std::filesystem::resize_file(p, 50u * 1024 * 1024);
       },
       "larger than 1024 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    std::filesystem::remove_all(settingsPath(), ec);
    c.make(settingsPath());
    const auto before = std::filesystem::symlink_status(settingsPath()).type();
    lines.clear();
    const OptionsStore fresh(console, dir.path(), true);
    auto started = std::async(std::launch::async, [&] { return loadOrCreate(fresh); });
    if (started.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      // Release a blocked open so the test can end and report.
      const int fd = ::open(settingsPath().c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      FAIL() << "reading the settings blocked";
    }
    EXPECT_EQ(started.get(), Options::defaults());
    EXPECT_THAT(lines, Contains(std::string("loadTable(): FILE ERROR: ") + c.reason));
    EXPECT_FALSE(anyLine(lines, "saveTable()"));
    EXPECT_EQ(std::filesystem::symlink_status(settingsPath()).type(), before);
    fresh.saveTable(Options::defaults());  // a close without a change writes nothing either
    EXPECT_EQ(std::filesystem::symlink_status(settingsPath()).type(), before);
  }
  EXPECT_EQ(std::filesystem::file_size(settingsPath()), 50u * 1024 * 1024);
}

}  // namespace
}  // namespace shell
