// The flow commands: scene labels and read marks, jumps, the change of script file, and the
// choice with its hover, click and countdown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/Resource.h"
#include "RUNTIME/Input.h"
#include "support/FixtureGame.h"
#include "support/MessageFixture.h"

namespace qv {
namespace {

using qvtest::MessageHost;
using qvtest::Put;
using qvtest::Rgb;
using qvtest::SjisText;
using Shown = MessageHost::Shown;

// Row i starts 53 pixels below the one before and is 40 high, so row 1 covers y 88 to 127 and 13
// pixels of gap lie between rows. The first field is the host time at which the rectangle was
// shown.
constexpr Shown Row(int i, uint32_t at = 0) { return {at, 110, 35 + 53 * i, 420, 40}; }
// One rectangle for all five possible rows: the last one ends at 35 + 53 * 4 + 40 = 287, inside
// the 315 reached here.
constexpr Shown AllRows(uint32_t at = 0) { return {at, 110, 35, 420, 280}; }

class Group4Test : public qvtest::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // The base directory has to be set before the paths are built from it, so that a change of
    // script looks in the temporary directory of the test.
    SetBaseDirectory(dir.Base().c_str());
    SetUpPaths();
    CreateVariableStore();
    // Starts with no scene read, so a mark found by Read was set by the test itself.
    std::memset(VariableStore().ReadSceneBits(), 0, QVFlag::kReadScenesBytes);
    QVMemoryStream stream;
    // The frame has the size of a Row and the countdown image that of the 94 by 94 dial; the tests
    // compare the shown rectangles with these sizes.
    Put(stream, qvtest::SolidQvg(420, 40, {60, 60, 60}, 0));
    LoadChoiceFrame(stream);
    Put(stream, qvtest::SolidQvg(94, 94, {200, 0, 0}));
    LoadCountdownImage(stream);
    // A blue unlike the grey of the frames, so one pixel tells whether a row was drawn over the
    // background.
    SetBackgroundColour(0, 0, 128);
    ComposeSprites();
    ShowComposition();
    script.SetContext();
  }
  void TearDown() override {
    DestroyVariableStore();
    MessageTest::TearDown();
  }

  void Load(const std::vector<std::string>& lines) { qvtest::LoadLines(script, lines); }
  // Runs commands until the script waits or ends.
  void Run() {
    // The limit on the number of commands turns a script that jumps in circles into a failed
    // expectation instead of a hang.
    for (int i = 0; i < 10000 && script.GetStatus() == ScriptStatus::Run; ++i) script.Dispatch();
  }
  void Tick() { flow().ChoiceTick(script.Text()); }
  void Point(int x, int y) {
    input.mouseX = x;
    input.mouseY = y;
  }
  QVGroup4& flow() { return script.Group4(); }
  int32_t Number() { return script.Group6().VarValue("n"); }
  // Each script owns 32 bytes, one bit for each of its 256 scenes, highest bit first. Scene 3 of
  // script 12 is byte 12 * 32 + 0 = 384, mask 0x10; scene 9 of script 0 is byte 1, mask 0x40.
  static bool Read(int32_t scriptNumber, int32_t scene) {
    const uint8_t byte = VariableStore().ReadSceneBits()[scriptNumber * 32 + scene / 8];
    return (byte & (0x80 >> (scene % 8))) != 0;
  }
  static uint16_t At(int x, int y) { return *screenSurface().PixelPtr(x, y); }

  qvtest::TempDir dir;
  QVScript script;
};

// A scene counts as read when it is left, not when it is entered: label 2 marks scene 1, and the
// end command marks scene 2. Scene 0 stays unmarked because no scene comes before the first label,
// and label 3 lies behind the end.
TEST_F(Group4Test, SceneLabelsMarkTheSceneBeforeAsRead) {
  Load({"[場面番号](1,岬)", "[場面番号](2)", "[脚本終了]", "[場面番号](3)"});
  Run();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::End);
  EXPECT_TRUE(Read(0, 1));
  EXPECT_TRUE(Read(0, 2)) << "the end marks the last scene";
  EXPECT_FALSE(Read(0, 0));
  EXPECT_FALSE(Read(0, 3));
  EXPECT_EQ(flow().sceneNumber, 2);
  EXPECT_EQ(flow().caption.Length(), 0) << "a label without a caption clears it";

  flow().Reset();
  // -1 stands for no scene to mark; 0 would not do, since it is a valid scene number.
  EXPECT_EQ(flow().readScene, -1);
  Load({"[場面番号](1,岬)", "[入力待機]"});
  Run();
  EXPECT_STREQ(flow().caption.CStr(), SjisText("岬").CStr());
}

