#pragma once
// The body on screen: a display group that carries its own operations and flags. Two views
// derive from it, the turning sphere (SpherePlanet) and the flat landscape (FlatPlanet); what
// they share lives here: the ambience loop, the removal and the finger that spins the body.
//
// Lifetime: created by PlanetMaker, owned by GrpPlanets (always its child 1 while newest),
// deleted by its own final removal, which also composes the next body when asked to.
#include <memory>
#include <string>

#include "engine/audio/sound.h"
#include "engine/display/group.h"

namespace app { class App; }

namespace scene {

struct PlanetRecord;

class PlanetObject : public engine::Group {
public:
  ~PlanetObject() override;

  // --- fields --------------------------------------------------------------------------------
  int num = 0;             ///< body number (1-based catalogue position)
  /// Spin in content units per frame; positive moves the sphere's strips left and streams
  /// the flat ground towards the viewer. Sphere 0.3 at creation, flat 1.5.
  double rotSpeed = 0.3;
  bool touched = false;    ///< true while a finger holds the body
  /// The ambience loop ("snd/<sound>.ogg", streamed); nullptr when the record has no sound.
  std::shared_ptr<engine::audio::Sound> Snd;
  int chnNxt = 0;          ///< audio channel of Snd, 5 or 6; 0 without a loop
  bool createNext = false; ///< the final removal shows PlanetMaker::next afterwards
  float lx = 0;            ///< last horizontal finger position, content units
  float ly = 0;            ///< vertical position where the touch began, content units

  /// True for the flat view.
  virtual bool flat() const = 0;

  // --- operations ------------------------------------------------------------------------------
  /// Per-frame motion; called by the director on child 1 of GrpPlanets.
  virtual void animate() = 0;
  /// Moves the surface and cloud strips by rotSpeed (and 1.2 × rotSpeed).
  virtual void scroll() = 0;
  /// The entry movement; sets PlanetMaker::moving until it ends.
  virtual void moveIn() = 0;
  /// The exit movement; its end calls remove() for the final removal.
  virtual void moveOut() = 0;
  /// animated: fade the loop, leave with moveOut (which comes back here without arguments);
  /// otherwise delete at once and, if createNext is set, compose PlanetMaker::next.
  void remove(bool animated = false, bool createNextBody = false);
  /// Drag to spin, tap to launch an asteroid. Always claims the event.
  bool touch(const engine::TouchEvent& e);
  /// Makes the object its own touch listener.
  void listen();

  void describeFields(engine::FieldSink& sink) const override;

protected:
  PlanetObject(app::App& app, int body, double speed);
  /// Starts the record's loop on channel 5, or 6 while 5 still plays; no sound, no channel.
  void startAmbience(const PlanetRecord& rec);
  std::weak_ptr<PlanetObject> weakSelf() { return std::static_pointer_cast<PlanetObject>(shared_from_this()); }

  app::App& app_;
};

}  // namespace scene
