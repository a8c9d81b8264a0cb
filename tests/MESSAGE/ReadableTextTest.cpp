// The readable form of message text: every code by its name and back, the characters a
// translation may use, and the faults a translator can make.
#include <gtest/gtest.h>

#include <string>

#include "CLASS/MESSAGE/ReadableText.h"
#include "support/ScriptFixture.h"

namespace qv {
namespace {

QVString Page(const std::string& utf8) { return QVString(qvtest::Sjis(utf8).c_str()); }

TEST(ReadableText, WritesEachCodeByItsNameAndReadsItBackToTheSameBytes) {
  const struct {
    const char* page;      // UTF-8 of the Shift-JIS page
    const char* readable;  // as a catalogue writes it
    const char* back;      // read back as a translation; nullptr: the page's own bytes
  } cases[] = {
      {"こんにちは>#", "こんにちは{end}", nullptr},
      {"F:03赤F:00LL次>>続き>#", "{colour:03}赤{colour:00}{break}次{page}続き{end}", nullptr},
      {"T:05さんW:0100ゆっくりW:9999", "{insert:05}さん{delay:0100}ゆっくり{delay:9999}", nullptr},
      {"R:漢字R:かんじR:K:点K:", "{ruby}漢字{ruby}かんじ{ruby}{dots}点{dots}", nullptr},
      {"え!?ほう!!", "え{exclaim-question}ほう{exclaim-exclaim}", nullptr},
      // Single bytes the window passes over stay, braces doubled.
      {"a{b}", "a{{b}}", nullptr},
  };
  for (const auto& c : cases) {
    const QVString page = Page(c.page);
    EXPECT_EQ(ReadableText(page), c.readable) << c.page;
    QVString back;
    std::string why;
    ASSERT_TRUE(PageFromReadable(c.readable, back, why)) << c.readable << ": " << why;
    EXPECT_EQ(std::string(back.CStr()), qvtest::Sjis(c.back != nullptr ? c.back : c.page))
        << c.readable;
  }
}

TEST(ReadableText, ATranslationsCharactersBecomeOnesTheWindowDraws) {
  const struct {
    const char* readable;
    const char* page;  // the expected page: UTF-8 of its Shift-JIS, "~" for the byte 0x7F
  } cases[] = {
      {"Hi, you!{end}", "Hi, you!>#"},
      {"{colour:3}short{delay:5}", "F:03shortW:0005"},  // fewer digits are zero-padded
      {"two\nlines\t{break}", "twolinesLL"},            // line ends lay nothing out
      {"한국어", "？？？"},                             // no Shift-JIS form yet
      // Letters that would read as a code are kept apart, and so is a letter before a code.
      {"HELLO, IF: W:0100 <<>>", "HEL~LO, IF~: W~:0100 <<>~>"},
      {"Stop>{end}", "Stop>~>#"},
      {"{{R:}}", "{R~:}"},
  };
  for (const auto& c : cases) {
    QVString page;
    std::string why;
    ASSERT_TRUE(PageFromReadable(c.readable, page, why)) << c.readable << ": " << why;
    std::string expected = qvtest::Sjis(c.page);
    for (char& ch : expected) ch = ch == '~' ? '\x7F' : ch;
    EXPECT_EQ(std::string(page.CStr()), expected) << c.readable;
    EXPECT_EQ(ClickWaits(page),
              std::string(c.readable).find("{end}") != std::string::npos ? "e" : "")
        << c.readable;
  }
}

TEST(ReadableText, CodesThatDoNotParseAreRefusedWithTheReason) {
  const struct {
    const char* readable;
    const char* reason;  // a part of why
  } cases[] = {
      {"{colour}", "digits"},         {"{colour:123}", "digits"}, {"{colour:1a}", "digits"},
      {"{end:1}", "takes no number"}, {"{stop}", "unknown code"}, {"text {end", "never closed"},
      {"text } more", "closes no"},   {"\xff\xfe", "not UTF-8"},
  };
  for (const auto& c : cases) {
    QVString page;
    std::string why;
    EXPECT_FALSE(PageFromReadable(c.readable, page, why)) << c.readable;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.readable << ": " << why;
  }
}

TEST(ReadableText, ClickWaitsAreThePageAndMessageEndsInOrder) {
  EXPECT_EQ(ClickWaits(Page("あ>>い>>う>#")), "ppe");
  EXPECT_EQ(ClickWaits(Page("R:>>R:>#R:")), "pe");  // ruby's bytes are no wait of their own
  EXPECT_EQ(ClickWaits(Page("あ")), "");
}

}  // namespace
}  // namespace qv