TEST_F(Group4Test, Jumps) {
  // The value of n tells which path ran. In the first case the jump skips the assignment of 1, so
  // the label leaves 0 + 2 = 2; without the jump it would be 3. In the restart case n goes 1, 2, 3
  // over three passes, and the condition $n<3 then lets the script end with scene 7 still stored.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool click;
    int32_t n;      // the variable the path set
    int32_t scene;  // sceneNumber at the end
  } cases[] = {
      {"場面跳躍 moves to the label",
       {"[場面跳躍](2)", "[変数代入](n,1)", "[場面番号](2)", "[変数代入](n,$n+2)"},
       false,
       2,
       2},
      {"a number outside 0..255 goes on after the jump but is kept",
       {"[場面跳躍](300)", "[変数代入](n,1)"},
       false,
       1,
       300},
      {"an undefined scene starts the script again",
       {"[変数代入](n,$n+1)", "[条件分岐]($n<3,7)"},
       false,
       3,
       7},
      {"条件分岐 with a false condition goes on",
       {"[条件分岐]($n>0,2)", "[変数代入](n,1)", "[場面番号](2)"},
       false,
       1,
       2},
      {"入力跳躍 without a click goes on",
       {"[入力跳躍](2)", "[変数代入](n,1)", "[場面番号](2)", "[変数代入](n,$n+2)"},
       false,
       3,
       2},
      {"入力跳躍 after a click jumps",
       {"[入力跳躍](2)", "[変数代入](n,1)", "[場面番号](2)", "[変数代入](n,$n+2)"},
       true,
       2,
       2},
      {"a jump without its scene does nothing", {"[場面跳躍]", "[変数代入](n,1)"}, false, 1, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"[変数名称](個別整数,0,n)"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    Load(lines);
    // The runner and the store are shared by all cases, so the scene number, n and the click latch
    // are put back before each run.
    flow().Reset();
    VariableStore().SetInt(0, 0);
    input.leftClickLatch = c.click ? 1 : 0;
    Run();
    EXPECT_EQ(script.GetStatus(), ScriptStatus::End) << c.name;
    EXPECT_EQ(Number(), c.n) << c.name;
    EXPECT_EQ(flow().sceneNumber, c.scene) << c.name;
  }
}

TEST_F(Group4Test, AScriptChangeContinuesInTheOtherFileAtItsScene) {
  // Both files hold the same scenes, and each scene stores its own number in n, which shows that
  // the script went on at the requested label and not at the top of the file.
  const std::vector<std::string> other = {"[場面番号](2)", "[変数代入](n,2)", "[脚本終了]",
                                          "[場面番号](3)", "[変数代入](n,3)", "[脚本終了]"};
  qvtest::WriteFile(dir / "Script" / "0012.vns", qvtest::ScriptBytes(other));
  qvtest::WriteFile(dir / "Script" / "1234.vns", qvtest::ScriptBytes(other));
  // The last three cases fail on a negative number, a file that does not exist and a missing
  // scene. The present script then simply goes on: n becomes 99, and script 0 and scene 5 stay
  // current.
  struct Case {
    const char* args;
    int32_t n, scriptNumber, sceneNumber;
  } cases[] = {{"12,3", 3, 12, 3},
               {"1234,2", 2, 1234, 2},
               {"-1,3", 99, 0, 5},
               {"7,3", 99, 0, 5},
               {"12", 99, 0, 5}};
  for (const Case& c : cases) {
    Load({"[変数名称](個別整数,0,n)", "[場面番号](5)", std::string("[脚本交換](") + c.args + ")",
          "[変数代入](n,99)", "[脚本終了]"});
    flow().Reset();
    Run();
    // The new file does not declare n; it finds the name because bindings belong to the runner and
    // outlive a change of script text.
    EXPECT_EQ(Number(), c.n) << c.args;
    EXPECT_EQ(flow().scriptNumber, c.scriptNumber) << c.args;
    EXPECT_EQ(flow().sceneNumber, c.sceneNumber) << c.args;
  }
  EXPECT_TRUE(Read(0, 5)) << "the scene left behind was marked when the new one started";
  EXPECT_TRUE(Read(12, 3));
}

