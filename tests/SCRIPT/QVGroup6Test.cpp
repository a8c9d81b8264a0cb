// The variable commands and the evaluator of expressions and conditions.
#include <gtest/gtest.h>

#include <ctime>

#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "RUNTIME/Random.h"
#include "support/ScriptFixture.h"

namespace qv {
namespace {

using qvtest::CompileLines;
using qvtest::Sjis;

// A script runner with declared variables: a = 5 (int 0), b = -3 (int 1), f = true (flag 2),
// s = "12x" (string 3), g = 7 (global int 4), h = true (global flag 5), t (int 6), u (flag 7),
// v (string 8).
class Group6 : public ::testing::Test {
 protected:
  // The names must be bound before the assignments, since an assignment to an unbound name does
  // nothing.
  void SetUp() override {
    CreateVariableStore();
    Run({"[変数名称](個別整数,0,a)", "[変数名称](個別整数,1,b)", "[変数名称](個別真偽,2,f)",
         "[変数名称](個別文字,3,s)", "[変数名称](全体整数,4,g)", "[変数名称](全体真偽,5,h)",
         "[変数名称](個別整数,6,t)", "[変数名称](個別真偽,7,u)", "[変数名称](個別文字,8,v)",
         "[変数代入](a,5)", "[変数代入](b,0-3)", "[変数代入](f,真)", "[変数代入](s,12x)",
         "[変数代入](g,7)", "[変数代入](h,真)"});
  }
  void TearDown() override { DestroyVariableStore(); }

  // Replaces the script text only. Names and values from earlier calls stay, so a test can build
  // on the variables of SetUp.
  void Run(const std::vector<std::string>& lines) {
    CompileLines(script_.Text(), lines);
    script_.RunDeclarations();
  }
  // Names are stored as Shift-JIS bytes, so expressions and conditions are converted before they
  // are looked up.
  int32_t Eval(const std::string& text) { return script_.Group6().Evaluate(Sjis(text).c_str()); }
  bool Cond(const std::string& text) { return script_.Group6().Condition(Sjis(text).c_str()); }
  QVFlag& Store() { return VariableStore(); }

