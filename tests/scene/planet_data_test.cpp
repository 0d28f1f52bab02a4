/*
 * Checks the table of bodies: value ranges, the form of the facts in both languages, exact values
 * of the first three bodies, the order, and the defaults for absent fields. The small parsers at
 * the top define a well-formed fact, from digits up to a whole line, and the tests apply them to
 * the records; a few good and bad lines test the parsers in turn. Tests build their own
 * PlanetData, which matters where defaults are stored, since storing writes into the record.
 */
#include "scene/planet_data.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using scene::PlanetData;
using scene::PlanetRecord;
using scene::Rgb;

// Begins with one empty item, so n bars give n + 1 items: a||b yields a, an empty item and b, and
// an empty text yields one empty item.
std::vector<std::string> splitBar(const std::string& s) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == '|') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// A NaN fails both comparisons and so counts as out of range.
bool inUnit(float v) { return v >= 0 && v <= 1; }
bool inUnit(const Rgb& c) { return inUnit(c.r) && inUnit(c.g) && inUnit(c.b); }

/// An optional minus, digits, and optionally a decimal point with more digits.
bool isNumber(std::string_view s) {
  // -173 becomes 173; a minus anywhere else stays in and fails the digit check.
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  const size_t dot = s.find('.');
  auto digits = [](std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // 0.38 is checked as 0 and 38. Both sides need a digit, so .5 and 5. fail, and in 1.2.3 the
  // second point lands among the digits and fails too.
  return dot == std::string_view::npos ? digits(s) : digits(s.substr(0, dot)) && digits(s.substr(dot + 1));
}

bool isName(std::string_view s) {
  return !s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos;
}

/// "--", or a number directly followed by its unit.
bool numberWithUnit(std::string_view v, std::string_view unit) {
  if (v == "--") return true;
  // The strict size test keeps a bare unit out. In "0.38 g" with the unit " g" the number part is
  // 0.38; units bring their own leading space, so a missing or doubled one fails.
  return v.size() > unit.size() && v.ends_with(unit) && isNumber(v.substr(0, v.size() - unit.size()));
}

/// "--", "N °C" or "N to N °C" (German "bis").
bool temperature(std::string_view v, std::string_view to) {
  if (v == "--") return true;
  if (!v.ends_with(" °C")) return false;
  // Counted in bytes, as the degree sign takes two in UTF-8.
  v.remove_suffix(std::string_view(" °C").size());
  const size_t at = v.find(to);
  // "-173 to 427" splits into -173 and 427. With the other language's word there is no split, and
  // the whole text would have to pass as one number, which it cannot.
  return at == std::string_view::npos ? isNumber(v) : isNumber(v.substr(0, at)) && isNumber(v.substr(at + to.size()));
}

/// Whether an info line has its label and a well-formed value.
bool lineForm(const std::string& line, size_t i, bool german) {
  // Both label lists and the units below follow the fixed order of the facts, so an index must
  // mean the same fact in each of them; i has to lie in 0 to 7.
  static const char* const en[] = {"Orbital Period", "Equatorial Radius", "Surface Area", "Gravity",
                                   "Escape Velocity", "Axial Tilt", "Surface Pressure", "Surface Temperature"};
  static const char* const de[] = {"Orbitale Umlaufzeit", "Äquatorradius", "Oberfläche", "Schwerkraft",
                                   "Fluchtgeschwindigkeit", "Achsenneigung", "Oberflächendruck",
                                   "Oberflächentemperatur"};
  const std::string label = std::string(german ? de[i] : en[i]) + ": ";
  if (!line.starts_with(label)) return false;
  // A view into line itself: calling substr on the string would make a temporary and leave the
  // view dangling.
  const std::string_view v = std::string_view(line).substr(label.size());
  const std::string_view units[] = {german ? " Tage" : " days", " km", german ? " Erden" : " Earths", " g",
                                    " km/s", "°", " bar"};
  // There are seven units; index 7, the temperature, has to branch off before the array is read.
  return i < 7 ? numberWithUnit(v, units[i]) : temperature(v, german ? " bis " : " to ");
}

/// The runs of digits, points and minus signs: the figures of a text.
std::vector<std::string> figures(const std::string& s) {
  std::vector<std::string> out;
  std::string run;
  // The added space closes a run that reaches the end of the text, which would otherwise be lost.
  for (char c : s + ' ') {
    // A lone -- is a run as well, so a value missing in one language shows up in the comparison.
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
      run += c;
    } else if (!run.empty()) {
      out.push_back(run);
      run.clear();
    }
  }
  return out;
}

