#include "shell/crypt.h"

namespace shell {

std::string crypt(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Compare as unsigned bytes so UTF-8 lead and continuation bytes never look like letters.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') {
      c = static_cast<char>('a' + (b - 'a' + 13) % 26);
    } else if (b >= 'A' && b <= 'Z') {
      c = static_cast<char>('A' + (b - 'A' + 13) % 26);
    }
  }
  return out;
}

}  // namespace shell
