/*
 * Builds the display tree as two groups under the stage root, with the program's content below the
 * status bar, and drives everything from step(). Each step takes one timestamp and hands it to
 * timers and tweens, then runs frame listeners, sprites and audio on the state they left.
 * Callbacks pass through the error guard. A change of window size recomputes the scale that the
 * stage, the fonts and the status bar share.
 */
#include "engine/runtime/runtime.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "engine/audio/null_audio_device.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace engine {

namespace {
constexpr float kStatusBarH = 18;

/// The glyph fallbacks: the copies the build puts into the resource folder, else the
/// system's own (a run without the resources, as in the engine's tests).
std::vector<std::string> glyphFallbacks(const Resources& res) {
  const std::pair<const char*, const char*> fonts[] = {
      {"fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"fonts/Symbola.ttf", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"}};
  std::vector<std::string> out;
  for (const auto& [bundled, system] : fonts) {
    std::error_code ec;
    // At most one file per font is added, the bundled copy winning; a font found in neither place
    // is left out.
    if (std::filesystem::is_regular_file(res.path(bundled), ec)) out.emplace_back(bundled);
    else if (std::filesystem::is_regular_file(system, ec)) out.emplace_back(system);
  }
  return out;
}
}  // namespace

Runtime::Runtime(Clock& clock, SystemServices services)
    : system(std::move(services)), resources(console, system.resourceDir), clock_(clock) {
  content_ = Group::create();
  content_->name = "content";
  stage.root()->insert(content_);
  statusBar_ = Group::create();
  statusBar_->name = "statusBar";
  statusBar_->isVisible = false;
  stage.root()->insert(statusBar_);
  fonts.setFallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");  // until the program names its own
  fonts.setGlyphFallbacks(glyphFallbacks(resources));
  audioDevice_ = std::make_unique<audio::NullAudioDevice>(mixer);
  tweens.callbackGuard = [this](const std::function<void()>& fn) { errors.guard("tween", fn); };
  // Gives the stage a valid size before any window exists: 480 × 860 pixels is scale 1.
  setScreenPixels(static_cast<int>(kContentW), static_cast<int>(kContentH));
}

Runtime::~Runtime() {
  tweens.cancelAll();
  timers.cancelAll();
  audioDevice_.reset();  // the device pulls from the mixer: it goes first
}

void Runtime::openAudio(bool realDevice) {
  if (!realDevice) return;
  // The old device goes before the new one opens, so two never pull from the mixer at once.
  audioDevice_.reset();
  audioDevice_ = audio::openAudioDevice(mixer, console);
}

void Runtime::setScreenPixels(int w, int h) {
  if (w <= 0 || h <= 0) return;
  // The tighter axis sets the scale and the other gains room: 960 × 1920 pixels gives min(2, 2.23)
  // = 2, so deviceW is 480 and deviceH 960.
  pixelScale_ = std::min(w / kContentW, h / kContentH);
  stage.deviceW = w / pixelScale_;
  stage.deviceH = h / pixelScale_;
  fonts.setRasterScale(pixelScale_);
  layoutStatusBar();
  // Iterates over a copy, because a listener may add or remove listeners; one removed during the
  // round is still called in it.
  for (auto& [id, fn] : std::vector(resize_)) {
    (void)id;
    errors.guard("resize listener", fn);
  }
}

int Runtime::addEnterFrame(std::function<void()> fn) {
  enterFrame_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void Runtime::removeEnterFrame(int id) {
  std::erase_if(enterFrame_, [id](const auto& p) { return p.first == id; });
}

int Runtime::addResizeListener(std::function<void()> fn) {
  resize_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void Runtime::removeResizeListener(int id) {
  std::erase_if(resize_, [id](const auto& p) { return p.first == id; });
}

TimerId Runtime::after(double ms, std::function<void()> fn, int iterations) {
  return timers.performWithDelay(now(), ms, [this, fn = std::move(fn)] { errors.guard("timer", fn); }, iterations);
}

void Runtime::remove(const std::shared_ptr<DisplayObject>& o) {
  if (!o) return;
  // Tweens are cancelled while the subtree is still attached, so none goes on animating a removed
  // object.
  tweens.cancelTree(o.get());
  o->removeSelf();
}

void Runtime::step() {
  clock_.beginFrame();
  const double t = now();
  // The first frame has no predecessor to measure from, so it counts as one nominal frame of 33.3
  // ms.
  const double dt = frames_ == 0 ? kFrameMs : t - lastFrameAt_;
  lastFrameAt_ = t;
  ++frames_;
  timers.update(t);
  tweens.update(t);
  // Index loop: a listener may add listeners (they run from the next frame on).
  const size_t n = enterFrame_.size();
  // The second bound covers listeners removed during the loop. The function is copied out first,
  // since changing the vector could destroy or move the one being run.
  for (size_t i = 0; i < n && i < enterFrame_.size(); ++i) {
    auto fn = enterFrame_[i].second;
    errors.guard("enterFrame", fn);
  }
  stage.advanceSprites(dt, kFrameMs);
  audioDevice_->advance(dt);
  errors.guard("audio completion", [&] { mixer.dispatchCompletions(); });
  if (onPlatformFrame) errors.guard("platform frame", onPlatformFrame);
  if (statusBar_->isVisible) layoutStatusBar();
}

void Runtime::setStatusBar(bool visible) {
  system.statusBarVisible = visible;
  statusBar_->isVisible = visible;
  // No real minute is -1, so the next layout rebuilds the bar instead of reusing it.
  statusMinute_ = -1;
  layoutStatusBar();
}

void Runtime::layoutStatusBar() {
  if (!statusBar_ || !statusBar_->isVisible) return;
  const std::time_t now = std::time(nullptr);
  std::tm lt{};
  localtime_r(&now, &lt);
  const int minute = lt.tm_hour * 60 + lt.tm_min;
  // step() comes here every frame while the bar shows, so it is rebuilt only when the minute
  // (13:05 is 785) or the device width has changed.
  if (minute == statusMinute_ && statusBar_->numChildren() > 0 &&
      statusBar_->child(1)->width() == stage.deviceW)
    return;
  statusMinute_ = minute;
  statusBar_->clear();
  auto strip = RectShape::create(stage.deviceW, kStatusBarH);
  strip->anchorX = strip->anchorY = 0;
  strip->setFillColor(0, 0, 0, 0.55f);
  statusBar_->insert(strip);
  char buf[8];
  std::strftime(buf, sizeof buf, "%H:%M", &lt);
  auto clockText = Text::create(fonts, buf, "", 12);
  clockText->anchorX = 1;
  clockText->anchorY = 0.5f;
  clockText->x = stage.deviceW - 8;
  clockText->y = kStatusBarH / 2;
  statusBar_->insert(clockText);
}

}  // namespace engine
