#pragma once
// The settings file: the JSON of the options record passed through crypt(), one file per
// edition in the documents folder. Saves go through a temporary file and a rename, so an
// interrupted save leaves the previous file whole. Nothing the user made is replaced on a
// guess: a file that cannot be read is left alone, a damaged one is kept beside the new one.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/console.h"
#include "shell/options.h"

namespace shell {

class OptionsStore {
public:
  /// What loadTable found.
  enum class LoadStatus {
    Loaded,      ///< a settings record
    Missing,     ///< no file (the first start)
    Unreadable,  ///< a file the system will not let us read, or one we refuse (not a regular
                 ///< file, larger than kMaxFileBytes)
    Damaged      ///< a file that reads but does not decode to a settings record
  };

  /// Largest settings file read; the default record is well under 1 KB.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
  /// How many damaged files are kept beside the settings file (newest first: NAME.damaged,
  /// NAME.damaged.1, ...).
  static constexpr int kDamagedKept = 3;

  /// `documentsDir`: where the file lives by default. `freeEdition`: the edition flag (true in
  /// the ad-supported edition), which picks the default file name.
  OptionsStore(const engine::Console& console, std::filesystem::path documentsDir, bool freeEdition);

  /// "settings_free" in the free edition, "settings_pro" in the premium one.
  const std::string& defaultFileName() const { return defaultFileName_; }
  const std::filesystem::path& documentsDir() const { return documentsDir_; }
  const engine::Console& console() const { return console_; }

  /// Stores `options`; empty arguments mean the edition's file name and the documents folder.
  /// Answers false, writes "\nsaveTable(): FILE ERROR: " + the system's text and leaves any
  /// previous file as it was when a step fails; else writes "\nsaveTable(): OK".
  bool saveTable(const Options& options, const std::string& fileName = "",
                 const std::filesystem::path& dir = "") const;

  /// Reads the file back. Answers nothing, with "loadTable(): FILE ERROR: " + the reason,
  /// when it is missing, cannot be read or is refused, and with "loadTable(): DAMAGED: ..."
  /// when its content does not decode to a JSON object; else "loadTable(): OK". `status`, when
  /// given, tells which of these it was.
  std::optional<Options> loadTable(const std::string& fileName = "",
                                   const std::filesystem::path& dir = "",
                                   LoadStatus* status = nullptr) const;

  /// Moves the default file aside as NAME.damaged, shifting older damaged copies along and
  /// dropping the oldest beyond kDamagedKept. False when the folder does not allow it.
  bool keepDamaged() const;
  /// The name a damaged file is kept under by keepDamaged().
  std::string damagedFileName(int age = 0) const;

  /// Keeps saves of exactly `record` from replacing the default file (it holds the user's
  /// settings but cannot be read). The first save of a different record lifts the hold.
  void holdUntilChanged(const Options& record) const { held_ = record; }
  bool holding() const { return held_.has_value(); }

private:
  std::filesystem::path pathOf(const std::string& fileName, const std::filesystem::path& dir) const;

  /// Where the store's lines go; must outlive the store.
  const engine::Console& console_;
  /// Default folder of the file.
  std::filesystem::path documentsDir_;
  /// Default file name: "settings_free" or "settings_pro".
  std::string defaultFileName_;
  /// The record that must not be written over the unreadable file; none by default.
  mutable std::optional<Options> held_;
};

/// Start-up's use of the store: the stored record (fields of the wrong type reset to their
/// defaults), or the default one. The file is created where none exists and stored again
/// when it held a record; a damaged file is kept beside the new one; an unreadable file is
/// left untouched until the user changes a setting.
Options loadOrCreate(const OptionsStore& store);

}  // namespace shell
