// qvtool check: a caption or a choice item is reported exactly when a save would cut it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLASS/SCRIPT/QVFlag.h"
#include "support/FixtureGame.h"
#include "support/ScriptFixture.h"
#include "support/TestSupport.h"

namespace {

// The check's lines about what a save keeps, for a script of these lines.
std::string SaveFindings(const std::vector<std::string>& lines) {
  // The folder holds nothing but one script, so the check has other things to report as well; the
  // filter below keeps just the lines about saving.
  const qvtest::TempDir dir;
  qvtest::WriteFile(dir / "Script/0000.vns", qvtest::ScriptBytes(lines));
  const qvtest::ProcessResult r =
      qvtest::RunProcess(QVTOOL_PATH, {"check", qvtest::Utf8(dir.Path())});
  std::string found;
  for (const std::string& line : qvtest::Lines(r.out)) {
    if (line.find("a save keeps only") != std::string::npos) found += line + "\n";
  }
  return found;
}

// Takes the save store itself as the measure: a text is cut when it reads back different from what
// was set.
TEST(CheckVerb, ReportsATextExactlyWhenTheSaveCutsIt) {
  const std::string full = "あいうえおかきくけこさしすせそたちつてとなにぬねの";
  const std::string half = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  std::vector<std::string> texts;
  // Each kana takes 3 bytes in UTF-8. The lengths lie around the limits of 20 characters for a
  // choice item and 23 for a caption.
  for (const size_t n : {18, 19, 20, 22, 23, 24}) texts.push_back(full.substr(0, n * 3));
  // Half-width letters take half the room, so the same limits fall at 40 and 46.
  for (const size_t n : {39, 40, 41, 45, 46, 47}) texts.push_back(half.substr(0, n));
  for (const std::string& text : texts) {
    const qv::QVString sjis(qvtest::Sjis(text).c_str());
    qv::QVFlag store;
    store.SetTitle(sjis);
    store.SetChoiceText(0, sjis);
    const bool captionCut = store.GetTitle().NotEquals(sjis);
    const bool choiceCut = store.GetChoiceText(0).NotEquals(sjis);
    const std::string findings =
        SaveFindings({"[場面番号](0," + text + ")", "[選択分岐]", "[文章](" + text + ",0)", "[/]"});
    // Comparing two bools fails on a missing report and on a needless one.
    EXPECT_EQ(findings.find("of this caption") != std::string::npos, captionCut) << text << "\n"
                                                                                 << findings;
    EXPECT_EQ(findings.find("of this choice item") != std::string::npos, choiceCut) << text << "\n"
                                                                                    << findings;
  }
}

}  // namespace
