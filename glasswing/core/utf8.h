#pragma once
// UTF-8 helpers. Texts are byte strings; a character is one lead byte (0–127 or 194–244)
// followed by any number of continuation bytes (128–191). Bytes that can begin no
// character (a stray continuation, 192, 193, 245–255) are skipped by every walk.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace glasswing {

/// Number of characters: the count of bytes outside 128–193. Note that this counts the
/// bytes 245–255 although walks skip them; the input field relies on the count as it is.
int utf8len(std::string_view text);

/// One character of a walk: its 1-based index, its bytes and its 1-based byte position.
struct Utf8Char {
  int index = 0;
  std::string ch;
  int pos = 0;
};

/// Calls fn once per character, in order.
void utf8map(std::string_view text, const std::function<void(int index, const std::string& ch, int pos)>& fn);

/// Iterator over the characters of a text (a range: `for (const Utf8Char& c : utf8iter(s))`).
class Utf8Range {
public:
  explicit Utf8Range(std::string_view text) : text_(text) {}
  class iterator {
  public:
    iterator(std::string_view text, size_t at, int index);
    const Utf8Char& operator*() const { return cur_; }
    const Utf8Char* operator->() const { return &cur_; }
    iterator& operator++();
    bool operator==(const iterator& o) const { return at_ == o.at_; }
    bool operator!=(const iterator& o) const { return at_ != o.at_; }

  private:
    void load();
    std::string_view text_;
    size_t at_, next_ = 0;
    Utf8Char cur_;
  };
  iterator begin() const { return iterator(text_, 0, 1); }
  iterator end() const { return iterator(text_, text_.size(), 0); }

private:
  std::string_view text_;
};
inline Utf8Range utf8iter(std::string_view text) { return Utf8Range(text); }

/// The n-th character (1-based) and its byte position; nothing beyond the end.
std::optional<Utf8Char> utf8at(std::string_view text, int n);

/// From the first occurrence of `start` to the end of the first occurrence of `end` (or to
/// the end of the text when `end` is not given); "" when a marker is missing. Both
/// searches begin at the first byte.
std::string utf8sub(std::string_view text, std::string_view start, std::optional<std::string_view> end = std::nullopt);

/// Lower-case form of one character: ASCII capitals and the Latin-1 capitals U+00C0–U+00DE
/// (U+00D7 included, as the keyboard's table has it) and U+0178.
std::string utf8lower(std::string_view ch);

}  // namespace glasswing
