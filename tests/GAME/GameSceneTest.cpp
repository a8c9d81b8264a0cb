// The in-game scene and the system menu, ticked directly: fast-forward, opening the menu, hover,
// the items, closing, and the bare picture with the menu put aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BACKENDS/headless/HeadlessPlatform.h"
#include "CLASS/SCREEN/QVClickableMap.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/Resource.h"
#include "GAME/History.h"
#include "GAME/QVGame.h"
#include "GAME/SaveData.h"
#include "GAME/SaveGame.h"
#include "GAME/SceneRooms.h"
#include "GAME/SystemMenu.h"
#include "GAME/TitleScene.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "support/FixtureGame.h"
#include "support/ProgramState.h"

namespace qv {
namespace {

// Keys held as the test says, and a close message after a number of looks at the queue.
class KeyHost : public HeadlessPlatform {
 public:
  // A key reads as down for as long as the test leaves it in held. Nothing in this class releases
  // it between ticks, so a test that wants a key let go has to empty the set itself.
  int AsyncKeyState(Key key) override { return held.count(key) != 0 ? 1 : 0; }
  bool TakeMessage(Message& out) override {
    // Counts calls, not time: with closeAfter at 3 the first two calls fall through to the base
    // class's queue and the third hands out Close. The count then rests at 0, which means off, so
    // the message comes once.
    if (closeAfter > 0 && --closeAfter == 0) {
      out = Message{MessageId::Close};
      return true;
    }
    return HeadlessPlatform::TakeMessage(out);
  }
  std::set<Key> held;
  int closeAfter = 0;
};

// Gives a test its own temporary directory, host and started game, already in the in-game scene.
// The scenes, latches, skip mode and history are globals shared by the whole program, so the state
// is reset before and after the test. A test then loads script lines, sets latches and held keys,
// and calls Tick to see what one pass makes of them.
class GameScene : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here keeps the test body from running, though gtest still calls TearDown.
    ASSERT_TRUE(host.Open({}, error)) << error;
    SetHost(&host);
    // The sink holds the fixture's address, so TearDown must take it away again: a line traced
    // after the fixture is gone would be written to a dead vector.
    SetTraceSink([this](const std::string& line) { trace.push_back(line); });
    qvtest::ResetProgramState();
    // Scripts are read from the temporary directory and the quick save lands there, so tests can
    // write the one and look for the other through dir.
    SetBaseDirectory(dir.Base().c_str());
    SetUpPaths();
    CreateVariableStore();
    InitScreen();
    game = std::make_unique<QVGame>();
    game->StartUp();
    // Set by hand, to start in the game without passing through the scenes that come before it.
    scenes.sceneNumber = Scene::InGame;
    input.windowActive = 1;
  }
  void TearDown() override {
    // The game goes first, while the screen and the variable store that were set up before it
    // still stand. The host goes last, as it was installed before them all.
    game.reset();
    ExitScreen();
    DestroyVariableStore();
    SetTraceSink(nullptr);
    qvtest::ResetProgramState();
    SetHost(nullptr);
  }
  // Also as the game's script 0, which going back reads again.
  void Load(const std::vector<std::string>& lines) {
    const std::string bytes = qvtest::ScriptBytes(lines);
    qvtest::WriteFile(dir / "Script" / "0000.vns", bytes);
    // The running script takes the lines from memory, so they count from the next tick without a
    // StartAt. This helper itself sets neither the scene nor the skip mode nor the latches, which
    // is why tests that loop over cases set them anew.
    QVMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    game->script->LoadScript(stream);
  }
  // One tick; the virtual milliseconds it took.
  uint32_t Tick() {
    // The frame wait is measured from here, so a tick that ends with it takes exactly 16 virtual
    // milliseconds, while one that returns early shows less.
    ResetFrameClock();
    const uint32_t start = NowMs();
    game->Tick();
    return NowMs() - start;
  }
  bool Traced(const std::string& part) const {
    // Looks through all lines since SetUp, as the trace is not emptied between ticks. A check that
    // something was not traced must therefore come before the step that does trace it, and a line
    // from an earlier step satisfies a later check too.
    for (const std::string& line : trace) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // The centre of the menu row's region.
  static void PointAtRow(int row) {
    // Ten pixels in from the left and the top lies inside any row: the regions are 20 pixels high
    // and wider than 20, as EveryMenuRowHasItsRegion checks.
    input.mouseX = kMenuLeft + 10;
    input.mouseY = MenuRowTop(row) + 10;
  }
  // The surfaces hold 16-bit pixels, so an expected colour is packed the same way before it is
  // compared.
  static uint16_t Colour(uint8_t r, uint8_t g, uint8_t b) { return PackRGB565(r, g, b); }
  // True when some pixel of the row's band holds the colour in that surface.
  static bool BandHolds(const QVDIB16& s, int row, uint16_t colour) {
    // Covers the 20 lines of the row's region and stops at the first match. One pixel is enough,
    // since the text fills just a part of the band.
    for (int y = MenuRowTop(row); y < MenuRowTop(row) + 20; ++y) {
      for (int x = kMenuLeft; x < kMenuLeft + 300; ++x) {
        if (*s.PixelPtr(x, y) == colour) return true;
      }
    }
    return false;
  }
  static bool BandsEqual(const QVDIB16& a, const QVDIB16& b, int row) {
    // Compares 35 lines, more than the 20 of the clickable region, so remains of a highlight just
    // below the text count as a difference too.
    for (int y = MenuRowTop(row); y < MenuRowTop(row) + 35; ++y) {
      for (int x = kMenuLeft; x < kMenuLeft + 300; ++x) {
        if (*a.PixelPtr(x, y) != *b.PixelPtr(x, y)) return false;
      }
    }
    return true;
  }

  qvtest::TempDir dir;
  KeyHost host;
  // Lines in the order they were traced. Tests note its size before a tick to look later at what
  // that tick added.
  std::vector<std::string> trace;
  std::unique_ptr<QVGame> game;
};

// The cases pin down the order in which a tick looks at its input: what ends or keeps
// fast-forward, then Ctrl, then the menu keys. With skip at 1, Esc and a right click leave the
// scene alone; with skip at 0, Ctrl held together with Esc starts fast-forward and no menu opens.
TEST_F(GameScene, FastForwardAndTheMenuKeysWhileTheScriptWaits) {
  const struct {
    const char* what;
    uint8_t skip;
    std::set<Key> keys;
    uint8_t left, right;
    uint8_t skipAfter;
    Scene sceneAfter;
  } cases[] = {
      {"Ctrl starts fast-forward", 0, {Key::Ctrl}, 0, 0, 1, Scene::InGame},
      {"a click ends it", 1, {}, 1, 0, 0, Scene::InGame},
      {"Enter ends it", 1, {Key::Enter}, 0, 0, 0, Scene::InGame},
      {"held Ctrl keeps it", 1, {Key::Ctrl}, 0, 0, 1, Scene::InGame},
      {"no menu while it runs", 1, {Key::Esc}, 0, 1, 1, Scene::InGame},
      {"a right click opens the menu", 0, {}, 0, 1, 0, Scene::SystemMenu},
      {"Esc opens the menu", 0, {Key::Esc}, 0, 0, 0, Scene::SystemMenu},
      {"Ctrl comes first", 0, {Key::Ctrl, Key::Esc}, 0, 1, 1, Scene::InGame},
      {"Enter alone does nothing", 0, {Key::Enter, Key::Space}, 0, 0, 0, Scene::InGame},
  };
  for (const auto& c : cases) {
    Load({"[入力待機]"});
    // Forced by hand so that the tick gets as far as the keys. A click wait would end it sooner,
    // as the next test shows, and this choice has no timer, which would keep the menu shut.
    game->script->SetStatus(ScriptStatus::Choice);
    scenes.sceneNumber = Scene::InGame;
    screenState.skipMode = c.skip;
    host.held = c.keys;
    input.leftClickLatch = c.left;
    input.rightClickLatch = c.right;
    const uint32_t took = Tick();
    EXPECT_EQ(screenState.skipMode, c.skipAfter) << c.what;
    EXPECT_EQ(scenes.sceneNumber, c.sceneAfter) << c.what;
    // The latches are cleared even when the click had no effect, as with the right click during
    // fast-forward. A click left standing would act at some later tick.
    EXPECT_EQ(input.leftClickLatch | input.rightClickLatch, 0) << c.what;
    if (c.sceneAfter == Scene::SystemMenu) {
      EXPECT_LT(took, 16u) << c.what << ": the menu opens without the frame wait";
    } else {
      EXPECT_EQ(took, 16u) << c.what;
    }
  }
}

TEST_F(GameScene, AClickWaitTakesOnlyTheLeftClick) {
  Load({"[背景単色](1,2,3)", "[入力待機]", "[背景単色](4,5,6)", "[入力待機]"});
  EXPECT_EQ(Tick(), 16u) << "the script ran to its wait, then the frame wait";
  EXPECT_EQ(game->script->GetStatus(), ScriptStatus::WaitClick);
  // Both keys and the right click would each do something at an untimed choice; here the tick has
  // to end with the wait, the skip mode and the scene unchanged.
  host.held = {Key::Ctrl, Key::Esc};
  input.rightClickLatch = 1;
  EXPECT_EQ(Tick(), 16u);
  EXPECT_EQ(screenState.skipMode, 0) << "a click wait ends the tick before the keys are looked at";
  EXPECT_EQ(scenes.sceneNumber, Scene::InGame);
  EXPECT_EQ(input.rightClickLatch, 0);
  // The click just sets the status back to Run and the tick returns without the frame wait, hence
  // 0 ms. The commands up to the second wait are run by the tick after it.
  input.leftClickLatch = 1;
  EXPECT_EQ(Tick(), 0u) << "the script runs on at the next tick";
  EXPECT_EQ(game->script->GetStatus(), ScriptStatus::Run);
  Tick();
  EXPECT_EQ(Sprites().GetDisplayWidth(0), 640);
  EXPECT_EQ(game->script->GetStatus(), ScriptStatus::WaitClick);
}

// The time line makes this choice a timed one. Without it, the same right click or Esc opens the
// menu, as the table of the first test shows. The latch is still cleared, so the click cannot act
// once the choice is over.
TEST_F(GameScene, NoMenuDuringATimedChoice) {
  Load(
      {"[選択分岐](問い)", "[文章](はい,1)", "[時間](10,2)", "[/]", "[場面番号](1)", "[入力待機]"});
  Tick();
  ASSERT_EQ(game->script->GetStatus(), ScriptStatus::Choice);
  input.rightClickLatch = 1;
  host.held = {Key::Esc, Key::Ctrl};
  EXPECT_EQ(Tick(), 16u);
  EXPECT_EQ(scenes.sceneNumber, Scene::InGame);
  EXPECT_EQ(screenState.skipMode, 0);
  EXPECT_EQ(input.rightClickLatch, 0);
}

// The 機能 items act, and are shown enabled, only where the system menu could open, and the
// loads on the title too; a request that cannot act is dropped at the end of the tick.
TEST_F(GameScene, PlayerRequestsActWhereTheSystemMenuCouldOpen) {
  // One digit for each request, in the order quick save, quick load, load screen: "011" means that
  // both loads are offered and the save is not.
  const auto can = [this] {
    std::string s;
    for (const PlayerRequest r :
         {PlayerRequest::QuickSave, PlayerRequest::QuickLoad, PlayerRequest::LoadScreen}) {
      s += game->CanTake(r) ? '1' : '0';
    }
    return s;
  };
  Load({"[選択分岐](問い)", "[文章](はい,1)", "[時間](10,2)", "[/]", "[入力待機]"});
  Tick();
  ASSERT_EQ(game->script->GetStatus(), ScriptStatus::Choice);
  EXPECT_EQ(can(), "000") << "a timed choice";
  // The request is made although CanTake refuses it. The tick must drop it without saving; kept in
  // the latch, it would act at the next wait that allows a save.
  input.requestLatch = PlayerRequest::QuickSave;
  Tick();
  EXPECT_EQ(input.requestLatch, PlayerRequest::None);
  EXPECT_FALSE(Traced(R"("ev":"save")"));
  // In these scripts >> leaves the script at PageWait, while ># leaves it at MessageWait.
  Load({"[台詞表示]", "ページです>>", "[/]"});
  Tick();
  ASSERT_EQ(game->script->GetStatus(), ScriptStatus::PageWait);
  EXPECT_EQ(can(), "111");
  SetSkipMode(1);
  EXPECT_EQ(can(), "000") << "fast-forward";
  SetSkipMode(0);
  input.requestLatch = PlayerRequest::QuickSave;
  Tick();
  EXPECT_TRUE(Traced(R"("ev":"save","file":"qsave.dat","ok":1)"));
  EXPECT_TRUE(std::filesystem::exists(dir / "qsave.png"));
  // The script stays at its page wait with fast-forward off, so any change in the answers comes
  // from the scene number alone.
  for (const Scene scene : {Scene::TitleMenu, Scene::SaveScreen, Scene::LoadScreen,
                            Scene::SystemMenu, Scene::SystemMenuHidden}) {
    scenes.sceneNumber = scene;
    EXPECT_EQ(can(), scene == Scene::TitleMenu ? "011" : "000")
        << "scene " << static_cast<int32_t>(scene);
  }
}

// Going back is offered from a wait the history holds, where a save could be made, with a point
// of its kind behind it: a step back passes over choices, the choice back over pages.
TEST_F(GameScene, GoingBackIsOfferedOnlyWithAPointBehindAWaitThatCouldBeSaved) {
  // Shows both answers at once, the step back before the slash and the way back to a choice after
  // it: "page/-" offers the first alone.
  const auto can = [this] {
    return std::string(game->CanTake(PlayerRequest::BackPage) ? "page" : "-") + "/" +
           (game->CanTake(PlayerRequest::BackChoice) ? "choice" : "-");
  };
  // Five points come of this script: two pages, an untimed choice leading to scene 1, a third
  // page, and a timed choice leading to scene 2. The click wait at the end is there to show a wait
  // from which going back is not offered.
  Load({"[台詞表示]", "一>#", "[/]", "[台詞表示]", "二>#", "[/]", "[選択分岐]", "[文章](はい,1)",
        "[/]", "[場面番号](1)", "[台詞表示]", "三>#", "[/]", "[選択分岐]", "[文章](急げ,2)",
        "[時間](10,2)", "[/]", "[場面番号](2)", "[入力待機]"});
  // Clicks at the given place and ticks on to the next wait. The first tick always runs, to take
  // the click; up to two more follow while the script is running. The point 300,50 lies on the
  // first item of a choice, while the pages are clicked at 320,400.
  const auto next = [this](int x, int y) {
    input.mouseX = x;
    input.mouseY = y;
    input.leftClickLatch = 1;
    for (int i = 0; i < 3 && (i == 0 || game->script->GetStatus() == ScriptStatus::Run); ++i) {
      Tick();
    }
  };
  Tick();
  EXPECT_EQ(can(), "-/-") << "the first page";
  next(320, 400);
  EXPECT_EQ(can(), "page/-") << "the second page";
  SetSkipMode(1);
  EXPECT_EQ(can(), "-/-") << "fast-forward";
  SetSkipMode(0);
  scenes.sceneNumber = Scene::SystemMenu;
  EXPECT_EQ(can(), "-/-") << "the system menu";
  scenes.sceneNumber = Scene::InGame;
  next(320, 400);
  ASSERT_EQ(game->script->GetStatus(), ScriptStatus::Choice);
  EXPECT_EQ(can(), "page/-") << "the choice";
  next(300, 50);
  // The answered choice now lies behind the page, so both ways are open for the first time.
  EXPECT_EQ(can(), "page/choice") << "the third page";
  next(320, 400);
  ASSERT_EQ(game->script->GetStatus(), ScriptStatus::Choice);
  // The five points are all there, yet neither way is offered: the kind of wait decides before the
  // history does.
  EXPECT_EQ(can(), "-/-") << "a timed choice";
  EXPECT_EQ(history.Points(), 5u);
  next(300, 50);
  ASSERT_EQ(game->script->GetStatus(), ScriptStatus::WaitClick);
  EXPECT_EQ(can(), "-/-") << "a click wait";
  input.requestLatch = PlayerRequest::BackPage;
  Tick();
  EXPECT_FALSE(Traced(R"("ev":"rollback")"));
  EXPECT_EQ(input.requestLatch, PlayerRequest::None);
}

// The state put back is the one recorded, field by field as a save holds it, though the game
// went on changing the variables, the sprites and the random generator; the read marks and the
// global variables stay as they are now.
TEST_F(GameScene, GoingBackPutsBackTheRecordedStateButNotTheGlobalData) {
  // Up to its first page the script sets 歩 to 3. After it, 歩 becomes 4, the global 通し becomes 9
  // and sprite 3 is put up. Going back has to undo the first and the last of these and leave the 9
  // standing.
  Load({"[変数名称](個別整数,0,歩)", "[変数名称](全体整数,1,通し)", "[変数代入](歩,3)",
        "[場面番号](1,始め)", "[背景単色](0,0,90)", "[画面更新]", "[台詞表示](灯子)", "一>#", "[/]",
        "[変数代入](歩,4)", "[変数代入](通し,9)", "[妖精文字](3,字,0,255,0,0)",
        "[妖精位置](3,10,10)", "[場面番号](2)", "[台詞表示]", "二>#", "[/]"});
  Tick();
  ASSERT_EQ(history.Points(), 1u);
  // Taken at the first wait, just before a number is drawn. That draw moves the generator on, so
  // finding the same state at the end means that it was put back, not that it never changed.
  const RandomState random = SaveRandomState();
  // Taken as a copy, since the history goes on changing while the test runs.
  QVFlag::GameArea recorded = *history.At(0).game;
  (void)RandomWord();
  input.leftClickLatch = 1;
  // The first tick takes the click and the second runs the script on to the second page, where
  // point two is recorded.
  Tick();
  Tick();
  ASSERT_EQ(history.Points(), 2u);
  // This and the read mark have to hold before going back, or finding them unchanged afterwards
  // would prove nothing.
  ASSERT_EQ(VariableStore().GetGlobalInt(1), 9);
  ASSERT_TRUE(VariableStore().IsSceneRead(0, 1));
  input.requestLatch = PlayerRequest::BackPage;
  Tick();
  EXPECT_TRUE(Traced(R"("ev":"rollback","to":"page","back":1})"));
  EXPECT_EQ(history.Points(), 1u);
  EXPECT_EQ(VariableStore().GetInt(0), 3);
  // The live state is gathered afresh, the way a save gathers it, and compared as a whole, so a
  // field that was not put back is found even if no check names it.
  auto now = std::make_unique<QVFlag>(VariableStore());
  GatherSnapshot(*game->script, *now);
  EXPECT_EQ(FirstSlotDifference(recorded, now->Game()), "");
  EXPECT_EQ(VariableStore().GetGlobalInt(1), 9);
  EXPECT_TRUE(VariableStore().IsSceneRead(0, 1));
  const RandomState back = SaveRandomState();
  EXPECT_EQ(back.index, random.index);
  // Index and words together make up the generator's state; with both equal, the numbers drawn
  // from here on are the same as after the first wait.
  EXPECT_TRUE(std::equal(std::begin(back.words), std::end(back.words), random.words));
}

// Shift+F5 reads the edited script again: the points of the old one are forgotten, and the
// scene's first page is the history's first point again.
TEST_F(GameScene, ReadingTheScriptAgainForgetsTheHistory) {
  Load({"[場面番号](1)", "[台詞表示]", "一>#", "[/]", "[台詞表示]", "二>#", "[/]"});
  game->script->Group4().SetSceneNumber(1);
  for (int tick = 0; tick < 10 && history.Points() < 2; ++tick) {
    // Clicks while exactly one point is held, so the first page is turned and the second is left
    // waiting. The bound of 10 ticks keeps a script that gets stuck from hanging the test.
    input.leftClickLatch = history.Points() == 1 ? 1 : 0;
    Tick();
  }
  ASSERT_EQ(history.Points(), 2u);
  // This only asks. The next tick reads the file that Load wrote as script 0 and runs the scene to
  // its first page, which gives the single point expected below.
  game->RequestReload();
  Tick();
  EXPECT_EQ(history.Points(), 1u);
  EXPECT_FALSE(game->CanTake(PlayerRequest::BackPage));
}

// A page that fills its window waits twice: the backlog's entry for it goes back to the first
// wait, a step back from the next page to the second.
TEST_F(GameScene, APageOfTwoWaitsIsGoneBackToAtItsFirst) {
  Load({"[台詞表示]", "一>>二>#", "[/]", "[台詞表示]", "三>#", "[/]"});
  const std::vector<ScriptStatus> waits = {ScriptStatus::PageWait, ScriptStatus::MessageWait,
                                           ScriptStatus::MessageWait};
  for (size_t i = 0; i < waits.size(); ++i) {
    // One click for each wait after the first, then ticks until the history has grown by one
    // point, so the points 0, 1 and 2 match the three statuses in order.
    if (i > 0) input.leftClickLatch = 1;
    for (int tick = 0; tick < 10 && history.Points() < i + 1; ++tick) Tick();
    ASSERT_EQ(game->script->GetStatus(), waits[i]) << i;
  }
  ASSERT_EQ(history.Points(), 3u);
  // The first page waited at the points 0 and 1, the second page at 2. The backlog's way back
  // gives 0, the start of the page, and the step back gives 1, the nearest point before the
  // current page.
  EXPECT_EQ(history.PageFirstWaited(reading.pagesShown - 1), 0);
  EXPECT_EQ(history.PageFirstWaited(reading.pagesShown), -1) << "the page waiting now";
  EXPECT_EQ(history.PreviousPage(), 1);
}

// A timed choice gone back to offers its whole time again, however long it was first waited on.
TEST_F(GameScene, BackToATimedChoiceGivesItsWholeTimeAgain) {
  Load({"[選択分岐](問い)", "[文章](急げ,1)", "[時間](10,2)", "[/]", "[場面番号](1)", "[台詞表示]",
        "一>#", "[/]", "[場面番号](2)", "[台詞表示]", "二>#", "[/]"});
  Tick();
  ASSERT_TRUE(game->script->Group4().HasTimer());
  // Six of the ten seconds go by: too few for the choice to run out, but enough that a timer start
  // put back unchanged would show in the last check.
  host.SleepMs(6000);
  input.mouseX = 300;
  input.mouseY = 50;
  input.leftClickLatch = 1;
  while (game->script->GetStatus() != ScriptStatus::MessageWait) Tick();
  input.requestLatch = PlayerRequest::BackChoice;
  Tick();
  ASSERT_TRUE(Traced(R"("ev":"rollback","to":"choice","back":1})"));
  ASSERT_EQ(game->script->GetStatus(), ScriptStatus::Choice);
  EXPECT_TRUE(game->script->Group4().HasTimer());
  EXPECT_EQ(game->script->Group4().timerSeconds, 10);
  // The timer has to start from the moment of going back, give or take one frame. The old start
  // would be at least 6000 ms ago.
  EXPECT_LE(NowMs() - game->script->Group4().timerStart, 16u);
}

// At most 1000 points, in at most 32 MiB: the oldest go first. Entries the points share count
// once, and the bytes go back to what they were as the newest points are dropped.
TEST_F(GameScene, TheHistoryKeepsItsNewestPointsWithinItsBounds) {
  Load({"[台詞表示]", "一>#", "[/]"});
  Tick();
  // The cost of the first point, including the backlog entry it holds. The second point adds the
  // smaller cost each, because it shares that entry.
  const int64_t one = history.Bytes();
  history.Record(*game->script, false);
  const int64_t each = history.Bytes() - one;
  EXPECT_GT(one, each) << "the first holds the page's backlog entry, the others share it";
  // With the two before, 1102 points are recorded and 1000 kept. The sum below, one plus 999 times
  // each, holds only if the shared entry is still counted once after the point that brought it in
  // has been dropped.
  for (int i = 0; i < 1100; ++i) history.Record(*game->script, false);
  EXPECT_EQ(history.Points(), History::kMaxPoints);
  EXPECT_EQ(history.Bytes(), one + each * static_cast<int64_t>(History::kMaxPoints - 1));
  // Keeps the points up to number 0, so a single point is left, and the bytes must come back to
  // exactly what one such point cost at the start.
  history.KeepTo(0);
  EXPECT_EQ(history.Bytes(), one);
  // Pages of long texts that no two points share.
  for (int i = 0; i < 400; ++i) {
    reading.backlog.clear();
    for (size_t p = 0; p < ReadingState::kBacklogPages; ++p) {
      // The letter repeats after 26 rounds, so round 0 and round 26 both use a; the round's number
      // at the end keeps their texts apart.
      reading.backlog.push_back(BacklogEntry{
          QVString(""),
          QVString(std::string(1000, 'a' + i % 26).c_str()) + QVString(std::to_string(i).c_str()),
          QVString("")});
    }
    history.Record(*game->script, false);
    ASSERT_LE(history.Bytes(), History::kMaxBytes) << i;
  }
  // Far fewer than 1000 points are left, so it was the byte limit that dropped the rest. The next
  // check allows 600000 bytes of room below the limit, which shows that the oldest points go no
  // sooner than they need to.
  EXPECT_LT(history.Points(), 200u);
  EXPECT_GT(history.Bytes(), History::kMaxBytes - 2 * 300000);
  history.Clear();
  EXPECT_EQ(history.Bytes(), 0);
}

// A load, a new game and the title forget the history; a save keeps it.
TEST_F(GameScene, LoadsNewGamesAndTheTitleForgetTheHistory) {
  // The order matters: the quick load reads the save that the case before it made. The new game
  // starts script 0, the file that Load has just written.
  const struct {
    const char* what;
    void (*act)(QVGame& game);
    bool kept;
  } cases[] = {
      {"quick save", [](QVGame& g) { g.QuickSave(); }, true},
      {"quick load", [](QVGame& g) { g.QuickLoad(); }, false},  // of the save just made
      {"new game", [](QVGame& g) { (void)g.StartAt(0, 0); }, false},
      {"title", [](QVGame& g) { g.ShowTitle(); }, false},
  };
  for (const auto& c : cases) {
    Load({"[台詞表示]", "一>#", "[/]"});
    scenes.sceneNumber = Scene::InGame;
    history.Clear();
    Tick();
    ASSERT_EQ(history.Points(), 1u) << c.what;
    c.act(*game);
    // Looked at before another tick, as the new game would record a point of its own at its first
    // page.
    EXPECT_EQ(history.Points(), c.kept ? 1u : 0u) << c.what;
  }
}

TEST_F(GameScene, AScriptThatNeverWaitsStillHearsTheCloseBox) {
  // The scene jumps back to itself without a wait, so a tick can end here only through the quit.
  // If the script loop did not look at the message queue, Tick would never return.
  Load({"[場面番号](1)", "[場面跳躍](1)"});
  // The window procedure of the player would ask and quit; here the close message quits.
  SetMessageHandler([](const Message& m) {
    if (m.id == MessageId::Close) RequestQuit();
  });
  host.closeAfter = 3;
  Tick();
  SetMessageHandler(nullptr);
  EXPECT_EQ(timing.quitRequested, 1);
  EXPECT_EQ(game->script->GetStatus(), ScriptStatus::Run);
}

TEST_F(GameScene, TheEndOfTheScriptGoesBackToTheTitle) {
  // A single command and no wait, so one tick reaches the end of the script. Fast-forward is
  // switched on first so that there is something for the title to switch off.
  Load({"[背景単色](1,2,3)"});
  screenState.skipMode = 1;
  Tick();
  EXPECT_EQ(scenes.sceneNumber, Scene::TitleMenu);
  EXPECT_EQ(screenState.skipMode, 0);
  EXPECT_TRUE(Traced(R"("call":"StopSe")"));
  EXPECT_TRUE(Traced(R"("ev":"transition","kind":"fade","ms":1500,"music":0)"));
  EXPECT_TRUE(Traced(R"("call":"PlayBgm","number":1)"));
  EXPECT_EQ(game->clickMap->IdAt(game->clickMap->HitTest(300, 200)), 0) << "the start region";
}

TEST_F(GameScene, EveryMenuRowHasItsRegion) {
  game->OpenSystemMenu();
  const QVClickableMap& map = *game->clickMap;
  ASSERT_EQ(map.Count(), kMenuRows);
  for (int i = 0; i < kMenuRows; ++i) {
    const int row = i;
    EXPECT_EQ(map.IdAt(i), row);
    // The regions are as wide as their texts, so the right edge is measured and not fixed. Left
    // and top edges belong to a region, right and bottom do not: width - 1 and 19 still hit, width
    // and 20 miss.
    const int width = game->TextWidth(kMenu[row].text);
    ASSERT_GT(width, 20) << row;
    EXPECT_EQ(map.HitTest(kMenuLeft + 1, MenuRowTop(row) + 1), i);
    EXPECT_EQ(map.HitTest(kMenuLeft + width - 1, MenuRowTop(row) + 19), i);
    EXPECT_EQ(map.HitTest(kMenuLeft + width, MenuRowTop(row) + 10), -1);
    EXPECT_EQ(map.HitTest(kMenuLeft + 10, MenuRowTop(row) + 20), -1);
  }
  // The highlight copy draws every row pink, the normal copy every row white.
  for (int row = 0; row < kMenuRows; ++row) {
    EXPECT_TRUE(BandHolds(nextBuffer(), row, Colour(255, 128, 128))) << row;
    EXPECT_TRUE(BandHolds(prevBuffer(), row, Colour(255, 255, 255))) << row;
    // The menu opens with no row lit: the screen matches the normal copy, and hovering later
    // brings in single rows from the highlight copy.
    EXPECT_TRUE(BandsEqual(screenSurface(), prevBuffer(), row)) << row;
  }
  EXPECT_TRUE(BandHolds(screenSurface(), 0, Colour(255, 255, 255)));
}

TEST_F(GameScene, HoverLightsOneRowAtATime) {
  game->OpenSystemMenu();
  scenes.sceneNumber = Scene::SystemMenu;
  PointAtRow(1);
  EXPECT_EQ(Tick(), 16u);
  EXPECT_TRUE(BandsEqual(screenSurface(), nextBuffer(), 1));
  EXPECT_TRUE(BandsEqual(screenSurface(), prevBuffer(), 0));
  // A jump over several rows, and later one back upwards, so the row left behind must be restored
  // wherever it lies and not just next to the new one.
  PointAtRow(6);
  Tick();
  EXPECT_TRUE(BandsEqual(screenSurface(), nextBuffer(), 6));
  EXPECT_TRUE(BandsEqual(screenSurface(), prevBuffer(), 1));
  EXPECT_EQ(game->Rooms().systemMenu.hover.index, 6);
  PointAtRow(2);
  Tick();
  EXPECT_TRUE(BandsEqual(screenSurface(), nextBuffer(), 2));
  EXPECT_TRUE(BandsEqual(screenSurface(), prevBuffer(), 6));
  // Nothing under the pointer: every row goes out.
  input.mouseX = 600;
  // The pointer's y still lies on row 2 and only x has moved, so the row goes out because the
  // region ends at the side.
  Tick();
  for (int row = 0; row < kMenuRows; ++row) {
    EXPECT_TRUE(BandsEqual(screenSurface(), prevBuffer(), row)) << row;
  }
  EXPECT_EQ(game->Rooms().systemMenu.hover.on, 0);
  EXPECT_EQ(game->Rooms().systemMenu.hover.index, -1);
  EXPECT_EQ(scenes.sceneNumber, Scene::SystemMenu);
}

TEST_F(GameScene, ClicksBesideTheItemsCloseTheMenuOrPutItAside) {
  // Gives the picture behind the menu a known plain colour, so that one pixel within row 0 tells
  // whether the menu is drawn over it.
  Load({"[背景単色](10,20,30)", "[画面更新]", "[入力待機]"});
  Tick();
  game->OpenSystemMenu();
  scenes.sceneNumber = Scene::SystemMenu;
  input.mouseX = 600;
  input.mouseY = 400;
  // The pointer stays at 600,400, beside the items, for the whole test. What changes the outcome
  // is the button and the scene: right puts the menu aside, left brings it back, and left once
  // more closes it.
  input.rightClickLatch = 1;
  Tick();
  EXPECT_EQ(scenes.sceneNumber, Scene::SystemMenuHidden);
  EXPECT_EQ(*screenSurface().PixelPtr(kMenuLeft + 5, MenuRowTop(0) + 10), Colour(10, 20, 30))
      << "the bare picture";
  input.wheelUpLatch = 1;
  Tick();
  EXPECT_EQ(scenes.sceneNumber, Scene::SystemMenuHidden) << "the wheel does nothing there";
  input.leftClickLatch = 1;
  Tick();
  EXPECT_EQ(scenes.sceneNumber, Scene::SystemMenu);
  EXPECT_TRUE(BandHolds(screenSurface(), 0, Colour(255, 255, 255)));
  input.leftClickLatch = 1;
  Tick();
  EXPECT_EQ(scenes.sceneNumber, Scene::InGame);
  EXPECT_EQ(*screenSurface().PixelPtr(kMenuLeft + 5, MenuRowTop(0) + 10), Colour(10, 20, 30));
}

TEST_F(GameScene, MenuItems) {
  const struct {
    int row;
    Scene scene;
    uint8_t skip;
  } cases[] = {{0, Scene::SaveScreen, 0}, {1, Scene::LoadScreen, 0}, {3, Scene::InGame, 1},
               {8, Scene::InGame, 0},     {6, Scene::TitleMenu, 0},  {7, Scene::SystemMenu, 0}};
  for (const auto& c : cases) {
    // A case may leave the game on the title or in another screen, so script, status, menu and
    // skip mode are set up again for the next one.
    Load({"[入力待機]"});
    game->script->SetStatus(ScriptStatus::WaitClick);
    game->OpenSystemMenu();
    scenes.sceneNumber = Scene::SystemMenu;
    screenState.skipMode = 0;
    PointAtRow(c.row);
    input.leftClickLatch = 1;
    const uint32_t took = Tick();
    EXPECT_EQ(scenes.sceneNumber, c.scene) << c.row;
    EXPECT_EQ(screenState.skipMode, c.skip) << c.row;
    // Row 6 leads to the title. That way is not held to the frame limit, since showing the title
    // can take time of its own, such as the 1500 ms fade traced at the end of a script.
    if (c.row != 6) {
      EXPECT_LT(took, 16u) << c.row << ": no frame wait after a choice";
    }
  }
  EXPECT_TRUE(Traced(R"("call":"PlayVoice","name":"click.ogg")"));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// --start and Shift+F5: a new game at a scene of a script, and the script read again from disk.
class AuthorStart : public GameScene {
 protected:
  // Writes to disk alone, unlike Load: the running script does not change until StartAt or a
  // reload reads the file.
  void Put(const std::string& name, const std::vector<std::string>& lines) {
    qvtest::WriteFile(dir / "Script" / name, qvtest::ScriptBytes(lines));
  }
  // The commands traced from the nth trace line on.
  std::vector<std::string> CommandsFrom(size_t n) const {
    std::vector<std::string> out;
    for (size_t i = n; i < trace.size(); ++i) {
      // The part before "group" is cut off, so a comparison does not depend on the time in the
      // line. A command line has to hold that field, or substr throws.
      if (trace[i].find("\"command\"") != std::string::npos) {
        out.push_back(trace[i].substr(trace[i].find("\"group\"")));
      }
    }
    return out;
  }
};

TEST_F(AuthorStart, StartsANewGameAtTheSceneOfTheScript) {
  // Scene 0 holds a sprite command that must not run. It is missing from the commands expected
  // below, which begin with the scene line of scene 2 itself.
  Put("0003.vns", {"[場面番号](0)", "[妖精装填](1,a.qvg)", "[場面番号](2,二)", "[入力待機]", ""});
  scenes.sceneNumber = Scene::Intro;
  VariableStore().SetInt(5, 9);
  VariableStore().SetGlobalInt(5, 7);
  // There is no script 9, so the start fails and must leave the scene as it was.
  EXPECT_FALSE(game->StartAt(9, 0));
  EXPECT_EQ(scenes.sceneNumber, Scene::Intro);
  ASSERT_TRUE(game->StartAt(3, 2));
  EXPECT_EQ(scenes.sceneNumber, Scene::InGame);
  EXPECT_EQ(game->script->Group4().scriptNumber, 3);
  EXPECT_EQ(VariableStore().GetInt(5), 0);
  EXPECT_EQ(VariableStore().GetGlobalInt(5), 7);
  const size_t before = trace.size();
  Tick();
  const std::vector<std::string> expected = {R"("group":4,"code":0,"args":"2,二"})",
                                             R"("group":7,"code":0,"args":""})"};
  EXPECT_EQ(CommandsFrom(before), expected);
  EXPECT_EQ(game->script->Group4().sceneNumber, 2);
}

TEST_F(AuthorStart, ShiftF5ReadsTheScriptAgainAndRestartsTheScene) {
  Put("0001.vns", {"[場面番号](0)", "[場面番号](4,前)", "[台詞表示]", "はじめの文>#", "[/]", ""});
  ASSERT_TRUE(game->StartAt(1, 4));
  // The text takes a number of ticks to reach its wait; the bound ends the loop if it never does,
  // and the assertion after it then reports the failure.
  for (int i = 0; i < 200 && game->script->GetStatus() != ScriptStatus::MessageWait; ++i) Tick();
  ASSERT_EQ(game->script->GetStatus(), ScriptStatus::MessageWait);
  // The new command moves scene 4 further down and its title changes too. The reload must
  // therefore find the scene by its number, not by its old place in the text.
  Put("0001.vns", {"[場面番号](0)", "[妖精可視](2)", "[場面番号](4,後)", "[入力待機]", ""});
  // Asked for from the pump, done by the next game tick.
  game->RequestReload();
  EXPECT_EQ(game->script->GetStatus(), ScriptStatus::MessageWait);
  const size_t before = trace.size();
  Tick();
  const std::vector<std::string> expected = {R"("group":4,"code":0,"args":"4,後"})",
                                             R"("group":7,"code":0,"args":""})"};
  EXPECT_EQ(CommandsFrom(before), expected);
  EXPECT_EQ(game->script->GetStatus(), ScriptStatus::WaitClick);
  EXPECT_TRUE(game->script->Group3().IsNewPage());

  // A script that has gone keeps the running one.
  std::filesystem::remove(dir / "Script" / "0001.vns");
  game->RequestReload();
  const size_t after = trace.size();
  Tick();
  EXPECT_TRUE(CommandsFrom(after).empty());
  EXPECT_EQ(game->script->GetStatus(), ScriptStatus::WaitClick);
}

TEST_F(AuthorStart, ShiftF5ForAnAuthorSaysWhenTheSceneIsGone) {
  settings.devMode = 1;
  Put("0001.vns", {"[場面番号](0)", "[場面番号](4,前)", "[台詞表示]", "はじめの文>#", "[/]", ""});
  ASSERT_TRUE(game->StartAt(1, 4));
  for (int i = 0; i < 200 && game->script->GetStatus() != ScriptStatus::MessageWait; ++i) Tick();
  ASSERT_EQ(game->script->GetStatus(), ScriptStatus::MessageWait);
  Put("0001.vns", {"[場面番号](0,最初)", "[入力待機]", ""});
  game->RequestReload();
  const size_t before = trace.size();
  Tick();
  std::vector<std::string> told;
  for (size_t i = before; i < trace.size(); ++i) {
    // Gathers both kinds of event, though one warning is all that is expected, so a reload event
    // or a second warning would fail the comparison.
    if (trace[i].find(R"("ev":"warning")") != std::string::npos ||
        trace[i].find(R"("ev":"reload")") != std::string::npos) {
      told.push_back(trace[i].substr(trace[i].find("\"ev\"")));
    }
  }
  const std::vector<std::string> expected = {
      R"("ev":"warning","what":"scene 4 is no longer in Script/0001.vns; the script starts from )"
      R"(its top","script":"0001","line":1})"};
  EXPECT_EQ(told, expected);
  // The script runs from its top.
  const std::vector<std::string> commands = {R"("group":4,"code":0,"args":"0,最初"})",
                                             R"("group":7,"code":0,"args":""})"};
  EXPECT_EQ(CommandsFrom(before), commands);
}

