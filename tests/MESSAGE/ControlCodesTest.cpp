// The control codes of message text: the table's lookup and arguments, and the backlog's copy of
// a page read through them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCRIPT/QVFlag.h"

namespace qv {
namespace {

// A translated text writes each code by its name: two codes must never share bytes or a name,
// and a name must read back as one word.
TEST(ControlCodes, EachCodeHasItsOwnBytesAndAReadableName) {
  std::set<std::string> bytes;
  std::set<std::string> names;
  for (const ControlCodeRow& row : kControlCodes) {
    EXPECT_TRUE(bytes.insert(row.bytes).second) << row.bytes;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    const std::string name = row.name;
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos) << name;
    EXPECT_EQ(
        FindControlCode(static_cast<uint8_t>(row.bytes[0]), static_cast<uint8_t>(row.bytes[1])),
        &row)
        << row.name;
  }
}

TEST(ControlCodes, CodesAndTheirArgumentsAreReadWhereTheyStand) {
  const struct {
    const char* text;
    int32_t at;
    const char* code;  // nullptr: no code there
    int32_t length;
    int32_t argument;
  } cases[] = {
      {"F:05", 0, "F:", 4, 5},    {"xxF:7", 2, "F:", 4, 7},   {"W:0100LL", 0, "W:", 6, 100},
      {"W:12ab", 0, "W:", 6, 12}, {"T:", 0, "T:", 4, 0},      {"W:9999", 0, "W:", 6, 9999},
      {">#", 0, ">#", 2, 0},      {"LL", 1, nullptr, 0, 0},   {"L", 0, nullptr, 0, 0},
      {"f:05", 0, nullptr, 0, 0}, {"F;05", 0, nullptr, 0, 0}, {">", 0, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    const QVString text(c.text);
    const ControlCodeRow* row = ControlCodeAt(text, c.at);
    if (c.code == nullptr) {
      EXPECT_EQ(row, nullptr) << c.text << " at " << c.at;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.text << " at " << c.at;
    EXPECT_STREQ(row->bytes, c.code) << c.text;
    EXPECT_EQ(row->Length(), c.length) << c.text;
    EXPECT_EQ(ControlArgument(text, c.at, *row), c.argument) << c.text;
  }
}

// The backlog keeps what the window drew: the ruby's base without its reading, inserted strings
// in, colours, delays, dots and page ends out, line breaks and the exclamation pairs kept.
TEST(ControlCodes, TheBacklogKeepsTheTextAsTheWindowReadIt) {
  CreateVariableStore();
  VariableStore().SetString(5, QVString("\x82\xa0"));  // あ
  const struct {
    const char* page;
    int32_t end;
    const char* kept;
  } cases[] = {
      {"\x82\xa9"
       "F:03\x82\xab",
       99, "\x82\xa9\x82\xab"},
      {"W:0010\x82\xa9K:\x82\xab>>", 99, "\x82\xa9\x82\xab"},
      {"R:\x8a\xbfR:\x82\xa9\x82\xf1R:\x82\xab", 99, "\x8a\xbf\x82\xab"},
      {"\x82\xa9LL!?!!>#", 99, "\x82\xa9LL!?!!"},
      {"T:05\x82\xa9", 99, "\x82\xa0\x82\xa9"},
      {"\x82\xa9T:5", 99, "\x82\xa9\x82\xa0"},  // as the window reads it, the digit at the end
      {"\x82\xa9\x82\xab", 2, "\x82\xa9"},
      {"ab\x82\xa9", 99, "\x82\xa9"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(BacklogText(QVString(c.page), c.end).CStr(), c.kept) << c.page;
  }
  DestroyVariableStore();
}

}  // namespace
}  // namespace qv
