#include "scene/planet_object.h"

#include <cmath>

#include "app/app.h"
#include "scene/anim.h"
#include "scene/planet_data.h"
#include "scene/planet_maker.h"
#include "shell/display_helpers.h"

namespace scene {

namespace {
/// A touch that ends within this distance of where it began, on both axes, is a tap.
constexpr float kTapDistance = 20;
}  // namespace

PlanetObject::PlanetObject(app::App& app, int body, double speed) : num(body), rotSpeed(speed), app_(app) {
  name = "planet";
}

PlanetObject::~PlanetObject() = default;

void PlanetObject::startAmbience(const PlanetRecord& rec) {
  if (rec.sound.empty()) return;
  auto& mx = app_.rt.mixer;
  chnNxt = mx.isChannelPlaying(5) ? 6 : 5;
  Snd = mx.loadStream(app_.rt.resources.path("snd/" + rec.sound + ".ogg"));
  if (!Snd) return;  // the mixer has said which file it could not open
  mx.setVolume(chnNxt, static_cast<float>(app_.Options.fxVolume()));
  mx.play(Snd, engine::audio::PlayOptions().setChannel(chnNxt).setLoops(-1).setFadeInMs(4000));
}

void PlanetObject::listen() {
  onTouch = [this](const engine::TouchEvent& e) { return touch(e); };
}

void PlanetObject::remove(bool animated, bool createNextBody) {
  auto& rt = app_.rt;
  rt.tweens.cancel(this);
  if (auto first = child(1)) rt.tweens.cancel(first.get());

  if (animated) {
    if (createNextBody) createNext = true;
    if (Snd) rt.mixer.fadeOut(chnNxt, static_cast<int>(app_.Options.planetChangeDur()));
    moveOut();
    return;
  }

  // Final removal. Keep ourselves alive to the end: the group deletion drops the tree's
  // reference, and composing the next body below still reads our fields.
  auto self = std::static_pointer_cast<PlanetObject>(shared_from_this());
  if (Snd) {
    rt.mixer.stop(chnNxt);
    rt.mixer.release(Snd);
    Snd.reset();
  }
  onTouch = nullptr;
  if (touched && rt.input.focus() == self) rt.input.setFocus(nullptr);
  shell::delGroup(rt, self);
  if (createNext && app_.PlanetMaker) app_.PlanetMaker->create();
}

bool PlanetObject::touch(const engine::TouchEvent& e) {
  using engine::TouchPhase;
  if (e.phase == TouchPhase::Began) {
    app_.rt.input.setFocus(shared_from_this(), e.id);
    touched = true;
    lx = e.x;
    ly = e.y;
    rotSpeed = 0;
    return true;
  }
  if (!touched) return true;
  if (e.phase == TouchPhase::Moved) {
    rotSpeed = (lx - e.x) * 0.5;
    scroll();
    lx = e.x;
  } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
    // Measured from where the finger came down, so a drag that ends still is no tap.
    if (std::fabs(e.x - e.xStart) < kTapDistance && std::fabs(e.y - ly) < kTapDistance && app_.Anim)
      app_.Anim->createAsteroids();
    app_.rt.input.setFocus(nullptr, e.id);
    touched = false;
  }
  return true;
}

void PlanetObject::describeFields(engine::FieldSink& sink) const {
  sink.text("view", flat() ? "flat" : "sphere");
  sink.number("num", num);
  sink.number("rotSpeed", rotSpeed);
  sink.flag("touched", touched);
  sink.flag("Snd", Snd != nullptr);
  sink.number("chnNxt", chnNxt);
  sink.flag("createNext", createNext);
}

}  // namespace scene
