// qvtool text: extract writes a template msgfmt accepts, one entry per text with a context that
// stays while the script's text does; check finds what the player would not show as translated.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CLASS/SYSTEM/Catalogue.h"
#include "support/FixtureGame.h"
#include "support/ScriptFixture.h"
#include "support/TestSupport.h"

namespace {

using qvtest::ProcessResult;
using qvtest::RunProcess;
using qvtest::TempDir;

// Writes one small game script, runs text extract and text check on it as a child process, and
// reads the templates back through the engine's own Catalogue. kStory is the script the extraction
// and check tests start from: it holds a variable's text, a speaker's name used twice, two choices
// and three pages of dialogue with display codes. Later steps count on its layout: the reference
// 0000.vns:4 is its fourth line, and index 8 is the page a test rewrites. The check test takes the
// contexts of its pages from an extraction, so extract must run first.
const std::vector<std::string> kStory = {
    "[変数名称](個別文字,0,相手)",
    "[変数代入](相手,ゲン)",
    "[場面番号](1,岬)",
    "[台詞表示](ゲン)",
    "「おう、T:00。",
    "LL　ごくろうさん」>#",
    "[/]",
    "[台詞表示]",
    "F:03夕日が>>海を染めていた。>#",
    "[/]",
    "[選択分岐]",
    "[文章](のぼる,1)",
    "[文章](もどる,1)",
    "[/]",
    "[台詞表示](ゲン)",
    "{それで}>#",
    "[/]",
};

class TextVerb : public ::testing::Test {
 protected:
  // Replaces the one script of the game, so a later call changes what the next extract or check
  // reads; templates already written stay as they are.
  void Game(const std::vector<std::string>& lines) {
    qvtest::WriteFile(dir_ / "game/Script/0000.vns", qvtest::ScriptBytes(lines));
  }
  std::string GameDir() const { return qvtest::Utf8(dir_ / "game"); }
  std::string PathOf(const std::string& name) const { return qvtest::Utf8(dir_ / name); }
  ProcessResult Extract(const std::string& pot) {
    return RunProcess(QVTOOL_PATH, {"text", "extract", GameDir(), "-o", PathOf(pot)});
  }
  // The template's entries as (context, original text), in file order.
  std::vector<std::pair<std::string, std::string>> Entries(const std::string& pot) const {
    // The header entry has no context and is left out, so index 0 is the first text of the game.
    qv::Catalogue c;
    std::string error;
    EXPECT_TRUE(c.Load(qvtest::ReadFile(dir_ / pot), error)) << error;
    std::vector<std::pair<std::string, std::string>> out;
    for (const qv::CatalogueEntry& e : c.Entries()) {
      if (e.hasContext) out.emplace_back(e.context, e.id);
    }
    return out;
  }

