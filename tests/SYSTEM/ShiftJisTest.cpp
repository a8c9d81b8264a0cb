// Shift-JIS (CP932) and UTF-8 conversion.
#include <gtest/gtest.h>

#include <string>

#include "CLASS/SYSTEM/Cp932Table.h"
#include "CLASS/SYSTEM/QVString.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {
namespace {

TEST(ShiftJis, ToUtf8) {
  const struct {
    std::string sjis, utf8;
  } cases[] = {
      {"abc\\~", "abc\\~"},
      {"\x82\xa0", "あ"},
      {"\x94\x77\x8c\x69.qvg", "背景.qvg"},
      {"\x95\x5c", "表"},      // second byte 0x5C
      {"\xb1\xdf", "ｱﾟ"},      // half-width katakana
      {"\x81\x40", "\u3000"},  // ideographic space
      {"\x87\x40", "①"},       // NEC special characters
      {"\xfa\x40", "ⅰ"},       // IBM extensions
      {"\xf0\x40", "\uE000"},  // user-defined area
      {"\x80\xa0\xfd", "\u0080\uF8F0\uF8F1"},
      {"\x85\x40", "\uFFFD"},     // an unassigned row
      {"\x82", "\uFFFD"},         // a lead byte at the end
      {"\x82\x20z", "\uFFFD z"},  // a lead byte before a byte that cannot follow it
      {"\x82\x7f", "\uFFFD\x7f"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
}

TEST(ShiftJis, ToSjis) {
  const struct {
    std::string utf8, sjis;
    bool ok;
  } cases[] = {
      {"plain", "plain", true},
      {"あア亜", "\x82\xa0\x83\x41\x88\x9f", true},
      {"表ソ予", "\x95\x5c\x83\x5c\x97\x5c", true},
      {"ｱ", "\xb1", true},
      {"≒", "\x81\xe0", true},  // also NEC 0x8790; the preferred code is the JIS one
      {"～", "\x81\x60", true},
      {"😀x", "?x", false},  // outside CP932
      {"é", "?", false},
      {"\xc3", "?", false},                 // truncated sequence
      {"\xc0\xaf", "??", false},            // overlong form
      {"\xed\xa0\x80", "???", false},       // an encoded surrogate
      {"\xf4\x90\x80\x80", "????", false},  // beyond U+10FFFF
      {"", "", true},
  };
  for (const auto& c : cases) {
    bool ok = !c.ok;
    EXPECT_EQ(Utf8ToSjis(c.utf8, &ok), c.sjis) << c.utf8;
    EXPECT_EQ(ok, c.ok) << c.utf8;
  }
  EXPECT_EQ(Utf8ToSjis("ok"), "ok");
}

TEST(ShiftJis, SingleCharacters) {
  const struct {
    uint16_t code;
    uint32_t unicode;
  } cases[] = {{0x41, 'A'},      {0x5C, 0x5C},     {0xB1, 0xFF71},   {0x82A0, 0x3042},
               {0x8140, 0x3000}, {0x889F, 0x4E9C}, {0xEAA4, 0x7199}, {0x81, 0xFFFD},
               {0x827F, 0xFFFD}, {0x8230, 0xFFFD}, {0x4141, 0xFFFD}, {0xFD40, 0xFFFD},
               {0x82FD, 0xFFFD}};
  for (const auto& c : cases) EXPECT_EQ(SjisCharToUnicode(c.code), c.unicode) << c.code;
}

// Every code the table maps converts to Unicode and back to a code of the same character, and
// every single byte and two-byte character survives SjisToUtf8 and Utf8ToSjis the same way.
TEST(ShiftJis, WholeTableRoundTrips) {
  int mapped = 0;
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    const uint32_t unicode = SjisCharToUnicode(static_cast<uint16_t>(code));
    if (unicode == kReplacementChar) continue;
    ++mapped;
    uint16_t back = 0;
    ASSERT_TRUE(UnicodeToSjisChar(unicode, back)) << std::hex << code;
    EXPECT_EQ(SjisCharToUnicode(back), unicode) << std::hex << code;
    std::string sjis;
    if (code >= 0x100) sjis += static_cast<char>(code >> 8);
    sjis += static_cast<char>(code & 0xFF);
    bool ok = false;
    const std::string again = Utf8ToSjis(SjisToUtf8(sjis), &ok);
    EXPECT_TRUE(ok) << std::hex << code;
    EXPECT_EQ(SjisToUtf8(again), SjisToUtf8(sjis)) << std::hex << code;
  }
  EXPECT_EQ(mapped, 256 - kCp932LeadCount + 9604);
}

}  // namespace
}  // namespace qv
