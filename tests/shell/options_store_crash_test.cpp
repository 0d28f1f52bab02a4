// A save killed at any moment must leave either the old file or the new one, never a part.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "shell/options_store.h"
#include "store_fixture.h"

namespace shell {
namespace {

using test::StoreTest;

Options padded(double zoom, char fill) {
  Options o = Options::defaults();
  o.setZoom(zoom);
  o.json()["padding"] = std::string(256 * 1024, fill);
  return o;
}

TEST_F(StoreTest, SaveKilledAtRandomMomentsLeavesAWholeFile) {
  const Options old = padded(0.5, 'o');
  const Options first = padded(1.5, 'a');
  const Options second = padded(2.5, 'b');

  // Kill moments spread over a few saves' time, however fast this build is.
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(store.saveTable(second));
  const auto saveUs = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - t0).count();

  std::mt19937 rng(7);
  std::uniform_int_distribution<long> delayUs(0, 3 * saveUs + 100);
  constexpr int kRuns = 30;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      console.setHook([](const std::string&) {});
      ::close(ready[0]);
      // From here on the file must always be one of the two records.
      store.saveTable(first);
      const char go = 1;
      if (::write(ready[1], &go, 1) != 1) ::_exit(2);
      for (;;) {
        store.saveTable(second);
        store.saveTable(first);
      }
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::optional<Options> onDisk = store.loadTable();
    ASSERT_TRUE(onDisk) << "the settings file was left damaged";
    EXPECT_TRUE(*onDisk == first || *onDisk == second);
  }

  // A temporary file left by a killed save does not stand in the way of the next one.
  ASSERT_TRUE(store.saveTable(old));
  EXPECT_EQ(store.loadTable(), old);
}

}  // namespace
}  // namespace shell
