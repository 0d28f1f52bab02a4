/*
 * Wraps a sprite as first child of a named group and reads its width back through that child.
 */
#include "scene/asteroid_object.h"

namespace scene {

std::shared_ptr<AsteroidObject> AsteroidObject::create(std::shared_ptr<engine::Sprite> sprite) {
  std::shared_ptr<AsteroidObject> a(new AsteroidObject());
  a->name = "asteroid";
  a->insert(std::move(sprite));
  return a;
}

std::shared_ptr<engine::Sprite> AsteroidObject::sprite() const {
  // The cast is unchecked, so child 1 must stay the sprite inserted by create.
  return numChildren() > 0 ? std::static_pointer_cast<engine::Sprite>(child(1)) : nullptr;
}

float AsteroidObject::spriteWidth() const {
  auto s = sprite();
  // With no sprite, 0 makes baseScale return 0 as well.
  return s ? s->width() : 0;
}

}  // namespace scene
