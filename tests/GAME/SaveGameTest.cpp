// Saving a running game and loading it back: every part of the state returns, a load that
// fails changes nothing, and the restored picture, music and looping effect come back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/QVGame.h"
#include "GAME/SaveData.h"
#include "GAME/SaveGame.h"
#include "GAME/SaveLayout.h"
#include "RUNTIME/Input.h"
#include "support/FixtureGame.h"
#include "support/ProgramState.h"
#include "support/SaveScript.h"
#include "support/TestHost.h"

namespace qv {
namespace {

using qvtest::Rgb;

constexpr Rgb kRed{255, 0, 0};

// Scene 1 ends a message with a page break, then a question without an end code before a
// choice; scene 4 ends its message before the choice; scene 2 hands over to script 7.
std::vector<std::string> FirstScript() {
  // Names integer 5, string 2 and flag 9, then sets them to 42, a text and true. State prints
  // these same indices, so the script's own variables take part in each comparison.
  std::vector<std::string> lines = {
      "[変数名称](個別整数,5,n)", "[変数名称](個別文字,2,s)", "[変数名称](個別真偽,9,f)",
      "[変数代入](n,42)",         "[変数代入](s,文字)",       "[変数代入](f,真)",
  };
  // The extra lines change how sprites 1 and 2 are drawn and start rain.ogg and music 3, so that a
  // save has more than default values to hold. Later tests expect exactly these two sounds.
  const std::vector<std::string> scene =
      qvtest::SaveSceneOne({"[妖精透度](1,100)", "[妖精拡大](1,150,60)", "[妖精効果](2,白黒)",
                            "[画面更新]", "[音波再生](rain.ogg,1)", "[楽曲演奏](3)"},
                           4);
  lines.insert(lines.end(), scene.begin(), scene.end());
  // Scene 2 passes control to scene 5 of script 7, which is the scene number the other script
  // opens with. Scene 4 closes its message with # before the choice, so its page counts as
  // finished there.
  lines.insert(lines.end(), {
                                "[場面番号](2,右)",
                                "[脚本交換](7,5)",
                                "[場面番号](4,左)",
                                "[台詞表示]",
                                "左です>#",
                                "[/]",
                                "[選択分岐]",
                                "[文章](戻る,1)",
                                "[/]",
                                "[脚本終了]",
                            });
  return lines;
}

const std::vector<std::string> kSeventhScript = {
    "[場面番号](5,七番)", "[台詞表示](案内)", "七番目の脚本>#", "[/]", "[脚本終了]",
};

// Drives a real script through the program-wide screen, resources and variable store. A test
// usually runs NewGame, moves on with Click or Choose, takes State and saves, calls Wreck so that
// nothing of the old game remains, then loads and compares State again. ResavedDifference adds a
// check on the saved fields themselves.
class SaveGameTest : public testing::Test {
 protected:
  // The state set up here is shared by the whole program, so it is reset first, and the base
  // directory is set before the paths are derived. The two scripts carry the file names that
  // ScriptFileName gives for 0 and 7, since loading finds them by number.
  void SetUp() override {
    qvtest::ResetProgramState();
    BuildBlendTables();
    SetBaseDirectory(dir.Base().c_str());
    SetUpPaths();
    CreateVariableStore();
    InitScreen();
    settings.effectsOn = 0;
    screenState.skipMode = 0;
    host.pumpStepMs = 10;  // the typewriter's waits end
    settings.pcmOn = 0;
    // With music off the number of the piece is still recorded, which is what the saves are
    // checked for.
    settings.bgmOn = 0;
    qvtest::WriteFile(dir / "Graphic" / "a.qvg", qvtest::SolidQvg(100, 50, kRed));
    qvtest::WriteFile(dir / "Script" / "0000.vns", qvtest::ScriptBytes(FirstScript()));
    qvtest::WriteFile(dir / "Script" / "0007.vns", qvtest::ScriptBytes(kSeventhScript));
    script.SetContext();
  }
  // Closes the screen and the variable store in the reverse order of their creation, then resets
  // the shared state so the next test does not inherit it.
  void TearDown() override {
    ExitScreen();
    DestroyVariableStore();
    qvtest::ResetProgramState();
  }

