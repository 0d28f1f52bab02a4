#include "app/app.h"

#include <filesystem>

#include "ads/ad_manager.h"
#include "app/config.h"
#include "app/desktop_input.h"
#include "engine/ads/simulated_provider.h"
#include "engine/display/image.h"
#include "glasswing/core/glasswing.h"
#include "menu/menu.h"
#include "scene/anim.h"
#include "scene/planet_data.h"
#include "scene/planet_maker.h"
#include "scene/sheet_asteroid1.h"
#include "scene/sheet_icons.h"
#include "scene/space.h"

namespace app {

using engine::Group;
using engine::Image;

App::App(engine::Runtime& runtime, LaunchSettings settings) : rt(runtime), settings_(std::move(settings)) {
  if (settings_.seed != 0) rng_.seed(settings_.seed);
  else rng_.seed(std::random_device{}());
}

App::~App() {
  desktopInput_.reset();
  if (resizeListener_) rt.removeResizeListener(resizeListener_);
  if (relayoutFrame_) rt.removeEnterFrame(relayoutFrame_);
  GUI.reset();  // its widgets and dialogs leave the tree before the layers do
  audio.reset();
  if (enterFrameId_) rt.removeEnterFrame(enterFrameId_);
  if (backKeyListener_) rt.input.removeKeyListener(backKeyListener_);
  if (screenshotKeyListener_) rt.input.removeKeyListener(screenshotKeyListener_);
  for (auto* g : {&splash, &GrpScene, &GrpMenu, &GrpWindows})
    if (*g) rt.remove(*g);
}

int App::random(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
double App::random() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

std::string App::fontFile(const std::string& name) const {
  // The font packages ship TrueType or OpenType outlines; the build copies either.
  for (const char* ext : {".ttf", ".otf"}) {
    const std::string rel = "fonts/" + name + ext;
    std::error_code ec;
    if (std::filesystem::exists(rt.resources.path(rel), ec)) return rel;
  }
  return "fonts/" + name + ".ttf";
}

double App::splashDelay() const { return rt.system.isDesktopPreview() ? 1000 : 3000; }

void App::computeMetrics() {
  deviceW = rt.stage.deviceW;
  deviceH = rt.stage.deviceH;
  left = 0;
  top = 0;
  right = left + deviceW;
  bottom = top + deviceH;
  vw = deviceW / 100;
  vh = deviceH / 100;
  centerX = left + (right - left) * 0.5f;
  centerY = top + (bottom - top) * 0.5f;
}

void App::createSplash() {
  splash = Group::create();
  splash->name = "splash";
  splash->x = centerX;
  splash->y = centerY;
  auto pic = Image::create(rt.resources, "gfx/splash.jpg");
  if (pic->width() > 0 && pic->height() > 0) {
    pic->xScale = deviceW / pic->width();
    pic->yScale = deviceH / pic->height();
  }
  splash->insert(pic);
  if (!asv) {
    auto badge = Image::create(rt.resources, "gfx/premium.jpg");
    badge->anchorX = badge->anchorY = 1;  // its bottom-right corner sits just inside the screen's
    badge->x = 0.49f * deviceW;
    badge->y = 0.49f * deviceH;
    const float s = badge->width() > 0 ? 0.15f * deviceW / badge->width() : 1;
    badge->xScale = badge->yScale = s;
    badge->blend = engine::BlendMode::Screen;
    splash->insert(badge);
  }
  rt.display()->insert(splash);
}

void App::createLayers() {
  auto make = [this](const char* name) {
    auto g = Group::create();
    g->name = name;
    return g;
  };
  GrpScene = make("GrpScene");
  GrpSpace = make("GrpSpace");
  GrpOverlay = make("GrpOverlay");
  GrpPlanets = make("GrpPlanets");
  GrpAsteroids = make("GrpAsteroids");
  GrpInfo = make("GrpInfo");
  for (auto* g : {&GrpSpace, &GrpOverlay, &GrpPlanets, &GrpAsteroids, &GrpInfo}) GrpScene->insert(*g);
  GrpMenu = make("GrpMenu");
  GrpWindows = make("GrpWindows");
  rt.display()->insert(GrpScene);
  rt.display()->insert(GrpMenu);
  rt.display()->insert(GrpWindows);
}

void App::start() {
  auto& console = rt.console;
  // 1. edition and store pages
  asv = settings_.freeEdition;
  appUrlFree = config::kAppUrlFree;
  appUrlPremium = config::kAppUrlPremium;
  appUrl = asv ? appUrlFree : appUrlPremium;
  console.print(std::string("\nFREE VERSION = ") + (asv ? "true" : "false"));
  // 2. default texture wrap; the console is unbuffered already
  rt.resources.defaultWrapX = rt.resources.defaultWrapY = engine::WrapMode::Repeat;
  // 3. platform and logging
  platform = rt.system.platform;
  logging = true;
  // 4. fonts
  rt.fonts.registerFont(Font1, fontFile("Font_handgotn"));
  rt.fonts.registerFont(Font2, fontFile("Font_final frontier"));
  rt.fonts.setFallback(fontFile("Font_handgotn"));
  // 5. language
  lang = !settings_.lang.empty() ? shell::chooseLanguage(settings_.lang) : shell::chooseLanguage(rt.system.preferredLanguage);
  // 6. texts
  Texts = std::make_unique<shell::Texts>(lang);
  // 7. screen metrics
  computeMetrics();
  // 8. the toolkit, its theme and the press sound of every widget (the sounds load at step 20)
  GUI = std::make_unique<glasswing::Glasswing>(rt);
  GUI->LoadTheme("theme_1", "themes/theme_1/");
  GUI->SetSoundPlayer([this](const std::string& key) {
    if (audio) audio->playSound(key);
  });
  GUI->SetSounds("PRESS", {}, {}, {});
  // 10. free edition only: the advert manager, its service and the first interstitial fetch
  // (a screensaver shows none)
  if (asv && !settings_.saver) {
    auto provider = std::make_unique<engine::ads::SimulatedAdProvider>(rt);
    provider->font = Font2;
    Ad = std::make_unique<ads::Ad>(*this, std::move(provider));
    Ad->initBannerAd();
    Ad->initInterstitialAd();
    Ad->loadInterstitialAd();
  }
  // 11. the helper module: from here on every console line reaches the log as well
  logging = settings_.keepLog;
  if (logging) {
    logger = std::make_unique<shell::Log>(rt.system.documentsDir, rt.system.appName, rt.system.appVersion);
    logger->installPrintHook(console);
  }
  rt.errors.addHandler([this](const std::string& message, const std::string& trace) {
    if (logger) logger->logError(message, trace);
  });
  if (rt.system.isDesktopPreview() && !settings_.saver)
    screenshotKeyListener_ = rt.input.addKeyListener([this](const engine::KeyEvent& e) { return onScreenshotKey(e); });
  connectivity = shell::Connectivity(settings_.probeHost.empty() ? config::kProbeHost : settings_.probeHost,
                                      config::kProbePort);
  Anim = std::make_unique<scene::Anim>(*this);
  Space = std::make_unique<scene::Space>(*this);
  PlanetData = std::make_unique<scene::PlanetData>();
  PlanetMaker = std::make_unique<scene::PlanetMaker>(*this);
  Menu = std::make_unique<menu::Menu>(*this);
  flatChoice = settings_.flat;
  globeView = settings_.globe;
  // 12. splash (a screensaver starts with the scene), 13. layer groups
  if (!settings_.saver) createSplash();
  createLayers();
  // 14. options: stored at once, loaded or new; a run that keeps nothing only reads them
  store = std::make_unique<shell::OptionsStore>(console, rt.system.documentsDir, asv);
  if (settings_.keepSettings) {
    Options = shell::loadOrCreate(*store);
  } else {
    std::error_code ec;
    const bool stored = !rt.system.documentsDir.empty() &&
                        std::filesystem::exists(std::filesystem::path(rt.system.documentsDir) / store->defaultFileName(), ec);
    std::optional<shell::Options> loaded = stored ? store->loadTable() : std::nullopt;
    Options = loaded ? std::move(*loaded) : shell::Options::defaults();
  }
  applyLaunchSwitches();
  currZoom = Options.zoom();
  // 15. the interface colour, also of the touch markers
  const auto hud = Options.hudColor();
  GUI->SetThemeColor("theme_1", glasswing::Value::list({hud[0], hud[1], hud[2]}));
  GUI->ShowTouches(true, 256, glasswing::Value::list({hud[0], hud[1], hud[2]}));
  // 16. status bar, 17. idle timer
  rt.setStatusBar(Options.statusBar());
  rt.system.idleTimerEnabled = Options.allowDim();
  // 18. the scene claims its touches; the phone's back key opens the exit dialog
  GrpScene->onTouch = [this](const engine::TouchEvent& e) { return onSceneTouch(e); };
  if (platform == "Android")
    backKeyListener_ = rt.input.addKeyListener([this](const engine::KeyEvent& e) { return onBackKey(e); });
  else if (!settings_.saver)
    desktopInput_ = std::make_unique<DesktopInput>(*this);
  // A new window size is laid out on the next frame, once per frame however many arrive.
  resizeListener_ = rt.addResizeListener([this] { relayoutPending_ = true; });
  relayoutFrame_ = rt.addEnterFrame([this] {
    if (!relayoutPending_) return;
    relayoutPending_ = false;
    relayout();
  });
  // 19. the two sprite sheets and their sequences
  SheetIcons = std::make_unique<scene::SheetDescriptor>(scene::sheet_icons());
  TexIcons = engine::ImageSheet::create(rt.resources, "gfx/sheet_icons.png", SheetIcons->getSheet().frames);
  SeqIcons = {"Blubb", SheetIcons->getFrameIndex("_dummy1").value_or(1), SheetIcons->count(), {}, 0, 0};
  SheetAsteroid1 = std::make_unique<scene::SheetDescriptor>(scene::sheet_asteroid1());
  TexAsteroid1 = engine::ImageSheet::create(rt.resources, "gfx/sheet_asteroid1.png", SheetAsteroid1->getSheet().frames);
  SeqAsteroid1 = {"Asteroid1Anim", 2, 48, {}, 0, 0};
  // 20. sound effects, master volume, the six channels the app picks itself
  audio = std::make_unique<shell::SoundSystem>(rt, Options, [this](int a, int b) { return random(a, b); });
  audio->setSoundList({"PRESS|press", "WINCLOSE|window_close", "NOTIFY|notify", "TYPE|type", "ASTEROID|asteroid",
                       "IMPACT|impact", "PLANETIN|planet_in", "PLANETOUT|planet_out"});
  soundList = audio->soundList;
  audio->loadSounds();
  rt.mixer.setMasterVolume(settings_.sound == false ? 0.0f : static_cast<float>(Options.mainVolume()));
  rt.mixer.reserveChannels(shell::SoundSystem::kReservedChannels);
  // 21. music begins while the splash still shows
  audio->nextBaseSound();
  audio->nextHitSound();
  // 22. after the splash time the splash fades under the scene the director builds; a
  // screensaver shows the scene at once, with nothing to touch on it
  if (settings_.saver) {
    GrpMenu->isVisible = false;
    GrpWindows->isVisible = false;
    enterFrameId_ = rt.addEnterFrame([this] { Anim->onEnterFrame(); });
    return;
  }
  rt.after(splashDelay(), [this] {
    engine::TweenSpec fade;
    fade.to.alpha = 0;
    fade.time = 2000;
    fade.onComplete = [this] {
      if (splash) rt.remove(splash);
      splash.reset();
    };
    rt.tweenTo(splash, fade);
    enterFrameId_ = rt.addEnterFrame([this] { Anim->onEnterFrame(); });
  });
}

bool App::onSceneTouch(const engine::TouchEvent&) { return true; }

namespace {
// Fill behind a dialog's content: the info text and a bright body must not show through it.
glasswing::Value dialogShade() { return glasswing::Value::list({0.02, 0.02, 0.1, 0.8}); }
}  // namespace

void App::notify(const std::string& message, const std::string& title) {
  using glasswing::Table;
  using glasswing::Value;
  if (audio) audio->playSound("NOTIFY");
  const std::string heading = title.empty() ? (*Texts)["NOTIFY"] : title;
  rt.console.print("notify(): " + heading + ": " + message);
  if (!GUI) return;
  auto buttons = Table::list({Value(Table::make({{"caption", (*Texts)["OKAY"]}, {"icon", 0}}))});
  GUI->Confirm(Table::make({
      {"modal", true},
      {"theme", "theme_1"},
      {"width", "55%"},
      {"scale", GUIScale},
      {"fontSize", dialogFontSize()},
      {"titleSize", dialogTitleSize()},
      {"gradientColor1", dialogShade()},
      {"gradientColor2", dialogShade()},
      {"title", heading},
      {"caption", message},
      {"buttons", Value(buttons)},
      {"onPress", Value::fn([this](const Value& e) { rt.console.print("Button pressed: " + e["button"].toText()); })},
  }));
}

// The picture is taken when it is saved: the platform's capture shows an exact copy of the
// screen on top of it for those 100 ms, which looks the same.
bool App::onScreenshotKey(const engine::KeyEvent& e) {
  if (e.phase != engine::KeyPhase::Up || e.keyName != "p") return false;
  rt.after(100, [this] {
    const std::string path = (std::filesystem::path(rt.system.documentsDir) / screenshotName()).string();
    if (!rt.captureScreen) rt.console.print("screenshot: nothing is drawn in this run");
    else if (!rt.captureScreen(path)) rt.console.print("screenshot: cannot write " + path);
  });
  return false;
}

std::string App::screenshotName() const {
  auto num = [](double v) {
    std::string s;
    shell::detail::appendText(s, v);
    return s;
  };
  const scene::PlanetRecord* rec = PlanetMaker && PlanetData ? PlanetData->get(PlanetMaker->planetNum) : nullptr;
  return lang + "_" + (rec ? rec->name_en : std::string()) + "_" + num(deviceW) + "x" + num(deviceH) + "_" +
         num(rt.now()) + ".png";
}

bool App::onBackKey(const engine::KeyEvent& e) {
  if (e.phase == engine::KeyPhase::Up && e.keyName == "back" && platform == "Android") exitApp();
  return true;
}

void App::applyLaunchSwitches() {
  if (settings_.asteroids) Options.setShowAsteroids(*settings_.asteroids);
  if (settings_.info) Options.setShowInfo(*settings_.info);
  if (settings_.overlays) Options.setShowOverlay(*settings_.overlays);
}

bool App::saveOptions() {
  if (!settings_.keepSettings || !store) return false;
  return store->saveTable(Options);
}

void App::finish(const std::string& reason) {
  if (!reason.empty()) rt.console.print("end of run: " + reason);
  saveOptions();
}

bool App::textFieldHasKeyboard() const { return rt.textInput.active(); }

void App::exitApp() {
  using glasswing::Table;
  using glasswing::Value;
  if (settings_.saver) return;
  saveOptions();
  if (!GUI) return;
  const shell::Texts& T = *Texts;
  // One button a row: side by side, a third of the dialog each, the captions did not fit.
  auto button = [](const std::string& caption) {
    return Value(Table::make({{"caption", caption}, {"icon", 0}, {"width", "100%"}, {"newLine", true}}));
  };
  auto buttons = Table::list({button(T["QUIT"]), button(T["RATE"]), button(asv ? T["REMOVE_ADS"] : T["CANCEL"])});
  GUI->Confirm(Table::make({
      {"modal", true},
      {"theme", "theme_1"},
      {"width", "60%"},
      {"scale", GUIScale},
      {"fontSize", dialogFontSize()},
      {"titleSize", dialogTitleSize()},
      {"gradientColor1", dialogShade()},
      {"gradientColor2", dialogShade()},
      {"title", T["QUIT"] + "?"},
      {"caption", T["QUIT_ASK"]},
      {"buttons", Value(buttons)},
      {"onRelease", Value::fn([this](const Value& e) {
         const int answer = static_cast<int>(e["button"].num());
         if (answer == 1) {
           engine::Runtime* r = &rt;
           rt.after(1000, [r] { r->system.requestExit(); });
         } else if (answer == 2) {
           rt.system.openUrl(appUrl);
         } else if (answer == 3 && asv) {
           rt.system.openUrl(appUrlPremium);
         }
       })},
  }));
}

nlohmann::json App::dumpState() const {
  nlohmann::json j;
  j["clock"] = rt.now();
  j["frameCount"] = rt.frameCount();
  j["asv"] = asv;
  j["platform"] = platform;
  j["lang"] = lang;
  j["appUrl"] = appUrl;
  j["deviceW"] = deviceW;
  j["deviceH"] = deviceH;
  j["left"] = left;
  j["top"] = top;
  j["right"] = right;
  j["bottom"] = bottom;
  j["vw"] = vw;
  j["vh"] = vh;
  j["centerX"] = centerX;
  j["centerY"] = centerY;
  j["currZoom"] = currZoom;
  j["lastPlanetChange"] = lastPlanetChange;
  j["Options"] = Options.json();
  j["statusBar"] = rt.system.statusBarVisible;
  j["idleTimer"] = rt.system.idleTimerEnabled;
  j["splash"] = static_cast<bool>(splash);
  j["directorAttached"] = directorAttached();
  if (Anim) j["Anim"] = Anim->state();
  if (Space) j["Space"] = Space->state();
  j["flatMode"] = flatMode;
  j["flatChoice"] = flatChoice;
  if (PlanetMaker) j["PlanetMaker"] = PlanetMaker->state();
  if (Menu) j["Menu"] = Menu->state();
  if (Ad) j["Ad"] = Ad->state();
  return j;
}

}  // namespace app
