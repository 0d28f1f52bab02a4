#pragma once
// Composes the bodies and steps from one to the next: the current body flies out, is
// deleted, and the next one is built (as a sphere, or one time in four as a flat view) and
// flies in. The flag `moving` is the one guard against overlapping changes: a request while
// it is set only changes `next`.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.h"
#include "scene/planet_object.h"

namespace app { class App; }

namespace scene {

struct PlanetRecord;

class PlanetMaker {
public:
  explicit PlanetMaker(app::App& app) : app_(app) {}

  int planetNum = 0;               ///< body shown (1-based); 0 before the first
  int next = 0;                    ///< body composed by create() without a number; 0 at start
  double planetZoomSpeed = 7000;   ///< time divisor of the breathing zoom, ms
  engine::Handle<PlanetObject> Planet;  ///< the body shown (weak: the tree owns it)
  PlanetRecord* data = nullptr;    ///< its record, in the app's catalogue
  bool moving = false;             ///< true while a body moves in or out

  /// Shows body `num` (0: `next`) as child 1 of GrpPlanets, moving in. nullptr and one line
  /// for a number outside the catalogue.
  std::shared_ptr<PlanetObject> create(int num = 0);
  /// The flat view of body `num`; create() hands one showing in four to it.
  std::shared_ptr<PlanetObject> createFlat(int num);

  /// Next body (wrapping to 1 after the last), previous body (wrapping to the last before 1),
  /// or a given body. Each restarts the timed interval; unless a move is under way the body
  /// shown leaves and the asked one follows.
  void removeNext();
  void removePrev();
  void remove(int num);

  nlohmann::json state() const;

private:
  void requestChange();
  bool drawFlat();
  app::App& app_;
};

}  // namespace scene
