#pragma once
// Runs the real app in-process: a runtime on a virtual clock, the build's resource folder,
// a fresh documents folder per harness, and real touches at content coordinates.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine/runtime/runtime.h"

namespace harness {

class TempDir {
public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

struct HarnessOptions {
  std::string platform = "Linux";
  std::string lang = "en";
  bool freeEdition = true;
  unsigned seed = 1;
  int screenW = 480, screenH = 860;
  std::string probeHost = "127.0.0.1";  ///< tests never probe outside the machine
  /// Changes to the launch settings before the app is built (hack mode, switches).
  std::function<void(app::LaunchSettings&)> launch;
};

class AppHarness {
public:
  explicit AppHarness(HarnessOptions o = {}, std::filesystem::path documents = {});
  ~AppHarness();

  /// Builds the app and runs its start-up (nothing is drawn yet; frames come from run*).
  void start();
  /// Runs frames until the clock has advanced by at least ms.
  void runFor(double ms);
  void runFrames(int n);
  void tap(float x, float y);
  void touch(engine::TouchPhase phase, float x, float y);
  void key(const std::string& name);

  const std::filesystem::path& documents() const { return docs_; }
  std::string read(const std::string& documentFile) const;

  engine::VirtualClock clock;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<app::App> app;

private:
  HarnessOptions opt_;
  std::unique_ptr<TempDir> ownDocs_;
  std::filesystem::path docs_;
};

/// The resource folder of this build.
std::string resourceDir();

}  // namespace harness