  // Starts script 0 as a new game does and runs it until it waits.
  void NewGame() {
    ASSERT_TRUE(LoadResource("Script", "0000.vns"));
    // LoadResource leaves the file in the shared loadBuffer, so the script must be taken from
    // there before the next resource is loaded.
    script.LoadScript(*resources.loadBuffer);
    script.Group3().Reset();
    script.Group4().Reset();
    // LoadScript receives only bytes, so the number is set by hand, after the reset. It goes into
    // the save and later decides which script file a load opens.
    script.Group4().SetScriptNumber(0);
    // Sprites belong to the screen and not to the script object, so resetting the groups is not
    // relied on to empty them.
    for (int s = 0; s < 32; ++s) ClearSprite(s);
    VariableStore().ClearGame();
    RunUntilWait();
  }
  void RunUntilWait() {
    // Stops at the first status other than Run. The bound of 1000 steps keeps a script that never
    // waits from hanging the test; the status checks in the tests then report it.
    for (int i = 0; i < 1000 && script.GetStatus() == ScriptStatus::Run; ++i) script.Dispatch();
  }
  // The reader's click on the current wait, then the script up to its next wait.
  void Click() {
    // The latch only records a click; the tick that matches the current wait has to act on it. A
    // choice has no case here because it needs a mouse position, which Choose supplies.
    input.leftClickLatch = 1;
    switch (script.GetStatus()) {
      case ScriptStatus::PageWait: script.Group3().PageWaitTick(script.Text()); break;
      case ScriptStatus::MessageWait: script.Group3().MessageWaitTick(script.Text()); break;
      default: break;
    }
    RunUntilWait();
  }
  // A click on choice item i, and the script up to its next wait.
  void Choose(int i) {
    input.mouseX = 320;
    // The rows are 53 pixels apart, so item 0 is clicked at y 55 and item 1 at y 108, with x in
    // the middle of the 640-pixel screen.
    input.mouseY = 55 + 53 * i;
    input.leftClickLatch = 1;
    script.Group4().ChoiceTick(script.Text());
    ASSERT_EQ(script.GetStatus(), ScriptStatus::Run);
    // Puts away the question's window and page before the chosen scene runs, so its text does not
    // carry over.
    script.Group3().HideWindow();
    script.Group3().Reset();
    RunUntilWait();
  }
  // Another game in every respect.
  void Wreck() {
    script.Group3().Reset();
    script.Group4().Reset();
    ASSERT_TRUE(LoadResource("Script", "0007.vns"));
    script.LoadScript(*resources.loadBuffer);
    // Fills all 32 slots, so even a slot that was empty in the save shows up if the load fails to
    // clear it.
    for (int s = 0; s < 32; ++s) SetFillSprite(s, 10, 10, 1, 2, 3);
    VariableStore().ClearGame();
    VariableStore().SetInt(0, 99);
  }

  // The snapshot the last save wrote.
  static std::unique_ptr<QVFlag::GameArea> Snapshot() {
    // A copy, because the store's per-game area is written again by the next SaveGame.
    // ResavedDifference needs the old contents next to the new ones.
    return std::make_unique<QVFlag::GameArea>(VariableStore().Game());
  }
  // The round trip through the field list: the loaded game saved again; the first field of its
  // snapshot that differs from the one saved, empty when none does.
  std::string ResavedDifference(QVFlag::GameArea& saved) {
    // Uses file number 9 * 12 + 11 = 119, which the tests do not use for their own saves, so the
    // slot being tested is not overwritten.
    if (!SaveGame(script, 9, 11)) return "the loaded game could not be saved";
    return FirstSlotDifference(saved, VariableStore().Game());
  }