TEST(PlanetData, EveryRecordIsCompleteAndInRange) {
  const PlanetData data;
  ASSERT_GE(data.count(), 2);
  ASSERT_LE(data.count(), PlanetData::kMaxBodies);
  for (int n = 1; n <= data.count(); ++n) {
    const PlanetRecord& r = *data.get(n);
    SCOPED_TRACE(r.name_en);
    EXPECT_FALSE(r.name_en.empty());
    EXPECT_FALSE(r.name_de.empty());
    for (const std::string* t : {&r.surfaceTex, &r.cloudTex, &r.cloudShadowTex}) {
      const std::string_view p = *t;
      // The first two checks guard substr: with the 11 characters of the prefix and the 4 of the
      // ending present, gfx/planet_sun.jpg leaves sun.
      EXPECT_TRUE(p.starts_with("gfx/planet_") && p.ends_with(".jpg") &&
                  isName(p.substr(11, p.size() - 11 - 4)))
          << *t;
    }
    EXPECT_TRUE(inUnit(r.sunColor));
    ASSERT_TRUE(r.cloudAlpha.has_value()) << "the cloud shadow and the flicker start from it";
    // Absent values pass, since defaults stand in for them where they are needed; a given one must
    // lie in 0 to 1.
    for (const auto& a : {r.cloudAlpha, r.cloudShadowAlpha, r.atmosAlpha, r.rimAlpha, r.shadowAlpha, r.coronaAlpha,
                          r.ringAlpha, r.ringShadowAlpha})
      if (a) { EXPECT_TRUE(inUnit(*a)) << *a; }
    for (const auto& c : {r.cloudColor, r.shineColor, r.atmosColor, r.rimColor, r.coronaColor, r.ringColor})
      if (c) { EXPECT_TRUE(inUnit(*c)); }
    if (r.corona) { EXPECT_TRUE(r.coronaColor.has_value()); }
    // A glowing body needs the opacity even without a corona, while the colour is demanded for a
    // corona alone.
    if (r.corona || r.glowing) { EXPECT_TRUE(r.coronaAlpha.has_value()); }
    if (r.ring) {
      EXPECT_TRUE(r.ringAlpha && r.ringShadowAlpha && r.ringColor);
    }
    EXPECT_TRUE(r.sound.empty() || isName(r.sound)) << r.sound;
    EXPECT_GE(r.orbSpeed, 0);
  }
}

TEST(PlanetData, InfoTextsHaveTheEightLinesInBothLanguages) {
  const PlanetData data;
  for (const PlanetRecord& r : data.records()) {
    for (bool german : {false, true}) {
      const auto lines = splitBar(german ? r.info_de : r.info_en);
      ASSERT_EQ(lines.size(), 8u) << r.name_en << (german ? " de" : " en");
      for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(lineForm(lines[i], i, german)) << r.name_en << ": " << lines[i];
    }
    // Both languages carry the same figures.
    EXPECT_EQ(figures(r.info_en), figures(r.info_de)) << r.name_en;
  }
  // The form check itself tells good lines from bad ones.
  EXPECT_TRUE(lineForm("Gravity: 0.38 g", 3, false));
  EXPECT_FALSE(lineForm("Gravity: 0,38 g", 3, false));
  EXPECT_FALSE(lineForm("Gravity:0.38 g", 3, false));
  EXPECT_TRUE(lineForm("Oberflächentemperatur: -173 bis 427 °C", 7, true));
  EXPECT_FALSE(lineForm("Oberflächentemperatur: -173 to 427 °C", 7, true));
}

