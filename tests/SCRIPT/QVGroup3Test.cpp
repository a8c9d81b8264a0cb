// The text commands: message blocks run from scripts, their page waits with the blinking icon,
// and hiding and showing the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVGroup3.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/Input.h"
#include "support/FixtureGame.h"
#include "support/MessageFixture.h"

namespace qv {
namespace {

using qvtest::Put;
using qvtest::Rgb;
using qvtest::SjisText;

// The ink of text as it is first printed. A speaker's name that is drawn again after the window
// was hidden comes out black instead, so tests that cross a hide draw the name with {0, 0, 0}.
constexpr uint8_t kInk[3] = {0, 24, 80};
constexpr Rgb kBackground{0, 0, 128};
constexpr Rgb kFrame{160, 200, 160};
// IconAt compares this with a widened 16-bit pixel and no call to Shown, so it must be a colour
// that the 16-bit screen gives back exactly, such as full red.
constexpr Rgb kIcon{255, 0, 0};

// Runs real scripts through the interpreter and compares the screen with pictures drawn by hand. A
// test calls Load, then Frame or Click once for each game frame, and looks at the status, the
// pixels and the page state after each.
class Group3Test : public qvtest::MessageTest {
 protected:
  // The scene is composed here because CleanWindow shows that composition under the window. The
  // trace sink captures this fixture and keeps only the PlayVoice lines.
  void SetUp() override {
    MessageTest::SetUp();
    SetBackgroundColour(kBackground.r, kBackground.g, kBackground.b);
    ComposeSprites();
    QVMemoryStream stream;
    Put(stream, qvtest::SolidQvg(640, 160, kFrame));
    LoadWindowImage(stream);
    Put(stream, qvtest::SolidQvg(16, 16, kIcon));
    LoadClickCursor(stream);
    script.SetContext();
    SetTraceSink([this](const std::string& line) {
      if (line.find("PlayVoice") != std::string::npos) voices.push_back(line);
    });
  }
  // The sink writes into voices, so it is removed before the fixture goes away.
  void TearDown() override {
    SetTraceSink(nullptr);
    MessageTest::TearDown();
  }

  void Load(const std::vector<std::string>& lines) { qvtest::LoadLines(script, lines); }
  // One frame of the game as the in-game scene drives the interpreter.
  void Frame() {
    switch (script.GetStatus()) {
      case ScriptStatus::Run:
        // Commands run on within one frame until one of them changes the status, so several text
        // blocks can be printed in a single Frame. A script that never left Run would hang here.
        do script.Dispatch();
        while (script.GetStatus() == ScriptStatus::Run);
        break;
      // A wait gets one tick per frame. When a tick sets the status back to Run, the next command
      // is only dispatched by the following Frame.
      case ScriptStatus::PageWait: text().PageWaitTick(script.Text()); break;
      case ScriptStatus::MessageWait: text().MessageWaitTick(script.Text()); break;
      default: break;
    }
  }
  // The latch is set before the frame so that the wait tick of that same frame finds it.
  void Click() {
    input.leftClickLatch = 1;
    Frame();
  }
  QVGroup3& text() { return script.Group3(); }
  // The picture of a fresh message window over the composed scene; the screen is kept.
  void CleanWindow(QVDIBBuf16& picture) {
    // The real screen is used as the drawing board and put back at the end, so a test can call
    // this in the middle of a message. The picture takes the scene composed at that moment: after
    // a change of background, compose first.
    QVDIBBuf16 screen;
    Snapshot(screen);
    ShowComposition();
    DrawWindowImage();
    Snapshot(picture);
    BltCopy(screen, screenSurface(), 0, 0, 640, 480, 0, 0);
  }
  // The colour has been through 16 bits, so compare it with qvtest::Shown unless the colour
  // survives that unchanged.
  static Rgb At(int x, int y) {
    const uint16_t p = *screenSurface().PixelPtr(x, y);
    return {Red8(p), Green8(p), Blue8(p)};
  }
  // Takes the icon's top left corner and samples the middle of its 16 by 16 square.
  bool IconAt(int x, int y) { return At(x + 8, y + 8) == kIcon; }