  // Everything a save holds, as text, so that a difference shows what differs.
  std::string State() {
    // Reads the live script, text and sprite objects. Only the variables come from the store, so a
    // load that filled the store but not the running game would still be caught.
    std::ostringstream s;
    QVGroup3& text = script.Group3();
    QVGroup4& flow = script.Group4();
    s << "status " << static_cast<int>(script.GetStatus()) << " at " << script.Text().GetPosition()
      << "\npage [" << text.pageText.CStr() << "] name [" << text.SpeakerName().CStr()
      << "] newPage " << int{text.newPage} << " position " << text.TextPosition() << "\ncaption ["
      << flow.caption.CStr() << "] script " << flow.scriptNumber << " scene " << flow.sceneNumber
      << "\nchoices " << flow.choiceCount;
    // Prints all five entries and not just choiceCount of them, so a leftover text behind the last
    // item is seen.
    for (int i = 0; i < 5; ++i)
      s << " [" << flow.choiceText[i].CStr() << "]" << flow.choiceTarget[i];
    for (int slot = 0; slot < 32; ++slot) {
      // The name is measured with strnlen because the 256-byte field need not end in a NUL. The
      // small fields are widened to int, since a stream would print them as characters.
      QVSpriteRecord r;
      GetSpriteRecord(slot, r);
      s << "\nsprite " << slot << " " << r.kind << " [" << std::string(r.name, strnlen(r.name, 256))
        << "] " << int{r.used} << int{r.visible} << " mode " << r.mode << " level " << int{r.level}
        << " " << r.width << "x" << r.height << " at " << r.x << "," << r.y << " zoom " << r.zoomX
        << "," << r.zoomY << " " << r.zoomWidth << "x" << r.zoomHeight << " style " << r.textStyle
        << " rgb " << int{r.red} << "," << int{r.green} << "," << int{r.blue} << " effect "
        << r.effect << " tint " << int{r.tintRed} << "," << int{r.tintGreen} << ","
        << int{r.tintBlue} << "," << int{r.tintLevel};
    }
    QVFlag& store = VariableStore();
    s << "\nvariables " << store.GetInt(5) << " " << store.GetInt(0) << " ["
      << store.GetString(2).CStr() << "] " << store.GetFlag(9);
    return s.str();
  }

