// The graphics commands: sprites, the background and the five screen commands, run from
// scripts against a game folder of small pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/Resource.h"
#include "PLATFORM/Trace.h"
#include "support/FixtureGame.h"
#include "support/ProgramState.h"
#include "support/TestHost.h"

namespace qv {
namespace {

using qvtest::Rgb;

// Channels of 0 and 255 survive the trip through 16-bit colour, so these compare directly with At.
// Colours such as 10, 20, 30 lose low bits and go through qvtest::Shown first.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

// Tests state script lines, which are compiled and dispatched to their end, and then read the
// sprite records, the screen pixels and the traced transitions and sounds. Records and screen
// persist from one Run to the next within a test, so later scripts build on what earlier ones
// left.
class Group1 : public testing::Test {
 protected:
  void SetUp() override {
    qvtest::ResetProgramState();
    SetBaseDirectory(dir.Base().c_str());
    SetUpPaths();
    CreateVariableStore();
    InitScreen();
    host.pumpStepMs = 10;
    Picture("a.qvg", qvtest::SolidQvg(200, 100, kRed));
    Picture("b.qvg", qvtest::SolidQvg(100, 50, kBlue));
    // One pixel wider than the screen, so that centring it yields a negative odd difference.
    Picture("wide.qvg", qvtest::SolidQvg(641, 10, kBlue));
    Picture("bg.qvg", qvtest::SolidQvg(640, 480, kGreen));
    Picture("rule.qvg", qvtest::RuleQvg([](int x, int) { return x < 320 ? 0 : 255; }));
    SetTraceSink([this](const std::string& line) {
      if (line.find("\"ev\":\"transition\"") != std::string::npos) transitions.push_back(line);
      if (line.find("\"ev\":\"sound\"") != std::string::npos) sound.push_back(line);
    });
  }
  void TearDown() override {
    // The sink points into this fixture and must be gone before the shutdown calls below and the
    // end of its vectors.
    SetTraceSink(nullptr);
    ExitScreen();
    DestroyVariableStore();
    qvtest::ResetProgramState();
  }
  void Picture(const std::string& name, const std::vector<uint8_t>& qvg) {
    qvtest::WriteFile(dir / "Graphic" / name, qvg);
  }
  // Compiles the lines and runs them to the end of the script.
  void Run(const std::vector<std::string>& lines) {
    const std::string bytes = qvtest::ScriptBytes(lines);
    QVMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    script.LoadScript(stream);
    // The cap of 1000 dispatches turns a script that never ends into a failed assertion instead of
    // a hang.
    for (int i = 0; i < 1000 && script.GetStatus() == ScriptStatus::Run; ++i) script.Dispatch();
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_EQ(script.GetStatus(), ScriptStatus::End);
  }
  static QVSpriteRecord Record(int slot) {
    QVSpriteRecord r;
    GetSpriteRecord(slot, r);
    return r;
  }
  static Rgb At(int x, int y) {
    // The channels are widened from 16-bit colour back to 8 bits, so the result is the colour as
    // shown, not as given.
    const uint16_t p = *screenSurface().PixelPtr(x, y);
    return {Red8(p), Green8(p), Blue8(p)};
  }
  static bool ScreenIs(Rgb colour) {
    const uint16_t p = PackRGB565(colour.r, colour.g, colour.b);
    const QVDC16& s = screenSurface();
    return std::all_of(s.Pixels(), s.Pixels() + s.SizePixels(), [&](uint16_t q) { return q == p; });
  }

