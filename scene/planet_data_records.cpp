// The shipped bodies. Figures come from the public planetary fact sheets; for the giant
// planets, which have no solid surface, radius and gravity are taken at the 1 bar level,
// the temperature is that of the 1 bar level and the surface pressure does not apply.
#include "scene/planet_data.h"

// A record leaves out what it does not set: absent is the meaning, not an oversight.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace scene {

namespace {

using engine::BlendMode;

// Fills both info texts of a record from one set of figures, so the two languages cannot drift
// apart in their numbers. For Venus the first line becomes "Orbital Period: 224.70 days" in
// English and "Orbitale Umlaufzeit: 224.70 Tage" in German; the figure is copied as text, so it
// keeps its decimal point in both. Info text already in the record is overwritten. orbSpeed is not
// derived from the facts: Mercury has 88 there and "87.97" in its text, so a changed period needs
// both edited.
PlanetRecord withFacts(PlanetRecord r, const PlanetFacts& f) {
  r.info_en = composeInfo(f, "en");
  // The code must be exactly "de": composeInfo() answers any other string in English, which would
  // put English lines into info_de without an error.
  r.info_de = composeInfo(f, "de");
  // Returning a by-value parameter moves it, so the strings of the record are not copied again
  // here.
  return r;
}

// The argument is a part of the file name, not the display name: tex("moon") gives
// "gfx/planet_moon.jpg" for the body called "THE MOON".
std::string tex(const std::string& body) { return "gfx/planet_" + body + ".jpg"; }
// The number picks a cloud picture and has nothing to do with the body number. Mercury is body 2
// and uses clouds(4), "gfx/planet_clouds4.jpg", which the Sun uses too. Replacing one picture
// therefore changes each body that shares it.
std::string clouds(int n) { return "gfx/planet_clouds" + std::to_string(n) + ".jpg"; }
// Takes the same number as clouds() in the same record, so that the shadow has the shape of the
// clouds above it: clouds(5) goes with cloudShadow(5), "gfx/planet_clouds5_shadow.jpg". The
// pairing is kept by hand in each record.
std::string cloudShadow(int n) { return "gfx/planet_clouds" + std::to_string(n) + "_shadow.jpg"; }

// Sunlight grows paler and whiter with distance.
constexpr Rgb kInnerSun{1, 0.9f, 0.7f};
// Used from Ceres to Saturn. Mars still takes kInnerSun, while the Earth and the Moon carry their
// own tint with blue at 0.8, between the two constants.
constexpr Rgb kOuterSun{1, 0.95f, 0.85f};
// Used from Uranus outwards. Here blue is the strongest channel and red the weakest, so the glow
// and flares turn slightly bluish.
constexpr Rgb kFarSun{0.9f, 0.92f, 1};

}  // namespace

