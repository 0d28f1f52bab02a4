/*
 * Checks how a locale name is reduced to "de" or "en", and how the text tables answer for known
 * keys, unknown keys and unknown languages.
 */
#include "shell/texts.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(Texts, LanguageIsGermanOnlyForDe) {
  // Matching is by the first two letters, ignoring case: "deu" counts as German, while "d" is too
  // short and "xde" has the letters in the wrong place.
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de"}, {"DE", "de"}, {"de_AT", "de"}, {"De-CH", "de"}, {"deu", "de"},
      {"en", "en"}, {"en_US", "en"}, {"fr", "en"}, {"", "en"},     {"d", "en"},
      {"xde", "en"}, {"C", "en"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(chooseLanguage(in), out) << "input: " << in;
}

TEST(Texts, EveryKeyHasTextInBothTables) {
  ASSERT_EQ(Texts::keys().size(), 22u);
  const Texts en("en");
  const Texts de("de");
  int differing = 0;
  for (std::string_view key : Texts::keys()) {
    SCOPED_TRACE(std::string(key));
    EXPECT_TRUE(Texts::has(key));
    EXPECT_FALSE(Texts::lookup(key, false).empty());
    EXPECT_FALSE(Texts::lookup(key, true).empty());
    EXPECT_EQ(en[key], Texts::lookup(key, false));
    EXPECT_EQ(de[key], Texts::lookup(key, true));
    if (en[key] != de[key]) ++differing;
  }
  // A new key changes both this count and the 22 above, unless its two texts are equal.
  EXPECT_EQ(differing, 21);  // only OKAY reads the same in both
}

TEST(Texts, TablePicksByLanguageWithEnglishForAnythingElse) {
  const Texts de("de");
  EXPECT_EQ(de.lang(), "de");
  EXPECT_EQ(de["QUIT"] + "?", "Beenden?");
  // The literal is split because a hex escape would otherwise take the following "c" as another
  // digit.
  EXPECT_EQ(de["BACK"], "Zur\xC3\xBC" "ck");
  EXPECT_EQ(de["VOLUME_FX"], "Ger\xC3\xA4uschlautst\xC3\xA4rke");

  // "DE" falls back to English here, unlike in chooseLanguage: the constructor matches the exact
  // lower-case code.
  for (const char* lang : {"en", "fr", "", "DE"}) {
    const Texts t(lang);
    EXPECT_EQ(t.lang(), "en") << lang;
    EXPECT_EQ(t["QUIT"] + "?", "Exit App?");
  }
  const Texts en("en");
  EXPECT_EQ(en["QUIT_ASK"],
            "Please spend a second to rate this app or give us some feedback -tanks. ");
  EXPECT_EQ(en["REMOVE_ADS"], "Remove Ads");
}

TEST(Texts, UnknownKeyAnswersTheKeyItself) {
  const Texts en("en");
  EXPECT_FALSE(Texts::has("NO_SUCH_KEY"));
  EXPECT_EQ(en["NO_SUCH_KEY"], "NO_SUCH_KEY");
  EXPECT_EQ(en["quit"], "quit");  // keys are case-sensitive
  EXPECT_TRUE(Texts::lookup("NO_SUCH_KEY", true).empty());
}

}  // namespace
}  // namespace shell
