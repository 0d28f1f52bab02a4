#include "menu/slider_wheel.h"

#include <cmath>

#include "glasswing/widgets/slider.h"

namespace menu {

void stepOnWheel(const std::shared_ptr<glasswing::Slider>& slider) {
  if (!slider) return;
  std::weak_ptr<glasswing::Slider> weak = slider;
  slider->onWheel = [weak](const engine::WheelEvent& e) {
    auto s = weak.lock();
    if (!s || !s->alive() || e.dy == 0 || !s->prop("enabled").truthy()) return false;
    const double lo = s->numProp("minValue"), hi = s->numProp("maxValue", 1);
    double step = s->numProp("step");
    if (!(step > 0)) step = (hi - lo) / 20;
    // To the next mark of the step grid (a value between marks goes to the nearer one in
    // that direction), so repeated steps gather no rounding noise into the settings.
    const double at = (s->numProp("value") - lo) / step;
    constexpr double kSlack = 1e-6;
    const double steps = e.dy > 0 ? std::floor(at + kSlack) + 1 : std::ceil(at - kSlack) - 1;
    s->_setValue(std::round((lo + steps * step) * 1e9) / 1e9);  // 0.4 + 11 × 0.05 is 0.9500000000000001
    return true;
  };
}

}  // namespace menu
