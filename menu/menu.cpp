/*
 * Builds the menu from display objects and runs it from touches and a per-frame call. create()
 * lays everything out once, closed; onTouch() then finds the touched object's MenuItem in items_,
 * plays the press effects and branches on its id to the panel, the orbit chart, the settings
 * window or the PlanetMaker. Movements are tweens, and an element's older tweens are cancelled
 * before a new one starts. animate() places the chart's icons by their index, so it depends on the
 * order in which buildOrbits() inserts them.
 */
#include "menu/menu.h"

#include <cmath>
#include <numbers>

#include "app/app.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/widgets/slider.h"
#include "menu/settings_window.h"
#include "menu/slider_wheel.h"
#include "scene/anim.h"
#include "scene/planet_data.h"
#include "scene/planet_maker.h"

namespace menu {

using engine::BlendMode;
using engine::Easing;
using engine::TweenSpec;
using glasswing::Table;
using glasswing::Value;

namespace {

constexpr double kMenuMs = 300, kOrbitsMs = 500, kPulseMs = 250, kFlashMs = 500;
// Body 5 shares body 4's icon and place in the chart; it is shown there as body 4.
constexpr int kHiddenBody = 5;

// Alpha is fixed at 1 and nothing is clamped: a component of 0.8 with the factor 1.5 gives 1.2.
engine::Color hudTint(const shell::Options& o, float factor = 1) {
  const auto c = o.hudColor();
  return {static_cast<float>(c[0]) * factor, static_cast<float>(c[1]) * factor, static_cast<float>(c[2]) * factor, 1};
}

struct SliderRow {
  const char* name;
  const char* icon;
  double minValue, maxValue, step;
};
// Rows pair up by index with the start values and x positions in buildSliders(), and index + 1
// becomes the num that onChange switches on, so reordering them means changing all of these.
// animate() finds the zoom slider by the name SLD_3.
constexpr SliderRow kSliders[3] = {
    {"SLD_1", "icon_shade", 0.4, 1, 0.05},
    {"SLD_2", "icon_cloud", 0.4, 1, 0.05},
    {"SLD_3", "icon_zoom", 0.5, 2, 0.25},
};

}  // namespace

std::shared_ptr<engine::Sprite> Menu::iconSprite(const std::string& frame) const {
  auto s = engine::Sprite::create(app_.TexIcons, {app_.SeqIcons});
  s->setFrame(app_.SheetIcons->getFrameIndex(frame).value_or(1));
  return s;
}

// The name is copied before the move empties `it`. items_ is keyed by bare address and owns
// nothing, and the handler captures this, so the Menu has to outlive the touchable objects.
void Menu::makeTouchable(const std::shared_ptr<engine::DisplayObject>& o, MenuItem it) {
  o->name = it.id;
  items_[o.get()] = std::move(it);
  o->onTouch = [this](const engine::TouchEvent& e) { return onTouch(e); };
}

const MenuItem* Menu::item(const engine::DisplayObject* o) const {
  auto it = items_.find(o);
  return it == items_.end() ? nullptr : &it->second;
}

// Returns nullptr until buildBar() has run. The static cast holds because buildBar() puts only
// sprites into the group.
std::shared_ptr<engine::Sprite> Menu::button(const std::string& id) const {
  if (!GrpButtons) return nullptr;
  for (const auto& c : GrpButtons->children())
    if (const MenuItem* it = item(c.get()); it && it->id == id) return std::static_pointer_cast<engine::Sprite>(c);
  return nullptr;
}

std::shared_ptr<engine::Group> Menu::planetIcon(int num) const {
  if (!GrpPlanetIcons) return nullptr;
  for (const auto& c : GrpPlanetIcons->children())
    if (const MenuItem* it = item(c.get()); it && it->num == num) return std::static_pointer_cast<engine::Group>(c);
  return nullptr;
}

// The flash and the menu button go straight into the app's layer, a.GrpMenu, so they still show
// while the panel, this class's own GrpMenu, is at alpha 0. items_ is emptied first because its
// keys are addresses from an earlier build.
void Menu::create() {
  auto& a = app_;
  open = false;
  items_.clear();
  // Scale that shows something 128 units high at a tenth of the screen height: with deviceH = 640
  // it is 64 / 128 = 0.5.
  const float u = a.deviceH * 0.1f / 128;

  // Flash: a burst of light where a button was pressed.
  auto flashGroup = engine::Group::create();
  flashGroup->name = "menuFlash";
  flash_ = engine::Image::create(a.rt.resources, "gfx/sun.jpg");
  flash_->name = "flash";
  if (flash_->height() > 0) flash_->xScale = flash_->yScale = 0.8f * a.deviceH / flash_->height();
  flash_->blend = BlendMode::Add;
  flash_->alpha = 0;
  flash_->tint = hudTint(a.Options, 1.5f);
  flashGroup->insert(flash_);
  a.GrpMenu->insert(flashGroup);

  menuButton_ = iconSprite("icon_menu");
  menuButton_->x = a.centerX;
  menuButton_->y = 92 * a.vh;
  menuButton_->xScale = menuButton_->yScale = u;
  menuButton_->blend = BlendMode::Add;
  menuButton_->tint = hudTint(a.Options);
  makeTouchable(menuButton_, {"MENU", u, 0, 0});
  a.GrpMenu->insert(menuButton_);

  GrpMenu = engine::Group::create();
  GrpMenu->name = "menuPanel";
  GrpMenu->alpha = 0;
  a.GrpMenu->insert(GrpMenu);

  buildSliders(u);
  buildBar(u);
  buildOrbits();
}

// Lays the column out at its open position; openMenu() and closeMenu() shift the whole group
// sideways. The options are read once, as start values.
void Menu::buildSliders(float u) {
  auto& a = app_;
  GrpSliders = engine::Group::create();
  GrpSliders->name = "GrpSliders";
  GrpMenu->insert(GrpSliders);
  const double values[3] = {a.Options.shade(), a.Options.clouds(), a.Options.zoom()};
  const float xs[3] = {0.83f * a.deviceW, 0.88f * a.deviceW, 0.93f * a.deviceW};
  for (int i = 1; i <= 3; ++i) {
    const SliderRow& row = kSliders[i - 1];
    auto icon = iconSprite(row.icon);
    icon->name = row.icon;
    icon->x = xs[i - 1] + 0.025f * a.deviceW;
    icon->y = 10 * a.vh;
    icon->xScale = icon->yScale = 1.2f * u;
    icon->blend = BlendMode::Add;
    icon->tint = hudTint(a.Options);
    GrpSliders->insert(icon);

    stepOnWheel(a.GUI->NewSlider(Table::make({
        {"x", xs[i - 1]},
        {"y", 15 * a.vh},
        {"parentGroup", Value(GrpSliders)},
        {"name", row.name},
        {"theme", "theme_1"},
        {"height", 60 * a.vh},
        {"scale", 1},
        {"vertical", true},
        {"minValue", row.minValue},
        {"maxValue", row.maxValue},
        {"step", row.step},
        {"value", values[i - 1]},
        {"reversed", true},
        {"hideBubble", true},
        {"blend", "add"},
        {"num", i},
        {"onChange", Value::fn([this](const Value& e) {
           // Shade and clouds go to the options, zoom to the app's currZoom. Saving waits until
           // closeMenu().
           const double v = e["value"].num();
           switch (static_cast<int>(e["Props"]["num"].num())) {
             case 1: app_.Options.setShade(v); break;
             case 2: app_.Options.setClouds(v); break;
             case 3: app_.currZoom = v; break;
             default: break;
           }
         })},
    })));
  }
  // A tinted shade behind the column, so the sliders read over bright bodies.
  auto shade = scene::newSheetImage(a.rt.resources, *a.TexIcons, a.SheetIcons->getFrameIndex("fade").value_or(0));
  shade->name = "sliderShade";
  shade->rotation = 180;
  const float sw = shade->width() > 0 ? shade->width() : 1, sh = shade->height() > 0 ? shade->height() : 1;
  shade->xScale = 0.3f * a.deviceW / sw;
  shade->yScale = a.deviceH / sh;
  shade->x = a.deviceW - 0.15f * a.deviceW;
  shade->y = a.centerY;
  shade->blend = BlendMode::Multiply;
  shade->alpha = 0.5f;
  shade->tint = hudTint(a.Options);
  // Position 1 puts the shade beneath the icons and sliders already inserted; appended last, its
  // multiply blend would darken them.
  GrpSliders->insertAt(1, shade);
}

// The buttons start at x = 0 and their open positions are only noted in MenuItem::ox for
// openMenu(). The first opening therefore slides them in from x = 0, later ones from the centre,
// where closeMenu() sends them.
void Menu::buildBar(float u) {
  auto& a = app_;
  GrpButtons = engine::Group::create();
  GrpButtons->name = "GrpButtons";
  GrpMenu->insert(GrpButtons);
  struct Bar {
    const char* id;
    const char* frame;
  };
  const Bar bar[4] = {{"PREV", "icon_left"}, {"ORBITS", "icon_orbits"}, {"OPTIONS", "icon_options"}, {"NEXT", "icon_right"}};
  for (int i = 0; i < 4; ++i) {
    auto s = engine::Sprite::create(a.TexIcons, {a.SeqIcons});
    // Half a shown icon: the sequence's first frame is half as wide as an icon frame.
    const float w = s->width() * u;
    // With w = 40 and vw = 4, PREV rests at 48 and NEXT at deviceW - 48, which leaves 8 units
    // between icon and edge.
    const float ox[4] = {w + 2 * a.vw, 0.25f * a.deviceW, 0.75f * a.deviceW, a.deviceW - w - 2 * a.vw};
    s->setFrame(a.SheetIcons->getFrameIndex(bar[i].frame).value_or(1));
    s->x = 0;
    s->y = 92 * a.vh;
    s->xScale = s->yScale = u;
    s->blend = BlendMode::Add;
    s->tint = hudTint(a.Options);
    makeTouchable(s, {bar[i].id, u, ox[i], 0});
    GrpButtons->insert(s);
  }
}

// Works from the outer orbit inwards, body N first and body 1 last. animate() derives each radius
// from the icon's index, so icons and circles must keep the same order, and body 1, which has no
// circle and stays at the centre, must remain last.
void Menu::buildOrbits() {
  auto& a = app_;
  GrpOrbits = OrbitChart::create();
  GrpOrbits->name = "GrpOrbits";
  GrpOrbits->x = a.centerX;
  GrpOrbits->y = a.centerY;
  GrpOrbits->alpha = 0;
  GrpOrbits->visible = false;
  GrpMenu->insert(GrpOrbits);

  const int N = a.PlanetData->count();
  R_ = 0.5f * a.deviceH;
  d_ = N > 1 ? R_ / static_cast<float>(N - 1) : 0;
  const engine::Color hud = hudTint(a.Options);

  auto ring = engine::Group::create();
  ring->name = "ringGroup";
  GrpOrbits->insert(ring);
  marker_ = engine::Image::create(a.rt.resources, "gfx/ring.jpg");
  marker_->name = "marker";
  if (marker_->height() > 0) marker_->xScale = marker_->yScale = 0.18f * a.deviceH / marker_->height();
  marker_->blend = BlendMode::Add;
  marker_->tint = hudTint(a.Options, 1.5f);
  ring->insert(marker_);
  auto disc = engine::Circle::create(R_);
  disc->name = "orbitDisc";
  disc->setFillColor(0, 0, 0);
  disc->alpha = 0.25f;
  disc->blend = BlendMode::Multiply;
  ring->insert(disc);

  GrpPlanetIcons = engine::Group::create();
  GrpPlanetIcons->name = "GrpPlanetIcons";
  GrpOrbits->insert(GrpPlanetIcons);

  float r = R_;
  for (int n = N; n >= 1; --n) {
    // Skipping before r shrinks leaves no gap: with ten bodies d_ is R_ / 9, body 6 lies at R_ - 4
    // * d_ and body 4 follows at R_ - 5 * d_.
    if (n == kHiddenBody) continue;
    if (n != 1) {
      auto orbit = engine::Circle::create(r);
      orbit->name = "orbit";
      orbit->strokeWidth = 3;
      orbit->strokeColor = hud;
      // Only the outermost circle is filled; with additive blending, further fills would pile up
      // towards the centre.
      orbit->fill = n == N ? engine::Paint::solid({hud.r, hud.g, hud.b, 0.5f}) : engine::Paint::none();
      orbit->alpha = 0.5f;
      orbit->blend = BlendMode::Add;
      ring->insert(orbit);
    }
    GrpPlanetIcons->insert(buildPlanetIcon(n));
    r -= d_;
  }
}

// Stacks, from bottom to top, the box shadow, box, icon shadow, icon, label shadow and label. The
// icon sits at the group's origin, the point animate() moves along the orbit. A body without a
// record gets an empty label.
std::shared_ptr<engine::Group> Menu::buildPlanetIcon(int num) {
  auto& a = app_;
  const engine::Color hud = hudTint(a.Options);
  auto g = engine::Group::create();
  const scene::PlanetRecord* rec = a.PlanetData->get(num);
  const std::string label = rec ? rec->name(a.lang) : std::string();

  auto makeText = [&] {
    auto t = engine::Text::create(a.rt.fonts, label, a.Font1, 7 * a.vh);
    t->xScale = t->yScale = 0.5f;
    t->anchorX = 0;
    t->anchorY = 0.5f;
    return t;
  };
  auto labelShadow = makeText();
  auto labelText = makeText();
  // Measures labelText, so the labels must exist first. A label 96 wide gives a box 100 wide,
  // shown 50 wide at half scale.
  auto makeBox = [&](float x, float y) {
    auto b = engine::RoundedRect::create(labelText->width() + 4, labelText->height() + 4, 8);
    b->x = x;
    b->y = y;
    b->anchorX = 0;
    b->anchorY = 0.5f;
    b->xScale = b->yScale = 0.5f;
    b->blend = BlendMode::Multiply;
    return b;
  };
  auto boxShadow = makeBox(17, 6);
  boxShadow->setFillColor(0, 0, 0, 0.3f);
  g->insert(boxShadow);
  auto box = makeBox(11, 0);
  box->strokeWidth = 2;
  box->strokeColor = hud;
  box->setFillColor(hud.r, hud.g, hud.b, 0.5f);
  g->insert(box);

  for (int copy = 0; copy < 2; ++copy) {
    auto s = iconSprite("icon_" + std::to_string(num));
    if (s->height() > 0) s->xScale = s->yScale = 20 / s->height();
    if (copy == 0) {
      s->x = s->y = 6;
      s->tint = {0, 0, 0, 1};
      s->alpha = 0.5f;
    } else {
      s->alpha = 0.85f;
    }
    g->insert(s);
  }

  labelShadow->x = 14;
  labelShadow->y = 1;
  labelShadow->blend = BlendMode::Multiply;
  labelShadow->color = {0, 0, 0, 1};
  labelShadow->alpha = 0.5f;
  g->insert(labelShadow);
  labelText->x = 13;  // 0.65 of the icon's 20 units
  labelText->blend = BlendMode::Add;
  labelText->tint = hud;
  g->insert(labelText);

  makeTouchable(g, {"PLANET", 1, 0, num});
  return g;
}

// sc is the stored base scale, not the current one, so quick repeated presses do not shrink the
// target step by step. With sc = 0.5 it jumps to 0.4 and eases back to 0.5.
void Menu::pressPulse(const std::shared_ptr<engine::DisplayObject>& target, float sc) {
  app_.rt.tweens.cancel(target.get());
  target->xScale = target->yScale = 0.8f * sc;
  TweenSpec back;
  back.to.xScale = back.to.yScale = sc;
  back.time = kPulseMs;
  back.easing = Easing::OutQuad;
  app_.rt.tweenTo(target, back);
}

// One flash image serves every element, so a new press cuts the old burst short. The target may
// sit in a scaled group such as the chart, so its origin goes through content coordinates into
// those of the flash's parent.
void Menu::flashAt(const engine::DisplayObject& target) {
  app_.rt.tweens.cancel(flash_.get());
  const engine::Point p = target.localToContent(0, 0);
  const engine::Point local = flash_->parent() ? flash_->parent()->contentToLocal(p.x, p.y) : p;
  flash_->x = local.x;
  flash_->y = local.y;
  flash_->alpha = 1;
  TweenSpec fade;
  fade.to.alpha = 0;
  fade.time = kFlashMs;
  fade.easing = Easing::InQuad;
  app_.rt.tweenTo(flash_, fade);
}

bool Menu::onTouch(const engine::TouchEvent& e) {
  auto target = e.target.lock();
  const MenuItem* found = target ? item(target.get()) : nullptr;
  if (!found) return false;
  // Only the beginning of a touch acts; its other phases pass on to what lies beneath.
  if (e.phase != engine::TouchPhase::Began) return false;
  const MenuItem it = *found;
  // The bar and the chart fade for a moment after the menu closes and can still be hit; they
  // act only while the menu is open, so the chart can never be open under a closed menu. The
  // touch goes on to what lies beneath, as if they were gone already.
  if (it.id != "MENU" && !open) return false;
  auto& a = app_;
  a.audio->playSound("PRESS");
  pressPulse(target, it.sc);
  flashAt(*target);

  if (it.id == "MENU") {
    // The chart is closed whichever way the menu goes, so an opened menu starts without it.
    toggleOrbitsMenu(false);
    open = !open;
    if (open) {
      openMenu();
    } else {
      closeMenu();
      toggleSettings(false);
    }
  } else if (it.id == "PREV") {
    a.PlanetMaker->removePrev();
  } else if (it.id == "NEXT") {
    a.PlanetMaker->removeNext();
  } else if (it.id == "ORBITS") {
    // ORBITS closes the settings window and OPTIONS closes the chart, which keeps the two from
    // being open together.
    toggleOrbitsMenu();
    toggleSettings(false);
  } else if (it.id == "OPTIONS") {
    toggleOrbitsMenu(false);
    toggleSettings();
  } else if (it.id == "PLANET") {
    a.PlanetMaker->remove(it.num);
    toggleOrbitsMenu();
  }
  return true;
}

void Menu::openMenu() {
  auto& rt = app_.rt;
  rt.tweens.cancel(GrpMenu.get());
  TweenSpec show;
  show.to.alpha = 1;
  show.time = kMenuMs;
  rt.tweenTo(GrpMenu, show);
  for (const auto& c : GrpButtons->children()) {
    const MenuItem* it = item(c.get());
    if (!it) continue;
    rt.tweens.cancel(c.get());
    TweenSpec out;
    out.to.x = it->ox;
    out.time = kMenuMs;
    out.easing = Easing::OutBack;
    rt.tweenTo(c, out);
  }
  // Half a screen to the right moves the column's first slider from 0.83 to 1.33 of the width,
  // beyond the edge, and the tween brings it back.
  GrpSliders->x = 0.5f * app_.deviceW;
  rt.tweens.cancel(GrpSliders.get());
  TweenSpec in;
  in.to.x = 0;
  in.time = kMenuMs;
  in.easing = Easing::OutSine;
  rt.tweenTo(GrpSliders, in);
}

void Menu::closeMenu() {
  auto& rt = app_.rt;
  app_.saveOptions();  // the sliders' changes
  rt.tweens.cancel(GrpMenu.get());
  TweenSpec hide;
  hide.to.alpha = 0;
  hide.time = kMenuMs;
  rt.tweenTo(GrpMenu, hide);
  for (const auto& c : GrpButtons->children()) {
    const MenuItem* it = item(c.get());
    if (!it) continue;
    // An opening still under way would fight this tween over x.
    rt.tweens.cancel(c.get());
    // The cancel may have stopped a press pulse part-way, between 0.8 and 1 times the base scale,
    // so the scale is restored by hand.
    c->xScale = c->yScale = it->sc;
    TweenSpec back;
    back.to.x = app_.centerX;
    back.time = kMenuMs;
    back.easing = Easing::InBack;
    rt.tweenTo(c, back);
  }
  rt.tweens.cancel(GrpSliders.get());
  TweenSpec away;
  away.to.x = 0.5f * app_.deviceW;
  away.time = kMenuMs;
  away.easing = Easing::InSine;
  rt.tweenTo(GrpSliders, away);
}

// The flag switches at once, while alpha and scale follow over kOrbitsMs. Opening shrinks the
// chart from double size to normal; closing lets it grow again as it fades.
void Menu::toggleOrbitsMenu(std::optional<bool> show) {
  GrpOrbits->visible = show ? *show : !GrpOrbits->visible;
  auto& rt = app_.rt;
  rt.tweens.cancel(GrpOrbits.get());
  TweenSpec tw;
  tw.time = kOrbitsMs;
  tw.easing = Easing::OutQuad;
  if (!GrpOrbits->visible) {
    tw.to.alpha = 0;
    tw.to.xScale = tw.to.yScale = 2;
  } else {
    app_.Anim->clearPlanetInfo();
    GrpOrbits->xScale = GrpOrbits->yScale = 2;
    tw.to.alpha = 1;
    tw.to.xScale = tw.to.yScale = 1;
  }
  rt.tweenTo(GrpOrbits, tw);
}

// The marker's spin and glide advance by a fixed share per call and so follow the frame rate; the
// icons are placed from the clock and do not.
void Menu::animate() {
  if (!GrpOrbits) return;
  auto& a = app_;
  const double t = a.rt.now();
  int current = a.PlanetMaker->planetNum;
  if (current == kHiddenBody) current = 4;

  if (open && a.GUI) {
    if (auto zoom = a.GUI->GetHandle("SLD_3")) {
      // Only a change is passed on: setting a property redraws the slider.
      const bool enabled = !a.flatMode;
      const double alpha = a.flatMode ? 0.5 : 1;
      if (zoom->prop("enabled").isTrue() != enabled) zoom->enable(enabled);
      if (zoom->numProp("alpha", 1) != alpha) zoom->set("alpha", alpha);
    }
  }

  // Tests alpha and not the flag, so the chart keeps turning while it fades out.
  if (GrpOrbits->alpha <= 0.01f) return;
  marker_->rotation -= 10;
  // The loop below leaves out body 1, so its marker is drawn to the centre here: an x of 80
  // becomes 20, then 5.
  if (current == 1) {
    marker_->x /= 4;
    marker_->y /= 4;
  }
  const auto& icons = GrpPlanetIcons->children();
  // Stops before the last icon, body 1. Written as k + 1 < size() because size() - 1 would wrap
  // around for an empty group.
  for (size_t k = 0; k + 1 < icons.size(); ++k) {
    const auto& icon = icons[k];
    const MenuItem* it = item(icon.get());
    if (!it) continue;
    if (it->num == current) {
      // Covers a quarter of the remaining way per call: towards a resting icon at 80 it goes from
      // 0 to 20, then 35.
      marker_->x += (icon->x - marker_->x) / 4;
      marker_->y += (icon->y - marker_->y) / 4;
    }
    const scene::PlanetRecord* rec = a.PlanetData->get(it->num);
    const double orbSpeed = rec ? rec->orbSpeed : 0;
    const double i = static_cast<double>(k) + 1;
    // With orbSpeed 0 an icon turns 0.007 degrees per unit of t, or 7 degrees in 1000; a larger
    // orbSpeed slows it, and 250000 stops it. Each index adds 45 degrees, so at t = 0 the third
    // icon stands at 90 degrees, with x = r and y = 0, on the circle of radius R_ - 2 * d_.
    const double deg = t * (250000 - orbSpeed) * 0.000007 / 250 + (i - 1) * 45;
    const double rad = deg * std::numbers::pi / 180;
    const double r = R_ - (i - 1) * d_;
    icon->x = static_cast<float>(std::sin(rad) * r);
    icon->y = static_cast<float>(std::cos(rad) * r);
  }
}

// orbitsOpen turns false as soon as the fade-out starts; settingsOpen is read from whether the
// window exists.
nlohmann::json Menu::state() const {
  return {{"open", open},
          {"orbitsOpen", GrpOrbits ? GrpOrbits->visible : false},
          {"settingsOpen", app_.GUI && app_.GUI->GetHandle(kSettingsWindowName) != nullptr}};
}

}  // namespace menu