TEST_F(Group4Test, AChoiceIsDrawnAndAClickPicksAnItem) {
  // The third item has no target scene and is dropped, which leaves two rows.
  Load({"[選択分岐](分かれ道)", "[文章](右へ,1)", "[文章](左へ,2)", "[文章](足りない)", "[/]",
        "[場面番号](1)", "[脚本終了]", "[場面番号](2)", "[脚本終了]"});
  screenState.skipMode = 1;
  QVDIBBuf16 scene;
  // Keeps the picture from before the choice, to compare the place where a third row would be.
  Snapshot(scene);
  Run();
  ASSERT_EQ(script.GetStatus(), ScriptStatus::Choice);
  EXPECT_EQ(screenState.skipMode, 0) << "fast-forward stops at a choice";
  EXPECT_EQ(flow().choiceCount, 2);
  EXPECT_STREQ(flow().caption.CStr(), SjisText("分かれ道").CStr());
  EXPECT_EQ(host.shown, std::vector<Shown>{MessageHost::WholeScreen(0)});
  // Plain frames with white text on the screen, the lit picture parked in nextBuffer.
  const uint16_t plain = At(520, 40), lit = *nextBuffer().PixelPtr(520, 40);
  EXPECT_EQ(plain, PackRGB565(60, 60, 60));
  EXPECT_NE(lit, plain);
  EXPECT_EQ(At(520, 93), plain);
  EXPECT_EQ(At(520, 146), *scene.PixelPtr(520, 146)) << "two rows only";

  host.shown.clear();
  Point(300, 100);  // row 1
  Tick();
  EXPECT_EQ(At(520, 93), lit);
  EXPECT_EQ(At(520, 40), plain);
  Point(300, 50);  // row 0: all rows plain, then row 0 lit
  Tick();
  Tick();          // no change, nothing drawn
  Point(300, 80);  // between the rows
  Tick();
  Tick();
  // Five ticks give four updates. Entering a row from nowhere shows just that row, moving to
  // another row first restores all of them, leaving restores all of them, and a tick with the
  // pointer on the same row shows nothing.
  EXPECT_EQ(host.shown, (std::vector<Shown>{Row(1), AllRows(), Row(0), AllRows()}));
  EXPECT_EQ(At(520, 40), plain);

  // The pointer comes from the gap, so this single tick both lights row 1 and takes its target,
  // scene 2.
  Point(300, 100);
  input.leftClickLatch = 1;
  Tick();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::Run);
  EXPECT_EQ(flow().choiceCount, 0);
  EXPECT_EQ(flow().sceneNumber, 2);
  EXPECT_EQ(At(520, 93), lit) << "the choice stays on screen";
  Run();
  EXPECT_TRUE(Read(0, 2));
  // The pick jumped over label 1, so scene 1 was never current and gets no mark.
  EXPECT_FALSE(Read(0, 1));
}

