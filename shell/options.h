#pragma once
// The user's settings record. It is the JSON object exactly as it was loaded: fields it lacks
// stay absent (nothing is filled in from the defaults) and fields nobody knows survive a save.
// The typed accessors are a view on that object, never a copy of it.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace shell {

class Options {
public:
  using Color = std::array<double, 3>;

  /// An empty record (no fields at all), not the defaults; see defaults().
  Options();

  /// The default record: every field below with its default value.
  static Options defaults();

  /// Wraps a decoded value; answers nothing unless it is a JSON object, since every reader
  /// takes fields out of it.
  static std::optional<Options> fromJson(nlohmann::json value);

  /// The names of every field of the record, in the order of the table they come from.
  static const std::vector<std::string_view>& fieldNames();

  /// True when the record holds the field (of any type).
  bool has(std::string_view field) const;

  /// The record as it will be stored; unknown fields included.
  const nlohmann::json& json() const { return record_; }
  /// Direct access for fields the accessors do not cover; keep it an object.
  nlohmann::json& json() { return record_; }

  bool operator==(const Options& other) const { return record_ == other.record_; }

  /// Replaces every known field whose value has the wrong type (a number that is not a
  /// finite number, a switch that is not true or false, a hudColor that is not three numbers) with
  /// its default; answers their names. Absent and unknown fields are left as they are.
  std::vector<std::string> resetMistyped();

  // Reading a field: a field that is absent or of the wrong type (a number that is not
  // finite included) reads as its default, so no reader meets a hole; the record itself is
  // left as it is.

  /// Unused, kept in the file. Default 25000, ms, >= 0.
  double changeInterval() const;
  void setChangeInterval(double ms);
  /// Unused, kept in the file. Default true.
  bool randomChange() const;
  void setRandomChange(bool on);
  /// Master volume. Default 1, range 0 to 1.
  double mainVolume() const;
  void setMainVolume(double v);
  /// Music volume (base music at this value, hit sounds at half). Default 0.85, range 0 to 1.
  double musicVolume() const;
  void setMusicVolume(double v);
  /// Effects and planet ambience volume. Default 0.85, range 0 to 1.
  double fxVolume() const;
  void setFxVolume(double v);
  /// Backdrop change period. Default 15000, ms; 0 or less turns changes off.
  double bgChange() const;
  void setBgChange(double ms);
  /// Backdrop cross-fade time, added to bgChange. Default 8000, ms, >= 0.
  double bgFadeDur() const;
  void setBgFadeDur(double ms);
  /// Planet change period. Default 10000, ms; 0 or less turns automatic changes off.
  double planetChange() const;
  void setPlanetChange(double ms);
  /// Planet change time, added to planetChange. Default 8000, ms, >= 0.
  double planetChangeDur() const;
  void setPlanetChangeDur(double ms);
  /// Info panel shown. Default true.
  bool showInfo() const;
  void setShowInfo(bool on);
  /// Random asteroids. Default true.
  bool showAsteroids() const;
  void setShowAsteroids(bool on);
  /// Colour overlay. Default true.
  bool showOverlay() const;
  void setShowOverlay(bool on);
  /// Base scale of the sphere planet. Default 1, a factor, > 0.
  double zoom() const;
  void setZoom(double factor);
  /// Factor on the planet's shadow opacity. Default 1, a factor, >= 0.
  double shade() const;
  void setShade(double factor);
  /// Opacity of the cloud layer. Default 1, range 0 to 1.
  double clouds() const;
  void setClouds(double opacity);
  /// Interface tint, red, green, blue. Default {0.5, 0.5, 1}, each 0 to 1. Reads as the
  /// default unless the record holds an array of three numbers.
  Color hudColor() const;
  void setHudColor(const Color& rgb);
  /// Platform status bar shown. Default false.
  bool statusBar() const;
  void setStatusBar(bool on);
  /// Unused, kept in the file. Default false.
  bool hideInstructions() const;
  void setHideInstructions(bool on);
  /// Screen may dim and the device sleep. Default false.
  bool allowDim() const;
  void setAllowDim(bool on);

private:
  explicit Options(nlohmann::json object) : record_(std::move(object)) {}

  double number(const char* field, double fallback) const;
  bool flag(const char* field, bool fallback) const;

  /// The record as loaded or built; always a JSON object. Default: empty object.
  nlohmann::json record_;
};

}  // namespace shell
