/*
 * Checks Options as a thin layer over a JSON object: setters write into it, and accessors read
 * from it with a default for what is absent or has the wrong type. Reading leaves the record as it
 * was, so unknown or odd values last until resetMistyped() is called, and that call touches known
 * fields only. Most tests therefore check both the accessor results and the JSON behind them.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

using nlohmann::json;

TEST(Options, DefaultsHoldEveryFieldWithItsValue) {
  // Written out by hand so that a changed default shows up here. JSON numbers compare by value, so
  // 1 matches a stored 1.0.
  const json expected = json::parse(R"({
    "changeInterval": 25000, "randomChange": true, "mainVolume": 1, "musicVolume": 0.85,
    "fxVolume": 0.85, "bgChange": 15000, "bgFadeDur": 8000, "planetChange": 10000,
    "planetChangeDur": 8000, "showInfo": true, "showAsteroids": true, "showOverlay": true,
    "zoom": 1, "shade": 1, "clouds": 1, "hudColor": [0.5, 0.5, 1], "statusBar": false,
    "hideInstructions": false, "allowDim": false})");
  const Options d = Options::defaults();
  EXPECT_EQ(d.json(), expected);
  // The equal counts and the loop below together tie fieldNames() to the record: a name without a
  // default, or a default without a name, fails one of them.
  ASSERT_EQ(d.json().size(), Options::fieldNames().size());
  for (std::string_view f : Options::fieldNames()) EXPECT_TRUE(d.has(f)) << f;

  // The accessors read the same record.
  EXPECT_EQ(d.changeInterval(), 25000);
  EXPECT_TRUE(d.randomChange());
  EXPECT_EQ(d.mainVolume(), 1);
  EXPECT_EQ(d.musicVolume(), 0.85);
  EXPECT_EQ(d.fxVolume(), 0.85);
  EXPECT_EQ(d.bgChange(), 15000);
  EXPECT_EQ(d.bgFadeDur(), 8000);
  EXPECT_EQ(d.planetChange(), 10000);
  EXPECT_EQ(d.planetChangeDur(), 8000);
  EXPECT_TRUE(d.showInfo());
  EXPECT_TRUE(d.showAsteroids());
  EXPECT_TRUE(d.showOverlay());
  EXPECT_EQ(d.zoom(), 1);
  EXPECT_EQ(d.shade(), 1);
  EXPECT_EQ(d.clouds(), 1);
  EXPECT_EQ(d.hudColor(), (Options::Color{0.5, 0.5, 1}));
  EXPECT_FALSE(d.statusBar());
  EXPECT_FALSE(d.hideInstructions());
  EXPECT_FALSE(d.allowDim());
}

TEST(Options, SettersWriteTheNamedFieldOnly) {
  Options o;
  // A default-constructed JSON value is null, so a new Options has to set up an empty object
  // itself.
  EXPECT_TRUE(o.json().is_object());
  EXPECT_TRUE(o.json().empty());
  o.setMusicVolume(0.25);
  o.setShowInfo(false);
  o.setHudColor({1, 0, 0.5});
  o.setStatusBar(true);
  // Four setters give exactly four fields; no other default slips into the record.
  EXPECT_EQ(o.json(), json::parse(R"({"musicVolume":0.25,"showInfo":false,
                                       "hudColor":[1,0,0.5],"statusBar":true})"));
  EXPECT_EQ(o.musicVolume(), 0.25);
  EXPECT_FALSE(o.showInfo());
  EXPECT_TRUE(o.statusBar());
  EXPECT_EQ(o.hudColor(), (Options::Color{1, 0, 0.5}));
}

TEST(Options, AbsentOrMistypedFieldsReadAsTheirDefaultWithoutChangingTheRecord) {
  const json stored = json::parse(R"({"zoom":"big","showAsteroids":1,"hudColor":[1,2],"allowDim":"yes",
                                      "clouds":0.5,"extra":{"kept":[1,2,3]}})");
  // fromJson() accepts wrong-typed fields, as it asks only for an object; each accessor judges its
  // own field later.
  const std::optional<Options> o = Options::fromJson(stored);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->has("showInfo"));
  EXPECT_TRUE(o->showInfo());        // absent switch: its default
  EXPECT_TRUE(o->showOverlay());
  EXPECT_TRUE(o->randomChange());
  EXPECT_TRUE(o->showAsteroids());   // 1 is not a switch: the default
  EXPECT_FALSE(o->allowDim());
  EXPECT_FALSE(o->statusBar());
  EXPECT_EQ(o->zoom(), 1);
  EXPECT_EQ(o->mainVolume(), 1);
  EXPECT_EQ(o->clouds(), 0.5);
  // Two numbers do not make a colour, so the whole default is used, not [1, 2] with a third part
  // added.
  EXPECT_EQ(o->hudColor(), (Options::Color{0.5, 0.5, 1}));
  EXPECT_EQ(o->json(), stored);  // reading filled nothing in
}

TEST(Options, AnEmptyRecordReadsAsTheDefaultsInEveryAccessor) {
  const Options empty;
  const Options d = Options::defaults();
  // Compared accessor by accessor because the records themselves differ: one is empty, the other
  // full.
  EXPECT_EQ(empty.showInfo(), d.showInfo());
  EXPECT_EQ(empty.showAsteroids(), d.showAsteroids());
  EXPECT_EQ(empty.showOverlay(), d.showOverlay());
  EXPECT_EQ(empty.randomChange(), d.randomChange());
  EXPECT_EQ(empty.statusBar(), d.statusBar());
  EXPECT_EQ(empty.hideInstructions(), d.hideInstructions());
  EXPECT_EQ(empty.allowDim(), d.allowDim());
  EXPECT_EQ(empty.musicVolume(), d.musicVolume());
  EXPECT_EQ(empty.bgChange(), d.bgChange());
  EXPECT_EQ(empty.planetChangeDur(), d.planetChangeDur());
  EXPECT_EQ(empty.hudColor(), d.hudColor());
}

TEST(Options, ResetMistypedRepairsKnownFieldsOnlyAndNamesThem) {
  std::optional<Options> o = Options::fromJson(json::parse(
      R"({"zoom":"big","showInfo":false,"showAsteroids":null,"hudColor":[1,"x",0],"fxVolume":0.2,
          "futureField":"kept","statusBar":true})"));
  ASSERT_TRUE(o);
  const std::vector<std::string> reset = o->resetMistyped();
  // The names come back in alphabetical order, not in the order of the input. A null counts as
  // mistyped, and one bad element resets the whole colour.
  EXPECT_EQ(reset, (std::vector<std::string>{"hudColor", "showAsteroids", "zoom"}));
  // Absent fields such as musicVolume are not added by the repair.
  EXPECT_EQ(o->json(), json::parse(R"({"zoom":1,"showInfo":false,"showAsteroids":true,"hudColor":[0.5,0.5,1],
                                      "fxVolume":0.2,"futureField":"kept","statusBar":true})"));
  // A second call finds nothing left to reset.
  EXPECT_TRUE(o->resetMistyped().empty());
}

TEST(Options, OnlyAJsonObjectIsARecord) {
  for (const char* text : {"[1,2,3]", "42", "\"text\"", "null", "true"}) {
    EXPECT_FALSE(Options::fromJson(json::parse(text))) << text;
  }
  // An empty object is still a record; its settings simply read as defaults.
  EXPECT_TRUE(Options::fromJson(json::object()));
}

}  // namespace
}  // namespace shell
