#pragma once
// Small general helpers shared by every module: text splitting and formatting, rounding,
// file and geometry utilities, and the connectivity probe. Nothing here touches the display
// tree (see display_helpers.h for that).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/console.h"

namespace shell {

/// Splits text at every plain-text occurrence of separator. Empty pieces stay ("a||b|" gives
/// "a", "", "b", ""); an empty text gives one empty piece. Nothing for an empty separator.
std::optional<std::vector<std::string>> explode(std::string_view separator, std::string_view text);

/// A blank between groups of three in the leading run of digits (after an optional minus):
/// "1234567.891" → "1 234 567.891", "-1234" → "-1 234".
std::string separateThousands(std::string_view value);
/// The same for a number, written as the app writes numbers (up to 14 significant digits).
std::string separateThousands(double value);

/// Whether directory/name can be opened for reading. False when either part is empty.
/// The app passes its documents folder as the usual directory.
bool fileExists(const std::string& name, const std::string& directory);

/// Rounds to `places` decimals (negative: to tens, hundreds …), halves upwards:
/// 2.5 → 3, −2.5 → −2, −0.5 → 0.
double round(double x, int places = 0);

/// Direction from point 1 to point 2 in whole degrees 0..360: 0 along +x, 90 down the
/// screen; a direction just below 360 rounds to 360.
int getAngle(double x1, double y1, double x2, double y2);

/// Seconds (rounded halves up) as "MM:SS", minutes unlimited: 75 → "01:15", 6000 → "100:00".
std::string toMinSec(double seconds);

/// The connectivity probe: can a TCP connection to the probe host be opened right now?
class Connectivity {
public:
  Connectivity(std::string host, int port) : host(std::move(host)), port(port) {}

  std::string host;          ///< probe host, a build setting; numeric or a name
  int port = 80;             ///< TCP port, 1..65535
  double timeoutMs = 2000;   ///< limit of the whole attempt, wall-clock ms, > 0
  bool isOnline = false;     ///< outcome of the last probe; false before the first

  /// Blocks the calling thread for up to timeoutMs. Writes "wifiEnabled(): 1" or
  /// "wifiEnabled(): nil", stores the outcome in isOnline and answers it.
  bool wifiEnabled(const engine::Console& console);
};

}  // namespace shell
