// The planet info panel of the director: the body's name and facts typed in line by line at
// the left of the screen, each line with a flash and a typing sound, over a tinted shade,
// all fading shortly before the next body is due. Everything lives in GrpInfo.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "glasswing/core/glasswing.h"
#include "menu/menu.h"
#include "menu/settings_window.h"
#include "scene/anim.h"
#include "scene/planet_data.h"
#include "shell/helpers.h"

namespace scene {

using engine::Easing;
using engine::Handle;
using engine::TweenSpec;

namespace {
constexpr double kBaseDelay = 1000;  // B: the panel starts this long after the body is built, ms
constexpr double kUnfoldMs = 300, kLineStepMs = 350, kFadeMs = 2000;
constexpr float kLineXScale = 0.75f;  // the lines are condensed to this width
constexpr float kShadowAlpha = 1.0f;  // the glyph shadow's opacity, 0..1
// The shade picture is dense over its left kShadeDense of width and its middle kShadeCore of
// height, thinning to nothing beyond; multiplied at kShadeAlpha it dims a bright body to about
// a third behind the lines, so the added text reads over the Sun or Eris as over space.
constexpr float kShadeDense = 0.6f, kShadeCore = 0.75f, kShadeAlpha = 0.65f;

engine::Color hudTint(const shell::Options& o) {
  const auto c = o.hudColor();
  return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1};
}
}  // namespace

void Anim::clearPlanetInfo() {
  auto& a = app_;
  while (a.GrpInfo->numChildren() > 0) a.rt.remove(a.GrpInfo->child(1));
}

