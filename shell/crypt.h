#pragma once
// The letter rotation the settings file is stored through.
#include <string>
#include <string_view>

namespace shell {

/// ROT13: every ASCII letter moves 13 places within its own case, wrapping at the end of the
/// alphabet; every other byte (digits, punctuation, blanks, bytes above 127) is copied as is.
/// Its own inverse, so the same call encodes before writing and decodes after reading.
std::string crypt(std::string_view text);

}  // namespace shell
