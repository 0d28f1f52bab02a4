#pragma once
// An asteroid in GrpAsteroids: a group carrying the turning sprite at its origin, so that
// position, scale and opacity of the flight are the group's, and the mark the director looks
// for when it lays smoke.
#include <memory>

#include "engine/display/group.h"
#include "engine/display/sprite.h"

namespace scene {

class AsteroidObject : public engine::Group {
public:
  static std::shared_ptr<AsteroidObject> create(std::shared_ptr<engine::Sprite> sprite);

  /// Always true: what tells an asteroid from smoke puffs and flashes.
  bool isAsteroid = true;
  /// The animated sprite (child 1).
  std::shared_ptr<engine::Sprite> sprite() const;
  /// Width of the sprite's frame before scaling, pixels (128 for the shipped sheet).
  float spriteWidth() const;

  void describeFields(engine::FieldSink& sink) const override { sink.flag("isAsteroid", isAsteroid); }

private:
  AsteroidObject() = default;
};

}  // namespace scene