  QVScript script;
  std::vector<std::string> voices;
};

TEST_F(Group3Test, AMessageWaitsWithABlinkingIconUntilAClick) {
  Load({"[台詞表示]", "こんにちは>#", "[/]", "[台詞表示]", "さようなら>#", "[/]"});
  QVDIBBuf16 expected;
  CleanWindow(expected);
  Frame();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::MessageWait);
  // Characters advance by 20 pixels: five of them from x = 84 end at 184, which is where the icon
  // is looked for below.
  Draw(expected, 84, 343, "こんにちは", kInk);
  EXPECT_TRUE(ScreenIs(expected)) << "the icon waits for the next frame";
  EXPECT_EQ(host.now, 200u) << "five characters of 40 ms";

  // Shown at once for 31 frames, hidden for 30, then again.
  std::string blinks;
  // 63 frames cover one whole cycle and the start of the next: 31 shown, 30 hidden, 2 shown.
  for (int frame = 0; frame < 63; ++frame) {
    Frame();
    blinks += IconAt(184, 343) ? '#' : '.';
  }
  EXPECT_EQ(blinks, std::string(31, '#') + std::string(30, '.') + "##");
  EXPECT_EQ(script.GetStatus(), ScriptStatus::MessageWait);

  Click();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::Run);
  EXPECT_TRUE(ScreenIs(expected)) << "the icon is gone, the finished text stays";
  EXPECT_TRUE(text().IsNewPage());

  // The click only marks the page as finished. The window is cleared when the next block prints,
  // one frame later.
  Frame();
  CleanWindow(expected);
  Draw(expected, 84, 343, "さようなら", kInk);
  EXPECT_TRUE(ScreenIs(expected)) << "the next message has a clean window";
}

TEST_F(Group3Test, APageEndWaitsAndTheRestFollowsWhereItStopped) {
  Load({"[台詞表示]", "前半の文>>後半>#", "[/]"});
  Frame();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::PageWait);
  Frame();
  EXPECT_TRUE(IconAt(164, 343));
  // The tick that takes the click also prints the rest of the page, so the status is already
  // MessageWait after this one frame.
  Click();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::MessageWait);
  EXPECT_FALSE(IconAt(164, 343));
  QVDIBBuf16 expected;
  CleanWindow(expected);
  Draw(expected, 84, 343, "前半の文後半", kInk);
  Frame();
  // Six characters now stand on the line, so the icon's place is 84 + 6 * 20 = 204.
  EXPECT_TRUE(IconAt(204, 343)) << "the icon moved to the new end";
  Click();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::Run);
  EXPECT_TRUE(ScreenIs(expected));
  Frame();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::End);
}

// A single block, a continued page, a page after its page end and an inserted string that
// overflow: each still waits for its click, with the icon after the last line, and the script
// then goes on with its next command on a fresh page.
TEST_F(Group3Test, APageThatRunsOutOfRoomStillWaitsForItsClick) {
  std::string full;
  for (int i = 0; i < 100; ++i) full += "あ";
  VariableStore().SetString(2, SjisText(full));  // kept to its first 32 characters
  // Each あ is three bytes of UTF-8, so 3 * 50 cuts after 50 characters. The second script reaches
  // 100 characters over two blocks, and the last one 90 + 32 = 122 with the inserted string.
  const std::vector<std::vector<std::string>> scripts = {
      {"[台詞表示]", full + ">#", "[/]", "[台詞表示]", "次>#", "[/]"},
      {"[台詞表示]", full.substr(0, 3 * 50), "[/]", "[台詞表示]", full.substr(0, 3 * 50) + ">#",
       "[/]", "[台詞表示]", "次>#", "[/]"},
      {"[台詞表示]", "前>>" + full + ">#", "[/]", "[台詞表示]", "次>#", "[/]"},
      {"[台詞表示]", full.substr(0, 3 * 90) + "T:02うえ>#", "[/]", "[台詞表示]", "次>#", "[/]"},
  };
  for (const auto& lines : scripts) {
    Load(lines);
    // The round before ends in the middle of a message wait, and loading a script leaves the page
    // state alone. Without the reset its open page would run on into this script.
    text().Reset();
    Frame();
    // Only the script with >> stops here first, after its opening character.
    if (script.GetStatus() == ScriptStatus::PageWait) Click();
    EXPECT_EQ(script.GetStatus(), ScriptStatus::MessageWait) << lines[1];
    Frame();
    // Lines are 30 pixels apart, so y = 433 is the fourth line: 343 + 3 * 30.
    EXPECT_TRUE(IconAt(566, 433)) << lines[1];
    Frame();
    EXPECT_EQ(script.GetStatus(), ScriptStatus::MessageWait) << "no click yet: " << lines[1];
    Click();
    EXPECT_EQ(script.GetStatus(), ScriptStatus::Run) << lines[1];
    Frame();
    EXPECT_EQ(script.GetStatus(), ScriptStatus::MessageWait) << lines[1];
    EXPECT_STREQ(text().pageText.CStr(), SjisText("次>#").CStr()) << "a fresh page: " << lines[1];
  }
}