  // The fixture is built anew for each test, so each one starts with its own folder, host and
  // script.
  qvtest::TempDir dir;
  qvtest::TestHost host;
  QVScript script;
};

// Padding applies to numbers from 0 up; -1 becomes -1.vns and not the -001.vns that a plain
// zero-padded format would give.
TEST(ScriptFileName, FourDigitsAtLeast) {
  const struct {
    int32_t number;
    const char* name;
  } cases[] = {{0, "0000.vns"},    {7, "0007.vns"},    {12, "0012.vns"}, {999, "0999.vns"},
               {1000, "1000.vns"}, {1234, "1234.vns"}, {-1, "-1.vns"}};
  for (const auto& c : cases) EXPECT_STREQ(ScriptFileName(c.number).CStr(), c.name) << c.number;
}

TEST_F(SaveGameTest, EveryWaitSavesAndLoadsBack) {
  const struct {
    const char* what;
    int clicks;
    ScriptStatus status;
  } cases[] = {
      {"page wait", 0, ScriptStatus::PageWait},
      {"message wait", 1, ScriptStatus::MessageWait},
      {"choice under its question", 2, ScriptStatus::Choice},
  };
  // Restarts from the beginning each time and clicks on to the wait wanted, so the cases do not
  // depend on one another although they share a slot.
  for (const auto& c : cases) {
    NewGame();
    for (int i = 0; i < c.clicks; ++i) Click();
    ASSERT_EQ(script.GetStatus(), c.status) << c.what;
    const std::string saved = State();
    ASSERT_TRUE(SaveGame(script, 1, 3)) << c.what;
    const auto snapshot = Snapshot();
    Wreck();
    // Proves that Wreck changed something State can see; without this the comparison after the
    // load could pass with no load at all.
    ASSERT_NE(State(), saved);
    ASSERT_TRUE(LoadGame(script, 1, 3)) << c.what;
    EXPECT_EQ(State(), saved) << c.what;
    // Covers saved fields that State does not print.
    EXPECT_EQ(ResavedDifference(*snapshot), "") << c.what;
  }
}

TEST_F(SaveGameTest, WhatTheSlotFileHolds) {
  NewGame();
  Click();
  Click();
  ASSERT_EQ(script.GetStatus(), ScriptStatus::Choice);
  ASSERT_TRUE(SaveGame(script, 2, 3));
  QVFlag& store = VariableStore();
  EXPECT_EQ(std::string(store.GetTitle().CStr()), Utf8ToSjis("分かれ道"));
  EXPECT_EQ(std::string(store.GetPageText().CStr()), Utf8ToSjis("どちらへ"));
  // The question before this choice has no end code, so its page is still open: newPage is 0 and
  // the text is kept.
  EXPECT_EQ(store.GetNewPage(), 0);
  EXPECT_EQ(store.GetChoiceCount(), 2);
  EXPECT_EQ(store.GetChoiceTarget(1), 4);
  EXPECT_EQ(store.GetBgmNumber(), 3);  // recorded with music off
  EXPECT_STREQ(store.GetLoopSeName().CStr(), "rain.ogg");
  // A page holds 12 slots, and the file number is 12 * page + slot: page 2, slot 3 gives 27.
  EXPECT_TRUE(std::filesystem::exists(dir / "save027.dat"));
  EXPECT_EQ(std::filesystem::file_size(dir / "save027.dat"), 22267u);
}

TEST_F(SaveGameTest, AChoiceAfterAFinishedMessageHasNoPageText) {
  NewGame();
  Click();
  Click();
  // Item 1 leads to scene 4. One more click passes its finished message and reaches the second
  // choice.
  Choose(1);  // 左へ
  Click();
  ASSERT_EQ(script.GetStatus(), ScriptStatus::Choice);
  ASSERT_EQ(script.Group3().newPage, 1);
  ASSERT_TRUE(SaveGame(script, 0, 1));
  // newPage is 1, so the text of the finished message is not part of the save, and neither is its
  // speaker's name.
  EXPECT_STREQ(VariableStore().GetPageText().CStr(), "");
  EXPECT_STREQ(VariableStore().GetSpeakerName().CStr(), "");
  const auto snapshot = Snapshot();
  const std::string saved = State();
  Wreck();
  // Left on by the game being replaced; the load has to drop it.
  script.Group4().timerOn = 1;
  ASSERT_TRUE(LoadGame(script, 0, 1));
  EXPECT_EQ(State(), saved);
  EXPECT_EQ(ResavedDifference(*snapshot), "");
  EXPECT_FALSE(script.Group4().HasTimer()) << "a restored choice has no countdown";
}

TEST_F(SaveGameTest, AnotherScriptFileIsLoadedByItsNumber) {
  NewGame();
  Click();
  Click();
  Choose(0);  // 右へ: hands over to script 7
  ASSERT_EQ(script.Group4().scriptNumber, 7);
  ASSERT_EQ(script.GetStatus(), ScriptStatus::MessageWait);
  const std::string saved = State();
  ASSERT_TRUE(SaveGame(script, 9, 12));
  const auto snapshot = Snapshot();
  EXPECT_TRUE(std::filesystem::exists(dir / "save120.dat"));
  Wreck();
  // Puts script 0 back in place, so the load cannot simply go on with the script already there: it
  // must open 0007.vns by the saved number.
  NewGame();
  ASSERT_TRUE(LoadGame(script, 9, 12));
  EXPECT_EQ(State(), saved);
  EXPECT_EQ(ResavedDifference(*snapshot), "");
  std::filesystem::remove(dir / "Script" / "0007.vns");
  NewGame();
  // Marks the running game. The slot file is still whole, so this refusal comes from the missing
  // script alone, and it must happen before anything is replaced.
  VariableStore().SetInt(0, 1234);
  const std::string running = State();
  EXPECT_FALSE(LoadGame(script, 9, 12)) << "the script is gone";
  EXPECT_EQ(State(), running);
}

// A slot file with plain little-endian values put at byte offsets.
std::string WithValues(const std::string& file,
                       const std::vector<std::pair<int, int32_t>>& values) {
  // Scrambling again at the end makes the result a valid file apart from the values put in, so a
  // refusal is due to them.
  QVMemoryStream plain;
  plain.Write(file.data(), static_cast<int32_t>(file.size()));
  plain.Scramble();
  for (const auto& [offset, value] : values) {
    // Writes four bytes whatever the width of the field at that offset, so a value for a narrower
    // field also overwrites the bytes behind it.
    for (int k = 0; k < 4; ++k) plain.Data()[offset + k] = static_cast<uint8_t>(value >> (8 * k));
  }
  plain.Scramble();
  return std::string(reinterpret_cast<const char*>(plain.Data()), file.size());
}

// Takes offsets from the layout the program itself uses. The default index of -1 is for fields
// that are not arrays; OffsetOf("sprites", 31) is 1407 + 320 * 31 = 11327. The name must exist in
// the layout, since the result of Find is used directly.
int OffsetOf(const char* field, int32_t index = -1) {
  return SlotLayout().Find(field, index)->offset;
}

// Every sprite record a used colour fill of the size.
std::string WithFills(const std::string& file, int32_t width, int32_t height) {
  std::vector<std::pair<int, int32_t>> values;
  for (int slot = 0; slot < 32; ++slot) {
    // Adding offsetof to a record's start works because the file holds each record exactly as it
    // lies in memory.
    const int record = OffsetOf("sprites", slot);
    values.insert(values.end(),
                  {{record + static_cast<int>(offsetof(QVSpriteRecord, kind)), 4},
                   {record + static_cast<int>(offsetof(QVSpriteRecord, used)), 1},
                   {record + static_cast<int>(offsetof(QVSpriteRecord, width)), width},
                   {record + static_cast<int>(offsetof(QVSpriteRecord, height)), height}});
  }
  return WithValues(file, values);
}

TEST_F(SaveGameTest, AFailedLoadLeavesTheRunningGameAsItWas) {
  NewGame();
  ASSERT_TRUE(SaveGame(script, 0, 1));
  const std::string good = qvtest::ReadFile(dir / "save001.dat");
  std::string otherMagic = good;
  // Scrambling keeps bit changes in place, so flipping the lowest bit of the first byte turns the
  // magic from 110 into 111 and alters nothing else.
  otherMagic[0] = static_cast<char>(otherMagic[0] ^ 1);
  const int kStatus = OffsetOf("status");
  const int kBytecodePosition = OffsetOf("bytecodePosition");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 100)},
      {"cut short", good.substr(0, 22266)},
      {"other magic", otherMagic},
      {"status 6", WithValues(good, {{kStatus, 6}})},
      {"status -1", WithValues(good, {{kStatus, -1}})},
      {"place before the script", WithValues(good, {{kBytecodePosition, -1}})},
      {"place past the script", WithValues(good, {{kBytecodePosition, 1 << 20}})},
      // 32 fills of 8192 x 8192 would take 4 GiB; 32 of 2048 x 2048 take 256 MiB and one more row
      // tips them over the budget.
      {"sprites over the budget", WithFills(good, 8192, 8192)},
      {"sprites just over the budget", WithFills(good, 2048, 2049)},
  };
  // Moves the game on from the saved page wait to the message wait, so a load that took over even
  // part of the slot would change State.
  Click();
  const std::string running = State();
  // Slot 2 has not been written yet at this point.
  EXPECT_FALSE(LoadGame(script, 0, 2)) << "no file";
  EXPECT_EQ(State(), running);
  for (const auto& c : cases) {
    // Each case overwrites the same slot, and State is compared after each one, so the first
    // damaged file that leaves a trace is named.
    qvtest::WriteFile(dir / "save002.dat", c.bytes);
    EXPECT_FALSE(LoadGame(script, 0, 2)) << c.what;
    EXPECT_EQ(State(), running) << c.what;
  }
}