// Shift+F5 on a script that cannot take the running one's place keeps the game where it is and
// says why, on the window, on stderr and as a warning.
TEST_F(AuthorStart, ShiftF5KeepsTheRunningGameWhenTheScriptCannotServe) {
  const std::vector<std::string> running = {
      "[場面番号](0)", "[場面番号](4,前)", "[台詞表示]", "はじめの文>#", "[/]", ""};
  // An empty file is reported as unreadable, like a missing one or a folder. A file with nothing
  // but line ends is read and then found to hold no commands.
  const struct {
    const char* what;
    // These lambdas capture the fixture and so need std::function; a plain function pointer could
    // not hold them.
    std::function<void()> edit;
    const char* why;
  } cases[] = {
      {"removed", [&] { std::filesystem::remove(dir / "Script" / "0001.vns"); },
       "cannot read Script/0001.vns"},
      {"a folder in its place",
       [&] {
         std::filesystem::remove(dir / "Script" / "0001.vns");
         std::filesystem::create_directory(dir / "Script" / "0001.vns");
       },
       "cannot read Script/0001.vns"},
      {"emptied", [&] { qvtest::WriteFile(dir / "Script" / "0001.vns", std::string()); },
       "cannot read Script/0001.vns"},
      {"one byte", [&] { qvtest::WriteFile(dir / "Script" / "0001.vns", std::string("\n")); },
       "Script/0001.vns holds no commands"},
      {"only blank lines",
       [&] {
         Put("0001.vns", {"", "", ""});
       },
       "Script/0001.vns holds no commands"},

  };
  for (const auto& c : cases) {
    // The folder case leaves a directory where the script belongs, and a file could not be written
    // over it. remove_all clears either kind and accepts that nothing is there.
    std::filesystem::remove_all(dir / "Script" / "0001.vns");
    Put("0001.vns", running);
    ASSERT_TRUE(game->StartAt(1, 4)) << c.what;
    for (int i = 0; i < 200 && game->script->GetStatus() != ScriptStatus::MessageWait; ++i) Tick();
    ASSERT_EQ(game->script->GetStatus(), ScriptStatus::MessageWait) << c.what;
    const int32_t position = game->script->Text().GetPosition();
    c.edit();
    game->RequestReload();
    const size_t before = trace.size();
    // Captured around this one tick, so the comparison below sees only what the reload writes.
    testing::internal::CaptureStderr();
    Tick();
    const std::string err = testing::internal::GetCapturedStderr();
    // The same sentence is expected in three places; only the one on stderr has the program's name
    // in front and a line end after it.
    const std::string told = std::string("Shift+F5: ") + c.why + "; the game goes on where it was";
    EXPECT_EQ(err, "qvplay: " + told + "\n") << c.what;
    EXPECT_TRUE(Traced(R"("ev":"warning","text":")" + told + "\"")) << c.what;
    EXPECT_TRUE(Traced(R"("ev":"notice","text":")" + told + "\"")) << c.what << ": on the window";
    EXPECT_TRUE(CommandsFrom(before).empty()) << c.what;
    EXPECT_EQ(game->script->GetStatus(), ScriptStatus::MessageWait) << c.what;
    EXPECT_EQ(game->script->Text().GetPosition(), position) << c.what;
    EXPECT_EQ(scenes.sceneNumber, Scene::InGame) << c.what;
  }
}

}  // namespace
}  // namespace qv
