/*
 * Checks that crypt() moves each ASCII letter 13 places within its own case and passes other bytes
 * through. As 13 is half of 26, a second call restores the input, so one function serves both
 * directions.
 */
#include "shell/crypt.h"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

TEST(Crypt, RotatesLettersWithinTheirCaseAndCopiesEverythingElse) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"abc", "nop"},
      {"Zz", "Mm"},
      {"NOPnop", "ABCabc"},
      {"abcdefghijklmnopqrstuvwxyz", "nopqrstuvwxyzabcdefghijklm"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "NOPQRSTUVWXYZABCDEFGHIJKLM"},
      {"", ""},
      {"0123456789 {}[]:,.\"-+\t\n", "0123456789 {}[]:,.\"-+\t\n"},
      {"@[`{", "@[`{"},  // the bytes either side of each alphabet
      {"{\"showInfo\":true}", "{\"fubjVasb\":gehr}"},
  };
  for (const Case& c : cases) EXPECT_EQ(crypt(c.in), c.out) << "input: " << c.in;
}

TEST(Crypt, LeavesBytesAbove127AloneAndIsItsOwnInverse) {
  std::string all;
  // Holds each byte value at the index equal to it, so a changed byte shows by its position.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string once = crypt(all);
  for (int b = 128; b < 256; ++b) EXPECT_EQ(static_cast<unsigned char>(once[b]), b);
  EXPECT_EQ(crypt(once), all);

  const std::string german = "Gesamtlautst\xC3\xA4rke";  // UTF-8 stays valid UTF-8
  // The literal is split because "e" is a hex digit and would otherwise be read as part of the
  // \xA4 escape.
  EXPECT_EQ(crypt(german), "Trfnzgynhgfg\xC3\xA4" "exr");
  EXPECT_EQ(crypt(crypt(german)), german);
}

}  // namespace
}  // namespace shell