  QVScript script_;
};

TEST_F(Group6, Declarations) {
  EXPECT_EQ(Store().GetInt(0), 5);
  EXPECT_EQ(Store().GetInt(1), -3);
  EXPECT_TRUE(Store().GetFlag(2));
  EXPECT_STREQ(Store().GetString(3).CStr(), "12x");
  EXPECT_EQ(Store().GetGlobalInt(4), 7);
  EXPECT_TRUE(Store().GetGlobalFlag(5));

  // An unknown kind word, missing arguments and a second binding of a name change nothing.
  Run({"[変数名称](謎,9,w)", "[変数名称](個別整数,9)", "[変数名称](全体整数,9,a)",
       "[変数代入](w,1)", "[変数代入](a,8)"});
  EXPECT_EQ(script_.Group6().Names().Find("w"), nullptr);
  // The first binding wins: a still means int 0, so the 8 lands there and global int 9 stays 0.
  EXPECT_EQ(Store().GetInt(0), 8);
  EXPECT_EQ(Store().GetGlobalInt(9), 0);
  // A binding to an index outside the storage reads 0 and ignores writes.
  Run({"[変数名称](個別整数,1000,big)", "[変数代入](big,4)"});
  EXPECT_EQ(script_.Group6().VarValue("big"), 0);
}

TEST_F(Group6, VarValueAndVarToString) {
  // Names are given without the $, which belongs to expressions; "$a" is therefore an unbound
  // name. A flag counts as 1 or 0 but reads as 真 or 偽, and a string counts by its leading digits,
  // 12 for "12x".
  const struct {
    const char* name;
    int32_t value;
    const char* text;
  } cases[] = {{"a", 5, "5"}, {"b", -3, "-3"}, {"f", 1, "真"},    {"u", 0, "偽"}, {"s", 12, "12x"},
               {"g", 7, "7"}, {"h", 1, "真"},  {"nobody", 0, ""}, {"$a", 0, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(script_.Group6().VarValue(c.name), c.value) << c.name;
    EXPECT_EQ(std::string(script_.Group6().VarToString(c.name).CStr()), Sjis(c.text)) << c.name;
  }
}

TEST_F(Group6, Evaluate) {
  // 200 nested parentheses are within the depth limit, 300 are beyond it.
  const std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
  const std::string tooDeep = std::string(300, '(') + "1" + std::string(300, ')');
  std::string overfull;
  // Each round leaves a value and an operator waiting for its parenthesis. With unlimited room the
  // 41 ones would add up to 41; the full stack drops the rest and the result is 32.
  for (int i = 0; i < 40; ++i) overfull += "1+(";
  overfull += "1" + std::string(40, ')');
  // Operators of equal rank work from left to right, so 7-3-2 is 2. Division cuts toward zero and
  // the remainder takes the sign of the dividend: -7/2 is -3 and -7%2 is -1. Sums and products
  // wrap at 32 bits, while a literal that is too large stops at INT32_MAX. Reading stops at the
  // first thing that cannot follow, so $a$b is just 5. In 3*-2 the missing factor is 0, which
  // gives 3*0-2 = -2.
  const struct {
    std::string text;
    int32_t value;
  } cases[] = {
      {"($a+1)*2", 12},
      {"$a+1*2", 7},
      {"7-3-2", 2},
      {"8/2/2", 2},
      {"(0-7)/2", -3},
      {"(0-7)%2", -1},
      {"7%(0-2)", 1},
      {"12ab", 12},
      {"abc", 0},
      {"", 0},
      {"$s+1", 13},
      {"$f+$h", 2},
      {"$g*$b", -21},
      {"$nobody+1", 1},
      {"$a$b", 5},
      {"$変数+1", 1},
      {"2147483647+1", INT32_MIN},
      {"0-2147483647-2", INT32_MAX},
      {"65536*65536", 0},
      {"99999999999", INT32_MAX},
      {"((1+2)", 3},
      {"(1+2", 3},
      {"2*(3", 6},
      {"5)+1", 5},
      {deep, 1},
      // Ill-formed expressions: an operator where a value belongs counts as 0.
      {"-5", -5},
      {"+5", 5},
      {"1++2", 3},
      {"3*-2", -2},
      {"*", 0},
      {")5", 0},
      {"()", 0},
      // Mends: no quotient traps; division by 0 gives 0, the one overflowing quotient wraps.
      {"5/0", 0},
      {"5%0", 0},
      {"5/(1-1)", 0},
      {"(0-2147483647-1)/(0-1)", INT32_MIN},
      {"(0-2147483647-1)%(0-1)", 0},
      // Cells beyond the 32 of the stack are dropped; parentheses deeper than the limit are 0.
      {overfull, 32},
      {tooDeep, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.value) << c.text;
}

TEST_F(Group6, Condition) {
  // A part without a comparison is a bare variable name, true when its value is not 0; hence a is
  // true but $a is not, as no variable has that name. A single = does not compare. Parts are
  // joined by one &, and an empty part is false, which makes both && and a trailing & fail.
  const struct {
    const char* text;
    bool value;
  } cases[] = {
      {"$a==5", true},     {"$a=5", false},      {"a", true},
      {"$a", false},       {"$a!=5", false},     {"$a!=4", true},
      {"$a!4", false},     {"$a<6", true},       {"$a<5", false},
      {"$a<=5", true},     {"$a>=6", false},     {"$a>4", true},
      {"$a>1&$a<9", true}, {"$a>1&$a>9", false}, {"$a==5&&$a==5", false},
      {"$a==5&", false},   {"", false},          {"b", true},
      {"u", false},        {"nobody", false},    {"1<2", true},
      {"<", false},        {"$a+1==6", true},    {"($a)==5", true},
      {"5==$a", true},     {"$b<0", true},       {"$a=>5", false},
      {"$a<>5", false},    {"f&h&$g==7", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Cond(c.text), c.value) << c.text;

  // With a at 0 the first part fails and the second holds, the reverse of the case $a>1&$a>9
  // above; either one is enough to make the whole false.
  Store().SetInt(0, 0);
  EXPECT_FALSE(Cond("$a>1&$a<9"));
  EXPECT_FALSE(Cond("a"));
}

TEST_F(Group6, DoubleByteCharactersAreNeverSplit) {
  // Bytes that are not valid trail bytes, as a damaged file may hold them: the lead byte takes
  // the "<", "&" or "-" after it along.
  script_.Group6().Names().Insert("\x81<", 1, 10);
  script_.Group6().Names().Insert("\x81&", 1, 11);
  script_.Group6().Names().Insert("\x81-", 1, 12);
  Store().SetInt(10, 1);
  Store().SetInt(11, 1);
  Store().SetInt(12, 4);
  // Each result depends on the pair staying whole. Split at the "<", the first would compare 0
  // with 0; split at the "&", the second would end in an empty part; split at the "-", the last
  // would be 0 - 0 instead of 4.
  EXPECT_TRUE(script_.Group6().Condition("\x81<"));
  EXPECT_TRUE(script_.Group6().Condition("\x81&"));
  EXPECT_EQ(script_.Group6().Evaluate("$\x81-"), 4);
}

TEST_F(Group6, Assignments) {
  Run({"[変数代入](t,($a+1)*2)", "[変数代入](u,1)", "[変数代入](v,$a)", "[変数代入](f,偽)",
       "[変数代入](h,0)", "[変数代入](g,$g+1)", "[変数代入](nobody,3)", "[変数代入](a)"});
  EXPECT_EQ(Store().GetInt(6), 12);
  // A flag is set by the word 真, not by a number, so assigning 1 leaves u false.
  EXPECT_FALSE(Store().GetFlag(7));
  EXPECT_STREQ(Store().GetString(8).CStr(), "5");
  EXPECT_FALSE(Store().GetFlag(2));
  EXPECT_FALSE(Store().GetGlobalFlag(5));
  EXPECT_EQ(Store().GetGlobalInt(4), 8);
  // An assignment without a value leaves the variable as it was.
  EXPECT_EQ(Store().GetInt(0), 5);

  // A string takes its value literally, so 1+2 is not calculated. Only a leading $ asks for the
  // text of a variable; f reads 偽 because it was cleared above, and an unbound or empty name gives
  // an empty string.
  const struct {
    const char* value;
    const char* stored;
  } strings[] = {{"abc", "abc"}, {"$f", "偽"},    {"$s", "12x"},
                 {"$", ""},      {"$nobody", ""}, {"1+2", "1+2"}};
  for (const auto& c : strings) {
    Run({std::string("[変数代入](v,") + c.value + ")"});
    EXPECT_EQ(std::string(Store().GetString(8).CStr()), Sjis(c.stored)) << c.value;
  }
  Run({"[変数代入](u,真)"});
  EXPECT_TRUE(Store().GetFlag(7));
}

TEST_F(Group6, RandomAssignment) {
  // Draws the expected numbers first, in the order in which the commands will draw them, then
  // seeds again so that the commands meet the same sequence. One draw too many or too few would
  // shift every later value.
  SeedRandomWith(7);
  Random(10);  // drawn for the unbound name
  const uint32_t first = Random(1000);
  const uint32_t second = Random(2);
  const uint32_t third = Random(100000);
  SeedRandomWith(7);
  // The number is drawn before the name is looked up; n of 0 or less draws nothing.
  Run({"[乱数代入](nobody,10)", "[乱数代入](a,0)", "[乱数代入](a,-5)", "[乱数代入](a,1000)",
       "[乱数代入](f,2)", "[乱数代入](v,100000)", "[乱数代入](t)"});
  EXPECT_EQ(Store().GetInt(0), static_cast<int32_t>(first));
  // A flag becomes true for any number other than 0, and a string receives the decimal digits.
  EXPECT_EQ(Store().GetFlag(2), second != 0);
  EXPECT_EQ(std::string(Store().GetString(8).CStr()), std::to_string(third));

  for (int i = 0; i < 20; ++i) {
    // The result lies in 0 to n - 1, so n = 1 can only give 0. The 9 put in before each round
    // shows that the 0 was really stored.
    Store().SetInt(6, 9);
    Run({"[乱数代入](t,1)"});
    ASSERT_EQ(Store().GetInt(6), 0);
  }
}

TEST_F(Group6, DateTimeAssignment) {
  // std::tm counts years from 1900 and months from 0, so the fields 101 and 11 have to come out as
  // 2001 and 12.
  std::tm eve{};
  eve.tm_year = 2001 - 1900;
  eve.tm_mon = 11;
  eve.tm_mday = 31;
  eve.tm_hour = 23;
  eve.tm_min = 59;
  const struct {
    const char* unit;
    int32_t value;
  } units[] = {{"年", 2001}, {"月", 12}, {"日", 31}, {"時", 23}, {"分", 59}, {"秒", 0}, {"", 0}};
  for (const auto& u : units)
    EXPECT_EQ(DateTimeField(eve, Sjis(u.unit).c_str()), u.value) << u.unit;

  auto year = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
  };
  // The year is read on both sides of the commands, because it may change while they run.
  const int32_t before = year();
  Run({"[日時代入](t,年)", "[日時代入](v,月)", "[日時代入](f,年)", "[日時代入](g,謎)"});
  const int32_t after = year();
  EXPECT_TRUE(Store().GetInt(6) == before || Store().GetInt(6) == after);
  const int32_t month = Store().GetString(8).ToInt();
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
  EXPECT_TRUE(Store().GetFlag(2));  // flags are left alone
  // An unknown unit still stores its 0, replacing the 7 that g held.
  EXPECT_EQ(Store().GetGlobalInt(4), 0);
}

TEST_F(Group6, Erase) {
  // Erasing gives 0, false or an empty string according to the kind, for global variables too. An
  // unbound name or a missing argument changes nothing, and b keeps its -3.
  Run({"[変数消去](a)", "[変数消去](f)", "[変数消去](s)", "[変数消去](g)", "[変数消去](h)",
       "[変数消去](nobody)", "[変数消去]"});
  EXPECT_EQ(Store().GetInt(0), 0);
  EXPECT_FALSE(Store().GetFlag(2));
  EXPECT_STREQ(Store().GetString(3).CStr(), "");
  EXPECT_EQ(Store().GetGlobalInt(4), 0);
  EXPECT_FALSE(Store().GetGlobalFlag(5));
  EXPECT_EQ(Store().GetInt(1), -3);
}

TEST_F(Group6, UnboundNamesAreHeard) {
  std::vector<std::string> heard;
  // The observer holds a reference to the local list, while the runner outlives this test body; it
  // has to be removed before the list is gone.
  script_.Group6().SetUnboundNameObserver(
      [&](const QVString& name) { heard.emplace_back(name.CStr()); });
  Eval("$x+$a");
  Cond("$a==5&$a");
  Cond("$a==1&y");  // the first false part ends the condition
  Cond("y");
  Run({"[変数代入](z,1)", "[変数代入](v,$w)", "[乱数代入](r,2)"});
  script_.Group6().SetUnboundNameObserver(nullptr);
  Eval("$q");
  // Bound names such as a are not reported. "$a" appears because a bare part of a condition is
  // looked up with its $ as part of the name. y appears once, from the condition that consists of
  // it alone, and q is missing because the observer was already removed.
  EXPECT_EQ(heard, (std::vector<std::string>{"x", "$a", "y", "z", "w", "r"}));
}

}  // namespace
}  // namespace qv
