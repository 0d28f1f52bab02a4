#pragma once
// The run's log: every console line and every uncaught error, kept in memory and mirrored to
// "log.txt" in the documents folder. The file always holds this run's log only; after the
// first entry replaces the previous run's file, later entries are appended to it.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/system/console.h"

namespace shell {

class Log {
public:
  /// Wall-clock source for the entries' date and time (seconds since the epoch); the seam
  /// tests fix. Default: the system's time.
  using Now = std::function<std::time_t()>;

  /// `appName` and `version` as the platform reports them; they open the log text.
  Log(std::filesystem::path documentsDir, std::string_view appName, std::string_view version,
      Now now = {});
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  /// The log text of this run: app name, a blank, version, then every entry.
  const std::string& logTxt() const { return logTxt_; }
  /// Full path of the log file: documents folder + "log.txt".
  const std::filesystem::path& filePath() const { return path_; }

  /// Adds a message entry and writes it to the file.
  void log(std::string_view message);
  /// Adds a runtime error entry (message and the several lines of its stack trace).
  void logError(std::string_view message, std::string_view stackTrace);

  /// Routes the console through the log: each line still reaches the terminal through
  /// Console::printRaw and becomes one message entry. The hook is taken back when the log
  /// goes away, so the console never calls into a dead log; the console must outlive it.
  void installPrintHook(engine::Console& console);

private:
  std::string prefix() const;
  void append(std::string entry);
  void writeFile();

  /// Documents folder + "log.txt"; fixed at construction.
  std::filesystem::path path_;
  /// Time source of the entry prefixes; never empty.
  Now now_;
  /// Everything logged this run; grows for the whole run.
  std::string logTxt_;
  /// Bytes of logTxt_ known to be in the file; npos until the file has been written whole
  /// in this run (and again after a failed write).
  std::size_t written_ = std::string::npos;
  /// The console whose hook is ours, or null; default null.
  engine::Console* hooked_ = nullptr;
  /// The hook it had before ours, given back when this log goes away.
  engine::Console::Hook previousHook_;
};

namespace detail {

template <class T>
void appendText(std::string& out, const T& value) {
  using V = std::decay_t<T>;
  if constexpr (std::is_same_v<V, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_floating_point_v<V>) {
    // As the platform writes numbers: whole values without a fraction, else 14 digits.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", static_cast<double>(value));
    out += buf;
  } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, char>) {
    out += std::to_string(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(value);
  } else {
    std::ostringstream s;
    s << value;
    out += s.str();
  }
}

}  // namespace detail

/// Joins the arguments with tabs, each converted to text, into one console line (so one log
/// entry once the hook is installed): print(console, "zoom", 1.5) writes "zoom\t1.5".
template <class First, class... Rest>
void print(const engine::Console& console, const First& first, const Rest&... rest) {
  std::string line;
  detail::appendText(line, first);
  ((line += '\t', detail::appendText(line, rest)), ...);
  console.print(line);
}

}  // namespace shell
