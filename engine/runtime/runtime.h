#pragma once
// One running program's engine: the display tree, its clock, tweens, timers, input and
// system services, and the per-frame step that drives them. No process-wide state: a
// test builds as many runtimes as it likes. Drawing is the host's business (SdlHost).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/display/font_library.h"
#include "engine/display/group.h"
#include "engine/display/resources.h"
#include "engine/display/stage.h"
#include "engine/input/input_router.h"
#include "engine/input/text_input.h"
#include "engine/system/clock.h"
#include "engine/system/console.h"
#include "engine/system/error_events.h"
#include "engine/system/system_services.h"
#include "engine/timer/timer_manager.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class Runtime {
public:
  static constexpr float kContentW = 480, kContentH = 860;
  static constexpr double kFrameMs = 1000.0 / 30.0;

  /// The runtime uses but does not own the clock.
  Runtime(Clock& clock, SystemServices services);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Console console;
  ErrorEvents errors{console};
  SystemServices system;
  Resources resources;
  FontLibrary fonts{resources};
  Stage stage{resources};
  TweenManager tweens;
  TimerManager timers;
  InputRouter input{stage, errors};
  /// The text field that has the keyboard, if any (typing, caret, selection, clipboard).
  TextInput textInput;
  /// Audio: 32 channels at 44100 Hz. Until openAudio() picks a device the null device runs,
  /// so the mixer's time follows the clock and completions arrive.
  audio::Mixer mixer{console, 32, 44100};

  /// Opens SDL's audio device (real time), or keeps the null device when `realDevice` is
  /// false or no device opens.
  void openAudio(bool realDevice);
  const char* audioDeviceName() const { return audioDevice_ ? audioDevice_->name() : "none"; }

  Clock& clock() { return clock_; }
  double now() const { return clock_.now(); }
  /// Where the app draws: everything but the host's own status bar.
  const std::shared_ptr<Group>& display() const { return content_; }

  /// Screen size from a window of w × h pixels: letterboxed 480 × 860 content, aligned
  /// top-left, so deviceW/deviceH grow on the longer side. Notifies resize listeners.
  void setScreenPixels(int w, int h);
  /// Content units → pixels.
  float pixelScale() const { return pixelScale_; }

  // --- listeners, all called on the frame thread and guarded against exceptions -----------
  int addEnterFrame(std::function<void()> fn);
  void removeEnterFrame(int id);
  int addResizeListener(std::function<void()> fn);
  void removeResizeListener(int id);

  /// Tween helpers on the runtime's clock.
  TweenId tweenTo(const std::shared_ptr<DisplayObject>& o, TweenSpec spec) { return tweens.to(o, std::move(spec), now()); }
  TimerId after(double ms, std::function<void()> fn, int iterations = 1);
  /// Cancels an object's tweens (and its descendants') and removes it from the tree.
  void remove(const std::shared_ptr<DisplayObject>& o);

  /// One frame: steps the clock, fires timers, advances tweens, runs enterFrame listeners,
  /// animates sprites, refreshes the status bar.
  void step();
  long long frameCount() const { return frames_; }

  /// Status bar strip (desktop stand-in for the phone's): shown or hidden.
  void setStatusBar(bool visible);
  /// Hook for the host: audio completions and similar per-frame platform work.
  std::function<void()> onPlatformFrame;
  /// Set by the host that draws: renders the tree now and saves the whole screen as a PNG
  /// at full resolution; false when it could not. Empty while nothing is drawn.
  std::function<bool(const std::string& path)> captureScreen;

private:
  void layoutStatusBar();
  std::unique_ptr<audio::AudioDevice> audioDevice_;
  Clock& clock_;
  std::shared_ptr<Group> content_;
  std::shared_ptr<Group> statusBar_;
  std::vector<std::pair<int, std::function<void()>>> enterFrame_, resize_;
  int nextId_ = 1;
  long long frames_ = 0;
  double lastFrameAt_ = 0;
  float pixelScale_ = 1;
  int statusMinute_ = -1;
};

}  // namespace engine
