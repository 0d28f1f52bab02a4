#pragma once
// The one running app: what the app's modules share (screen metrics, layer groups, the
// options, the module objects) lives here under the names the modules use, and start()
// wires it all together once, top to bottom.
#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/group.h"
#include "engine/display/sprite.h"
#include "engine/runtime/runtime.h"
#include "scene/sheet_descriptor.h"
#include "shell/helpers.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/options_store.h"
#include "shell/sounds.h"
#include "shell/texts.h"

namespace scene { class Anim; class Space; class PlanetData; class PlanetMaker; }
namespace menu { class Menu; }
namespace glasswing { class Glasswing; }
namespace ads { class Ad; }

namespace app {

class DesktopInput;

/// What the command line may change about a run.
struct LaunchSettings {
  std::string lang;          ///< "de" / "en" forces the language; "" asks the system
  bool freeEdition = true;   ///< the edition flag of this program
  unsigned seed = 0;         ///< 0: random source seeded by the system; else a fixed seed
  /// Host of the connectivity probe; "" = the build setting. Automation passes 127.0.0.1 so
  /// that scripted and headless runs never reach outside the machine.
  std::string probeHost;
  std::string flat = "random";  ///< the bodies' view: "random" (flat one time in four), "always", "never"
  bool globe = false;           ///< draw the spheres' map strips through a spherical projection
  /// A screensaver hack: no splash, menu, adverts, dialogs or settings window. Default false.
  bool saver = false;
  /// The options are written (at start, on closing things, at the end). Default true; false
  /// for a hack and when there is no documents folder.
  bool keepSettings = true;
  /// log.txt is written. Default true.
  bool keepLog = true;
  /// The hack's switches over the stored options, for this run only; absent = as stored.
  std::optional<bool> asteroids, info, overlays, sound;
};

class App {
public:
  App(engine::Runtime& runtime, LaunchSettings settings);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// The start-up sequence; the director takes over once the splash timer fires.
  void start();

  engine::Runtime& rt;

  // --- edition, platform, language ---------------------------------------------------------
  bool asv = true;                 ///< edition flag: true in the free, ad-supported edition
  std::string appUrlFree, appUrlPremium;
  std::string appUrl;              ///< store page of the running edition
  std::string platform;            ///< "Android", "Win" or the desktop's own name
  bool logging = false;            ///< the print hook mirrors console lines into the log
  std::string lang = "en";         ///< "de" or "en"
  std::string Font1 = "Font_handgotn";        ///< info panel, menu, widget texts
  std::string Font2 = "Font_final frontier";  ///< the on-screen keyboard

  // --- screen metrics, content units ------------------------------------------------------
  float deviceW = 480, deviceH = 860;
  float left = 0, top = 0, right = 480, bottom = 860;
  float vw = 4.8f, vh = 8.6f;
  float centerX = 240, centerY = 430;

  // --- interface constants ------------------------------------------------------------------
  float GUIScale = 0.85f;  ///< scale of the settings window and of dialogs
  float winAlpha = 0.85f;  ///< opacity of the settings window
  /// Border description of the settings window's sound group: style, radius, outline width,
  /// fill r g b a, outline r g b a.
  nlohmann::json labelBorder = nlohmann::json::array({"normal", 8, 2, 0, 0, 0, 0, 1, 1, 1, 0});
  /// Text size of the settings window and the dialogs, content units: the theme's widget size
  /// (4.75 vh) cuts German captions to a word on a phone screen. 2.7 vh at 480 x 860, and
  /// never larger against the width, so a taller window does not cut them either.
  float dialogFontSize() const { return std::min(vh * 2.7f, vw * 2.7f * 860.0f / 480.0f); }
  /// Title size of the dialogs: inside their title bar.
  float dialogTitleSize() const { return dialogFontSize() * 1.5f; }

  // --- shared state ----------------------------------------------------------------------------
  shell::Options Options;
  double currZoom = 1;             ///< the zoom the user chose; the director eases `zoom` towards it
  double lastPlanetChange = 0;     ///< clock time of the last planet change, ms
  bool flatMode = false;           ///< true while the body is shown in the flat view
  /// How a body's view is chosen: "random" (flat one showing in four), "always" or "never"
  /// flat (screenshots and tests). Default "random".
  std::string flatChoice = "random";
  bool globeView = false;  ///< the sphere's surface and clouds are projected onto a globe (--globe); default flat strips
  std::vector<std::string> soundList;

  // --- layer groups, back to front -------------------------------------------------------------
  std::shared_ptr<engine::Group> splash;  ///< removed after its fade
  std::shared_ptr<engine::Group> GrpScene, GrpSpace, GrpOverlay, GrpPlanets, GrpAsteroids, GrpInfo;
  std::shared_ptr<engine::Group> GrpMenu, GrpWindows;

