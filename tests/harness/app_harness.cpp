/*
 * Runs the whole app inside a test, with a runtime driven by hand. The constructor prepares a
 * documents folder and the runtime, start() then builds the app on it, and from there a test feeds
 * in touches and keys and advances time frame by frame. Nothing moves between those calls. Files
 * the app wrote can be read back from the documents folder.
 */
#include "tests/harness/app_harness.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace harness {

TempDir::TempDir() {
  // The process id and a random number keep test processes that run side by side out of each
  // other's folders.
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("orbitarium-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload does not throw, which matters in a destructor; a folder that cannot be
  // removed is simply left behind.
  std::filesystem::remove_all(path_, ec);
}

std::string resourceDir() { return ORBITARIUM_TEST_RES; }

AppHarness::AppHarness(HarnessOptions o, std::filesystem::path documents) : opt_(std::move(o)) {
  // The app talks a lot on its console; tests keep quiet unless asked.
  engine::Console::setEcho(std::getenv("ORBITARIUM_TEST_VERBOSE") != nullptr);
  // Only a folder made here is deleted with the harness. One passed in survives, so a second
  // harness can start on the same files.
  if (documents.empty()) {
    ownDocs_ = std::make_unique<TempDir>();
    docs_ = ownDocs_->path();
  } else {
    docs_ = std::move(documents);
  }
  engine::SystemServices sys;
  sys.platform = opt_.platform;
  sys.documentsDir = docs_.string();
  sys.resourceDir = resourceDir();
  sys.preferredLanguage = opt_.lang;
  rt = std::make_unique<engine::Runtime>(clock, std::move(sys));
  // As in every automated run of the program: addresses are logged, no browser starts.
  rt->system.urlOpener = std::make_unique<engine::LoggingUrlOpener>(rt->console);
  rt->setScreenPixels(opt_.screenW, opt_.screenH);
}

AppHarness::~AppHarness() {
  // The app was built on a reference to the runtime, so it has to go first.
  app.reset();
  rt.reset();
}

void AppHarness::start() {
  app::LaunchSettings ls;
  ls.freeEdition = opt_.freeEdition;
  ls.seed = opt_.seed;
  ls.probeHost = opt_.probeHost;
  // The hook runs last, so it can override the settings copied above it.
  if (opt_.launch) opt_.launch(ls);
  app = std::make_unique<app::App>(*rt, ls);
  app->start();
}

void AppHarness::runFor(double ms) {
  // The small allowance keeps rounding in the summed frame times from costing an extra frame.
  const double until = rt->now() + ms - 1e-6;
  while (rt->now() < until) rt->step();
}

void AppHarness::runFrames(int n) {
  for (int i = 0; i < n; ++i) rt->step();
}

void AppHarness::tap(float x, float y) {
  touch(engine::TouchPhase::Began, x, y);
  touch(engine::TouchPhase::Ended, x, y);
}

void AppHarness::touch(engine::TouchPhase phase, float x, float y) { rt->input.touch(phase, x, y, 0, rt->now()); }

void AppHarness::key(const std::string& name) {
  rt->input.key(name, engine::KeyPhase::Down);
  rt->input.key(name, engine::KeyPhase::Up);
}

std::string AppHarness::read(const std::string& file) const {
  // A file that does not exist reads as an empty string, just like an empty one.
  std::ifstream f(docs_ / file, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace harness
