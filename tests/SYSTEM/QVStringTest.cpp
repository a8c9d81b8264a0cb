// QVString: bounds, Shift-JIS character kinds, copies and atoi.
#include <gtest/gtest.h>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {
namespace {

TEST(QVString, SubstringBounds) {
  const QVString s("abcdef");
  EXPECT_STREQ(s.Substring(4, 2).CStr(), "ef");
  EXPECT_STREQ(s.Substring(5, 2).CStr(), "");
  EXPECT_STREQ(s.Substring(-1, 2).CStr(), "");
  EXPECT_NE(s.Substring(5, 2).CStr(), nullptr);
  EXPECT_EQ(s.ByteAt(6), 0);
  EXPECT_EQ(s.ByteAt(-1), 0);
}

TEST(QVString, CharKinds) {
  const QVString s(
      "\x82\xa0"
      "A");  // a two-byte character, then a letter
  EXPECT_EQ(s.CharKindAt(0), 1);
  EXPECT_EQ(s.CharKindAt(1), 2);
  EXPECT_EQ(s.CharKindAt(2), 0);
  EXPECT_EQ(s.CharKindAt(3), 0);
}

TEST(QVString, CopiesAreDeepAndSelfAssignIsSafe) {
  QVString a("x");
  QVString b(a);
  EXPECT_NE(a.CStr(), b.CStr());
  const QVString def;
  const QVString copyOfDefault(def);
  EXPECT_EQ(def.CStr(), nullptr);
  EXPECT_STREQ(copyOfDefault.CStr(), "");
  QVString& same = a;
  a.Assign(same);
  EXPECT_STREQ(a.CStr(), "x");
  EXPECT_STREQ((a + def + QVString("y")).CStr(), "xy");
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
               {"99999999999", INT32_MAX},
               {"-99999999999", INT32_MIN},
               {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(QVString(c.text).ToInt(), c.value) << c.text;
  EXPECT_EQ(QVString().ToInt(), 0);
}

}  // namespace
}  // namespace qv