TEST_F(SaveGameTest, ASlotWithinTheLimitsLoads) {
  NewGame();
  ASSERT_TRUE(SaveGame(script, 0, 1));
  const std::string good = qvtest::ReadFile(dir / "save001.dat");
  // Compiles the script separately to learn its bytecode size. A position equal to that size is
  // still accepted; together with status 5 and fills of 2048 x 2048 it marks the last values
  // allowed.
  ASSERT_TRUE(LoadResource("Script", "0000.vns"));
  QVText text;
  text.Compile(*resources.loadBuffer);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"sprites at the budget", WithFills(good, 2048, 2048)},
      {"place at the script's end",
       WithValues(good, {{OffsetOf("bytecodePosition"), text.Bytecode().Size()}})},
      {"status 5", WithValues(good, {{OffsetOf("status"), 5}})},
  };
  for (const auto& c : cases) {
    qvtest::WriteFile(dir / "save002.dat", c.bytes);
    EXPECT_TRUE(LoadGame(script, 0, 2)) << c.what;
  }
}

TEST_F(SaveGameTest, ASaveThatCannotBeWrittenFails) {
  NewGame();
  // A directory under the slot's file name blocks the write; the second case below has no folder
  // to write into.
  std::filesystem::create_directory(dir / "save001.dat");
  EXPECT_FALSE(SaveGame(script, 0, 1));
  // The save directory is a program-wide setting, so it is set again once the check is done.
  SetSaveDirectory((dir.Path() / "missing").string().c_str());
  EXPECT_FALSE(SaveGame(script, 0, 2));
  SetSaveDirectory("");
}

