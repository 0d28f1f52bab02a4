#pragma once
// The menu: one glowing button at the bottom centre that opens a bar of four buttons
// (previous body, orbit chart, settings, next body) and a column of three vertical sliders
// (shade, clouds, zoom) at the right edge. The orbit chart circles every body's icon on its
// orbit, a ring marks the body shown, and a touch on an icon jumps to that body. Everything
// is drawn in the HUD colour with additive blending, so it glows over the scene.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/events.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/sprite.h"

namespace app { class App; }

namespace menu {

/// The orbit chart's group. Its open flag is kept apart from the engine's visibility so the
/// chart can fade out while it already counts as closed.
class OrbitChart : public engine::Group {
public:
  static std::shared_ptr<OrbitChart> create() { return std::shared_ptr<OrbitChart>(new OrbitChart()); }
  /// The chart's open flag: true while it is shown or fading in. Default false.
  bool visible = false;
  void describeFields(engine::FieldSink& sink) const override { sink.flag("visible", visible); }

private:
  OrbitChart() = default;
};

/// What a touchable element of the menu does and how it pulses.
struct MenuItem {
  std::string id;   ///< "MENU", "PREV", "ORBITS", "OPTIONS", "NEXT" or "PLANET"
  float sc = 1;     ///< base scale the press pulse returns to; > 0
  float ox = 0;     ///< bar buttons: x when the menu is open, content units
  int num = 0;      ///< body icons: the body number (1-based); 0 elsewhere
};

class Menu {
public:
  explicit Menu(app::App& app) : app_(app) {}

  /// True while the menu is open; the timed change of body waits meanwhile. Default false.
  bool open = false;
  /// The panel: everything the menu button opens (slider column, bar, orbit chart).
  std::shared_ptr<engine::Group> GrpMenu;
  /// Child 1 of the panel: the slider column.
  std::shared_ptr<engine::Group> GrpSliders;
  /// Child 2 of the panel: the four bar buttons.
  std::shared_ptr<engine::Group> GrpButtons;
  /// Child 3 of the panel: the orbit chart; `visible` is its open flag.
  std::shared_ptr<OrbitChart> GrpOrbits;
  /// Child 2 of the orbit chart: one icon group per body shown in it.
  std::shared_ptr<engine::Group> GrpPlanetIcons;

  /// Builds the menu, closed, into the layer GrpMenu.
  void create();
  /// The touch handler of every menu button and body icon; acts when a touch begins.
  bool onTouch(const engine::TouchEvent& e);
  void openMenu();
  void closeMenu();
  /// Opens (true) or closes (false) the orbit chart; without an argument it toggles.
  void toggleOrbitsMenu(std::optional<bool> show = std::nullopt);
  /// Per-frame work: the zoom slider's state, the turning orbit chart.
  void animate();
  /// Opens or closes the settings window; without an argument it toggles, with false it
  /// only closes. Every close stores the options. (settings_window.cpp)
  void toggleSettings(std::optional<bool> show = std::nullopt);

  /// The element's role, or nullptr for an object that is not a menu element.
  const MenuItem* item(const engine::DisplayObject* o) const;
  /// The menu button, the flash image and the ring marker (for inspection).
  std::shared_ptr<engine::Sprite> menuButton() const { return menuButton_; }
  std::shared_ptr<engine::Image> flash() const { return flash_; }
  std::shared_ptr<engine::Image> marker() const { return marker_; }
  /// The bar button with that id, or nullptr.
  std::shared_ptr<engine::Sprite> button(const std::string& id) const;
  /// The icon group of body `num` in the orbit chart, or nullptr.
  std::shared_ptr<engine::Group> planetIcon(int num) const;

  nlohmann::json state() const;

private:
  std::shared_ptr<engine::Sprite> iconSprite(const std::string& frame) const;
  void makeTouchable(const std::shared_ptr<engine::DisplayObject>& o, MenuItem it);
  void buildSliders(float u);
  void buildBar(float u);
  void buildOrbits();
  std::shared_ptr<engine::Group> buildPlanetIcon(int num);
  void pressPulse(const std::shared_ptr<engine::DisplayObject>& target, float sc);
  void flashAt(const engine::DisplayObject& target);

  app::App& app_;
  std::shared_ptr<engine::Sprite> menuButton_;
  std::shared_ptr<engine::Image> flash_;
  std::shared_ptr<engine::Image> marker_;
  std::map<const engine::DisplayObject*, MenuItem> items_;
  float R_ = 0, d_ = 0;  ///< the chart's outer orbit radius and the step between orbits
};

}  // namespace menu
