/*
 * Turns a body's figures into its fact text, fills in missing look values and looks records up by
 * number. One PlanetFacts becomes eight "label: value" lines per language while the catalogue is
 * built, and PlanetData then keeps the finished records. Body numbers start at 1 but the vector at
 * 0, so both lookups shift by one.
 */
#include "scene/planet_data.h"

namespace scene {

namespace {

struct Labels {
  const char* period;
  const char* radius;
  const char* area;
  const char* gravity;
  const char* escape;
  const char* tilt;
  const char* pressure;
  const char* temperature;
  const char* days;
  const char* earths;
  const char* to;
};

// The texts are matched to the fields by position, so both languages must keep the order of
// Labels.
constexpr Labels kEnglish{"Orbital Period", "Equatorial Radius", "Surface Area", "Gravity", "Escape Velocity",
                          "Axial Tilt", "Surface Pressure", "Surface Temperature", "days", "Earths", "to"};
constexpr Labels kGerman{"Orbitale Umlaufzeit", "Äquatorradius", "Oberfläche", "Schwerkraft",
                         "Fluchtgeschwindigkeit", "Achsenneigung", "Oberflächendruck", "Oberflächentemperatur",
                         "Tage", "Erden", "bis"};

const std::string kNone = "--";

/// "label: value unit", or "label: --" when the value does not apply.
std::string line(const char* label, const std::string& value, const std::string& unit) {
  return std::string(label) + ": " + (value == kNone ? kNone : value + unit);
}

}  // namespace

std::string composeInfo(const PlanetFacts& f, const std::string& lang) {
  const Labels& l = lang == "de" ? kGerman : kEnglish;
  std::string temperature = f.tempLow;
  // "-89" and "57" give "-89 to 57 °C"; an empty tempHigh leaves "464 °C", and "--" stays without
  // a unit.
  if (f.tempLow != kNone) temperature += (f.tempHigh.empty() ? "" : std::string(" ") + l.to + " " + f.tempHigh) + " °C";
  return line(l.period, f.period, std::string(" ") + l.days) + "|" +
         line(l.radius, f.radius, " km") + "|" +
         line(l.area, f.area, std::string(" ") + l.earths) + "|" +
         line(l.gravity, f.gravity, " g") + "|" +
         line(l.escape, f.escape, " km/s") + "|" +
         line(l.tilt, f.tilt, "°") + "|" +
         line(l.pressure, f.pressure, " bar") + "|" +
         std::string(l.temperature) + ": " + temperature;
}

// Values already present are kept, so calling this again for the same body changes nothing.
void PlanetRecord::storeDefaults() {
  if (!cloudColor) cloudColor = Rgb{1, 1, 1};
  if (!shineColor) shineColor = Rgb{1, 1, 1};
  if (!atmosColor) atmosColor = Rgb{1, 1, 1};
  if (!rimColor) rimColor = Rgb{0, 0, 0};
  if (!shadowAlpha) shadowAlpha = 1.0f;
}

PlanetData::PlanetData() : records_(catalogueRecords()) {}

PlanetRecord* PlanetData::get(int num) {
  // The range test comes before the cast, so 0 or a negative number never becomes a huge index.
  return num >= 1 && num <= count() ? &records_[static_cast<size_t>(num - 1)] : nullptr;
}

const PlanetRecord* PlanetData::get(int num) const {
  return num >= 1 && num <= count() ? &records_[static_cast<size_t>(num - 1)] : nullptr;
}

}  // namespace scene