// The position in the list is the body number: the first push is body 1, and PlanetData::get(4)
// reads index 3, the Earth. Putting a body in the middle renumbers those after it, and the Moon's
// companionOf = 4 must then still name the Earth. The facts in the second braces are matched by
// position, from period to tempHigh; as all are strings, two swapped figures still compile. The
// named fields in the first braces must follow the order in which PlanetRecord declares them. In
// the facts, "0" is a real value and prints with its unit, as in "0 bar", while "--" prints alone.
std::vector<PlanetRecord> catalogueRecords() {
  std::vector<PlanetRecord> list;
  // Room for all bodies at once, so the pushes do not reallocate and move earlier records. It is a
  // reservation and not a limit: the vector would grow past kMaxBodies, so a new body has to be
  // checked against that constant by hand.
  list.reserve(PlanetData::kMaxBodies);

  // 1
  list.push_back(withFacts(
      {.surfaceTex = tex("sun"), .cloudTex = clouds(4), .cloudShadowTex = cloudShadow(4),
       .sunColor = kInnerSun, .cloudColor = Rgb{1, 0.6f, 0.4f}, .cloudAlpha = 0.75f, .cloudShadowAlpha = 0.25f,
       .cloudBlend = BlendMode::Add, .shineColor = Rgb{1, 0.8f, 0.5f}, .atmosColor = Rgb{1, 0.3f, 0},
       .atmosAlpha = 0.5f, .rimColor = Rgb{1, 0.8f, 0.6f}, .rimAlpha = 1.0f, .shadowAlpha = 0.2f,
       .corona = true, .coronaAlpha = 0.75f, .coronaColor = Rgb{1, 0.8f, 0.5f}, .glowing = true,
       .sound = "rumble", .name_en = "THE SUN", .name_de = "DIE SONNE", .orbSpeed = 0},
      {"--", "696000", "11900", "27.9", "617.7", "7.25", "--", "5500", ""}));
  // 2
  list.push_back(withFacts(
      {.surfaceTex = tex("mercury"), .cloudTex = clouds(4), .cloudShadowTex = cloudShadow(4),
       .sunColor = kInnerSun, .cloudColor = Rgb{1, 0.5f, 0.2f}, .cloudAlpha = 0.7f, .cloudShadowAlpha = 0.5f,
       .cloudBlend = BlendMode::Add, .shineColor = Rgb{1, 1, 1}, .atmosColor = Rgb{0.95f, 0.95f, 1},
       .atmosAlpha = 0.2f, .rimColor = Rgb{0, 0, 0.05f}, .rimAlpha = 0.75f,
       .name_en = "MERCURY", .name_de = "MERKUR", .orbSpeed = 88},
      {"87.97", "2440", "0.147", "0.38", "4.3", "0.03", "0", "-173", "427"}));
  // 3
  list.push_back(withFacts(
      {.surfaceTex = tex("venus"), .cloudTex = clouds(5), .cloudShadowTex = cloudShadow(5),
       .sunColor = kInnerSun, .cloudColor = Rgb{1, 0.9f, 0.7f}, .cloudAlpha = 0.65f,
       .shineColor = Rgb{1, 0.7f, 0.7f}, .atmosColor = Rgb{1, 0.8f, 0.6f}, .atmosAlpha = 0.3f,
       .rimColor = Rgb{0.2f, 0, 0}, .rimAlpha = 0.85f,
       .name_en = "VENUS", .name_de = "VENUS", .orbSpeed = 225},
      {"224.70", "6052", "0.902", "0.90", "10.36", "177.36", "92", "464", ""}));
  // 4
  list.push_back(withFacts(
      {.surfaceTex = tex("earth"), .cloudTex = clouds(1), .cloudShadowTex = cloudShadow(1),
       .sunColor = Rgb{1, 0.95f, 0.8f}, .cloudAlpha = 0.9f, .shineColor = Rgb{0.9f, 0.95f, 1},
       .atmosColor = Rgb{0.5f, 0.7f, 1}, .atmosAlpha = 0.5f, .rimColor = Rgb{0, 0, 0.1f}, .rimAlpha = 0.85f,
       .sound = "wind", .name_en = "EARTH", .name_de = "ERDE", .orbSpeed = 365.26},
      {"365.26", "6378", "1.000", "1.00", "11.19", "23.44", "1.014", "-89", "57"}));
  // 5: rides with the Earth; its period is the one around the Earth
  list.push_back(withFacts(
      {.surfaceTex = tex("moon"), .cloudTex = clouds(2), .cloudShadowTex = cloudShadow(2),
       .sunColor = Rgb{1, 0.95f, 0.8f}, .cloudColor = Rgb{0.9f, 0.9f, 0.9f}, .cloudAlpha = 0.15f,
       .cloudShadowAlpha = 0.1f, .atmosColor = Rgb{0.9f, 0.9f, 0.95f}, .atmosAlpha = 0.1f,
       .rimColor = Rgb{0, 0, 0}, .rimAlpha = 0.8f, .companionOf = 4,
       .name_en = "THE MOON", .name_de = "DER MOND", .orbSpeed = 27.32},
      {"27.32", "1738", "0.074", "0.165", "2.38", "6.68", "0", "-173", "127"}));
  // 6
  list.push_back(withFacts(
      {.surfaceTex = tex("mars"), .cloudTex = clouds(2), .cloudShadowTex = cloudShadow(2),
       .sunColor = kInnerSun, .cloudColor = Rgb{1, 0.75f, 0.55f}, .cloudAlpha = 0.35f,
       .shineColor = Rgb{1, 0.85f, 0.75f}, .atmosColor = Rgb{1, 0.6f, 0.4f}, .atmosAlpha = 0.3f,
       .rimColor = Rgb{0.15f, 0.02f, 0}, .rimAlpha = 0.85f,
       .sound = "wind", .name_en = "MARS", .name_de = "MARS", .orbSpeed = 686.98},
      {"686.98", "3396", "0.283", "0.38", "5.03", "25.19", "0.006", "-143", "35"}));
  // 7: the largest body of the asteroid belt
  list.push_back(withFacts(
      {.surfaceTex = tex("ceres"), .cloudTex = clouds(2), .cloudShadowTex = cloudShadow(2),
       .sunColor = kOuterSun, .cloudColor = Rgb{0.85f, 0.85f, 0.9f}, .cloudAlpha = 0.1f,
       .cloudShadowAlpha = 0.05f, .atmosColor = Rgb{0.9f, 0.9f, 0.9f}, .atmosAlpha = 0.1f,
       .rimColor = Rgb{0, 0, 0}, .rimAlpha = 0.85f,
       .name_en = "CERES", .name_de = "CERES", .orbSpeed = 1680},
      {"1680", "482", "0.0054", "0.029", "0.51", "4", "0", "-163", "-38"}));
  // 8
  list.push_back(withFacts(
      {.surfaceTex = tex("jupiter"), .cloudTex = clouds(3), .cloudShadowTex = cloudShadow(3),
       .sunColor = kOuterSun, .cloudColor = Rgb{1, 0.9f, 0.8f}, .cloudAlpha = 0.5f,
       .shineColor = Rgb{1, 0.95f, 0.85f}, .atmosColor = Rgb{1, 0.9f, 0.75f}, .atmosAlpha = 0.35f,
       .rimColor = Rgb{0.2f, 0.1f, 0}, .rimAlpha = 0.8f,
       .sound = "hum", .name_en = "JUPITER", .name_de = "JUPITER", .orbSpeed = 4332.59},
      {"4332.59", "71492", "120.4", "2.53", "59.5", "3.13", "--", "-108", ""}));
  // 9
  list.push_back(withFacts(
      {.surfaceTex = tex("saturn"), .cloudTex = clouds(3), .cloudShadowTex = cloudShadow(3),
       .sunColor = kOuterSun, .cloudColor = Rgb{1, 0.95f, 0.8f}, .cloudAlpha = 0.4f,
       .shineColor = Rgb{1, 0.95f, 0.85f}, .atmosColor = Rgb{1, 0.95f, 0.8f}, .atmosAlpha = 0.3f,
       .rimColor = Rgb{0.15f, 0.1f, 0}, .rimAlpha = 0.8f,
       .ring = true, .ringAlpha = 0.9f, .ringShadowAlpha = 0.6f, .ringColor = Rgb{1, 0.95f, 0.85f},
       .sound = "hum", .name_en = "SATURN", .name_de = "SATURN", .orbSpeed = 10759.22},
      {"10759.22", "60268", "83.5", "1.06", "35.5", "26.73", "--", "-139", ""}));
  // 10
  list.push_back(withFacts(
      {.surfaceTex = tex("uranus"), .cloudTex = clouds(6), .cloudShadowTex = cloudShadow(6),
       .sunColor = kFarSun, .cloudColor = Rgb{0.85f, 1, 1}, .cloudAlpha = 0.35f,
       .shineColor = Rgb{0.9f, 1, 1}, .atmosColor = Rgb{0.6f, 0.95f, 1}, .atmosAlpha = 0.45f,
       .rimColor = Rgb{0, 0.1f, 0.15f}, .rimAlpha = 0.85f,
       .sound = "wind", .name_en = "URANUS", .name_de = "URANUS", .orbSpeed = 30688.5},
      {"30688.5", "25559", "15.8", "0.90", "21.3", "97.77", "--", "-197", ""}));
  // 11
  list.push_back(withFacts(
      {.surfaceTex = tex("neptune"), .cloudTex = clouds(6), .cloudShadowTex = cloudShadow(6),
       .sunColor = kFarSun, .cloudColor = Rgb{0.8f, 0.9f, 1}, .cloudAlpha = 0.55f,
       .shineColor = Rgb{0.85f, 0.9f, 1}, .atmosColor = Rgb{0.4f, 0.6f, 1}, .atmosAlpha = 0.5f,
       .rimColor = Rgb{0, 0, 0.2f}, .rimAlpha = 0.85f,
       .sound = "hum", .name_en = "NEPTUNE", .name_de = "NEPTUN", .orbSpeed = 60189},
      {"60189", "24764", "14.9", "1.14", "23.5", "28.32", "--", "-201", ""}));
  // 12
  list.push_back(withFacts(
      {.surfaceTex = tex("pluto"), .cloudTex = clouds(2), .cloudShadowTex = cloudShadow(2),
       .sunColor = kFarSun, .cloudColor = Rgb{0.9f, 0.85f, 1}, .cloudAlpha = 0.2f,
       .cloudShadowAlpha = 0.1f, .atmosColor = Rgb{0.7f, 0.8f, 1}, .atmosAlpha = 0.15f,
       .rimColor = Rgb{0, 0, 0.05f}, .rimAlpha = 0.85f,
       .name_en = "PLUTO", .name_de = "PLUTO", .orbSpeed = 90560},
      {"90560", "1188", "0.035", "0.063", "1.21", "122.53", "0.00001", "-240", "-218"}));
  // 13: an elongated body; its longest equatorial semi-axis is given
  list.push_back(withFacts(
      {.surfaceTex = tex("haumea"), .cloudTex = clouds(2), .cloudShadowTex = cloudShadow(2),
       .sunColor = kFarSun, .cloudColor = Rgb{0.9f, 0.95f, 1}, .cloudAlpha = 0.1f,
       .cloudShadowAlpha = 0.05f, .atmosColor = Rgb{0.9f, 0.95f, 1}, .atmosAlpha = 0.08f,
       .rimColor = Rgb{0, 0, 0}, .rimAlpha = 0.85f,
       .name_en = "HAUMEA", .name_de = "HAUMEA", .orbSpeed = 103410},
      {"103410", "1161", "0.016", "0.041", "0.91", "--", "0", "-241", ""}));
  // 14
  list.push_back(withFacts(
      {.surfaceTex = tex("eris"), .cloudTex = clouds(2), .cloudShadowTex = cloudShadow(2),
       .sunColor = kFarSun, .cloudColor = Rgb{0.95f, 0.95f, 1}, .cloudAlpha = 0.1f,
       .cloudShadowAlpha = 0.05f, .atmosColor = Rgb{0.95f, 0.95f, 1}, .atmosAlpha = 0.1f,
       .rimColor = Rgb{0, 0, 0}, .rimAlpha = 0.85f,
       .name_en = "ERIS", .name_de = "ERIS", .orbSpeed = 204199},
      {"204199", "1163", "0.033", "0.084", "1.38", "--", "0", "-243", "-217"}));

  // Optionals left out above are still absent here. Five are written by storeDefaults() when a
  // body is shown, others are worked out at each read: Venus sets no cloudShadowAlpha, so
  // cloudShadowAlphaOr() gives 0.65 × 0.75 = 0.4875.
  return list;
}

}  // namespace scene