  qvtest::TempDir dir;
  qvtest::TestHost host;
  QVScript script;
  std::vector<std::string> transitions;
  std::vector<std::string> sound;
};

TEST_F(Group1, LoadedSpritesStayHiddenUntilShown) {
  Run({"[妖精装填](3,a.qvg)", "[画面更新]"});
  EXPECT_EQ(At(10, 10), Rgb{}) << "a loaded slot is hidden";
  EXPECT_EQ(host.presents.size(), 1u);
  EXPECT_EQ(Record(3).width, 200);
  EXPECT_STREQ(Record(3).name, "a.qvg");

  Run({"[妖精可視](3)", "[画面更新]"});
  EXPECT_EQ(At(10, 10), kRed);
  // The picture is 200 pixels wide and covers x 0 to 199, so 200 is the first column outside it.
  EXPECT_EQ(At(200, 10), Rgb{});

  Run({"[妖精装填](4,missing.qvg)", "[妖精可視](4)", "[妖精装填](3,missing.qvg)"});
  EXPECT_EQ(Record(4).used, 0) << "a missing file loads nothing";
  EXPECT_EQ(Record(3).width, 200) << "and leaves a loaded slot as it was";
  EXPECT_EQ(Record(3).visible, 1);
}

TEST_F(Group1, PositionWordsCentreTheSlot) {
  struct Case {
    const char* image;
    const char* args;
    bool placed;
    // Words centre the image on the quarter lines of the screen: x 160, 320 or 480 and y 120, 240
    // or 360. For the 200 by 100 image, right gives 480 - 100 = 380 and lower gives 360 - 50 =
    // 310. A single argument has to be an x word, and it puts y at 0; a lone number or y word
    // places nothing.
    int x, y;
  } cases[] = {
      {"a.qvg", "3,中央", true, 220, 0},
      {"a.qvg", "3,100", false, 0, 0},
      {"a.qvg", "3,上側", false, 0, 0},
      {"a.qvg", "3", false, 0, 0},
      {"a.qvg", "3,右側", true, 380, 0},
      {"a.qvg", "3,右側,下側", true, 380, 310},
      {"a.qvg", "3,左側,上側", true, 60, 70},
      {"a.qvg", "3,中央,中央", true, 220, 190},
      {"a.qvg", "3,10,20", true, 10, 20},
      {"a.qvg", "3,-15,下側", true, -15, 310},
      {"a.qvg", "3,左側,-4", true, 60, -4},
      {"a.qvg", "3,上側,5", true, 0, 5},  // not an x word: read as the number 0
      {"wide.qvg", "3,中央,中央", true, 0, 235},
      {"wide.qvg", "3,右側", true, 160, 0},  // -321 / 2 rounds toward zero
  };
  for (const Case& c : cases) {
    // Emptying the slot keeps the position and visibility of the previous case from passing for
    // this one's result.
    ClearSprite(3);
    Run({std::string("[妖精装填](3,") + c.image + ")", std::string("[妖精位置](") + c.args + ")"});
    const QVSpriteRecord r = Record(3);
    // Placing a slot also shows it, with no separate show command.
    EXPECT_EQ(r.visible, c.placed ? 1 : 0) << c.args;
    EXPECT_EQ(r.x, c.x) << c.image << " " << c.args;
    EXPECT_EQ(r.y, c.y) << c.image << " " << c.args;
  }
}

TEST_F(Group1, ZoomedSlotsArePlacedByTheirZoomedSize) {
  Run({"[妖精装填](3,a.qvg)", "[妖精拡大](3,100,50)", "[妖精位置](3,中央,中央)", "[画面更新]"});
  const QVSpriteRecord r = Record(3);
  EXPECT_EQ(r.zoomWidth, 100);
  // Centring uses the zoomed 100 by 50 size: (640 - 100) / 2 = 270 and (480 - 50) / 2 = 215. The
  // last covered pixel is therefore (369, 264).
  EXPECT_EQ(r.zoomX, 270);
  EXPECT_EQ(r.zoomY, 215);
  EXPECT_EQ(At(270, 215), kRed);
  EXPECT_EQ(At(369, 264), kRed);
  EXPECT_EQ(At(269, 215), Rgb{});
  EXPECT_EQ(At(370, 264), Rgb{});
}

TEST_F(Group1, EffectWordsAndTints) {
  // Blend words set the mode and colour words the effect. Numbers make a tint, effect 4, only when
  // all four of red, green, blue and level are there; three numbers or an unknown word change
  // nothing.
  struct Case {
    const char* args;
    int mode;
    int effect;
  } cases[] = {
      {"2,加色", 1, 255},   {"2,減算", 2, 255},       {"2,白黒", 0, 0},
      {"2,セピア", 0, 1},   {"2,反転", 0, 2},         {"2,白黒反転", 0, 3},
      {"2,その他", 0, 255}, {"2,10,20,30,128", 0, 4}, {"2,100,0,0", 0, 255},
      {"2", 0, 255},        {"2,100,0,0,5,6", 0, 4},
  };
  for (const Case& c : cases) {
    // Loading the image again resets mode and effect. Without that, the rule that a second effect
    // is ignored would block every case after the first effect.
    Run({"[妖精装填](2,a.qvg)", std::string("[妖精効果](") + c.args + ")"});
    EXPECT_EQ(Record(2).mode, c.mode) << c.args;
    EXPECT_EQ(Record(2).effect, c.effect) << c.args;
  }
  EXPECT_EQ(Record(2).tintRed, 100);
  EXPECT_EQ(Record(2).tintLevel, 5) << "the sixth argument is not read";

  Run({"[妖精装填](2,a.qvg)", "[妖精効果](2,加色)", "[妖精拡大](2,10,10)", "[妖精効果](2,通常)"});
  EXPECT_EQ(Record(2).mode, 0) << "normal drawing also ends the zoom";

  // A second effect on the same image is ignored: it stays sepia.
  Run({"[妖精装填](2,a.qvg)", "[妖精効果](2,セピア)", "[妖精効果](2,白黒)", "[妖精位置](2,0,0)",
       "[画面更新]"});
  // Had black and white been applied as well, the record would say 0.
  EXPECT_EQ(Record(2).effect, 1);
  // Luma is 255 >> 2 = 63, and the sepia then scales green and blue down from it.
  const uint8_t y = 255 >> 2;  // the luma of red
  EXPECT_EQ(At(0, 0), qvtest::Shown(Rgb{y, Mul(224, y), Mul(204, y)}));
}

TEST_F(Group1, SpriteStateCommands) {
  Run({"[妖精装填](3,a.qvg)", "[妖精位置](3,40,60)", "[妖精透度](3,128)", "[妖精複製](3,6)",
       "[妖精交換](3,b.qvg)", "[妖精文字](7,文字,影,255,255,0)", "[妖精文字](8,文字,縁取り,1,2,3)",
       "[妖精文字](9,文字,太字,1,2,3)"});
  EXPECT_EQ(Record(6).x, 40);
  // The copy is taken after position and transparency were set, so it carries both along with the
  // image, and the later swap in slot 3 does not touch it.
  EXPECT_EQ(Record(6).level, 128);
  EXPECT_STREQ(Record(6).name, "a.qvg");
  // The swapped image is centred where the old one was: (140, 110).
  EXPECT_STREQ(Record(3).name, "b.qvg");
  // The old centre is 40 + 100 = 140 and 60 + 50 = 110. The new image is 100 by 50, hence 140 - 50
  // = 90 and 110 - 25 = 85.
  EXPECT_EQ(Record(3).x, 90);
  EXPECT_EQ(Record(3).y, 85);
  EXPECT_EQ(Record(3).visible, 1);
  EXPECT_EQ(Record(7).kind, 2);
  // Text slots start hidden, like loaded images.
  EXPECT_EQ(Record(7).visible, 0);
  EXPECT_EQ(Record(7).red, 255);
  EXPECT_EQ(Record(7).blue, 0);
  EXPECT_EQ(Record(7).textStyle, 1);
  EXPECT_EQ(Record(8).textStyle, 2);
  // A style word other than shadow or outline falls back to the plain style 0.
  EXPECT_EQ(Record(9).textStyle, 0);
  EXPECT_EQ(Record(9).green, 2);

  Run({"[妖精隠蔽](6)"});
  EXPECT_EQ(Record(6).visible, 0);
  EXPECT_EQ(Record(3).visible, 1);
  Run({"[妖精隠蔽](-1)"});
  // Slot -1 means all slots, the background in slot 0 included.
  for (int slot = 0; slot < 32; ++slot) EXPECT_EQ(Record(slot).visible, 0) << slot;
  // Valid slots are 0 to 31. The check here is Run's own: the script must still reach its end.
  Run({"[妖精可視](40)", "[妖精装填](32,a.qvg)", "[妖精複製](3,-1)"});  // ignored slots
}

TEST_F(Group1, BackgroundCommands) {
  Run({"[背景単色](10,20,30)", "[画面更新]"});
  EXPECT_TRUE(ScreenIs(qvtest::Shown({10, 20, 30})));
  Run({"[背景無効]"});
  EXPECT_EQ(Record(0).visible, 0);
  Run({"[背景装填](bg.qvg)", "[画面更新]"});
  EXPECT_EQ(Record(0).visible, 1);
  EXPECT_TRUE(ScreenIs(kGreen));
  Run({"[背景効果](反転)", "[画面更新]"});
  // Inverting pure green gives full red and blue.
  EXPECT_TRUE(ScreenIs(Rgb{255, 0, 255}));
  Run({"[背景装填](bg.qvg)", "[背景効果](10,20,30,0)", "[画面更新]"});
  EXPECT_TRUE(ScreenIs(qvtest::Shown({10, 20, 30}))) << "weight 0 keeps none of the picture";
  // Three numbers are one too few for a tint and the word is unknown, so both commands leave the
  // picture plain.
  Run({"[背景装填](bg.qvg)", "[背景効果](10,20,30)", "[背景効果](その他)", "[画面更新]"});
  EXPECT_TRUE(ScreenIs(kGreen));
  EXPECT_EQ(Record(0).effect, 255);
  Run({"[背景無効]", "[背景単色](1,2,3)"});
  EXPECT_EQ(Record(0).visible, 1) << "a colour shows the background again";
}

TEST_F(Group1, CrossFadesWithAndWithoutMusic) {
  Run({"[背景単色](255,255,255)", "[画面切替](100)"});
  EXPECT_TRUE(ScreenIs(Rgb{255, 255, 255}));
  // At 10 ms a round, 100 ms make nine blends and the final picture. The script has no update
  // command: the transition draws the new picture itself.
  EXPECT_EQ(host.presents.size(), 10u);
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_NE(transitions[0].find("\"kind\":\"fade\",\"ms\":100,\"music\":-1"), std::string::npos);

  Run({"[背景単色](0,0,0)", "[画面切替](50,5)"});
  EXPECT_TRUE(ScreenIs(Rgb{}));
  // The list was not cleared, so the second transition is at index 1.
  EXPECT_NE(transitions[1].find("\"ms\":50,\"music\":5"), std::string::npos);
  ASSERT_FALSE(sound.empty());
  EXPECT_NE(sound.back().find("\"call\":\"CrossFadeBgm\",\"number\":5,\"step\":255"),
            std::string::npos);
}

TEST_F(Group1, FadeToColourHidesEverySprite) {
  Run({"[背景装填](bg.qvg)", "[妖精装填](3,a.qvg)", "[妖精位置](3,0,0)", "[妖精装填](4,b.qvg)",
       "[妖精位置](4,300,300)", "[画面更新]", "[画面色転](0,0,0,1000)"});
  EXPECT_TRUE(ScreenIs(Rgb{}));
  EXPECT_EQ(Record(0).visible, 1);
  // The background is not hidden but replaced: slot 0 becomes a plain colour, kind 4.
  EXPECT_EQ(Record(0).kind, 4);
  for (int slot = 1; slot < 32; ++slot) EXPECT_EQ(Record(slot).visible, 0) << slot;
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_NE(transitions[0].find("\"ms\":1000"), std::string::npos);
  EXPECT_GE(host.now, 1000u);
}

TEST_F(Group1, RuleWipes) {
  Run({"[背景単色](255,255,255)", "[規則切替](rule.qvg,100)"});
  EXPECT_TRUE(ScreenIs(Rgb{255, 255, 255}));
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_NE(transitions[0].find("\"kind\":\"rule\",\"ms\":100,\"music\":-1"), std::string::npos);
  EXPECT_EQ(Effect().Rule()[0], 0);
  // Index 320 in the first row is where the right half of the rule picture starts.
  EXPECT_EQ(Effect().Rule()[320], 255);

  transitions.clear();
  Run({"[背景単色](1,1,1)", "[規則切替](missing.qvg,100)"});
  EXPECT_TRUE(transitions.empty()) << "no rule file, no transition";
  // The background record is already the new colour, but without a transition nothing draws it and
  // the old white stays.
  EXPECT_TRUE(ScreenIs(Rgb{255, 255, 255}));

  Run({"[妖精装填](3,a.qvg)", "[妖精可視](3)", "[規則色転](missing.qvg,10,20,30,100)"});
  EXPECT_TRUE(transitions.empty());
  EXPECT_TRUE(ScreenIs(Rgb{255, 255, 255})) << "the screen does not change";
  // The sprites are hidden and the colour is set before the rule file is needed, so a missing file
  // stops only the wipe.
  EXPECT_EQ(Record(3).visible, 0) << "but the sprites are hidden";
  EXPECT_EQ(Record(0).red, 10) << "and the background recoloured";

  // Slot 3 is shown again first, so that the command has something to hide. The last argument, 0,
  // is the music.
  Run({"[妖精可視](3)", "[規則色転](rule.qvg,10,20,30,100,0)"});
  EXPECT_TRUE(ScreenIs(qvtest::Shown({10, 20, 30})));
  EXPECT_EQ(Record(3).visible, 0);
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_NE(transitions[0].find("\"kind\":\"rule\",\"ms\":100,\"music\":0"), std::string::npos);
}

TEST_F(Group1, CommandsMissingArgumentsDoNothing) {
  Run({"[背景装填](bg.qvg)", "[妖精装填](3,a.qvg)", "[妖精位置](3,5,5)", "[画面更新]"});
  // The snapshot covers all slots, since a command run with a missing argument could hit a slot
  // other than the one it names.
  QVSpriteRecord before[32];
  for (int slot = 0; slot < 32; ++slot) before[slot] = Record(slot);
  const size_t presents = host.presents.size();
  // The lines stop one argument short, for example text with two of its three colour values, or a
  // rule wipe without its duration.
  for (const char* line :
       {"[妖精装填](4)", "[妖精交換](3)", "[妖精複製](3)", "[妖精文字](4,文字,影,1,2)",
        "[妖精可視]", "[妖精隠蔽]", "[妖精透度](3)", "[妖精位置](3)", "[妖精拡大](3,10)",
        "[妖精効果](3)", "[背景装填]", "[背景単色](1,2)", "[背景効果]", "[背景効果](1,2,3)",
        "[画面切替]", "[画面色転](1,2,3)", "[規則切替](rule.qvg)", "[規則色転](rule.qvg,1,2,3)"}) {
    Run({line});
    for (int slot = 0; slot < 32; ++slot) {
      const QVSpriteRecord now = Record(slot);
      ASSERT_EQ(std::memcmp(&before[slot], &now, sizeof(QVSpriteRecord)), 0)
          << line << " changed slot " << slot;
    }
  }
  // A screen command that ran with a made-up duration would have presented at least one more
  // frame.
  EXPECT_EQ(host.presents.size(), presents);
  EXPECT_TRUE(transitions.empty());
}

}  // namespace
}  // namespace qv
