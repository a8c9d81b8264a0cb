// Gettext catalogues: the PO form as editors write it and the MO form msgfmt compiles, looked up
// by context and original text.
#include <gtest/gtest.h>

#include <string>

#include "CLASS/SYSTEM/Catalogue.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

constexpr const char* kPo = R"(# A translator's comment
msgid ""
msgstr ""
"Language: en\n"
"Content-Type: text/plain; charset=UTF-8\n"

#. speaker's name
#: Script/0000.vns:3
msgctxt "name"
msgid "ゲン"
msgstr "Gen"

msgctxt "0000:12"
msgid ""
"長い"
"ページ"
msgstr "A \"long\"\n"
"page\\\101\x42"

#, fuzzy
msgctxt "0000:40"
msgid "あ"
msgstr "Ah"

msgctxt "0000:50"
msgid "い"
msgstr ""
msgctxt "0001:50"
msgid "い"
msgstr "Eh"

msgctxt "choice"
msgid "りんご"
msgid_plural "りんごs"
msgstr[0] "apple"
msgstr[1] "apples"

#~ msgctxt "0000:99"
#~ msgid "古い"
#~ msgstr "old"
)";

TEST(Catalogue, APoFileIsReadAsEditorsWriteIt) {
  Catalogue c;
  std::string error;
  ASSERT_TRUE(c.Load(kPo, error)) << error;
  EXPECT_EQ(c.Language(), "en");
  const struct {
    const char* context;
    const char* id;
    const char* text;  // nullptr: shows the original
  } cases[] = {
      {"name", "ゲン", "Gen"},
      {"0000:12", "長いページ", "A \"long\"\npage\\AB"},  // continued strings and escapes
      {"0000:40", "あ", nullptr},                         // fuzzy
      {"0000:50", "い", nullptr},                         // empty
      {"0001:50", "い", "Eh"},                            // an entry right after another
      {"choice", "りんご", "apple"},                      // the first plural form
      {"0000:99", "古い", nullptr},                       // obsolete
      {"name", "ゲンさん", nullptr},                      // missing
      {"0000:12", "ゲン", nullptr},                       // the context does not hold that text
  };
  for (const auto& e : cases) {
    const std::string* found = c.Find(e.context, e.id);
    if (e.text == nullptr) {
      EXPECT_EQ(found, nullptr) << e.context << " " << e.id;
    } else {
      ASSERT_NE(found, nullptr) << e.context << " " << e.id;
      EXPECT_EQ(*found, e.text) << e.context;
    }
  }
  // Lines point at where each entry starts, its comments first.
  int nameLine = 0;
  for (const CatalogueEntry& e : c.Entries()) {
    if (e.context == "name") nameLine = e.line;
  }
  EXPECT_EQ(nameLine, 7);
  const std::string* any =
      c.FindInAnyContext("い", [](std::string_view ctx) { return ctx.substr(0, 4) == "0001"; });
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(*any, "Eh");
}

TEST(Catalogue, AMalformedPoFileNamesItsLine) {
  const struct {
    const char* po;
    const char* error;
  } cases[] = {
      {"msgid \"a\"\nmsgstr \"b\n", "2: a malformed string"},
      {"msgid \"a\"\nmsgstring \"b\"\n", "2: unknown keyword msgstring"},
      {"\"a\"\n", "1: a string that follows no keyword"},
  };
  for (const auto& c : cases) {
    Catalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.Load(c.po, error)) << c.po;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(catalogue.Entries().empty());
  }
}

TEST(Catalogue, AnMoFileFromMsgfmtHoldsTheSameTranslations) {
#ifdef _WIN32
  GTEST_SKIP() << "Debian's msgfmt runs on the Linux side only";
#endif
  const qvtest::TempDir dir;
  qvtest::WriteFile(dir / "t.po", std::string(kPo));
  const qvtest::ProcessResult r = qvtest::RunProcess(
      "/usr/bin/msgfmt", {"-o", qvtest::Utf8(dir / "t.mo"), qvtest::Utf8(dir / "t.po")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Catalogue c;
  std::string error;
  ASSERT_TRUE(c.Load(qvtest::ReadFile(dir / "t.mo"), error)) << error;
  EXPECT_EQ(c.Language(), "en");
  ASSERT_NE(c.Find("name", "ゲン"), nullptr);
  EXPECT_EQ(*c.Find("name", "ゲン"), "Gen");
  ASSERT_NE(c.Find("0000:12", "長いページ"), nullptr);
  EXPECT_EQ(*c.Find("choice", "りんご"), "apple");
  EXPECT_EQ(c.Find("0000:40", "あ"), nullptr);  // msgfmt leaves fuzzy entries out
  // A cut-short file is refused, not read past its end.
  const std::string mo = qvtest::ReadFile(dir / "t.mo");
  Catalogue cut;
  EXPECT_FALSE(cut.Load(mo.substr(0, 40), error));
}

}  // namespace
}  // namespace qv
