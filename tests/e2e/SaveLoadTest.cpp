// Saving and loading through the system menu and the save and load screens of qvplay: each
// kind of wait comes back in a new run as it was saved, the screens page and point as they
// should, failures are reported and harm nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "CLASS/SCREEN/BlendTables.h"
#include "PLATFORM/PngFile.h"
#include "support/FixtureGame.h"
#include "support/SaveScript.h"

namespace {

using nlohmann::json;
using qvtest::Rgb;
using qvtest::Shown;

constexpr Rgb kMenu{40, 40, 40};
constexpr Rgb kSaveBackground{0, 60, 0};
constexpr Rgb kSlotFrame{0, 0, 120};
constexpr Rgb kChoiceFrame{90, 0, 90};
constexpr Rgb kWindow{30, 30, 30};
constexpr Rgb kSprite{255, 0, 0};

// One event line at a virtual time.
std::string At(int ms, const std::string& action) {
  return std::to_string(ms) + " " + action + "\n";
}

// With effects off the title is up at about 3.5 s and the first page waits from about 4.1 s.
const std::string kStartGame = At(3600, "click 300 200");
constexpr int kInGame = 4500;
const char* const kAdvance = "click 320 400";

// The system menu's rows, the slots of a page and the page buttons (20-pixel text: 前へ and 次へ
// are 40 pixels wide, at x 438 and 498).
const char* const kSaveItem = "click 230 98";
const char* const kLoadItem = "click 230 133";
const char* const kBackItem = "click 230 378";
const char* const kPrevious = "458 450";
const char* const kNext = "518 450";
std::string Slot(int s) {
  const int x = s <= 6 ? 100 : 420;
  const int y = s <= 6 ? 95 + 60 * (s - 1) : 110 + 60 * (s - 7);
  return std::to_string(x) + " " + std::to_string(y);
}

// From the game at time ms: the system menu, the save or load screen, a click on the slot
// (600 ms in all).
std::string SaveAt(int ms, int slot) {
  return At(ms, "rclick 600 20") + At(ms + 200, kSaveItem) + At(ms + 400, "click " + Slot(slot));
}
std::string LoadAt(int ms, int slot) {
  return At(ms, "rclick 600 20") + At(ms + 200, kLoadItem) + At(ms + 400, "click " + Slot(slot));
}
// The menu opened and closed again, which draws the message window anew (400 ms).
std::string MenuAndBackAt(int ms) { return At(ms, "rclick 600 20") + At(ms + 200, kBackItem); }

// Everything of a slot file but the date it was written.
json WithoutDate(json j) {
  j.erase("date");
  return j;
}

class SaveLoad : public testing::Test {
 protected:
  void SetUp() override {
    qv::BuildBlendTables();
    // Effects off: transitions and the typewriter are instant.
    game.File("System.ini", Bytes("[SYS]\r\nEFF=1\r\n"));
    game.File("System/sysm.qvg", qvtest::SolidQvg(640, 480, kMenu));
    game.File("System/save01.qvg", qvtest::SolidQvg(640, 480, kSaveBackground));
    game.File("System/save02.qvg", qvtest::SolidQvg(300, 40, kSlotFrame, 0));
    game.File("System/sen.qvg", qvtest::SolidQvg(420, 40, kChoiceFrame, 0));
    game.File("System/win.qvg", qvtest::SolidQvg(640, 160, kWindow));
    game.File("Graphic/a.qvg", qvtest::SolidQvg(100, 50, kSprite));
    std::vector<std::string> script = {
        "[変数名称](個別整数,5,n)",
        "[変数名称](全体整数,1,runs)",
        "[変数代入](n,42)",
        "[変数代入](runs,$runs+1)",
    };
    const std::vector<std::string> scene = qvtest::SaveSceneOne({"[画面切替](200)"}, 3);
    script.insert(script.end(), scene.begin(), scene.end());
    script.insert(script.end(), {
                                    "[場面番号](2,右)",
                                    "[台詞表示]",
                                    "右です>#",
                                    "[/]",
                                    "[脚本終了]",
                                    "[場面番号](3,左)",
                                    "[台詞表示]",
                                    "左です>#",
                                    "[/]",
                                    "[脚本終了]",
                                });
    game.Script("0000.vns", script);
  }

  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
  std::filesystem::path SaveFile(int number) const {
    char name[16];
    std::snprintf(name, sizeof name, "save%03d.dat", number);
    return game.Folder() / name;
  }
  json Dump(int number) const {
    const auto r = qvtest::RunProcess(QVTOOL_PATH, {"save", "dump", SaveFile(number).string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? json::parse(r.out) : json();
  }
  // Plays with screenshots kept across runs: name taken at ms for each (ms, name).
  qvtest::ProcessResult Play(const std::string& events, int runMs,
                             const std::vector<std::pair<int, std::string>>& shots = {}) {
    std::vector<std::string> extra;
    for (const auto& [ms, name] : shots) {
      extra.push_back("--screenshot-at");
      extra.push_back(std::to_string(ms) + ":" + (kept / name).string());
    }
    return game.Play(events, static_cast<uint32_t>(runMs), extra);
  }
  qv::RgbaImage Shot(const std::string& name) const {
    qv::RgbaImage image;
    EXPECT_TRUE(qv::ReadPng((kept / name).string(), image)) << name;
    return image;
  }
  Rgb PixelOf(const std::string& name, int x, int y) const {
    const qv::RgbaImage image = Shot(name);
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * 640 + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Where two kept pictures first differ inside the rectangle ("" when they agree there).
  std::string Difference(const std::string& a, const std::string& b, int left = 0, int top = 0,
                         int right = 640, int bottom = 480) const {
    const qv::RgbaImage first = Shot(a), second = Shot(b);
    if (first.pixels.size() != 640u * 480 * 4 || second.pixels.size() != first.pixels.size()) {
      return "not two 640x480 pictures";
    }
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const size_t i = (static_cast<size_t>(y) * 640 + x) * 4;
        if (std::memcmp(&first.pixels[i], &second.pixels[i], 3) != 0) {
          return a + " and " + b + " differ first at " + std::to_string(x) + "," +
                 std::to_string(y);
        }
      }
    }
    return "";
  }
  std::string MessageBox(const char* text) const {
    return std::string(R"("ev":"msgbox","text":")") + text + R"(","caption":"システムメッセージ")";
  }

  qvtest::FixtureGame game;
  qvtest::TempDir kept;
};

TEST_F(SaveLoad, EachKindOfWaitComesBackInANewRun) {
  const struct {
    const char* what;
    int clicks;  // on the game before saving
    int status;
  } cases[] = {{"page wait", 0, 2}, {"message wait", 1, 3}, {"choice", 2, 4}};
  for (const auto& c : cases) {
    std::string events = kStartGame;
    for (int i = 0; i < c.clicks; ++i) events += At(kInGame + 100 * i, kAdvance);
    // The reference picture comes through the same redraw as a loaded game's.
    events += MenuAndBackAt(5000) + SaveAt(5600, 1);
    auto r = Play(events, 6500, {{5500, "saved.png"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(game.Traced(R"("ev":"save","file":"save001.dat","ok":1)")) << c.what;
    const json saved = Dump(1);
    ASSERT_EQ(saved["status"], c.status) << c.what;

    // A new run starts a new game, moves it on, then loads the slot and saves it again.
    r = Play(kStartGame + At(kInGame, kAdvance) + At(kInGame + 100, kAdvance) +
                 At(kInGame + 200, kAdvance) + LoadAt(5000, 1) + SaveAt(5800, 2),
             6500, {{5700, "loaded.png"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(game.Traced(R"("ev":"load","file":"save001.dat","ok":1)")) << c.what;
    EXPECT_EQ(Difference("saved.png", "loaded.png"), "") << c.what;
    EXPECT_EQ(WithoutDate(Dump(2)), WithoutDate(saved)) << c.what;
  }
}

TEST_F(SaveLoad, ALoadedGameGoesOnFromWhereItWasSaved) {
  auto r = Play(kStartGame + SaveAt(kInGame, 1), 5500);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Load, then click on: the rest of the page, the end of the message, the second item.
  r = Play(kStartGame + At(kInGame, kAdvance) + LoadAt(5000, 1) + At(5800, kAdvance) +
               At(5900, kAdvance) + At(6000, "click 320 108"),
           6500);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(game.Traced(R"("ev":"chosen","item":1,"scene":3})"));
  EXPECT_TRUE(game.Traced(R"("args":"3,左")"));
}

TEST_F(SaveLoad, GlobalVariablesAndReadScenesPersistAcrossRuns) {
  // Run 1 reads scenes 1 and 2, run 2 scenes 1 and 3; each counts itself in a global integer.
  const std::string playThrough = kStartGame + At(kInGame, kAdvance) + At(kInGame + 100, kAdvance);
  auto r = Play(playThrough + At(4800, "click 320 55") + At(4900, kAdvance), 5500);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = Play(playThrough + At(4800, "click 320 108") + At(4900, kAdvance), 5500);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(game.Traced(R"("ev":"save","file":"save000.dat","ok":1)"));
  const json global = Dump(0);
  EXPECT_EQ(global["globalInts"][1], 2);
  EXPECT_EQ(global["readScenes"], json::parse(R"([{"script":0,"scenes":[1,2,3]}])"));
}

TEST_F(SaveLoad, PagesButtonsAndPointing) {
  const std::string away = "move 320 20";
  // Page 0 has no 前へ; 次へ twice goes to page 2, where slot 3 is save027.
  const auto r =
      Play(kStartGame + At(kInGame, "rclick 600 20") + At(4700, kSaveItem) + At(4750, away) +
               At(4850, "move " + Slot(1)) + At(4950, away) +
               At(5000, std::string("click ") + kPrevious) +
               At(5100, std::string("click ") + kNext) + At(5200, std::string("click ") + kNext) +
               At(5300, "click " + Slot(3)) + At(5500, "rclick 5 5") + At(5700, kLoadItem) +
               At(5800, "move " + Slot(2)) + At(5900, "move " + Slot(3)),
           6500,
           {{4800, "page0.png"},
            {4900, "hover.png"},
            {5050, "still0.png"},
            {5250, "page2.png"},
            {5750, "load.png"},
            {5850, "load-unused.png"},
            {5950, "load-used.png"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(game.Traced(R"("ev":"save","file":"save027.dat","ok":1)"));
  EXPECT_TRUE(std::filesystem::exists(SaveFile(27)));
  // 前へ is missing on page 0 (its place shows the background) and its place does nothing.
  EXPECT_EQ(PixelOf("page0.png", 440, 450), Shown(kSaveBackground));
  EXPECT_EQ(Difference("page0.png", "still0.png"), "");
  EXPECT_NE(Difference("page0.png", "page2.png", 430, 440, 480, 462), "") << "前へ on page 2";
  // Pointing at slot 1 shows "未使用" in the heading line and lights the slot; the rest stays.
  EXPECT_NE(Difference("page0.png", "hover.png", 0, 20, 640, 50), "");
  EXPECT_NE(PixelOf("hover.png", 20, 80), PixelOf("page0.png", 20, 80));
  EXPECT_EQ(Difference("page0.png", "hover.png", 0, 115, 640, 480), "");
  // The load screen opens on page 2: an unused slot does not answer, the used one does.
  EXPECT_EQ(Difference("load.png", "load-unused.png"), "");
  EXPECT_NE(Difference("load.png", "load-used.png", 0, 20, 640, 50), "") << "the saved title";
}

TEST_F(SaveLoad, ASlotThatCannotBeWrittenIsReported) {
  std::filesystem::create_directory(SaveFile(1));  // a folder has the file's name
  chmod(game.Folder().string().c_str(), 0555);     // and the folder is read-only
  const auto r = Play(kStartGame + SaveAt(kInGame, 1) + At(5200, "rclick 5 5"), 5500,
                      {{4850, "before.png"}, {5150, "after.png"}});
  chmod(game.Folder().string().c_str(), 0755);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(game.Traced(MessageBox("セーブファイルが作成できません")));
  EXPECT_TRUE(game.Traced(R"("ev":"save","file":"save001.dat","ok":0)"));
  EXPECT_EQ(Difference("before.png", "after.png"), "") << "the page keeps its captions";
}

TEST_F(SaveLoad, ADamagedSlotCannotBeLoadedAndTheGameGoesOn) {
  auto r = Play(kStartGame + SaveAt(kInGame, 1), 5500);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The header survives, so the slot is listed; the rest of the file is gone.
  std::filesystem::resize_file(SaveFile(1), 2000);
  r = Play(kStartGame + At(kInGame, kAdvance) + MenuAndBackAt(4600) + LoadAt(5000, 1) +
               At(5600, "rclick 5 5") + At(5800, kBackItem) + At(6100, kAdvance),
           6500, {{4900, "before.png"}, {6000, "after.png"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(game.Traced(MessageBox("ロードできません")));
  EXPECT_TRUE(game.Traced(R"("ev":"load","file":"save001.dat","ok":0)"));
  EXPECT_EQ(Difference("before.png", "after.png"), "");
  // The message wait the game was in ends with the click, and the choice follows.
  EXPECT_GE(game.TimeOf(R"("ev":"choice")"), 6100);
}

TEST_F(SaveLoad, ASaveCutShortLeavesThePreviousFile) {
  auto r = Play(kStartGame + SaveAt(kInGame, 1), 5500);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string previous = qvtest::ReadFile(SaveFile(1));
  // Files may grow to 22016 bytes: the slot file's 22267 do not fit, nor the global file's at the
  // end, which the exit code tells.
  qvtest::WriteFile(kept / "events.txt", kStartGame + At(kInGame, kAdvance) + SaveAt(5000, 1));
  const std::string trace = (kept / "trace.jsonl").string();
  r = qvtest::RunProcess(
      "/bin/sh",
      {"-c", "trap '' XFSZ; ulimit -f 43 && exec \"$0\" \"$@\"", QVPLAY_PATH, "--headless",
       "--events", (kept / "events.txt").string(), "--trace", trace, "--run-ms", "6000",
       "--save-dir", game.Folder().string(), game.Folder().string()});
  ASSERT_EQ(r.exitCode, 1) << r.err;
  const std::string lines = qvtest::ReadFile(trace);
  EXPECT_NE(lines.find(MessageBox("セーブファイルが作成できません")), std::string::npos);
  EXPECT_EQ(qvtest::ReadFile(SaveFile(1)), previous);
  EXPECT_FALSE(std::filesystem::exists(SaveFile(1).string() + ".tmp"));
}

// F5 and the menu's quick save write qsave.dat as a slot save would; F9 and the quick load
// bring it back; without the file the load is told and changes nothing.
TEST_F(SaveLoad, TheQuickSaveRoundTripsWithItsKeysAndMenuItems) {
  for (const auto& [save, load] :
       {std::pair{"key f5", "key f9"}, std::pair{"menu 201", "menu 202"}}) {
    std::filesystem::remove(game.Folder() / "qsave.dat");
    // The reference picture comes through the same redraw as a loaded game's.
    auto r = Play(kStartGame + MenuAndBackAt(kInGame) + At(kInGame + 500, save) +
                      At(kInGame + 700, kAdvance) + At(kInGame + 900, load) + SaveAt(5800, 1),
                  6800, {{kInGame + 450, "before.png"}, {5500, "quick-loaded.png"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(game.Traced(R"("ev":"save","file":"qsave.dat","ok":1)")) << save;
    EXPECT_TRUE(game.Traced(R"("ev":"load","file":"qsave.dat","ok":1)")) << load;
    EXPECT_EQ(Difference("before.png", "quick-loaded.png"), "") << "the page as it was saved";
    const std::filesystem::path quick = game.Folder() / "qsave.dat";
    EXPECT_EQ(std::filesystem::file_size(quick), std::filesystem::file_size(SaveFile(1)));
    const auto dump = qvtest::RunProcess(QVTOOL_PATH, {"save", "dump", quick.string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(WithoutDate(json::parse(dump.out)), WithoutDate(Dump(1)))
        << "the slot format, with the same game in it";
  }
  SCOPED_TRACE("a quick save on the title does nothing");
  auto r = Play(At(3700, "key f5") + At(3800, "menu 201"), 4000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(game.Traced(R"("ev":"save","file":"qsave.dat")"));
  SCOPED_TRACE("no quick save to load");
  std::filesystem::remove(game.Folder() / "qsave.dat");
  r = Play(At(3700, "key f9") + kStartGame + At(kInGame, "key f9") + At(kInGame + 200, kAdvance),
           5500, {{kInGame - 50, "before.png"}, {kInGame + 100, "after.png"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(game.TraceWith(R"("ev":"load","file":"qsave.dat","ok":0)").size(), 2u)
      << "on the title and in the game";
  EXPECT_TRUE(game.Traced(R"("ev":"scene","from":1,"to":2})")) << "the title stayed";
  EXPECT_TRUE(game.Traced(MessageBox("ロードできません")));
  EXPECT_EQ(Difference("before.png", "after.png"), "");
  EXPECT_TRUE(game.Traced(R"("ev":"message","stop":2)")) << "the game went on with the click";
}

// Each save writes the picture the player saw before the menu as a 160x120 PNG of 4x4 averages;
// the screens show the pointed slot's at half size at (10, 418).
TEST_F(SaveLoad, ThumbnailsAreWrittenBesideTheSavesAndShownOnTheScreens) {
  auto r =
      Play(kStartGame + At(kInGame, "key f5") + SaveAt(kInGame + 200, 1) + At(5400, "rclick 5 5") +
               At(5600, kLoadItem) + At(5700, "move " + Slot(1)) + At(5800, "move 320 20"),
           6500, {{kInGame - 50, "game.png"}, {5750, "hover.png"}, {5850, "away.png"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const qv::RgbaImage screen = Shot("game.png");
  for (const char* file : {"save001.png", "qsave.png"}) {
    qv::RgbaImage thumbnail;
    ASSERT_TRUE(qv::ReadPng((game.Folder() / file).string(), thumbnail)) << file;
    ASSERT_EQ(thumbnail.width, 160);
    ASSERT_EQ(thumbnail.height, 120);
    for (const auto& [tx, ty] : {std::pair{0, 0}, std::pair{10, 12}, std::pair{7, 12},
                                 std::pair{80, 100}, std::pair{159, 119}}) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int y = 0; y < 4; ++y) {
          for (int x = 0; x < 4; ++x) {
            sum += screen.pixels[((static_cast<size_t>(ty) * 4 + y) * 640 + tx * 4 + x) * 4 + c];
          }
        }
        EXPECT_EQ(thumbnail.pixels[(static_cast<size_t>(ty) * 160 + tx) * 4 + c], (sum + 8) / 16)
            << file << " at " << tx << "," << ty;
      }
    }
  }
  // The sprite over (30, 40) to (130, 90) is red in the game and at (10 + 8, 418 + 8) in the
  // thumbnail at half size, each of whose pixels stands for 8x8 of the screen.
  EXPECT_EQ(PixelOf("hover.png", 18, 426), Shown(kSprite));
  EXPECT_NE(Difference("away.png", "hover.png", 10, 418, 90, 478), "");
  EXPECT_EQ(Difference("away.png", "hover.png", 90, 418, 640, 480), "") << "beside it nothing";
  EXPECT_EQ(Difference("away.png", "hover.png", 0, 478, 640, 480), "");
  EXPECT_EQ(PixelOf("away.png", 18, 426), Shown(kSaveBackground));

  SCOPED_TRACE("a slot without its thumbnail still lists and loads");
  std::filesystem::remove(game.Folder() / "save001.png");
  r = Play(kStartGame + At(kInGame, "rclick 600 20") + At(kInGame + 200, kLoadItem) +
               At(kInGame + 300, "move " + Slot(1)) + At(kInGame + 400, "click " + Slot(1)),
           5500, {{kInGame + 350, "no-thumbnail.png"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(PixelOf("no-thumbnail.png", 18, 426), Shown(kSaveBackground));
  EXPECT_TRUE(game.Traced(R"("ev":"load","file":"save001.dat","ok":1)"));
}

// ロード... opens the load screen over the title, which a right click brings back as it was, and
// a slot loads into the game from there; over the game a right click goes back to the game.
TEST_F(SaveLoad, TheLoadItemOpensTheLoadScreenFromTheTitleAndTheGame) {
  auto r = Play(kStartGame + MenuAndBackAt(kInGame) + SaveAt(kInGame + 500, 1), 5500,
                {{kInGame + 450, "saved-game.png"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = Play(
      At(3700, "menu 203") + At(3800, "rclick 5 5") + At(3900, "menu 203") +
          At(4000, "click " + Slot(1)),
      5000,
      {{3650, "title.png"}, {3750, "load.png"}, {3850, "title-again.png"}, {4900, "loaded.png"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Difference("title.png", "title-again.png"), "");
  EXPECT_EQ(PixelOf("load.png", 5, 5), Shown(kSaveBackground));
  EXPECT_TRUE(game.Traced(R"("ev":"load","file":"save001.dat","ok":1)"));
  EXPECT_TRUE(game.Traced(R"("ev":"scene","from":4,"to":2})"));
  EXPECT_EQ(Difference("saved-game.png", "loaded.png"), "");

  r = Play(
      kStartGame + MenuAndBackAt(kInGame) + At(kInGame + 500, "menu 203") +
          At(kInGame + 700, "rclick 5 5") + At(kInGame + 900, kAdvance),
      5500,
      {{kInGame + 450, "game.png"}, {kInGame + 600, "over-game.png"}, {kInGame + 800, "back.png"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(PixelOf("over-game.png", 5, 5), Shown(kSaveBackground));
  EXPECT_EQ(Difference("game.png", "back.png"), "");
  EXPECT_TRUE(game.Traced(R"("ev":"scene","from":4,"to":2})"));
  EXPECT_TRUE(game.Traced(R"("ev":"message","stop":2)")) << "the game goes on";
}

// F12 writes the picture into "screenshots" named by the headless date, which starts at
// 2000-01-01 00:00:00 and moves with the virtual clock.
TEST_F(SaveLoad, ScreenshotsAreNamedByTheDateAndNumberedWithinASecond) {
  const auto r = Play(kStartGame + At(kInGame, "key f12") + At(kInGame + 100, "menu 207") +
                          At(kInGame + 200, "key f12") + At(5100, "key f12"),
                      5500, {{kInGame - 50, "game.png"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> names = {"20000101-000004.png", "20000101-000004-2.png",
                                          "20000101-000004-3.png", "20000101-000005.png"};
  std::vector<std::string> traced;
  for (const std::string& line : game.TraceWith(R"("ev":"screenshot")")) {
    traced.push_back(json::parse(line)["file"]);
  }
  EXPECT_EQ(traced, names);
  const qv::RgbaImage expected = Shot("game.png");
  for (const std::string& name : names) {
    qv::RgbaImage shot;
    ASSERT_TRUE(qv::ReadPng((game.Folder() / "screenshots" / name).string(), shot)) << name;
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
    EXPECT_EQ(shot.pixels, expected.pixels) << name;
  }
}

// A link planted where the player writes a picture is never followed: its target, there or not,
// stays as it was, and the picture is written whole beside it or in its place.
TEST_F(SaveLoad, PicturesNeverWriteThroughALinkInTheirPlace) {
  std::error_code linkError;
  std::filesystem::create_symlink(kept / "probe-target", kept / "probe", linkError);
  if (linkError) GTEST_SKIP() << "no symbolic links here: " << linkError.message();
  const std::filesystem::path shots = game.Folder() / "screenshots";
  const struct {
    const char* kind;
    std::string events;
    std::filesystem::path place;    // where the link is planted
    std::filesystem::path written;  // where the picture is found afterwards
    bool headless;                  // taken by --screenshot-at rather than in the game
  } kinds[] = {
      {"quick save thumbnail", At(kInGame, "key f5"), game.Folder() / "qsave.png",
       game.Folder() / "qsave.png", false},
      {"slot thumbnail", SaveAt(kInGame, 1), game.Folder() / "save001.png",
       game.Folder() / "save001.png", false},
      {"F12 screenshot", At(kInGame, "key f12"), shots / "20000101-000004.png",
       shots / "20000101-000004-2.png", false},
      {"headless screenshot", "", kept / "shot.png", kept / "shot.png", true},
  };
  for (const auto& kind : kinds) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(kind.kind) + (dangling ? ", dangling link" : ", link to a file"));
      const std::filesystem::path outside = kept / "outside.txt";
      std::filesystem::remove(outside);
      std::filesystem::remove(kind.place);
      std::filesystem::remove(kind.written);
      std::filesystem::create_directories(kind.place.parent_path());
      if (!dangling) qvtest::WriteFile(outside, std::string("outside"));
      std::filesystem::create_symlink(outside, kind.place);
      const auto r =
          Play(kStartGame + kind.events, 5500,
               kind.headless ? std::vector<std::pair<int, std::string>>{{kInGame, "shot.png"}}
                             : std::vector<std::pair<int, std::string>>{});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      if (dangling) {
        EXPECT_FALSE(std::filesystem::exists(outside)) << "the link's target was made";
      } else {
        EXPECT_EQ(qvtest::ReadFile(outside), "outside");
      }
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(kind.written)));
      qv::RgbaImage picture;
      EXPECT_TRUE(qv::ReadPng(kind.written.string(), picture));
      EXPECT_FALSE(std::filesystem::exists(kind.written.string() + ".tmp"));
    }
  }
}

// A screenshot that cannot be written is told, on the window, on stderr and as a warning, and the
// game goes on.
TEST_F(SaveLoad, AScreenshotThatCannotBeWrittenIsTold) {
  qvtest::WriteFile(game.Folder() / "screenshots", std::string("a file, not a folder"));
  const auto r = Play(kStartGame + At(kInGame, "key f12") + At(kInGame + 100, kAdvance), 5500);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("cannot write a screenshot"), std::string::npos) << r.err;
  EXPECT_TRUE(game.Traced(R"("ev":"warning","text":"cannot write a screenshot)"));
  EXPECT_TRUE(game.Traced(R"("ev":"notice","text":"cannot write a screenshot)")) << "on the window";
  EXPECT_FALSE(game.Traced(R"("ev":"screenshot")"));
  EXPECT_TRUE(game.Traced(R"("ev":"message","stop":2)")) << "the game went on";

  SCOPED_TRACE("a headless screenshot that cannot be written fails the run");
  qvtest::WriteFile(kept / "file", std::string("a file, not a folder"));
  const auto headless = Play(kStartGame, 4000, {{3800, "file/shot.png"}});
  EXPECT_EQ(headless.exitCode, 1) << headless.err;
  EXPECT_NE(headless.err.find("shot.png: cannot write the screenshot"), std::string::npos)
      << headless.err;
  EXPECT_TRUE(game.Traced(R"(shot.png: cannot write the screenshot)"));
}

}  // namespace
