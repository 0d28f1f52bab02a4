/*
 * Builds the body asked for and starts the change to another. The remove calls store the wanted
 * number in `next` and send the current body off; its final removal calls create() without a
 * number, which reads `next`.
 */
#include "scene/planet_maker.h"

#include "app/app.h"
#include "scene/anim.h"
#include "scene/flat_planet.h"
#include "scene/planet_data.h"
#include "scene/sphere_planet.h"

namespace scene {

bool PlanetMaker::drawFlat() {
  // Drawn before flatChoice is read, so each call uses up one random number whatever the setting.
  const bool chance = app_.random(1, 4) == 1;
  if (app_.flatChoice == "always") return true;
  if (app_.flatChoice == "never") return false;
  return chance;
}

std::shared_ptr<PlanetObject> PlanetMaker::create(int num) {
  auto& a = app_;
  if (num == 0) num = next;
  PlanetRecord* rec = a.PlanetData ? a.PlanetData->get(num) : nullptr;
  // Leaving here keeps planetNum, data and the body shown as they were.
  if (!rec) {
    a.rt.console.print("create(): no body " + std::to_string(num));
    return nullptr;
  }
  planetNum = num;
  if (a.Anim) a.Anim->showPlanetInfo(num);
  data = rec;
  // Runs before the view is chosen, so both kinds find these colours filled in.
  rec->storeDefaults();
  if (drawFlat()) return createFlat(num);

  a.flatMode = false;
  auto p = SpherePlanet::create(a, num, *rec);
  a.GrpPlanets->insertAt(1, p);
  Planet = std::shared_ptr<PlanetObject>(p);
  p->moveIn();
  p->listen();
  return p;
}

std::shared_ptr<PlanetObject> PlanetMaker::createFlat(int num) {
  auto& a = app_;
  PlanetRecord* rec = a.PlanetData ? a.PlanetData->get(num) : nullptr;
  if (!rec) {
    a.rt.console.print("createFlat(): no body " + std::to_string(num));
    return nullptr;
  }
  a.flatMode = true;
  auto p = FlatPlanet::create(a, num, *rec);
  a.GrpPlanets->insertAt(1, p);
  Planet = std::shared_ptr<PlanetObject>(p);
  p->moveIn();
  p->listen();
  return p;
}

void PlanetMaker::requestChange() {
  // `next` is already set by the caller, so the wish is kept.
  if (moving) return;
  auto p = Planet.get();
  // The handle is weak and may be empty; the tree is then asked instead.
  if (!p) p = std::dynamic_pointer_cast<PlanetObject>(app_.GrpPlanets->child(1));
  if (p) p->remove(true, true);
}

void PlanetMaker::removeNext() {
  app_.lastPlanetChange = app_.rt.now();
  const int count = app_.PlanetData ? app_.PlanetData->count() : 0;
  // With 14 bodies, 13 leads to 14 and 14 to 1.
  next = planetNum + 1 > count ? 1 : planetNum + 1;
  requestChange();
}

void PlanetMaker::removePrev() {
  app_.lastPlanetChange = app_.rt.now();
  const int count = app_.PlanetData ? app_.PlanetData->count() : 0;
  next = planetNum - 1 < 1 ? count : planetNum - 1;
  requestChange();
}

void PlanetMaker::remove(int num) {
  app_.lastPlanetChange = app_.rt.now();
  next = num;
  requestChange();
}

nlohmann::json PlanetMaker::state() const {
  return {{"planetNum", planetNum}, {"next", next}, {"planetZoomSpeed", planetZoomSpeed}, {"moving", moving}};
}

}  // namespace scene
