#pragma once
// The settings file: the JSON of the options record passed through crypt(), one file per
// edition in the documents folder. Saves go through a temporary file and a rename, so an
// interrupted save leaves the previous file whole.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/system/console.h"
#include "shell/options.h"

namespace shell {

class OptionsStore {
public:
  /// `documentsDir`: where the file lives by default. `freeEdition`: the edition flag (true in
  /// the ad-supported edition), which picks the default file name.
  OptionsStore(const engine::Console& console, std::filesystem::path documentsDir, bool freeEdition);

  /// "settings_free" in the free edition, "settings_pro" in the premium one.
  const std::string& defaultFileName() const { return defaultFileName_; }
  const std::filesystem::path& documentsDir() const { return documentsDir_; }

  /// Stores `options`; empty arguments mean the edition's file name and the documents folder.
  /// Answers false, writes "\nsaveTable(): FILE ERROR: " + the system's text and leaves any
  /// previous file as it was when a step fails; else writes "\nsaveTable(): OK".
  bool saveTable(const Options& options, const std::string& fileName = "",
                 const std::filesystem::path& dir = "") const;

  /// Reads the file back. Answers nothing, with "loadTable(): FILE ERROR: " + the system's
  /// text, when it cannot be opened. A file that opens is reported "loadTable(): OK" even when
  /// its content does not decode to a JSON object, which also answers nothing.
  std::optional<Options> loadTable(const std::string& fileName = "",
                                   const std::filesystem::path& dir = "") const;

private:
  std::filesystem::path pathOf(const std::string& fileName, const std::filesystem::path& dir) const;

  /// Where the store's lines go; must outlive the store.
  const engine::Console& console_;
  /// Default folder of the file.
  std::filesystem::path documentsDir_;
  /// Default file name: "settings_free" or "settings_pro".
  std::string defaultFileName_;
};

/// Start-up's use of the store: the stored record, or the default one when there is none,
/// stored again at once either way so the next start finds a file.
Options loadOrCreate(const OptionsStore& store);

}  // namespace shell
