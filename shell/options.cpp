/*
 * Keeps the settings as one JSON object and reads typed values out of it on demand. A record comes
 * from defaults(), from fromJson() with a decoded object, or starts empty. Getters go through
 * number() or flag(), which check the type and fall back to a default without touching the record;
 * setters write straight into it. resetMistyped() is the step that repairs the record itself,
 * using defaults() as its model of types.
 */
#include "shell/options.h"

#include <cmath>

namespace shell {

namespace {

// Defaults that a reader falls back on as well as the default record.
constexpr double kMainVolume = 1;
// Shared by defaults() and the getters. Defaults written as plain literals, such as 25000, stand
// in both places and must be changed together.
constexpr double kMusicVolume = 0.85;
constexpr double kFxVolume = 0.85;
constexpr Options::Color kHudColor{0.5, 0.5, 1};

}  // namespace

// A default-constructed json is null, so the object is made explicitly to keep the rule that the
// record is an object.
Options::Options() : record_(nlohmann::json::object()) {}

Options Options::defaults() {
  // Whole numbers stay JSON integers, so a fresh file reads "25000" rather than "25000.0".
  nlohmann::json j = nlohmann::json::object();
  j["changeInterval"] = 25000;
  j["randomChange"] = true;
  j["mainVolume"] = 1;
  j["musicVolume"] = kMusicVolume;
  j["fxVolume"] = kFxVolume;
  j["bgChange"] = 15000;
  j["bgFadeDur"] = 8000;
  j["planetChange"] = 10000;
  j["planetChangeDur"] = 8000;
  j["showInfo"] = true;
  j["showAsteroids"] = true;
  j["showOverlay"] = true;
  j["zoom"] = 1;
  j["shade"] = 1;
  j["clouds"] = 1;
  // The braces make a JSON array of three numbers, the shape that hudColor() and resetMistyped()
  // require.
  j["hudColor"] = {kHudColor[0], kHudColor[1], 1};
  j["statusBar"] = false;
  j["hideInstructions"] = false;
  j["allowDim"] = false;
  return Options(std::move(j));
}

std::optional<Options> Options::fromJson(nlohmann::json value) {
  // The private constructor does not check its argument, so null, arrays and plain values have to
  // be turned away here.
  if (!value.is_object()) return std::nullopt;
  return Options(std::move(value));
}

// Built on the first call and returned by reference. A new field needs its name here as well as an
// entry in defaults(); resetMistyped() works from the latter and does not consult this list.
const std::vector<std::string_view>& Options::fieldNames() {
  static const std::vector<std::string_view> names{
      "changeInterval", "randomChange",  "mainVolume",      "musicVolume",      "fxVolume",
      "bgChange",       "bgFadeDur",     "planetChange",    "planetChangeDur",  "showInfo",
      "showAsteroids",  "showOverlay",   "zoom",            "shade",            "clouds",
      "hudColor",       "statusBar",     "hideInstructions", "allowDim"};
  return names;
}

// Tests presence alone: a field holding null or the wrong type counts as present, although its
// getter answers the default.
bool Options::has(std::string_view field) const { return record_.contains(field); }

double Options::number(const char* field, double fallback) const {
  const auto it = record_.find(field);
  // Integers and fractions both pass, while a string such as "0.5" gives the fallback. Ranges are
  // not checked, so a stored volume of 3 reads as 3.
  if (it == record_.end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  return std::isfinite(v) ? v : fallback;  // the decoder turns 1e999 into infinity
}

bool Options::flag(const char* field, bool fallback) const {
  const auto it = record_.find(field);
  // Numbers do not stand in for switches: a stored 1 or 0 gives the fallback.
  if (it == record_.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

std::vector<std::string> Options::resetMistyped() {
  static const nlohmann::json model = defaults().json();
  const auto fits = [](const nlohmann::json& value, const nlohmann::json& like) {
    // Any finite number fits, whatever its JSON subtype. Comparing types instead would reject a
    // zoom of 1.5, because the default 1 is stored as an integer.
    if (like.is_number()) return value.is_number() && std::isfinite(value.get<double>());
    if (like.is_boolean()) return value.is_boolean();
    if (like.is_array()) {
      // The length is taken from the default, so a hudColor of two or four numbers is reset as
      // well.
      if (!value.is_array() || value.size() != like.size()) return false;
      for (const auto& v : value)
        if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
      return true;
    }
    return value.type() == like.type();
  };
  std::vector<std::string> reset;
  // The library keeps object keys sorted, so the names come back in alphabetical order and not in
  // that of fieldNames().
  for (const auto& [name, like] : model.items()) {
    const auto it = record_.find(name);
    // Absent fields are passed over and not filled in, so the record gains no keys here.
    if (it == record_.end() || fits(*it, like)) continue;
    *it = like;
    reset.push_back(name);
  }
  return reset;
}

double Options::changeInterval() const { return number("changeInterval", 25000); }
// Stores a double, so 25000 set here is saved as 25000.0. The record still compares equal to one
// holding the integer, as the library compares the two by value.
void Options::setChangeInterval(double ms) { record_["changeInterval"] = ms; }
bool Options::randomChange() const { return flag("randomChange", true); }
void Options::setRandomChange(bool on) { record_["randomChange"] = on; }
double Options::mainVolume() const { return number("mainVolume", kMainVolume); }
void Options::setMainVolume(double v) { record_["mainVolume"] = v; }
double Options::musicVolume() const { return number("musicVolume", kMusicVolume); }
void Options::setMusicVolume(double v) { record_["musicVolume"] = v; }
double Options::fxVolume() const { return number("fxVolume", kFxVolume); }
void Options::setFxVolume(double v) { record_["fxVolume"] = v; }
// Zero and negative periods are finite numbers and pass through unchanged, which lets them reach
// the caller as the "off" setting.
double Options::bgChange() const { return number("bgChange", 15000); }
void Options::setBgChange(double ms) { record_["bgChange"] = ms; }
double Options::bgFadeDur() const { return number("bgFadeDur", 8000); }
void Options::setBgFadeDur(double ms) { record_["bgFadeDur"] = ms; }
double Options::planetChange() const { return number("planetChange", 10000); }
void Options::setPlanetChange(double ms) { record_["planetChange"] = ms; }
double Options::planetChangeDur() const { return number("planetChangeDur", 8000); }
void Options::setPlanetChangeDur(double ms) { record_["planetChangeDur"] = ms; }
bool Options::showInfo() const { return flag("showInfo", true); }
void Options::setShowInfo(bool on) { record_["showInfo"] = on; }
bool Options::showAsteroids() const { return flag("showAsteroids", true); }
void Options::setShowAsteroids(bool on) { record_["showAsteroids"] = on; }
bool Options::showOverlay() const { return flag("showOverlay", true); }
void Options::setShowOverlay(bool on) { record_["showOverlay"] = on; }
double Options::zoom() const { return number("zoom", 1); }
void Options::setZoom(double factor) { record_["zoom"] = factor; }
double Options::shade() const { return number("shade", 1); }
void Options::setShade(double factor) { record_["shade"] = factor; }
double Options::clouds() const { return number("clouds", 1); }
void Options::setClouds(double opacity) { record_["clouds"] = opacity; }

Options::Color Options::hudColor() const {
  const auto it = record_.find("hudColor");
  if (it == record_.end() || !it->is_array() || it->size() != 3) return kHudColor;
  Color rgb{};
  for (std::size_t i = 0; i < 3; ++i) {
    // One bad component discards the whole colour, so stored and default channels never mix: [0.2,
    // "x", 1] reads as {0.5, 0.5, 1}.
    if (!(*it)[i].is_number() || !std::isfinite((*it)[i].get<double>())) return kHudColor;
    rgb[i] = (*it)[i].get<double>();
  }
  return rgb;
}
void Options::setHudColor(const Color& rgb) { record_["hudColor"] = {rgb[0], rgb[1], rgb[2]}; }

// This switch and the two below fall back to false, unlike the ones above; each fallback has to
// match its entry in defaults().
bool Options::statusBar() const { return flag("statusBar", false); }
void Options::setStatusBar(bool on) { record_["statusBar"] = on; }
bool Options::hideInstructions() const { return flag("hideInstructions", false); }
void Options::setHideInstructions(bool on) { record_["hideInstructions"] = on; }
bool Options::allowDim() const { return flag("allowDim", false); }
void Options::setAllowDim(bool on) { record_["allowDim"] = on; }

}  // namespace shell
