#pragma once
// The real app on the harness with its simulated advert provider, a recording URL opener,
// the console lines it writes, and, when asked, a listener on the loopback for the probe to
// find, so the app believes it is online without leaving the machine.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "engine/ads/simulated_provider.h"
#include "tests/harness/app_harness.h"

namespace adtest {

/// A TCP listener on 127.0.0.1 at a free port; connections complete in the backlog.
class LoopbackListener {
public:
  LoopbackListener();
  ~LoopbackListener();
  int port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

class RecordingOpener : public engine::UrlOpener {
public:
  explicit RecordingOpener(std::vector<std::string>& urls) : urls_(urls) {}
  bool open(const std::string& url) override {
    urls_.push_back(url);
    return true;
  }

private:
  std::vector<std::string>& urls_;
};

struct AdRun {
  /// online: the probe finds the loopback listener; else nothing answers on the loopback.
  explicit AdRun(harness::HarnessOptions o, bool online = false);
  static harness::HarnessOptions phone(const std::string& lang = "en");
  static harness::HarnessOptions desktop(const std::string& lang = "en");

  /// Starts the app and listens to its console from then on.
  void start();
  /// Runs until the director runs (past the splash).
  void toDirector();

  ads::Ad& ad() { return *h.app->Ad; }
  engine::ads::SimulatedAdProvider& provider() {
    return static_cast<engine::ads::SimulatedAdProvider&>(*ad().service);
  }
  /// How many console lines read exactly `line` since start.
  long count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
  /// Direct children of the app's drawing root with this name.
  int onScreen(const std::string& name) const;

  harness::AppHarness h;
  std::vector<std::string> urls;
  std::vector<std::string> lines;
  std::unique_ptr<LoopbackListener> net;
};

}  // namespace adtest
