#pragma once
// The interface texts by key, English or German, fixed for the whole run.
#include <span>
#include <string>
#include <string_view>

namespace shell {

/// The language of the run from the platform's preferred language: lower-cased, its first two
/// characters; "de" when those are "de", else "en" (an empty value included).
std::string chooseLanguage(std::string_view preferred);

class Texts {
public:
  /// `lang`: "de" picks the German table, any other value the English one.
  explicit Texts(std::string_view lang);

  /// "de" or "en": the table in use.
  const std::string& lang() const { return lang_; }

  /// The text under `key` (UTF-8). An unknown key answers the key itself, so a missing text
  /// shows up on screen as its key instead of as nothing.
  std::string operator[](std::string_view key) const;
  /// True when both tables have `key`.
  static bool has(std::string_view key);
  /// Every key, in table order (both tables have the same ones).
  static std::span<const std::string_view> keys();

  /// The text of `key` in a given table, without the fallback; empty for an unknown key.
  static std::string_view lookup(std::string_view key, bool german);

private:
  /// "de" or "en"; fixed at construction.
  std::string lang_;
};

}  // namespace shell
