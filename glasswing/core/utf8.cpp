/*
 * Walks byte strings character by character and offers counting, lookup, cutting and lower-casing
 * on top. nextChar finds the bounds of a character, the iterator steps with it, and utf8map and
 * utf8at run on that iterator. The iterator keeps a view, so the text must outlive the walk.
 */
#include "glasswing/core/utf8.h"

#include <array>
#include <utility>

namespace glasswing {

namespace {

bool isLead(unsigned char b) { return b <= 127 || (b >= 194 && b <= 244); }
bool isCont(unsigned char b) { return b >= 128 && b <= 191; }

// Finds the character starting at or after `from`; returns {start, end} or {n, n}.
std::pair<size_t, size_t> nextChar(std::string_view s, size_t from) {
  size_t i = from;
  while (i < s.size() && !isLead(static_cast<unsigned char>(s[i]))) ++i;
  if (i >= s.size()) return {s.size(), s.size()};
  // The three bytes of "€" at offset 0 give {0, 3}. The lead byte's announced length is not
  // compared with the continuation bytes found.
  size_t j = i + 1;
  while (j < s.size() && isCont(static_cast<unsigned char>(s[j]))) ++j;
  return {i, j};
}

// Latin-1 capitals À..Þ and Ÿ with their lower-case forms, as UTF-8.
const std::array<std::pair<std::string, std::string>, 32>& lowerTable() {
  static const auto table = [] {
    std::array<std::pair<std::string, std::string>, 32> t;
    auto enc = [](char32_t cp) {
      std::string s;
      // The two-byte form covers U+0080 to U+07FF, enough for this table: U+00C0 becomes C3 80.
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
      return s;
    };
    for (char32_t cp = 0xC0; cp <= 0xDE; ++cp) t[cp - 0xC0] = {enc(cp), enc(cp + 0x20)};
    // Ÿ does not follow the +0x20 rule, so it takes the last slot, after the 31 entries of the
    // loop.
    t[31] = {enc(0x178), enc(0xFF)};
    return t;
  }();
  return table;
}

}  // namespace

int utf8len(std::string_view text) {
  int n = 0;
  for (unsigned char b : text)
    if (b < 128 || b > 193) ++n;
  return n;
}

void utf8map(std::string_view text, const std::function<void(int, const std::string&, int)>& fn) {
  for (const Utf8Char& c : utf8iter(text)) fn(c.index, c.ch, c.pos);
}

// Index 0 marks the end iterator, which loads nothing.
Utf8Range::iterator::iterator(std::string_view text, size_t at, int index) : text_(text), at_(at) {
  cur_.index = index;
  if (index > 0) load();
}

void Utf8Range::iterator::load() {
  auto [s, e] = nextChar(text_, at_);
  // Moving `at_` past skipped bytes lets a tail without characters land on the text's size, where
  // it equals end().
  at_ = s;
  next_ = e;
  if (s < text_.size()) {
    cur_.ch.assign(text_.substr(s, e - s));
    cur_.pos = static_cast<int>(s) + 1;
  }
}

Utf8Range::iterator& Utf8Range::iterator::operator++() {
  at_ = next_;
  ++cur_.index;
  load();
  return *this;
}

std::optional<Utf8Char> utf8at(std::string_view text, int n) {
  if (n < 1) return std::nullopt;
  for (const Utf8Char& c : utf8iter(text))
    if (c.index == n) return c;
  return std::nullopt;
}

std::string utf8sub(std::string_view text, std::string_view start, std::optional<std::string_view> end) {
  const size_t a = text.find(start);
  if (a == std::string_view::npos) return "";
  if (!end) return std::string(text.substr(a));
  // With "a[b]c" and the markers "[" and "]", a is 1 and stop is 4, giving "[b]". If the end
  // marker finishes before the start, as in "]x[", the result is empty.
  const size_t b = text.find(*end);
  if (b == std::string_view::npos) return "";
  const size_t stop = b + end->size();
  if (stop <= a) return "";
  return std::string(text.substr(a, stop - a));
}

std::string utf8lower(std::string_view ch) {
  std::string ascii(ch);
  for (char& c : ascii)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Only a text that the ASCII step left alone is looked up, and it must match an entry whole: "É"
  // is found, "ÉA" is not.
  if (ascii == ch) {
    for (const auto& [upper, lower] : lowerTable())
      if (upper == ch) return lower;
  }
  return ascii;
}

}  // namespace glasswing
