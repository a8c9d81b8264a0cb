// QVString: bounds, Shift-JIS character kinds, copies, assignment and atoi.
#include <gtest/gtest.h>

#include <vector>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {
namespace {

// Pins down how QVString behaves at its edges, where a string can be empty in two ways: CStr() is
// null for a default or null-assigned string and points to an allocated "" in other cases. Reads
// outside the text answer with zero or an empty string instead of failing. The tests share no
// state, and the table-driven ones print the failing row.
TEST(QVString, SubstringBounds) {
  const QVString s("abcdef");
  const struct {
    int32_t start, count;
    const char* expected;
  } cases[] = {{4, 2, "ef"},     {5, 2, ""},         {5, 1, "f"},       {-1, 2, ""},
               {0, 6, "abcdef"}, {0, 7, ""},         {6, 0, ""},        {2, 0, ""},
               {1, -1, ""},      {1, INT32_MAX, ""}, {INT32_MAX, 1, ""}};
  // A range must fit whole or nothing is returned: (5, 2) gives an empty string, not the clipped
  // "f". In the row (1, INT32_MAX) start + count exceeds int32_t, so a bounds check that simply
  // adds them would overflow.
  for (const auto& c : cases) {
    const QVString sub = s.Substring(c.start, c.count);
    EXPECT_STREQ(sub.CStr(), c.expected) << c.start << "," << c.count;
    EXPECT_NE(sub.CStr(), nullptr) << "bad bounds still give an allocated empty string";
  }
  EXPECT_STREQ(QVString().Substring(0, 0).CStr(), "");
}

TEST(QVString, ByteAtIsZeroOutsideTheText) {
  const QVString s("ab");
  EXPECT_EQ(s.ByteAt(0), 'a');
  EXPECT_EQ(s.ByteAt(1), 'b');
  EXPECT_EQ(s.ByteAt(2), 0);
  EXPECT_EQ(s.ByteAt(-1), 0);
  EXPECT_EQ(QVString().ByteAt(0), 0);
}

TEST(QVString, CharKinds) {
  const struct {
    const char* text;
    std::vector<int> kinds;  // for indexes 0 ... size, one past the end included
  } cases[] = {
      {"\x82\xa0"
       "A",
       {1, 2, 0, 0}},
      // A second byte that looks like a lead byte still counts as a second byte.
      {"\x82\x82\x82\xa0", {1, 2, 1, 2, 0}},
      // Half-width katakana (0xA1-0xDF) are one-byte characters.
      {"\xb1\x82\xa0", {0, 1, 2, 0}},
      {"\xe0\x40\xfc\x40\xfd", {1, 2, 1, 2, 0, 0}},
      {"", {0}},
  };
  for (const auto& c : cases) {
    const QVString s(c.text);
    // Kind 1 is a lead byte, 2 a second byte and 0 anything else. It depends on the bytes before
    // the index, not just on the value there: in 82 82 82 a0 the equal bytes at 0 and 1 are kinds
    // 1 and 2.
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      EXPECT_EQ(s.CharKindAt(static_cast<int32_t>(i)), c.kinds[i]) << c.text << " at " << i;
    }
    EXPECT_EQ(s.CharKindAt(-1), 0);
  }
}

TEST(QVString, CopiesAreDeepAndDefaultsActEmpty) {
  QVString a("x");
  QVString b(a);
  EXPECT_NE(a.CStr(), b.CStr());
  const QVString def;
  const QVString copyOfDefault(def);
  EXPECT_EQ(def.CStr(), nullptr);
  // Copy construction turns null text into an allocated empty string, whereas Assign from a
  // default string leaves CStr() null.
  EXPECT_STREQ(copyOfDefault.CStr(), "");
  EXPECT_STREQ((a + def + QVString("y")).CStr(), "xy");
  EXPECT_EQ((def + def).Length(), 0);
  EXPECT_TRUE(def.Equals(""));
  EXPECT_FALSE(def.NotEquals(QVString("")));
  EXPECT_TRUE(QVString("a").NotEquals("A"));
  EXPECT_TRUE(QVString("a").NotEquals(QVString("ab")));
  EXPECT_TRUE(QVString("ab").Equals("ab"));
}

TEST(QVString, AssignmentHandlesItsOwnText) {
  QVString a("hello");
  QVString& same = a;
  a.Assign(same);
  EXPECT_STREQ(a.CStr(), "hello");
  a.Assign(a.CStr());
  EXPECT_STREQ(a.CStr(), "hello");
  // A pointer into the string's own buffer: the old text must not be freed before the copy.
  a.Assign(a.CStr() + 2);
  EXPECT_STREQ(a.CStr(), "llo");
  EXPECT_EQ(a.Length(), 3);
  a.Assign(static_cast<const char*>(nullptr));
  EXPECT_EQ(a.CStr(), nullptr);
  EXPECT_EQ(a.Length(), 0);
  QVString b("z");
  b.Assign(QVString());
  EXPECT_EQ(b.CStr(), nullptr);
}

TEST(QVString, ToIntFollowsAtoi) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"07", 7},
               {"", 0},
               {"  -12x", -12},
               {"+5", 5},
               {"abc", 0},
               {"\t42", 42},
               {"- 3", 0},
               {"99999999999", INT32_MAX},
               {"-99999999999", INT32_MIN},
               {"-2147483648", INT32_MIN}};
  // Values beyond int32_t are clamped to its limits, and a sign counts only when a digit follows
  // directly, so "- 3" gives 0.
  for (const auto& c : cases) EXPECT_EQ(QVString(c.text).ToInt(), c.value) << c.text;
  EXPECT_EQ(QVString().ToInt(), 0);
}

}  // namespace
}  // namespace qv