TEST_F(Group4Test, ATimedChoiceCountsDownAndRunsOut) {
  Load({"[選択分岐]", "[時間](80,9)", "[文章](待つ,1)", "[/]", "[場面番号](1)", "[脚本終了]",
        "[場面番号](9)", "[脚本終了]"});
  // The countdown is measured from the host time at which the choice starts, in milliseconds.
  host.now = 1000;
  Run();
  ASSERT_EQ(script.GetStatus(), ScriptStatus::Choice);
  EXPECT_TRUE(flow().HasTimer());
  EXPECT_EQ(flow().timerSeconds, 50) << "at most 50 seconds";

  QVDIBBuf16 first, later;
  host.shown.clear();
  Tick();
  Snapshot(first);
  // 50000 - 39001 leaves 10999 ms, and the tick at 40000 leaves exactly 10000 ms. Both are 10
  // whole seconds, so the dial must look the same, though it is shown again on every tick.
  host.now = 1000 + 39001;
  Tick();
  Snapshot(later);
  host.now = 1000 + 40000;
  Tick();
  EXPECT_EQ(host.shown, (std::vector<Shown>{
                            {1000, 5, 5, 94, 94}, {40001, 5, 5, 94, 94}, {41000, 5, 5, 94, 94}}));
  // Compares only the 94 by 94 pixels at (5, 5), row by row at two bytes a pixel, so nothing
  // outside the dial matters.
  const auto dialDiffers = [](const QVDIB16& a, const QVDIB16& b) {
    for (int y = 5; y < 99; ++y) {
      if (std::memcmp(a.PixelPtr(5, y), b.PixelPtr(5, y), 94 * 2) != 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(dialDiffers(first, later)) << "50 seconds left, then 10";
  EXPECT_FALSE(dialDiffers(later, screenSurface())) << "still 10 whole seconds";

  host.now = 1000 + 50000;
  Tick();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::Choice) << "the limit itself has not run out";
  // Time runs out only when more than the limit has passed: 50000 ms still waits, 50001 ms jumps
  // to scene 9 of the time command.
  host.now = 1000 + 50001;
  Tick();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::Run);
  EXPECT_FALSE(flow().HasTimer());
  EXPECT_EQ(flow().sceneNumber, 9);
  Run();
  EXPECT_TRUE(Read(0, 9));
}

TEST_F(Group4Test, PickingATimedChoiceEndsItsCountdown) {
  Load({"[選択分岐]", "[時間](5,9)", "[文章](待つ,1)", "[/]", "[場面番号](1)", "[入力待機]"});
  Run();
  Point(300, 50);
  input.leftClickLatch = 1;
  Tick();
  EXPECT_EQ(flow().sceneNumber, 1);
  EXPECT_FALSE(flow().HasTimer());
  // A choice without a time limit, as a load puts it back, waits however long it takes.
  script.SetStatus(ScriptStatus::Choice);
  // The pick set the count to 0, so it is restored by hand before the redraw.
  flow().choiceCount = 1;
  flow().RedrawChoice(script.Text());
  Point(0, 0);
  // Far beyond the 5 seconds of the earlier choice; a countdown left over from it would end this
  // one here.
  host.now += 60000;
  Tick();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::Choice);
}

TEST_F(Group4Test, ANegativeTimeLimitMeansNone) {
  Load({"[選択分岐]", "[時間](-5,9)", "[文章](待つ,1)", "[/]"});
  Run();
  ASSERT_EQ(script.GetStatus(), ScriptStatus::Choice);
  EXPECT_FALSE(flow().HasTimer());
  host.shown.clear();
  // Later than any int32_t can hold, so a limit of -5 taken as a real countdown would have run out
  // or drawn a dial by now.
  host.now = 4000000000u;
  Tick();
  EXPECT_EQ(script.GetStatus(), ScriptStatus::Choice);
  EXPECT_TRUE(host.shown.empty()) << "no dial";
}

// In each case the block ends without waiting and without showing anything, even where an item had
// already been collected. In the second case the assignment of 7 is swallowed with the block, so n
// ends as 0 + 1 = 1 and not 8.
TEST_F(Group4Test, BlocksThatOfferNoChoice) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int32_t n;
  } cases[] = {
      {"hidden items whose conditions are false",
       {"[選択分岐]", "[隠蔽]($n>0,秘密,1)", "[隠蔽](n,秘密,1)", "[/]", "[変数代入](n,5)"},
       5},
      {"any other command abandons the block and is consumed",
       {"[選択分岐]", "[文章](右へ,1)", "[変数代入](n,7)", "[/]", "[変数代入](n,$n+1)"},
       1},
      {"the end of the script abandons it", {"[選択分岐]", "[文章](右へ,1)"}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"[変数名称](個別整数,0,n)"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    Load(lines);
    VariableStore().SetInt(0, 0);
    host.shown.clear();
    Run();
    EXPECT_EQ(script.GetStatus(), ScriptStatus::End) << c.name;
    EXPECT_EQ(Number(), c.n) << c.name;
    EXPECT_TRUE(host.shown.empty()) << c.name;
  }
}

