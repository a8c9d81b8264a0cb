// qvplay --headless with the settings file, menu commands and the display modes: what the trace
// records and what System.ini holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/FixtureGame.h"

namespace qv {
namespace {

// Each test gets its own temporary folder, so no System.ini leaks from one test into another,
// while within a test the file stays between calls of Play and the next run starts from it. Kinds
// reads the trace in that same folder, so it has to follow the Play whose events it checks.
class SettingsRun : public ::testing::Test {
 protected:
  // Makes "game" as well as "Script", because tests put a System.ini into "game" before the first
  // run.
  void SetUp() override { std::filesystem::create_directories(dir_ / "game/Script"); }

  qvtest::ProcessResult Play(const std::string& events,
                             const std::vector<std::string>& extra = {}) {
    return qvtest::PlayHeadless(dir_.Path(), events, dir_ / "game", extra);
  }
  // The trace lines of these kinds, without their times, in order.
  std::vector<std::string> Kinds(const std::vector<std::string>& kinds) const {
    std::vector<std::string> lines;
    for (const std::string& line : qvtest::ReadLines(dir_ / "trace.jsonl")) {
      for (const std::string& kind : kinds) {
        // The closing quote is part of the match, so asking for "menu" would not also return
        // "menubar" lines.
        if (line.find(R"("ev":")" + kind + R"(")") != std::string::npos) {
          // Cuts up to and including the comma before "ev", which drops the time but keeps the
          // closing brace; the expected strings therefore end in "})".
          lines.push_back(line.substr(line.find(",\"ev\"") + 1));
        }
      }
    }
    return lines;
  }

