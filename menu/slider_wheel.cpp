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
    // On the step grid, so repeated steps do not gather rounding noise into the settings.
    const double steps = std::round((s->numProp("value") - lo) / step) + (e.dy > 0 ? 1 : -1);
    s->_setValue(lo + steps * step);
    return true;
  };
}

}  // namespace menu
