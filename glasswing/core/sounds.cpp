// Interface sounds and the touch marker.
#include "glasswing/core/glasswing.h"
#include "glasswing/core/widget.h"

namespace glasswing {

// `muted` is not consulted here; _OnWidgetTouch tests it itself before the tap sound.
void Glasswing::_PlayNamed(const std::string& name) {
  if (sounds_.playNamed && !name.empty()) sounds_.playNamed(name);
}

// `index` is 1-based and cut to a whole number: 2 and 2.9 both pick Sounds[1]. A handle of 0 marks
// a sound that did not load and is passed over.
void Glasswing::_PlayThemeSound(const Theme* t, const Value& index) {
  if (muted || !t || !index.isNumber() || !sounds_.play) return;
  const int i = static_cast<int>(index.num());
  if (i < 1 || i > static_cast<int>(t->Sounds.size())) return;  // a theme without sounds is silent
  const int handle = t->Sounds[static_cast<size_t>(i - 1)];
  if (handle) sounds_.play(handle, channel);
}

// All four keys are written together, so a caller who wants to change one must pass the other
// three as well. Widgets without Props are left out.
void Glasswing::SetSounds(const Value& tap, const Value& release, const Value& change, const Value& select) {
  const std::pair<const char*, const Value*> keys[] = {
      {"tapSound", &tap}, {"releaseSound", &release}, {"changeSound", &change}, {"selectSound", &select}};
  for (const auto& [k, v] : keys) Defaults->erase(k);
  for (const auto& [n, w] : Widgets) {
    if (!w->Props) continue;
    for (const auto& [k, v] : keys) w->Props->set(k, *v);
  }
}

void Glasswing::ShowTouches(bool on, double size, const Value& color, const std::string& themeName) {
  if (!on) {
    if (Highlight) rt_.remove(Highlight);
    Highlight = nullptr;
    return;
  }
  // The marker is made once and reused, so `themeName` matters only on the call that creates it;
  // later calls just resize and recolour. Switching off drops the sprite, and the next switch-on
  // chooses a theme anew.
  if (!Highlight) {
    const Theme* t = themeName.empty() ? (Themes.empty() ? nullptr : Themes.front().second.get()) : theme(themeName);
    if (!t) {
      error("!!! WIDGET ERROR: EnableHighlight(): No theme loaded or specified theme does not exist!");
      return;
    }
    Highlight = newSprite(t->Set, t->frame("Frame_PressHighlight"));
    Highlight->anchorX = Highlight->anchorY = 0.5f;
    Highlight->blend = engine::BlendMode::Add;
    Highlight->isVisible = false;
    Highlight->name = "glasswingTouchMarker";
    Stage->insert(Highlight);
  }
  // A frame that failed to load has no size: keep the marker at its natural scale then.
  const float fw = Highlight->width(), fh = Highlight->height();
  // A size of 100 on a frame 50 wide gives 2. The scales are stored because the tween in
  // _ShowTouch shrinks the sprite, and the next touch has to start from the full size again.
  highlightScaleX_ = fw > 0 ? static_cast<float>(size) / fw : 1;
  highlightScaleY_ = fh > 0 ? static_cast<float>(size) / fh : 1;
  Highlight->xScale = highlightScaleX_;
  Highlight->yScale = highlightScaleY_;
  engine::Color c = toColor(color, {1, 1, 1, 1});
  c.a = 1;
  Highlight->tint = c;
}

void Glasswing::_ShowTouch(float x, float y) {
  if (!Highlight) return;
  // A new touch may come while the last one is still fading; without the cancel, the old tween
  // would go on shrinking the marker and then hide it.
  rt_.tweens.cancel(Highlight.get());
  Stage->insert(Highlight);  // to the front, over windows and the dimming layer alike
  Highlight->x = x;
  Highlight->y = y;
  Highlight->xScale = highlightScaleX_;
  Highlight->yScale = highlightScaleY_;
  Highlight->alpha = 1;
  Highlight->isVisible = true;
  // The callback holds a weak pointer, so a pending tween's callback does not itself keep alive a
  // marker that ShowTouches has dropped.
  std::weak_ptr<engine::Sprite> weak = Highlight;
  engine::TweenSpec spec;
  spec.to.alpha = 0;
  spec.to.xScale = 0.1f;
  spec.to.yScale = 0.1f;
  spec.time = 250;
  spec.onComplete = [weak] {
    if (auto h = weak.lock()) h->isVisible = false;
  };
  rt_.tweenTo(Highlight, std::move(spec));
}

}  // namespace glasswing
