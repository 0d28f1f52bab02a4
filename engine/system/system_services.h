#pragma once
// What the app asks of the system it runs on, beyond drawing and input. The desktop host
// fills it in from SDL and the command line; tests set the fields directly.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/console.h"

namespace engine {

/// Opens web and store addresses. The desktop uses SDL; tests record the calls.
class UrlOpener {
public:
  virtual ~UrlOpener() = default;
  virtual bool open(const std::string& url) = 0;
};

/// Opens with the system browser; SDL cannot tell whether one exists, so it logs what it opened.
class SdlUrlOpener : public UrlOpener {
public:
  explicit SdlUrlOpener(Console& c) : console_(c) {}
  bool open(const std::string& url) override;

private:
  Console& console_;
};

/// Automated runs (headless, virtual clock, scripted, tests): records every address in the
/// log and launches nothing, so no run without a person at the screen opens a browser.
class LoggingUrlOpener : public UrlOpener {
public:
  explicit LoggingUrlOpener(Console& c) : console_(c) {}
  bool open(const std::string& url) override;
  /// Every address asked for, oldest first.
  const std::vector<std::string>& opened() const { return opened_; }

private:
  Console& console_;
  std::vector<std::string> opened_;
};

struct SystemServices {
  std::string platform = "Linux";     ///< "Android", "Win" or the desktop's own name
  std::string environment = "device";  ///< "device" or "simulator"
  std::string model = "desktop";
  std::string preferredLanguage;       ///< e.g. "de-DE", "en_US.UTF-8"; "" when unknown
  std::string appName = "Orbitarium";
  std::string appVersion = "1.0.0";
  std::string storeName = "google";
  std::string documentsDir;            ///< private, kept between runs
  std::string resourceDir;             ///< read-only files of the app

  std::unique_ptr<UrlOpener> urlOpener;
  bool openUrl(const std::string& url) { return urlOpener ? urlOpener->open(url) : false; }

  /// Every desktop build is the preview build (short splash, screenshot key, own adverts);
  /// "Android" behaves as the phone.
  bool isDesktopPreview() const { return platform != "Android"; }

  bool statusBarVisible = false;  ///< drawn by the host as a strip at the top
  bool idleTimerEnabled = false;  ///< true lets the screen dim and the device sleep
  bool exitRequested = false;
  void requestExit() { exitRequested = true; }
  /// Switches a real window between fullscreen and windowed; empty where there is none
  /// (headless, a screensaver's window). Set by the host.
  std::function<void()> toggleFullscreen;
  /// Gives freed memory back to the system.
  void collectGarbage();
};

/// XDG data folder for the app ($XDG_DATA_HOME/orbitarium or ~/.local/share/orbitarium, the
/// home from the password database when $HOME is unset); "" when there is no home at all.
std::string defaultDocumentsDir();
/// Creates a folder and its parents; false when it cannot.
bool makeDirs(const std::string& dir);

}  // namespace engine
