// UTF-8 helpers: the documented cases as a table, and the character walk checked against an
// independent, standard decoder on random byte strings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "glasswing/core/utf8.h"

namespace glasswing {
namespace {

// Character indexes and byte positions both count from 1, and a lookup outside the text answers
// empty instead of failing.
TEST(Utf8, LengthAtSubLower) {
  EXPECT_EQ(utf8len("Größe"), 5);
  EXPECT_EQ(utf8len(""), 0);
  // A default string_view has a null data pointer, so the count must rely on the size and not read
  // the pointer.
  EXPECT_EQ(utf8len(std::string_view()), 0);

  // Ö takes bytes 1 and 2, so the second character, k, begins at byte 3: index and position part
  // ways after the first non-ASCII character.
  auto c = utf8at("Ökö", 2);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->ch, "k");
  EXPECT_EQ(c->pos, 3);
  EXPECT_FALSE(utf8at("Ökö", 4));
  EXPECT_FALSE(utf8at("Ökö", 0));

  struct SubCase { const char* text; const char* start; std::optional<std::string_view> end; const char* want; };
  // The result runs from the first start marker through the end marker, both included. Without an
  // end marker it runs to the end of the text, while a start or end marker that is not found gives
  // an empty result.
  const SubCase subs[] = {
      {"hello world", "lo", "wor", "lo wor"},
      {"hello world", "xyz", std::nullopt, ""},
      {"hello world", "lo", std::nullopt, "lo world"},
      {"hello world", "lo", "xyz", ""},
      {"hello world", "wor", "he", ""},     // the end marker is searched from the start too
      {"a.b.c", "b", ".", ""},              // first "." ends before "b"
      {"Grüße aus Köln", "ü", "K", "üße aus K"},
  };
  for (const auto& s : subs) EXPECT_EQ(utf8sub(s.text, s.start, s.end), s.want) << s.text << " / " << s.start;