TEST_F(SaveGameTest, AGameWithoutMusicOrLoopingEffectLoadsWithout) {
  NewGame();
  // Undoes the music and the looping effect that the script started, so the slot records neither.
  ForgetBgm();
  StopSe();
  ASSERT_TRUE(SaveGame(script, 0, 1));
  // Gives the running game sounds that the save lacks. Restoring must end them and not only start
  // what a save names.
  PlayBgm(5);
  PlaySe("wind.ogg", 1);
  ASSERT_TRUE(LoadGame(script, 0, 1));
  RestoreAfterLoad(script);
  EXPECT_EQ(GetBgmNumber(), 0);
  EXPECT_STREQ(GetLoopSeName().CStr(), "");
  // Saving again shows that the recorded state was cleared too and not just the sound.
  ASSERT_TRUE(SaveGame(script, 0, 2));
  EXPECT_EQ(VariableStore().GetBgmNumber(), 0);
  EXPECT_STREQ(VariableStore().GetLoopSeName().CStr(), "");
}

TEST_F(SaveGameTest, AMissingPictureLeavesItsSlotInPlace) {
  NewGame();
  ASSERT_TRUE(SaveGame(script, 0, 1));
  QVSpriteRecord before;
  GetSpriteRecord(1, before);
  // Only the picture file goes. A missing script makes a load fail, but a missing picture does
  // not.
  std::filesystem::remove(dir / "Graphic" / "a.qvg");
  // Turns slot 1 into a 10 x 10 fill, so the values checked below must come from the load.
  Wreck();
  ASSERT_TRUE(LoadGame(script, 0, 1));
  QVSpriteRecord after;
  GetSpriteRecord(1, after);
  // The slot keeps its place, size on screen, blending and visibility, with nothing to draw.
  EXPECT_EQ(after.mode, before.mode);
  EXPECT_EQ(after.level, before.level);
  EXPECT_EQ(after.zoomX, before.zoomX);
  EXPECT_EQ(after.zoomY, before.zoomY);
  EXPECT_EQ(after.zoomWidth, before.zoomWidth);
  EXPECT_EQ(after.zoomHeight, before.zoomHeight);
  EXPECT_EQ(after.visible, 1);
  // A width of 0 means the slot has no image, although its record stays visible.
  EXPECT_EQ(Sprites().Image(1).GetWidth(), 0);
}

TEST_F(SaveGameTest, RestoringBringsBackThePictureTheMusicAndTheLoopingEffect) {
  NewGame();
  ASSERT_TRUE(SaveGame(script, 0, 1));
  // Composes and shows the sprites first and opens the window over them. The pixels are then
  // copied, because the surface is drawn over before the comparison.
  ComposeSprites();
  ShowComposition();
  script.Group3().ShowWindow();
  const std::vector<uint16_t> picture(screenSurface().Pixels(),
                                      screenSurface().Pixels() + 640 * 480);
  StopSe();
  Wreck();
  // Blackens the screen, so the final comparison cannot succeed on pixels left from before.
  FillScreen(0, 0, 0);
  scenes.sceneNumber = Scene::LoadScreen;
  ASSERT_TRUE(LoadGame(script, 0, 1));
  script.Group3().blinkCounter = 25;  // the old game's icon was between blinks
  // LoadGame brings the state back; this separate call must follow it to redraw the picture,
  // resume the sounds and leave the load screen for the game.
  RestoreAfterLoad(script);
  EXPECT_EQ(scenes.sceneNumber, Scene::InGame);
  EXPECT_EQ(script.Group3().blinkCounter, 0) << "the icon shows on the next frame";
  EXPECT_EQ(GetBgmNumber(), 3);
  EXPECT_STREQ(GetLoopSeName().CStr(), "rain.ogg");
  // The picture with the message window and its page; the click icon is not drawn yet.
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), screenSurface().Pixels()));
}

}  // namespace
}  // namespace qv