TEST_F(Group3Test, TextWithoutAnEndCodeGoesOnOnTheSamePage) {
  Load(
      {"[台詞表示](灯子,v01.ogg)", "一行目", "[/]", "[台詞表示](別人,v02.ogg)", "二行目>#", "[/]"});
  QVDIBBuf16 expected;
  CleanWindow(expected);
  // The first block has no end code and leaves the status at Run, so the loop in Frame goes
  // straight on to the second.
  Frame();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::MessageWait) << "both blocks ran in one frame";
  Draw(expected, 64, 343, "【灯子】", kInk);
  // The name takes the first line, which moves the text down to y = 373.
  Draw(expected, 84, 373, "一行目二行目", kInk);
  EXPECT_TRUE(ScreenIs(expected)) << "the second name is ignored";
  EXPECT_STREQ(text().pageText.CStr(), SjisText("一行目二行目>#").CStr());
  EXPECT_STREQ(text().SpeakerName().CStr(), SjisText("灯子").CStr());
  // An ASSERT, because the next lines index into voices.
  ASSERT_EQ(voices.size(), 2u) << "every block plays its voice";
  EXPECT_NE(voices[0].find("\"name\":\"v01.ogg\""), std::string::npos);
  EXPECT_NE(voices[1].find("\"name\":\"v02.ogg\""), std::string::npos);

  Click();
  EXPECT_EQ(text().SpeakerName().Length(), 0) << "the name ends with the message";
}

TEST_F(Group3Test, LinesAreJoinedAndCutAtAnAsciiComma) {
  Load({"[台詞表示]", "あい,うえ", "かき", "LLく>#", "[/]"});
  Frame();
  // What follows the comma is lost, and the lines of the block are joined with nothing between
  // them. Only LL starts a new line on the screen, and it stays in pageText as written.
  EXPECT_STREQ(text().pageText.CStr(), SjisText("あいかきLLく>#").CStr());
  QVDIBBuf16 expected;
  CleanWindow(expected);
  Draw(expected, 84, 343, "あいかき", kInk);
  Draw(expected, 84, 373, "く", kInk);
  EXPECT_TRUE(ScreenIs(expected));
}

TEST_F(Group3Test, FastForwardGoesOnEveryFrameWithoutAClick) {
  Load({"[台詞表示]", "一>>二>#", "[/]", "[台詞表示]", "三>#", "[/]"});
  // Each wait now lasts a single frame: its tick moves on with no click latched.
  screenState.skipMode = 1;
  std::vector<ScriptStatus> statuses;
  for (int frame = 0; frame < 5; ++frame) {
    Frame();
    statuses.push_back(script.GetStatus());
  }
  EXPECT_EQ(statuses, (std::vector<ScriptStatus>{ScriptStatus::PageWait, ScriptStatus::MessageWait,
                                                 ScriptStatus::Run, ScriptStatus::MessageWait,
                                                 ScriptStatus::Run}));
  EXPECT_EQ(host.now, 0u) << "no typewriter";
}