  struct LowerCase { const char* in; const char* want; };
  // In Latin-1 most capitals lie 0x20 below their small letters: À is U+00C0 and à is U+00E0. The
  // × and ÷ signs follow the same offset (U+00D7, U+00F7) and are mapped too. ß must stay, since
  // U+00DF plus 0x20 would give ÿ, and Ÿ (U+0178) needs a case of its own to reach U+00FF.
  const LowerCase lowers[] = {{"É", "é"}, {"A", "a"}, {"ß", "ß"}, {"1", "1"}, {"×", "÷"},
                              {"Ÿ", "ÿ"}, {"À", "à"}, {"Þ", "þ"}, {"é", "é"}, {"Z", "z"}};
  for (const auto& l : lowers) EXPECT_EQ(utf8lower(l.in), l.want) << l.in;
}

TEST(Utf8, MapAndIterGiveIndexCharacterAndBytePosition) {
  std::vector<std::tuple<int, std::string, int>> got;
  // Ö takes two bytes and € three, so the positions go 1, 2, 4, 7 while the index goes up by one.
  utf8map("aÖ€x", [&](int i, const std::string& ch, int pos) { got.emplace_back(i, ch, pos); });
  const std::vector<std::tuple<int, std::string, int>> want = {{1, "a", 1}, {2, "Ö", 2}, {3, "€", 4}, {4, "x", 7}};
  EXPECT_EQ(got, want);
  int n = 0;
  for (const Utf8Char& c : utf8iter("aÖ€x")) EXPECT_EQ(std::get<1>(want[static_cast<size_t>(n++)]), c.ch);
  // The final count catches a walk that stops early, which the comparisons inside the loop would
  // not notice.
  EXPECT_EQ(n, 4);
}

// The literal is split after \x80 and \xC0 because a hex escape takes in every hex digit that
// follows, and a and b are hex digits.
TEST(Utf8, WalksSkipBytesThatBeginNoCharacter) {
  // stray continuation, 0xC0, 0xFF: skipped; the count rule counts 0xFF (a byte above 193)
  const std::string s = "\x80" "a\xC0" "b\xFF";
  std::string chars;
  for (const Utf8Char& c : utf8iter(s)) chars += "[" + c.ch + "]";
  EXPECT_EQ(chars, "[a][b]");
  // 0x80 and 0xC0 are 128 and 192, inside the range 128 to 193 that the count leaves out, so a, b
  // and 0xFF make three although the walk yields only two characters.
  EXPECT_EQ(utf8len(s), 3);
}

// --- property: against a standard decoder ----------------------------------------------------

// Standard UTF-8 decoding (no overlongs, no surrogates, at most U+10FFFF): the characters as
// byte strings, or false when the text is not valid UTF-8.
bool standardDecode(const std::string& s, std::vector<std::string>& out, std::vector<int>& pos) {
  // Both outputs are rebuilt on each call. After a false return they hold the characters read
  // before the fault, so callers use them only when the result is true.
  out.clear();
  pos.clear();
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n;
    // min is the smallest code point that needs this many bytes. It exposes overlong forms: 0xC0
    // 0x80 decodes to 0, which is below 0x80.
    char32_t cp, min;
    // n is the number of continuation bytes, not the full length. A continuation byte in lead
    // position matches none of the masks and ends in the false branch.
    if (b < 0x80) { n = 0; cp = b; min = 0; }
    else if ((b & 0xE0) == 0xC0) { n = 1; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { n = 2; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { n = 3; cp = b & 0x07; min = 0x10000; }
    else return false;
    // The last byte needed is at i + n. For a three-byte character with only two bytes left, 0 + 2
    // >= 2 holds and the text is rejected before the loop reads past the end.
    if (i + static_cast<size_t>(n) >= s.size()) return false;  // truncated
    for (int k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. For € (E2 82 AC) cp goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(s.substr(i, static_cast<size_t>(n) + 1));
    // Positions are stored one-based so that they compare directly with Utf8Char::pos.
    pos.push_back(static_cast<int>(i) + 1);
    i += static_cast<size_t>(n) + 1;
  }
  return true;
}

// The inverse of standardDecode for one code point. It does not check for surrogates or values
// above U+10FFFF, so the caller must keep those out. U+20AC becomes E2 82 AC.
std::string encode(char32_t cp) {
  std::string s;
  if (cp < 0x80) s += static_cast<char>(cp);
  else if (cp < 0x800) { s += static_cast<char>(0xC0 | (cp >> 6)); s += static_cast<char>(0x80 | (cp & 0x3F)); }
  else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// chars and pos run in parallel, one entry per character. A failed ASSERT leaves only this helper,
// so the calling test goes on with its next round.
void expectWalkMatches(const std::string& s, const std::vector<std::string>& chars, const std::vector<int>& pos) {
  ASSERT_EQ(utf8len(s), static_cast<int>(chars.size()));
  size_t k = 0;
  for (const Utf8Char& c : utf8iter(s)) {
    // Stops before chars[k] and pos[k] would be read out of range if the walk yields too many
    // characters.
    ASSERT_LT(k, chars.size());
    EXPECT_EQ(c.index, static_cast<int>(k) + 1);
    EXPECT_EQ(c.ch, chars[k]);
    EXPECT_EQ(c.pos, pos[k]);
    ++k;
  }
  EXPECT_EQ(k, chars.size());
  // back() needs at least one character; for an empty text only the lookup one past the end, at
  // index 1, is checked.
  if (!chars.empty()) {
    auto last = utf8at(s, static_cast<int>(chars.size()));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->ch, chars.back());
  }
  EXPECT_FALSE(utf8at(s, static_cast<int>(chars.size()) + 1));
}

// The fixed seed repeats the same engine sequence on each run, so a failing round can be
// reproduced.
TEST(Utf8Property, ValidTextsWalkAsTheStandardDecoderReadsThem) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> len(0, 24), plane(0, 3);
  for (int round = 0; round < 2000; ++round) {
    std::string s;
    const int n = len(rng);
    for (int i = 0; i < n; ++i) {
      char32_t cp;
      // The encoded length is drawn first, then a code point within it. A single draw over the
      // whole range would give four-byte characters about 94 percent of the time.
      switch (plane(rng)) {
        case 0: cp = std::uniform_int_distribution<char32_t>(0, 0x7F)(rng); break;
        case 1: cp = std::uniform_int_distribution<char32_t>(0x80, 0x7FF)(rng); break;
        case 2: cp = std::uniform_int_distribution<char32_t>(0x800, 0xFFFF)(rng); break;
        default: cp = std::uniform_int_distribution<char32_t>(0x10000, 0x10FFFF)(rng); break;
      }
      // Only the three-byte range can yield a surrogate. standardDecode rejects those, so one left
      // in would fail the ASSERT below.
      if (cp >= 0xD800 && cp <= 0xDFFF) cp = 'x';
      s += encode(cp);
    }
    std::vector<std::string> chars;
    std::vector<int> pos;
    ASSERT_TRUE(standardDecode(s, chars, pos));
    expectWalkMatches(s, chars, pos);
  }
}

TEST(Utf8Property, RandomBytesWalkIntoWellFormedPiecesAndAgreeWhenValid) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> len(0, 16), byte(0, 255);
  int valid = 0, invalid = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    const int n = len(rng);
    for (int i = 0; i < n; ++i) s += static_cast<char>(byte(rng));
    std::vector<std::string> chars;
    std::vector<int> pos;
    if (standardDecode(s, chars, pos)) {
      ++valid;
      expectWalkMatches(s, chars, pos);
      continue;
    }
    ++invalid;
    // Whatever the bytes, every piece is a lead byte and its continuation bytes, pieces lie
    // at their byte positions in order without overlap, and only bytes that begin no
    // character are left out.
    std::string skipped;
    // next is the first byte not yet accounted for, as a zero-based offset. Bytes between it and
    // the next piece were passed over by the walk and are gathered in skipped.
    size_t next = 0;
    for (const Utf8Char& c : utf8iter(s)) {
      const size_t at = static_cast<size_t>(c.pos - 1);
      ASSERT_GE(at, next);
      for (size_t k = next; k < at; ++k) skipped += s[k];
      ASSERT_EQ(s.compare(at, c.ch.size(), c.ch), 0);
      const auto lead = static_cast<unsigned char>(c.ch[0]);
      // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above would exceed U+10FFFF,
      // so none of them may lead a piece.
      EXPECT_TRUE(lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4)) << int(lead);
      for (size_t k = 1; k < c.ch.size(); ++k) EXPECT_EQ(static_cast<unsigned char>(c.ch[k]) & 0xC0, 0x80);
      // A piece must take in all the continuation bytes that follow it, even more than its lead
      // calls for: 0x41 0x80 has to come out as one piece.
      if (at + c.ch.size() < s.size()) {
        EXPECT_NE(static_cast<unsigned char>(s[at + c.ch.size()]) & 0xC0, 0x80);
      }
      next = at + c.ch.size();
    }
    for (size_t k = next; k < s.size(); ++k) skipped += s[k];
    for (unsigned char b : skipped) EXPECT_TRUE(b >= 0x80 && !(b >= 0xC2 && b <= 0xF4)) << int(b);
    int counted = 0;
    // The count looks at single bytes only. 0xF5 to 0xFF are counted although the walk skips them,
    // so the length can exceed the number of pieces.
    for (unsigned char b : s) counted += (b < 128 || b > 193) ? 1 : 0;
    EXPECT_EQ(utf8len(s), counted);
  }
  // These bounds make sure that both branches really ran. Empty strings alone, about one in 17 of
  // the 20000 rounds, supply well over 100 valid texts.
  EXPECT_GT(valid, 100);
  EXPECT_GT(invalid, 1000);
}

}  // namespace
}  // namespace glasswing
