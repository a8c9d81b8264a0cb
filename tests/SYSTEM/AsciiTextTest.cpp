// ASCII case folding and plain decimal numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CLASS/SYSTEM/AsciiText.h"

namespace qv {
namespace {

TEST(AsciiText, SameIgnoringCaseFoldsOnlyAsciiLetters) {
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {"System.INI", "system.ini", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"[", "{", false},                // 0x5B and 0x7B are no letters
      {"\x82\xA0", "\x82\xA0", true},   // a double-byte character
      {"\x82\x41", "\x82\x61", true},   // trail bytes in the letter range fold too
      {"\xC3\x80", "\xC3\xA0", false},  // À and à: bytes above 0x7F compare exactly
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

TEST(AsciiText, ParseDecimalTakesDigitsUpToTheLimit) {
  const struct {
    std::string text;
    uint32_t limit;
    bool ok;
    uint32_t value;
  } cases[] = {
      {"0", 10, true, 0},
      {"65535", 65535, true, 65535},
      {"65536", 65535, false, 7},
      {"0000000042", 100, true, 42},   // ten digits with leading zeros
      {"00000000042", 100, false, 7},  // eleven digits
      {"4294967295", UINT32_MAX, true, 4294967295u},
      {"4294967296", UINT32_MAX, false, 7},
      {"9999999999", UINT32_MAX, false, 7},
      {"", 10, false, 7},
      {"+1", 10, false, 7},
      {"-1", 10, false, 7},
      {" 1", 10, false, 7},
      {"1x", 10, false, 7},
  };
  for (const auto& c : cases) {
    uint32_t value = 7;
    EXPECT_EQ(ParseDecimal(c.text, c.limit, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text << ": untouched unless it succeeds";
  }
}

}  // namespace
}  // namespace qv