  qvtest::TempDir dir_;
};

TEST_F(SettingsRun, AFirstRunWritesTheDefaultsBesideTheSavesOrTheGame) {
  for (const bool apart : {false, true}) {
    const std::filesystem::path folder = apart ? dir_ / "saves" : dir_ / "game";
    // With no events there is no quit line, so the run length is what ends the program.
    std::vector<std::string> extra = {"--run-ms", "100"};
    if (apart) extra = {"--run-ms", "100", "--save-dir", folder.string()};
    const qvtest::ProcessResult r = Play("", extra);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A new file gets CRLF line ends. The switches count downwards: FULL=1 is the window and
    // FULL=0 full screen, and BGM=0 is on.
    EXPECT_EQ(qvtest::ReadFile(folder / "System.ini"),
              "[SYS]\r\nFULL=1\r\nBGM=0\r\nPCM=0\r\nVOICE=0\r\nEFF=0\r\nJOY=1\r\n" +
                  qvtest::DefaultPlayerSettings("\r\n"));
  }
}

TEST_F(SettingsRun, MenuCommandsToggleSettingsAndFullScreenWithTheBarHidingInIt) {
  // A partial file with LF ends, a comment and a foreign key. The final check wants all of these
  // kept in place, VOICE changed where it stands and the missing keys added after FONT.
  qvtest::WriteFile(dir_ / "game/System.ini", "; mine\n[SYS]\nVOICE=1\nFONT=x\n");
  const qvtest::ProcessResult r = Play(
      "10 menu 107\n"
      "20 menu 109\n"
      "30 menu 105\n"
      "40 move 300 200\n"  // in full screen the bar stays hidden in the picture
      "50 move 300 0\n"    // and shows at the top edge
      "60 move 300 1\n"    // any move in the picture hides it again
      "70 move 300 -4\n"
      "80 key f1\n"
      "90 move 300 0\n"  // the windowed bar never hides
      "100 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // An event is traced before its effects, and the bar only when its state changes: the move to
  // 300,200 adds no menubar line because command 105 has already hidden it. Command 107 clears its
  // check and leaves BGM=1; 109 sets its check and turns VOICE=1 into 0.
  const std::vector<std::string> expected = {
      R"("ev":"menubar","shown":1})",  // set-up
      R"("ev":"menucheck","id":107,"checked":1})",
      R"("ev":"menucheck","id":108,"checked":1})",
      R"("ev":"menucheck","id":111,"checked":1})",
      // the player's numbers at their built-in values: normal text and auto speed, full volumes
      R"("ev":"menucheck","id":132,"checked":1})",
      R"("ev":"menucheck","id":142,"checked":1})",
      R"("ev":"menucheck","id":155,"checked":1})",
      R"("ev":"menucheck","id":165,"checked":1})",
      R"("ev":"menucheck","id":175,"checked":1})",
      R"("ev":"event","event":"menu 107","line":1})",
      R"("ev":"menucheck","id":107,"checked":0})",
      R"("ev":"event","event":"menu 109","line":2})",
      R"("ev":"menucheck","id":109,"checked":1})",
      R"("ev":"event","event":"menu 105","line":3})",
      R"("ev":"fullscreen","on":1})",
      R"("ev":"menubar","shown":0})",
      R"("ev":"event","event":"move 300 200","line":4})",
      R"("ev":"event","event":"move 300 0","line":5})",
      R"("ev":"menubar","shown":1})",
      R"("ev":"event","event":"move 300 1","line":6})",
      R"("ev":"menubar","shown":0})",
      R"("ev":"event","event":"move 300 -4","line":7})",
      R"("ev":"menubar","shown":1})",
      R"("ev":"event","event":"key f1","line":8})",
      R"("ev":"fullscreen","on":0})",
      R"("ev":"menubar","shown":1})",
      R"("ev":"event","event":"move 300 0","line":9})",
      R"("ev":"event","event":"quit","line":10})",
      R"("ev":"write","file":"System.ini","ok":1})",
  };
  EXPECT_EQ(Kinds({"menubar", "menucheck", "fullscreen", "event", "write"}), expected);
  EXPECT_EQ(qvtest::ReadFile(dir_ / "game/System.ini"),
            "; mine\n[SYS]\nVOICE=0\nFONT=x\nFULL=1\nBGM=1\nPCM=0\nEFF=0\nJOY=1\n" +
                qvtest::DefaultPlayerSettings("\n"));
}

TEST_F(SettingsRun, AltEnterSwitchesTheDisplayAsF1Does) {
  // Three switches give on, off, on, so the run quits in full screen and a fourth line follows.
  // The two spellings show that case does not matter in key names.
  const qvtest::ProcessResult r = Play("10 key alt+enter\n20 key Alt+Enter\n30 key f1\n50 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(
      Kinds({"fullscreen"}),
      (std::vector<std::string>{R"("ev":"fullscreen","on":1})", R"("ev":"fullscreen","on":0})",
                                R"("ev":"fullscreen","on":1})", R"("ev":"fullscreen","on":0})"}))
      << "the last one left at shut-down";
}

TEST_F(SettingsRun, ClosedInFullScreenItStartsInFullScreenNextTime) {
  // The order matters: the second run presses nothing and is in full screen only through the
  // FULL=0 that the first one wrote.
  for (const char* events : {"10 key f1\n50 quit\n", "50 quit\n"}) {
    const qvtest::ProcessResult r = Play(events);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(qvtest::ReadFile(dir_ / "game/System.ini").find("FULL=0\r\n"), std::string::npos)
        << events;
    const std::vector<std::string> modes = Kinds({"fullscreen", "write"});
    // If full screen were left before the write, the file would hold FULL=1 and the next start
    // would be windowed.
    EXPECT_EQ(modes.back(), R"("ev":"fullscreen","on":0})") << "left after the file was written";
  }
}

TEST_F(SettingsRun, OnASmallDesktopF1DoesNothingAndTheBarAppearsOnlyAtTheTopEdge) {
  // Full screen is asked for in the file, yet the run ends with FULL=1, as the popup does not
  // count as full screen in the saved setting.
  qvtest::WriteFile(dir_ / "game/System.ini", "[SYS]\r\nFULL=0\r\n");
  const qvtest::ProcessResult r = Play(
      "10 key f1\n"
      "20 menu 105\n"
      "30 move 100 100\n"
      "40 move 100 0\n"
      "50 quit\n",
      {"--desktop", "640x480"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The lists must match exactly, so a single fullscreen line proves that neither F1 nor command
  // 105 switched anything. The move to 100,100 leaves no line, the bar being hidden already.
  const std::vector<std::string> expected = {
      R"("ev":"fullscreen","on":1})",  // the popup over the whole desktop
      R"("ev":"menubar","shown":0})",
      R"("ev":"menubar","shown":1})",
      R"("ev":"write","file":"System.ini","ok":1})",
  };
  EXPECT_EQ(Kinds({"menubar", "fullscreen", "write"}), expected);
  EXPECT_NE(qvtest::ReadFile(dir_ / "game/System.ini").find("FULL=1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qv