TEST_F(Group3Test, AGraphicsCommandHidesTheWindowAndTheUnfinishedPageComesBack) {
  Load({"[台詞表示](灯子)", "前半", "[/]", "[背景単色](0,128,0)", "[画面更新]", "[台詞表示]",
        "後半>#", "[/]"});
  Frame();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::MessageWait);
  EXPECT_EQ(text().windowShown, 1);
  // The script has already made the background green. It is set again here so that CleanWindow
  // composes the same scene.
  SetBackgroundColour(0, 128, 0);
  ComposeSprites();
  QVDIBBuf16 expected;
  CleanWindow(expected);
  // Drawn again after the hide: the name in black, the rest where the page had got to.
  Draw(expected, 64, 343, "【灯子】", {0, 0, 0});
  Draw(expected, 84, 373, "前半後半", kInk);
  EXPECT_TRUE(ScreenIs(expected));
}

TEST_F(Group3Test, HideAndShowBringBackTheSamePageAndIconPlace) {
  Load({"[台詞表示](灯子)", "一頁目>>二頁目>#", "[/]"});
  QVDIBBuf16 expected;
  CleanWindow(expected);
  Draw(expected, 64, 343, "【灯子】", {0, 0, 0});
  Draw(expected, 84, 373, "一頁目", kInk);
  // The first frame prints the page and the second puts up the icon, at 84 + 3 * 20 = 144.
  Frame();
  Frame();
  ASSERT_TRUE(IconAt(144, 373));

  text().HideWindow();
  EXPECT_EQ(text().windowShown, 0);
  // A point that the window covered shows the scene again.
  EXPECT_EQ(At(300, 400), qvtest::Shown(kBackground));
  FillScreen(1, 2, 3);  // a menu over the game
  text().ShowWindow();
  text().RestoreClickIcon();
  EXPECT_TRUE(ScreenIs(expected)) << "the page as far as it had got, the name redrawn black";
  // The position counts Shift_JIS bytes: three characters of two bytes and the two of >> make 8.
  EXPECT_EQ(text().TextPosition(), 8);

  Click();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::MessageWait);
  Draw(expected, 144, 373, "二頁目", kInk);
  EXPECT_TRUE(ScreenIs(expected)) << "the icon's place was cleaned with what is under it now";
}

TEST_F(Group3Test, BlocksThatShowNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool window;
  } cases[] = {
      {"文章表示 passes its block over", {"[文章表示]", "読まれない>#", "[/]"}, false},
      {"a block without its closing line is dropped at the next command, which is consumed",
       {"[台詞表示]", "閉じない>#", "[入力待機]"},
       true},
  };
  for (const Case& c : cases) {
    Load(c.lines);
    QVDIBBuf16 expected;
    if (c.window) CleanWindow(expected);
    FillScreen(1, 2, 3);
    // Where no window is expected, the filled screen itself must come through untouched.
    if (!c.window) Snapshot(expected);
    Frame();
    // Reaching End in one frame shows that [入力待機] was swallowed and did not stop the script.
    EXPECT_EQ(script.GetStatus(), ScriptStatus::End) << c.name;
    EXPECT_TRUE(ScreenIs(expected)) << c.name;
    EXPECT_EQ(text().pageText.Length(), 0) << c.name;
  }
}

TEST_F(Group3Test, TheSpeakerAsASaveRestoresIt) {
  text().SetSpeakerName(SjisText("灯子"));
  EXPECT_EQ(text().hasName, 1);
  EXPECT_STREQ(text().SpeakerName().CStr(), SjisText("灯子").CStr());
  text().SetSpeakerName("");
  EXPECT_EQ(text().hasName, 0);
  // A name left in the field must not come back while hasName is 0.
  text().name = SjisText("残り");
  EXPECT_EQ(text().SpeakerName().Length(), 0) << "no name without hasName";

  // Both fields are set to the opposite of what Reset leaves, so that the checks can fail.
  text().newPage = 0;
  text().windowShown = 1;
  text().Reset();
  EXPECT_TRUE(text().IsNewPage());
  EXPECT_EQ(text().windowShown, 0);
}

}  // namespace
}  // namespace qv