TEST(PlanetData, TheFirstThreeBodiesAreAsGiven) {
  const PlanetData data;
  const PlanetRecord& sun = *data.get(1);
  const PlanetRecord& mercury = *data.get(2);
  const PlanetRecord& venus = *data.get(3);
  using Col = std::optional<Rgb>;
  using Op = std::optional<float>;
  // The cases refer into data, which must outlive them. Values are listed by position, and {}
  // stands for one the record leaves absent.
  struct Case { const PlanetRecord& r; const char* en; const char* de; const char* surface; int clouds; double orb;
                Rgb sun; Col cloud; Op cloudA, cloudShadowA; std::optional<engine::BlendMode> blend; Col shine, atmos;
                Op atmosA; Col rim; Op rimA, shadowA, coronaA; Col coronaC; bool glowing, corona; const char* sound; };
  const Case cases[] = {
      {sun, "THE SUN", "DIE SONNE", "gfx/planet_sun.jpg", 4, 0, {1, 0.9f, 0.7f}, Rgb{1, 0.6f, 0.4f}, 0.75f, 0.25f,
       engine::BlendMode::Add, Rgb{1, 0.8f, 0.5f}, Rgb{1, 0.3f, 0}, 0.5f, Rgb{1, 0.8f, 0.6f}, 1.0f, 0.2f, 0.75f,
       Rgb{1, 0.8f, 0.5f}, true, true, "rumble"},
      {mercury, "MERCURY", "MERKUR", "gfx/planet_mercury.jpg", 4, 88, {1, 0.9f, 0.7f}, Rgb{1, 0.5f, 0.2f}, 0.7f, 0.5f,
       engine::BlendMode::Add, Rgb{1, 1, 1}, Rgb{0.95f, 0.95f, 1}, 0.2f, Rgb{0, 0, 0.05f}, 0.75f, {}, {}, {}, false,
       false, ""},
      {venus, "VENUS", "VENUS", "gfx/planet_venus.jpg", 5, 225, {1, 0.9f, 0.7f}, Rgb{1, 0.9f, 0.7f}, 0.65f, {}, {},
       Rgb{1, 0.7f, 0.7f}, Rgb{1, 0.8f, 0.6f}, 0.3f, Rgb{0.2f, 0, 0}, 0.85f, {}, {}, {}, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.en);
    const PlanetRecord& r = c.r;
    EXPECT_EQ(r.name_en, c.en);
    EXPECT_EQ(r.name_de, c.de);
    EXPECT_EQ(r.surfaceTex, c.surface);
    EXPECT_EQ(r.cloudTex, "gfx/planet_clouds" + std::to_string(c.clouds) + ".jpg");
    EXPECT_EQ(r.cloudShadowTex, "gfx/planet_clouds" + std::to_string(c.clouds) + "_shadow.jpg");
    EXPECT_EQ(r.orbSpeed, c.orb);
    EXPECT_EQ(r.sunColor, c.sun);
    EXPECT_EQ(r.cloudColor, c.cloud);
    EXPECT_EQ(r.cloudAlpha, c.cloudA);
    EXPECT_EQ(r.cloudShadowAlpha, c.cloudShadowA);
    EXPECT_EQ(r.cloudBlend, c.blend);
    EXPECT_EQ(r.shineColor, c.shine);
    EXPECT_EQ(r.atmosColor, c.atmos);
    EXPECT_EQ(r.atmosAlpha, c.atmosA);
    EXPECT_EQ(r.rimColor, c.rim);
    EXPECT_EQ(r.rimAlpha, c.rimA);
    EXPECT_EQ(r.shadowAlpha, c.shadowA);
    EXPECT_EQ(r.coronaAlpha, c.coronaA);
    EXPECT_EQ(r.coronaColor, c.coronaC);
    EXPECT_EQ(r.glowing, c.glowing);
    EXPECT_EQ(r.corona, c.corona);
    EXPECT_FALSE(r.ring);
    EXPECT_EQ(r.sound, c.sound);
  }
  // Absent values resolve where they are used.
  EXPECT_FLOAT_EQ(venus.cloudShadowAlphaOr(), 0.4875f);
  EXPECT_EQ(venus.cloudBlendOr(), engine::BlendMode::Screen);
  EXPECT_FLOAT_EQ(mercury.cloudShadowAlphaOr(), 0.5f);
}