  // --- modules --------------------------------------------------------------------------------
  std::unique_ptr<shell::Texts> Texts;
  std::unique_ptr<shell::OptionsStore> store;
  std::unique_ptr<shell::Log> logger;
  /// Effects by key (`playSound`) and the two music schedules.
  std::unique_ptr<shell::SoundSystem> audio;
  std::unique_ptr<scene::Anim> Anim;
  /// The backdrop and star field in GrpSpace.
  std::unique_ptr<scene::Space> Space;
  /// The catalogue of bodies; showing a body stores defaults into its record.
  std::unique_ptr<scene::PlanetData> PlanetData;
  /// Composes the bodies and steps from one to the next.
  std::unique_ptr<scene::PlanetMaker> PlanetMaker;
  /// The GUI toolkit with the theme "theme_1" (dialogs, windows, widgets).
  std::unique_ptr<glasswing::Glasswing> GUI;
  /// The menu button, its bar, sliders and orbit chart, and the settings window; built by
  /// the director's first frame.
  std::unique_ptr<menu::Menu> Menu;
  /// The advert manager; free edition only (null in the premium edition).
  std::unique_ptr<ads::Ad> Ad;

  // --- sprite sheets (built at start-up) ------------------------------------------------------
  std::unique_ptr<scene::SheetDescriptor> SheetIcons;      ///< frames of "gfx/sheet_icons.png"
  std::shared_ptr<engine::ImageSheet> TexIcons;            ///< the icon picture cut into its frames
  engine::SpriteSequence SeqIcons;                         ///< "Blubb": all 26 icon frames from frame 1
  std::unique_ptr<scene::SheetDescriptor> SheetAsteroid1;  ///< frames of "gfx/sheet_asteroid1.png"
  std::shared_ptr<engine::ImageSheet> TexAsteroid1;        ///< the asteroid picture cut into its frames
  /// "Asteroid1Anim": sheet frames 2 to 49; `time` (ms per pass) is set before each asteroid.
  engine::SpriteSequence SeqAsteroid1;

  /// The connectivity probe (`wifiEnabled`, `isOnline`).
  shell::Connectivity connectivity{"", 80};
  bool wifiEnabled() { return connectivity.wifiEnabled(rt.console); }
  /// A one-button notice: plays "NOTIFY", writes the message to the console and log and shows
  /// it in a modal dialog (title: the given one, else the NOTIFY text) until its button is
  /// released. Nothing more opens while another dialog is open.
  void notify(const std::string& message, const std::string& title = "");

  // --- handlers ---------------------------------------------------------------------------------
  /// Stores the options record, unless this run keeps nothing (a hack, no documents folder).
  bool saveOptions();
  /// The orderly end of a run (window closed, signal, quit key, exit dialog): stores the
  /// options and notes why in the log.
  void finish(const std::string& reason);
  /// True for a screensaver hack run.
  bool saver() const { return settings_.saver; }
  /// True while a text field has the keyboard: the desktop's keys then leave it alone.
  bool textFieldHasKeyboard() const;
  /// Lays the content out again for the screen's current size, as start-up does for a
  /// window of that shape (relayout.cpp). Runs on the frame after a size change.
  void relayout();

  /// Saves the options and opens the exit dialog (quit after 1000 ms, rate, and remove adverts
  /// or cancel by edition); a second call while it is open saves again and opens nothing.
  void exitApp();
  /// Key handler, installed on Android only: the key-up of "back" calls exitApp.
  bool onBackKey(const engine::KeyEvent& e);
  /// Touch handler of GrpScene: claims every touch.
  bool onSceneTouch(const engine::TouchEvent& e);
  /// Key handler of the desktop preview: releasing "p" saves a screenshot 100 ms later.
  bool onScreenshotKey(const engine::KeyEvent& e);
  /// File name of a screenshot now: lang, "_", the shown body's English name, "_", deviceW,
  /// "x", deviceH, "_", the clock in ms, ".png" (numbers as the log writes them).
  std::string screenshotName() const;

  /// Whole number from a to b inclusive, from the app's random source.
  int random(int a, int b);
  /// Fraction in [0, 1).
  double random();

  /// The app's state for inspection: clock, metrics, Options and the modules' state.
  nlohmann::json dumpState() const;

  /// Milliseconds until the splash fades: 1000 on the desktop preview, 3000 on the phone.
  double splashDelay() const;
  bool directorAttached() const { return enterFrameId_ != 0; }

private:
  std::string fontFile(const std::string& name) const;
  void computeMetrics();
  void createSplash();
  void createLayers();
  void applyLaunchSwitches();
  LaunchSettings settings_;
  std::unique_ptr<DesktopInput> desktopInput_;
  int resizeListener_ = 0;
  int relayoutFrame_ = 0;
  bool relayoutPending_ = false;
  std::mt19937 rng_;
  int enterFrameId_ = 0;
  int backKeyListener_ = 0;
  int screenshotKeyListener_ = 0;
};

}  // namespace app
