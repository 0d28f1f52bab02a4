/*
 * Maps tween progress to eased progress and translates curves to and from their text names. Only
 * the in-curves are written out as formulas; the out and in-out forms are derived by mirroring
 * them, and ease() picks the combination for an enum value. One name table serves both lookups, so
 * a new curve needs an entry there as well as a case in the switch.
 */
#include "engine/tween/easing.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the customary overshoot (about 10 %)

// In-out curves are built from their in-curve so the two halves mirror exactly.
template <class F>
float inOut(F in, float t) {
  // The second half runs the in-curve backwards: quad at t = 0.75 takes in(0.5) = 0.25, giving 1 -
  // 0.125 = 0.875.
  return t < 0.5f ? in(2 * t) * 0.5f : 1 - in(2 - 2 * t) * 0.5f;
}
template <class F>
float out(F in, float t) {
  return 1 - in(1 - t);
}

float quad(float t) { return t * t; }
float cubic(float t) { return t * t * t; }
float sine(float t) { return 1 - std::cos(t * kPi * 0.5f); }
// fmax keeps rounding from pushing the root's argument below zero, which would give NaN.
float circ(float t) { return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t)); }
// Dips below zero early on: t = 0.5 gives about -0.088, so eased values can leave [0, 1].
float back(float t) { return t * t * ((kBack + 1) * t - kBack); }
}  // namespace

float ease(Easing e, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Easing::Linear: return t;
    case Easing::InQuad: return quad(t);
    case Easing::OutQuad: return out(quad, t);
    case Easing::InOutQuad: return inOut(quad, t);
    case Easing::InCubic: return cubic(t);
    case Easing::OutCubic: return out(cubic, t);
    case Easing::InOutCubic: return inOut(cubic, t);
    case Easing::InSine: return sine(t);
    case Easing::OutSine: return out(sine, t);
    case Easing::InOutSine: return inOut(sine, t);
    case Easing::InCirc: return circ(t);
    case Easing::OutCirc: return out(circ, t);
    case Easing::InOutCirc: return inOut(circ, t);
    case Easing::InBack: return back(t);
    case Easing::OutBack: return out(back, t);
  }
  return t;
}

namespace {
struct Named { Easing e; const char* name; };
constexpr Named kNames[] = {
    {Easing::Linear, "linear"},       {Easing::InQuad, "inQuad"},       {Easing::OutQuad, "outQuad"},
    {Easing::InOutQuad, "inOutQuad"}, {Easing::InCubic, "inCubic"},     {Easing::OutCubic, "outCubic"},
    {Easing::InOutCubic, "inOutCubic"}, {Easing::InSine, "inSine"},     {Easing::OutSine, "outSine"},
    {Easing::InOutSine, "inOutSine"}, {Easing::InCirc, "inCirc"},       {Easing::OutCirc, "outCirc"},
    {Easing::InOutCirc, "inOutCirc"}, {Easing::InBack, "inBack"},       {Easing::OutBack, "outBack"},
};
}  // namespace

const char* easingName(Easing e) {
  for (const Named& n : kNames)
    if (n.e == e) return n.name;
  return "linear";
}

bool easingByName(const std::string& name, Easing& outE) {
  // outE is written only on a match, so a caller's default survives an unknown name.
  for (const Named& n : kNames)
    if (name == n.name) { outE = n.e; return true; }
  return false;
}

}  // namespace engine