  TempDir dir_;
};

TEST_F(TextVerb, ExtractWritesEachTextOnceInATemplateMsgfmtAccepts) {
  Game(kStory);
  const ProcessResult r = Extract("game.pot");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Names, choices and variable texts once each (two messages name ゲン), pages by their
  // place, with their codes in the readable form.
  std::vector<std::pair<std::string, std::string>> others;
  std::vector<std::string> pages;
  for (const auto& [context, id] : Entries("game.pot")) {
    // A page's context starts with the script's number and a colon, while names, choices and
    // variable texts have a fixed word. rfind with position 0 tests for a prefix.
    if (context.rfind("0000:", 0) == 0) {
      pages.push_back(id);
    } else {
      others.emplace_back(context, id);
    }
  }
  EXPECT_EQ(others,
            (std::vector<std::pair<std::string, std::string>>{
                {"text", "ゲン"}, {"name", "ゲン"}, {"choice", "のぼる"}, {"choice", "もどる"}}));
  // The codes of the script in readable form: T:00 becomes {insert:00}, LL at the head of the
  // second line {break}, >> {page} and ># {end}. A brace of the text itself is doubled, which
  // keeps it apart from a code.
  EXPECT_EQ(pages, (std::vector<std::string>{"「おう、{insert:00}。{break}　ごくろうさん」{end}",
                                             "{colour:03}夕日が{page}海を染めていた。{end}",
                                             "{{それで}}{end}"}));
  const std::string pot = qvtest::ReadFile(dir_ / "game.pot");
  EXPECT_NE(pot.find("#: Script/0000.vns:4\n#: Script/0000.vns:15\nmsgctxt \"name\""),
            std::string::npos)
      << pot;
  EXPECT_NE(pot.find("#. speaker: ゲン; scene 1, message 1\n#: Script/0000.vns:4\n"),
            std::string::npos)
      << pot;
#ifndef _WIN32
  const ProcessResult check =
      RunProcess("/usr/bin/msgfmt", {"--check", "-o", "/dev/null", PathOf("game.pot")});
  EXPECT_EQ(check.exitCode, 0) << check.err;
#endif
}

TEST_F(TextVerb, APagesContextStaysWhileTheTextBeforeItDoes) {
  Game(kStory);
  ASSERT_EQ(Extract("a.pot").exitCode, 0);
  std::vector<std::string> longer = kStory;
  longer.push_back("[台詞表示]");
  longer.push_back("おわり>#");
  longer.push_back("[/]");
  longer[8] = "F:03夕日が>>海を赤く染めていた。>#";  // changes the second page only
  Game(longer);
  ASSERT_EQ(Extract("b.pot").exitCode, 0);
  const auto a = Entries("a.pot");
  const auto b = Entries("b.pot");
  std::string firstPage;
  for (const auto& [context, id] : a) {
    if (id.rfind("「おう", 0) == 0) firstPage = context;
  }
  ASSERT_FALSE(firstPage.empty());
  // The first page keeps its place and text; the changed page keeps its place with the new
  // text (msgmerge offers the old translation as fuzzy), and the new page comes last.
  EXPECT_EQ(b[2], a[2]);
  // Entries 0 and 1 are the variable text and the name ゲン, so 2 and 3 are the first two pages. The
  // seven entries of a.pot become eight in b.pot.
  EXPECT_EQ(b[2].first, firstPage);
  EXPECT_EQ(b[3].first, a[3].first);
  EXPECT_NE(b[3].second, a[3].second);
  EXPECT_EQ(b.size(), a.size() + 1);
}

TEST_F(TextVerb, CheckNamesEachEntryThePlayerWouldNotShowAsTranslated) {
  Game(kStory);
  ASSERT_EQ(Extract("game.pot").exitCode, 0);
  std::string first;
  std::string second;
  for (const auto& [context, id] : Entries("game.pot")) {
    if (id.rfind("「おう", 0) == 0) first = context;
    if (id.rfind("{colour", 0) == 0) second = context;
  }
  const std::string longPage(400, 'x');
  const std::string po =
      "msgid \"\"\nmsgstr \"Language: en\\n\"\n\n"  // 1-3
      "msgctxt \"" +
      first +
      "\"\n"  // 4
      "msgid \"「おう、{insert:00}。{break}　ごくろうさん」{end}\"\n"
      "msgstr \"" +
      longPage +
      "{end}\"\n\n"  // 6: too long
      "msgctxt \"" +
      second +
      "\"\n"  // 8
      "msgid \"{colour:03}夕日が{page}海を染めていた。{end}\"\n"
      "msgstr \"The sun{end}\"\n\n"             // 10: one wait
      "msgctxt \"choice\"\nmsgid \"のぼる\"\n"  // 12
      "msgstr \"Go up the long slope toward the lighthouse\"\n\n"
      "msgctxt \"choice\"\nmsgid \"もどる\"\nmsgstr \"Back\"\n\n"   // 16: fits
      "msgctxt \"name\"\nmsgid \"ゲン\"\nmsgstr \"{bold}Gen\"\n\n"  // 20
      "msgctxt \"0000:9999\"\nmsgid \"昔\"\nmsgstr \"Once\"\n\n"    // 24
      "msgctxt \"choice\"\nmsgid \"消えた\"\nmsgstr \"Gone\"\n";    // 28
  qvtest::WriteFile(dir_ / "en.po", po);
  const ProcessResult r = RunProcess(QVTOOL_PATH, {"text", "check", GameDir(), PathOf("en.po")});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  const std::string at = PathOf("en.po") + ":";
  const struct {
    int line;
    const char* part;
  } findings[] = {
      {4, "does not fit the window"},       {8, "1 page ends and 1 message ends"},
      {12, "wider than its row"},           {20, "unknown code {bold}"},
      {24, "no longer exists in the game"}, {28, "the game no longer has this text"},
  };
  const std::vector<std::string> lines = qvtest::Lines(r.out);
  ASSERT_EQ(lines.size(), std::size(findings)) << r.out;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind(at + std::to_string(findings[i].line) + ": ", 0), 0U) << lines[i];
    EXPECT_NE(lines[i].find(findings[i].part), std::string::npos) << lines[i];
  }
  // Fixed, the catalogue has nothing to report.
  qvtest::WriteFile(dir_ / "ok.po", "msgctxt \"choice\"\nmsgid \"もどる\"\nmsgstr \"Back\"\n");
  // ok.po translates one text out of seven; the texts it leaves out draw no finding.
  const ProcessResult ok = RunProcess(QVTOOL_PATH, {"text", "check", GameDir(), PathOf("ok.po")});
  EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
}

TEST_F(TextVerb, BadUseIsRefusedWithAMessage) {
  // Code 2 is for a command line that cannot be understood, 1 for one that names a folder which is
  // not there.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* part;
  } cases[] = {
      {{"text"}, 2, "expected extract or check"},
      {{"text", "merge"}, 2, "unknown text command"},
      {{"text", "extract"}, 2, "expected a game folder"},
      {{"text", "extract", "/nonexistent-game"}, 1, "is not a folder"},
      {{"text", "check", "/nonexistent-game", "x.po"}, 1, "is not a folder"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = RunProcess(QVTOOL_PATH, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.part;
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
  }
}

}  // namespace
