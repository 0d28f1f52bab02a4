/*
 * Holds the interface texts in one compile-time table and looks them up by key with a linear scan.
 * chooseLanguage reduces the platform's language to "de" or "en", and a Texts object built from
 * that picks the column its index operator reads. The static lookups need no object and share the
 * same scan.
 */
#include "shell/texts.h"

#include <array>

namespace shell {

namespace {

// Both languages sit in one row, so a key found for one is found for the other. The table's size
// is written out by hand: a row beyond it does not compile.
struct Entry {
  std::string_view key;
  std::string_view en;
  std::string_view de;
};

// The typos ("occured", "-tanks") are the app's own texts, kept as shipped.
constexpr std::array<Entry, 22> kTable{{
    {"APPNAME", "THE ORBITARIUM", "DAS ORBITARIUM"},
    {"ERROR", "An error occured:", "Aufgetretener Fehler:"},
    {"BACK", "Back", "Zurück"},
    {"CANCEL", "Cancel", "Abbrechen"},
    {"OKAY", "Okay", "Okay"},
    {"YES", "Yes", "Ja"},
    {"NO", "No", "Nein"},
    {"NOTIFY", "Note", "Hinweis"},
    {"CLOSE", "Close", "Schliessen"},
    {"NEXT", "Next", "Weiter"},
    {"QUIT", "Exit App", "Beenden"},
    {"QUIT_ASK", "Please spend a second to rate this app or give us some feedback -tanks. ",
     "Wir würden uns freuen wenn du dir eine Sekunde Zeit nimmst, um diese App zu bewerten "
     "oder ein kleines Feedback zu hinterlassen -danke!"},
    {"RATE", "Rate App", "Bewerten"},
    {"REMOVE_ADS", "Remove Ads", "Vollversion"},
    {"SETTINGS", "Settings", "Einstellungen"},
    {"VOLUME_MAIN", "Main Volume", "Gesamtlautstärke"},
    {"VOLUME_MUSIC", "Music Volume", "Musiklautstärke"},
    {"VOLUME_FX", "FX Volume", "Geräuschlautstärke"},
    {"SHOW_INFO", "Show Planet Info Text", "Zeige Planeten-Infotext"},
    {"SHOW_ASTEROIDS", "Create Random Asteroids", "Erzeuge zufällige Asteroiden"},
    {"SHOW_OVERLAYS", "Additional BG Overlays", "Zusätzliche Hintergrundeffekte"},
    {"SHOW_STATUSBAR", "Allow Android Infobar", "Erlaube Android Infobar"},
}};

// Copies the key column at compile time, giving keys() contiguous storage to hand out as a span
// that stays valid for the whole run.
constexpr std::array<std::string_view, kTable.size()> kKeys = [] {
  std::array<std::string_view, kTable.size()> keys{};
  for (std::size_t i = 0; i < kTable.size(); ++i) keys[i] = kTable[i].key;
  return keys;
}();

const Entry* find(std::string_view key) {
  for (const Entry& e : kTable) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

}  // namespace

// "DE-at" is cut to "DE" and lowered to "de"; an empty value stays empty and ends as "en". Only
// ASCII letters are lowered, independent of the locale.
std::string chooseLanguage(std::string_view preferred) {
  std::string head(preferred.substr(0, 2));
  for (char& c : head) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return head == "de" ? "de" : "en";
}

Texts::Texts(std::string_view lang) : lang_(lang == "de" ? "de" : "en") {}

std::string Texts::operator[](std::string_view key) const {
  const Entry* e = find(key);
  if (!e) return std::string(key);
  return std::string(lang_ == "de" ? e->de : e->en);
}

bool Texts::has(std::string_view key) { return find(key) != nullptr; }

std::span<const std::string_view> Texts::keys() { return kKeys; }

// The returned view points at a string literal, so it never dangles.
std::string_view Texts::lookup(std::string_view key, bool german) {
  const Entry* e = find(key);
  if (!e) return {};
  return german ? e->de : e->en;
}

}  // namespace shell