// An item whose condition is false takes no place in the list: the second entry is 三 with target
// 3. The sixth acceptable item, 七, finds the list full.
TEST_F(Group4Test, HiddenItemsAndTheFiveItemLimit) {
  Load({"[変数名称](個別整数,0,n)", "[変数代入](n,1)", "[選択分岐]", "[隠蔽]($n==1,一,1)",
        "[隠蔽]($n==2,二,2)", "[文章](三,3)", "[文章](四,4)", "[文章](五,5)", "[文章](六,6)",
        "[文章](七,7)", "[/]", "[変数代入](n,40)"});
  Run();
  ASSERT_EQ(script.GetStatus(), ScriptStatus::Choice);
  EXPECT_EQ(flow().choiceCount, 5);
  const char* texts[] = {"一", "三", "四", "五", "六"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(flow().ChoiceText(i).CStr(), SjisText(texts[i]).CStr());
  }
  EXPECT_EQ(flow().ChoiceTarget(1), 3);
  // The rest of the block is passed over once the script goes on.
  script.SetStatus(ScriptStatus::Run);
  Run();
  EXPECT_EQ(Number(), 40);
}

TEST_F(Group4Test, RedrawChoiceRestoresThePlainChoice) {
  Load({"[選択分岐]", "[文章](右へ,1)", "[文章](左へ,2)", "[/]"});
  Run();
  // Taken before the pointer lights row 0, so the comparison below also proves that the redraw
  // drops the highlight.
  QVDIBBuf16 plain;
  Snapshot(plain);
  Point(300, 50);
  Tick();
  FillScreen(1, 2, 3);  // the system menu
  ShowComposition();
  flow().RedrawChoice(script.Text());
  EXPECT_TRUE(ScreenIs(plain));
  // The row under the pointer lights again on the next frame.
  host.shown.clear();
  Tick();
  // A single row and no AllRows before it: the redraw also forgot which row was lit. Had it
  // remembered row 0, this tick would have drawn nothing.
  EXPECT_EQ(host.shown, std::vector<Shown>{Row(0)});

  // The count is still 2 here, so it is the status alone that keeps the redraw from drawing.
  script.SetStatus(ScriptStatus::Run);
  FillScreen(1, 2, 3);
  flow().RedrawChoice(script.Text());
  EXPECT_EQ(At(520, 40), PackRGB565(1, 2, 3)) << "only while a choice waits";
}

TEST_F(Group4Test, ADamagedCountDrawsNoMoreThanFiveRows) {
  Load({"[選択分岐]", "[文章](右へ,1)", "[/]"});
  Run();
  // A count read from a saved game may be anything, so the drawing has to hold it to the five rows
  // that exist.
  flow().choiceCount = 1000;
  flow().RedrawChoice(script.Text());
  EXPECT_EQ(flow().choiceMap.Count(), 5);
}

TEST_F(Group4Test, SavedStateAccessors) {
  flow().SetChoiceText(2, "x");
  // Valid indices are 0 to 4. Writes outside them are ignored, and reads outside them give an
  // empty text or 0.
  flow().SetChoiceText(5, "y");
  flow().SetChoiceTarget(-1, 4);
  EXPECT_STREQ(flow().ChoiceText(2).CStr(), "x");
  EXPECT_EQ(flow().ChoiceText(5).Length(), 0);
  EXPECT_EQ(flow().ChoiceTarget(-1), 0);
  // Setting the current script and scene also sets the pair to be marked as read next, so a
  // restored scene gets its mark when it is left.
  flow().SetScriptNumber(7);
  flow().SetSceneNumber(9);
  EXPECT_EQ(flow().readScript, 7);
  EXPECT_EQ(flow().readScene, 9);
  flow().Reset();
  EXPECT_EQ(flow().scriptNumber, 0);
  EXPECT_EQ(flow().readScene, -1);
}

}  // namespace
}  // namespace qv
