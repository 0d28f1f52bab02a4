#pragma once
// The catalogue of bodies the app can show: the Sun first, then planets, companions and
// dwarf planets in orbital order. A body is known everywhere by its 1-based number in this
// list. Each App owns its own copy, because showing a body stores the renderer's defaults
// into the record itself.
//
// Optional fields are std::optional (or false / "" for flags and the sound): absent means
// the default that the accessor below names. Colours are red, green, blue in 0..1;
// opacities are 0..1; textures are paths under "gfx/" of pictures that tile horizontally.
#include <optional>
#include <string>
#include <vector>

#include "engine/display/types.h"

namespace scene {

struct Rgb {
  float r = 1, g = 1, b = 1;  ///< each 0..1
  bool operator==(const Rgb&) const = default;
  engine::Color withAlpha(float a = 1) const { return {r, g, b, a}; }
};

struct PlanetRecord {
  // --- textures (required) ----------------------------------------------------------------
  std::string surfaceTex;      ///< surface map, scrolled sideways to turn the body
  std::string cloudTex;        ///< cloud layer, scrolled 1.2 times as fast as the surface
  std::string cloudShadowTex;  ///< the clouds' shadow, drawn multiplied below and right of them

  // --- look ---------------------------------------------------------------------------------
  Rgb sunColor;                                  ///< required; tint of the sun glow and both flares
  std::optional<Rgb> cloudColor;                 ///< tint of the clouds; absent: {1, 1, 1}
  std::optional<float> cloudAlpha;               ///< 0..1, given by every record; absent: 0.9
  std::optional<float> cloudShadowAlpha;         ///< 0..1; absent: cloudAlpha × 0.75
  std::optional<engine::BlendMode> cloudBlend;   ///< how the clouds are blended; absent: Screen
  std::optional<Rgb> shineColor;                 ///< tint of the specular shine; absent: {1, 1, 1}
  std::optional<Rgb> atmosColor;                 ///< tint of the atmosphere halo; absent: {1, 1, 1}
  std::optional<float> atmosAlpha;               ///< 0..1 halo opacity; absent: 0.4 sphere, 0.6 flat
  std::optional<Rgb> rimColor;                   ///< tint of the rim shading; absent: {0, 0, 0}
  std::optional<float> rimAlpha;                 ///< 0..1 rim opacity; absent: 0.85
  std::optional<float> shadowAlpha;              ///< 0..1 night side before the user's shade; absent: 1

  // --- corona, ring, light source ---------------------------------------------------------
  bool corona = false;                 ///< draw the corona image (only when ring is false)
  std::optional<float> coronaAlpha;    ///< 0..1, required when corona or glowing is true
  std::optional<Rgb> coronaColor;      ///< required when corona is true
  bool ring = false;                   ///< draw a ring and its shadow on the disc
  std::optional<float> ringAlpha;      ///< 0..1, required when ring is true
  std::optional<float> ringShadowAlpha;///< 0..1, required when ring is true
  std::optional<Rgb> ringColor;        ///< required when ring is true
  bool glowing = false;                ///< a light source itself: glow behind its centre, flicker
  /// Body number this body accompanies (0: it orbits the Sun, or is the Sun). A companion
  /// gets no orbit and no icon of its own in the orbit chart.
  int companionOf = 0;

  // --- sound, texts, orbit ------------------------------------------------------------------
  std::string sound;             ///< ambient loop "snd/<sound>.ogg"; "" for none
  std::string name_en, name_de;  ///< display names, upper case
  std::string info_en, info_de;  ///< eight fact lines joined by "|"
  double orbSpeed = 0;           ///< orbital period in days (0 for the Sun), ≥ 0

  // --- values as used, defaults applied (the record is left unchanged) ---------------------
  float cloudAlphaOr() const { return cloudAlpha.value_or(0.9f); }
  float cloudShadowAlphaOr() const { return cloudShadowAlpha.value_or(cloudAlphaOr() * 0.75f); }
  engine::BlendMode cloudBlendOr() const { return cloudBlend.value_or(engine::BlendMode::Screen); }
  float sphereAtmosAlpha() const { return atmosAlpha.value_or(0.4f); }
  /// The flat view lifts a given halo by 0.2.
  float flatAtmosAlpha() const { return atmosAlpha ? *atmosAlpha + 0.2f : 0.6f; }
  float sphereRimAlpha() const { return rimAlpha.value_or(0.85f); }
  /// The flat view lifts a given rim by 0.1.
  float flatRimAlpha() const { return rimAlpha ? *rimAlpha + 0.1f : 0.85f; }

  /// Writes the defaults of cloudColor, shineColor, atmosColor, rimColor and shadowAlpha
  /// into the record where they are absent (what showing a body does first).
  void storeDefaults();

  /// "de" takes the German field, any other language the English one.
  const std::string& name(const std::string& lang) const { return lang == "de" ? name_de : name_en; }
  const std::string& info(const std::string& lang) const { return lang == "de" ? info_de : info_en; }
};

/// The fact figures of one body, written once and composed into both languages. Values
/// are numbers with a decimal point, or "--" where a value does not apply.
struct PlanetFacts {
  std::string period;    ///< orbital period, days
  std::string radius;    ///< equatorial radius, km
  std::string area;      ///< surface area, multiples of the Earth's
  std::string gravity;   ///< surface gravity, g
  std::string escape;    ///< escape velocity, km/s
  std::string tilt;      ///< axial tilt, degrees
  std::string pressure;  ///< surface pressure, bar
  std::string tempLow;   ///< surface temperature, °C; the only one when tempHigh is ""
  std::string tempHigh;  ///< "" for a single value
};

/// The eight info lines in "en" or "de" (any other language gives English).
std::string composeInfo(const PlanetFacts& facts, const std::string& lang);

class PlanetData {
public:
  /// At most this many bodies: the icon sheet has one frame per body number.
  static constexpr int kMaxBodies = 14;

  PlanetData();

  /// Number of records; read afresh wherever it matters.
  int count() const { return static_cast<int>(records_.size()); }
  /// The record of a 1-based body number, or nullptr outside 1..count().
  PlanetRecord* get(int num);
  const PlanetRecord* get(int num) const;
  const std::vector<PlanetRecord>& records() const { return records_; }

private:
  std::vector<PlanetRecord> records_;
};

/// The shipped records, in body order (built afresh on every call).
std::vector<PlanetRecord> catalogueRecords();

}  // namespace scene