TEST(PlanetData, BodiesStandInOrbitalOrderWithTheMoonBesideTheEarth) {
  const PlanetData data;
  EXPECT_EQ(data.get(4)->name_en, "EARTH");
  EXPECT_EQ(data.get(5)->name_en, "THE MOON");
  EXPECT_EQ(data.get(5)->companionOf, 4);
  for (int n = 1; n <= data.count(); ++n)
    if (n != 5) { EXPECT_EQ(data.get(n)->companionOf, 0) << n; }
  EXPECT_TRUE(data.get(1)->glowing);

  // Orbits widen outward: every body that circles the Sun takes longer than the one before,
  // and its chart speed agrees with the period in its facts.
  double previous = 0;
  // Starts after the Sun, whose period is given as -- and holds no number to compare.
  for (int n = 2; n <= data.count(); ++n) {
    const PlanetRecord& r = *data.get(n);
    // atof stops at the unit, so what follows the label reads as a plain number of days.
    const double stated = std::atof(splitBar(r.info_en)[0].substr(std::string("Orbital Period: ").size()).c_str());
    // One percent of the stated period: 200 days would allow 2 either way.
    EXPECT_NEAR(r.orbSpeed, stated, stated * 0.01) << r.name_en;
    // Leaving previous untouched lets the body after the Moon be compared with the Earth.
    if (r.companionOf) continue;
    EXPECT_GT(r.orbSpeed, previous) << r.name_en;
    previous = r.orbSpeed;
  }
  // Starts false, so a table without SATURN fails as well.
  bool saturnRinged = false;
  for (const PlanetRecord& r : data.records())
    if (r.name_en == "SATURN") saturnRinged = r.ring;
  EXPECT_TRUE(saturnRinged);
  EXPECT_EQ(data.get(0), nullptr);
  EXPECT_EQ(data.get(data.count() + 1), nullptr);
}

TEST(PlanetData, StoringDefaultsFillsOnlyWhatIsAbsentAndIsStable) {
  PlanetData data;
  PlanetRecord& venus = *data.get(3);
  venus.storeDefaults();
  EXPECT_EQ(venus.shadowAlpha, 1.0f);
  EXPECT_EQ(venus.cloudColor, (Rgb{1, 0.9f, 0.7f}));  // given: kept
  PlanetRecord& mercury = *data.get(2);
  const PlanetRecord before = mercury;
  mercury.storeDefaults();
  EXPECT_EQ(mercury.rimColor, before.rimColor);
  EXPECT_EQ(mercury.shadowAlpha, 1.0f);
  const PlanetRecord once = mercury;
  mercury.storeDefaults();  // a second showing finds the same values
  EXPECT_EQ(mercury.shadowAlpha, once.shadowAlpha);
  EXPECT_EQ(mercury.cloudColor, once.cloudColor);

  PlanetRecord bare;
  bare.storeDefaults();
  EXPECT_EQ(bare.cloudColor, (Rgb{1, 1, 1}));
  EXPECT_EQ(bare.shineColor, (Rgb{1, 1, 1}));
  EXPECT_EQ(bare.atmosColor, (Rgb{1, 1, 1}));
  EXPECT_EQ(bare.rimColor, (Rgb{0, 0, 0}));
  EXPECT_FALSE(bare.atmosAlpha.has_value());  // applied where used, never stored
  EXPECT_FLOAT_EQ(bare.sphereAtmosAlpha(), 0.4f);
  EXPECT_FLOAT_EQ(bare.flatAtmosAlpha(), 0.6f);
  EXPECT_FLOAT_EQ(bare.sphereRimAlpha(), 0.85f);
  EXPECT_FLOAT_EQ(bare.flatRimAlpha(), 0.85f);
  // With both cloud opacities absent the shadow comes out at 0.675.
  EXPECT_FLOAT_EQ(bare.cloudShadowAlphaOr(), 0.9f * 0.75f);
  // Mercury's given values come out higher in the flat view: the atmosphere goes from 0.2 to 0.4
  // and the rim from 0.75 to 0.85.
  EXPECT_FLOAT_EQ(mercury.flatAtmosAlpha(), 0.4f);
  EXPECT_FLOAT_EQ(mercury.flatRimAlpha(), 0.85f);
}

TEST(PlanetData, LanguageChoosesTheGermanFieldsOnlyForDe) {
  const PlanetData data;
  const PlanetRecord& earth = *data.get(4);
  EXPECT_EQ(earth.name("de"), "ERDE");
  EXPECT_EQ(earth.info("de"), earth.info_de);
  for (const char* other : {"en", "fr", ""}) {
    EXPECT_EQ(earth.name(other), "EARTH");
    EXPECT_EQ(earth.info(other), earth.info_en);
  }
  EXPECT_EQ(splitBar(data.get(1)->info_de)[7], "Oberflächentemperatur: 5500 °C");
  EXPECT_EQ(splitBar(data.get(2)->info_en)[7], "Surface Temperature: -173 to 427 °C");
  EXPECT_EQ(splitBar(data.get(1)->info_en)[0], "Orbital Period: --");
}

}  // namespace