void Anim::showPlanetInfo(int n) {
  auto& a = app_;
  clearPlanetInfo();
  if (!a.Options.showInfo()) return;
  const PlanetRecord* rec = a.PlanetData ? a.PlanetData->get(n) : nullptr;
  if (!rec) return;

  std::vector<std::string> lines{rec->name(a.lang)};
  if (auto facts = shell::explode("|", rec->info(a.lang))) lines.insert(lines.end(), facts->begin(), facts->end());

  const engine::Color hud = hudTint(a.Options);
  const double change = a.Options.planetChange();
  const float size = 9.75f * a.vh;
  // Facts are drawn on one line each, however long, so the spacing stays 7 vh; a line that
  // would run off the screen is condensed further to end 2 vw before the right edge.
  const float room = a.deviceW - 4 * a.vw;
  const float lineHeight = a.rt.fonts.layout(a.Font1, size, "Hg", 0).lineHeight * 0.5f;

  // Over the orbit chart or the settings window the lines would only be in the way: the
  // shade alone shows and fades.
  const bool covered = (a.Menu && a.Menu->GrpOrbits && a.Menu->GrpOrbits->visible) ||
                       (a.GUI && a.GUI->GetHandle(menu::kSettingsWindowName));
  // The condensed width of each line as shown, so the shade can reach past the longest.
  std::vector<float> xScales(lines.size());
  float right = a.left + 0.3f * a.deviceW;
  for (size_t k = 0; k < lines.size(); ++k) {
    auto t = engine::Text::create(a.rt.fonts, lines[k], a.Font1, size);
    const float shown = t->width() * 0.5f * kLineXScale;
    xScales[k] = shown > room ? 0.5f * room / shown : 0.5f;
    right = std::max(right, 2 * a.vw + t->width() * xScales[k] * kLineXScale);
  }
  for (size_t k = 0; !covered && k < lines.size(); ++k) {
    const int i = static_cast<int>(k) + 1;
    auto line = engine::Group::create();
    line->name = "infoLine";
    line->x = 2 * a.vw;
    line->y = 15 * a.vh + (i - 1) * 7 * a.vh;
    line->xScale = kLineXScale;
    line->yScale = 0.01f;
    line->alpha = 0;
    a.GrpInfo->insert(line);

    TweenSpec unfold;
    unfold.to.alpha = 1;
    unfold.to.yScale = 1;
    unfold.time = kUnfoldMs;
    unfold.delay = kBaseDelay + i * kLineStepMs;
    unfold.easing = Easing::InOutSine;
    Handle<engine::Group> h(line);
    unfold.onStart = [this, h, lineHeight] {
      if (auto l = h.get()) flashLine(l, lineHeight);
    };
    a.rt.tweenTo(line, unfold);
    TweenSpec fade;
    fade.to.alpha = 0;
    fade.time = kFadeMs;
    fade.delay = kBaseDelay + change;
    a.rt.tweenTo(line, fade);

    for (int copy = 0; copy < 2; ++copy) {
      auto t = engine::Text::create(a.rt.fonts, lines[k], a.Font1, size);
      t->anchorX = 0;
      t->anchorY = 0.5f;
      t->xScale = xScales[k];
      t->yScale = 0.5f;
      if (copy == 0) {  // shadow: blacks out the ground under each glyph, so the added tint shows pure
        t->x = t->y = 1;
        t->blend = engine::BlendMode::Multiply;
        t->color = {0, 0, 0, 1};
        t->alpha = kShadowAlpha;
      } else {
        t->blend = engine::BlendMode::Add;
        t->tint = hud;
      }
      line->insert(t);
    }
  }

  auto shade = newSheetImage(a.rt.resources, *a.TexIcons, a.SheetIcons->getFrameIndex("fade").value_or(0));
  shade->name = "infoShade";
  shade->anchorX = 0;
  shade->anchorY = 0.5f;
  shade->x = a.left;
  shade->blend = engine::BlendMode::Multiply;
  shade->tint = hud;
  const float sw = shade->width() > 0 ? shade->width() : 1, shh = shade->height() > 0 ? shade->height() : 1;
  // The dense part spans the block of lines with a margin of a line on every side.
  const float blockTop = 15 * a.vh - 7 * a.vh, blockBottom = 15 * a.vh + lines.size() * 7 * a.vh;
  shade->y = 0.5f * (blockTop + blockBottom);
  shade->xScale = 0.01f;
  shade->yScale = (blockBottom - blockTop) / kShadeCore / shh;
  shade->alpha = 0;
  a.GrpInfo->insertAt(1, shade);
  TweenSpec open;
  open.to.alpha = kShadeAlpha;
  open.to.xScale = (right + 4 * a.vw - a.left) / kShadeDense / sw;
  open.time = kUnfoldMs;
  open.delay = kBaseDelay;
  open.easing = Easing::OutQuad;
  a.rt.tweenTo(shade, open);
  TweenSpec close;
  close.to.alpha = 0;
  close.to.xScale = 0.01f;
  close.time = kUnfoldMs;
  close.delay = kBaseDelay + change;
  a.rt.tweenTo(shade, close);
}

// A streak of light sweeping from the line across the screen, with the typing sound.
void Anim::flashLine(const std::shared_ptr<engine::Group>& line, float lineHeight) {
  auto& a = app_;
  a.audio->playSound("TYPE");
  auto stripe = engine::Image::create(a.rt.resources, "gfx/stripe_horizontal.png");
  stripe->name = "infoFlash";
  stripe->anchorX = 0;
  stripe->x = line->x;
  stripe->y = line->y;
  const float w = stripe->width() > 0 ? stripe->width() : 1, h = stripe->height() > 0 ? stripe->height() : 1;
  stripe->xScale = 0.01f;
  stripe->yScale = lineHeight * 0.5f / h;
  stripe->blend = engine::BlendMode::Add;
  stripe->tint = hudTint(a.Options);
  a.GrpInfo->insert(stripe);
  TweenSpec sweep;
  sweep.to.alpha = 0;
  sweep.to.xScale = a.deviceW / w;
  sweep.time = kUnfoldMs;
  Handle<engine::Image> hs(stripe);
  sweep.onComplete = [&rt = a.rt, hs] {
    if (auto s = hs.get()) rt.remove(s);
  };
  a.rt.tweenTo(stripe, sweep);
}

}  // namespace scene
