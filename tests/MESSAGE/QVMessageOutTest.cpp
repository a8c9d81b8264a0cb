// The message window's text: layout, control codes, the typewriter and its interruptions, and
// redrawing a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLASS/MESSAGE/QVMessageOut.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "support/MessageFixture.h"

namespace qv {
namespace {

using qvtest::MessageHost;
using qvtest::SjisText;
using Shown = MessageHost::Shown;

// Drives the message text directly, without the interpreter, and checks both what is drawn and
// what is presented. ShowText() goes on from the stored position until a stop code, a full area or
// a quit request; position, cursor, colour and delay last from call to call until Reset(). The
// host logs the time and rectangle of each presentation on a simulated clock, while the pixels are
// compared with an expected picture drawn glyph by glyph. Tests with several cases call Restart()
// between them so that no state carries over on the page.
constexpr uint8_t kInk[3] = {0, 24, 80};
// A speaker's name is redrawn in this colour, whereas its first showing uses the ink.
constexpr uint8_t kBlack[3] = {0, 0, 0};

// Appends the whole string n times, so it also works for characters of several bytes; n = 0 gives
// an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The area of the game's message window: lines at y 343, 373, 403 and 433, 24 full-width
// characters from x 84 to 564.
class MessageOutTest : public qvtest::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // The coordinates in the tests are worked out from 20 pixels per character and 9 per small
    // one. With another face they would all be wrong, so a failure here keeps the test body from
    // running.
    ASSERT_EQ(mainText().TextWidth(SjisText("あ")), 20) << "the tests count on a fixed-pitch face";
    ASSERT_EQ(smallText().TextWidth(SjisText("あ")), 9);
    // The area is 566 - 84 = 482 pixels wide: 24 characters of 20 and 2 pixels to spare.
    out.SetArea(84, 343, 566, 450, 10, 40);
    out.Reset();
    // The expected picture starts as the empty screen, and the tests draw onto it what they expect
    // to see.
    Snapshot(expected);
  }
  TextStop Show(const std::string& utf8, bool typewriter = true) {
    // The page is kept in the fixture because tests hand the same text to a later ShowText() or
    // Redraw(). The position is not reset here: without Reset() a second Show() would begin where
    // the last one stopped.
    page = SjisText(utf8);
    return out.ShowText(page, typewriter);
  }
  // Starts again on a clean screen.
  void Restart() {
    // The host's clock, the settings, the string variables and page keep their values. A test that
    // compares times after a restart has to set the clock back itself.
    FillScreen(kGrey, kGrey, kGrey);
    out.Reset();
    host.shown.clear();
    Snapshot(expected);
  }
  // The presented rectangle begins one pixel above and to the left of the character and is 23
  // pixels square: a character at 104, 343 gives 103, 342, 23, 23.
  static Shown Char(uint32_t at, int x, int y) { return {at, x - 1, y - 1, 23, 23}; }

  QVMessageOut out;
  QVDIBBuf16 expected;
  QVString page;
};

TEST_F(MessageOutTest, TypewriterPresentsOneCharacterPerDelay) {
  EXPECT_EQ(Show("あいう>#"), TextStop::MessageEnd);
  EXPECT_EQ(host.shown,
            (std::vector<Shown>{Char(0, 84, 343), Char(40, 104, 343), Char(80, 124, 343)}));
  // The delay follows the last character too, so three characters take 3 * 40 ms. The position 8
  // below counts bytes: 3 * 2 for the characters and 2 for the end code.
  EXPECT_EQ(host.now, 120u);
  Draw(expected, 84, 343, "あいう", kInk);
  EXPECT_TRUE(ScreenIs(expected));
  EXPECT_EQ(out.MarkerX(), 144);
  EXPECT_EQ(out.MarkerY(), 343);
  EXPECT_EQ(out.TextPosition(), 8);
  out.Reset();
  EXPECT_EQ(Show(">#"), TextStop::MessageEnd) << "an empty page still stops";
}

TEST_F(MessageOutTest, OnlyClosingPunctuationHangsPastTheRightEdge) {
  // A further character would end at x 584, past the edge at 566. The closing marks in the first
  // list are drawn there all the same, and the い after them starts the next line; those in the
  // second list move down together with the い.
  const std::string line = Repeat("あ", 24);  // ends at x 564, two pixels before the edge
  for (const char* last : {"、", "。", "」", "）", "』"}) {
    Restart();
    Show(line + last + "い", false);
    Draw(expected, 84, 343, line + last, kInk);
    Draw(expected, 84, 373, "い", kInk);
    EXPECT_TRUE(ScreenIs(expected)) << last;
  }
  for (const char* last : {"あ", "「", "ー", "・", "！"}) {
    Restart();
    Show(line + last + "い", false);
    Draw(expected, 84, 343, line, kInk);
    Draw(expected, 84, 373, std::string(last) + "い", kInk);
    EXPECT_TRUE(ScreenIs(expected)) << last;
  }
}

TEST_F(MessageOutTest, PageEndPlacesTheMarkerWhereTheIconFits) {
  struct Case {
    int characters;
    int x, y;
  } cases[] = {{0, 84, 343}, {23, 544, 343}, {24, 84, 373}};
  // After 23 characters the marker stands at 84 + 23 * 20 = 544. After 24 it would stand at 564,
  // where the icon would cross the edge at 566, so it goes to the start of the next line.
  for (const Case& c : cases) {
    Restart();
    EXPECT_EQ(Show(Repeat("あ", c.characters) + ">>いう", false), TextStop::PageEnd);
    EXPECT_EQ(out.MarkerX(), c.x) << c.characters;
    EXPECT_EQ(out.MarkerY(), c.y) << c.characters;
    EXPECT_EQ(out.TextPosition(), 2 * c.characters + 2);
  }
}

// A page that runs out of room gives up the rest, with the icon after its last line; a redraw
// comes to the same picture and the same icon.
TEST_F(MessageOutTest, AFullAreaGivesUpTheRestAndPlacesTheMarkerAfterTheLastLine) {
  // fullAt is the byte position of the first item that found no room. In the first case あ takes
  // bytes 0 and 1 and three LL reach the fourth line, so the fourth LL, at byte 8, is the one that
  // fails. The wrapped text fails at its 97th character, byte 96 * 2 = 192, and the last case at
  // its fourth LL, byte 14.
  struct Case {
    const char* name;
    std::string text;
    int32_t markerY;
    int32_t fullAt;
  } cases[] = {{"line breaks", "あLLLLLLLLい>#", 433, 8},
               {"wrapped text", Repeat("あ", 96) + "い>>う", 433, 192},
               {"after a short last line", "あLLあLLあLLあLLい", 433, 14}};
  for (const Case& c : cases) {
    Restart();
    EXPECT_EQ(out.FullAt(), -1);
    EXPECT_EQ(Show(c.text), TextStop::Full) << c.name;
    EXPECT_EQ(out.FullAt(), c.fullAt) << c.name;
    // The position jumps to the end of the page, so the codes in the dropped rest, such as the >>
    // of the second case, have no effect.
    EXPECT_EQ(out.TextPosition(), page.Length()) << c.name;
    EXPECT_EQ(out.MarkerX(), 566) << c.name;
    EXPECT_EQ(out.MarkerY(), c.markerY) << c.name;
    const size_t shown = host.shown.size();
    EXPECT_EQ(out.ShowText(page, true), TextStop::None) << "nothing is left: " << c.name;
    EXPECT_EQ(host.shown.size(), shown) << "nothing more is drawn: " << c.name;
    QVDIBBuf16 before;
    Snapshot(before);
    // The screen is wiped first, so the redraw has to rebuild the whole picture. It has to stop at
    // the same place as the first pass, although the position now lies at the end of the page.
    FillScreen(kGrey, kGrey, kGrey);
    out.Redraw(page);
    EXPECT_TRUE(ScreenIs(before)) << c.name;
    EXPECT_EQ(out.MarkerX(), 566) << c.name;
    EXPECT_EQ(out.MarkerY(), c.markerY) << c.name;
  }
  // Nothing is drawn below the area, also after an inserted string that ran out of room.
  Restart();
  VariableStore().SetString(1, SjisText(Repeat("い", 30)));
  // 90 characters leave room for 6 on the fourth line, so 6 of the 30 inserted ones are drawn. The
  // text after the code then finds the area full, and neither the !? nor the う appears.
  EXPECT_EQ(Show(Repeat("あ", 90) + "T:01!?う"), TextStop::Full);
  EXPECT_EQ(out.TextPosition(), page.Length());
  Draw(expected, 84, 343, Repeat("あ", 24), kInk);
  Draw(expected, 84, 373, Repeat("あ", 24), kInk);
  Draw(expected, 84, 403, Repeat("あ", 24), kInk);
  Draw(expected, 84, 433, Repeat("あ", 18) + Repeat("い", 6), kInk);
  EXPECT_TRUE(ScreenIs(expected));
  // An insertion that ran out of room just before the end: the message ends with the icon after
  // the last line, not below the area.
  Restart();
  EXPECT_EQ(Show(Repeat("あ", 90) + "T:01>#"), TextStop::MessageEnd);
  EXPECT_EQ(out.MarkerX(), 566);
  EXPECT_EQ(out.MarkerY(), 433);
}

TEST_F(MessageOutTest, AFullAreaIsPresentedWhenThePageWasDrawnAtOnce) {
  // Without effects the text is drawn unseen, so running out of room has to present the screen
  // just as a stop code does.
  settings.effectsOn = 0;
  EXPECT_EQ(Show(Repeat("あ", 100)), TextStop::Full);
  EXPECT_EQ(host.shown, std::vector<Shown>{MessageHost::WholeScreen(0)});
}

TEST_F(MessageOutTest, ColourCodesPickFromTheTable) {
  struct Case {
    const char* code;
    uint8_t rgb[3];
  } cases[] = {{"F:00", {0, 24, 80}},     {"F:01", {192, 192, 192}}, {"F:02", {255, 128, 255}},
               {"F:03", {255, 128, 128}}, {"F:04", {128, 128, 255}}, {"F:05", {128, 255, 128}},
               {"F:06", {255, 255, 128}}, {"F:07", {255, 255, 255}}, {"F:08", {0, 24, 80}},
               {"F:99", {0, 24, 80}},     {"F:ab", {0, 24, 80}}};
  // The table is used for 00 to 07. The numbers above it and the code without digits fall back to
  // the default ink, which is also the colour of 00.
  for (const Case& c : cases) {
    Restart();
    Show(std::string(c.code) + "■>#", false);
    Draw(expected, 84, 343, "■", c.rgb);
    EXPECT_TRUE(ScreenIs(expected)) << c.code;
  }
  Restart();
  Show("F:03あF:07い>#F:02", false);
  // The reset takes the cursor and the colour back but leaves the screen, so う is painted over あ,
  // and the expected picture is drawn in that same order. The F:02 behind the end code is not
  // reached.
  out.Reset();
  Show("う", false);
  Draw(expected, 84, 343, "あ", {255, 128, 128});
  Draw(expected, 104, 343, "い", {255, 255, 255});
  Draw(expected, 84, 343, "う", kInk);
  EXPECT_TRUE(ScreenIs(expected)) << "the colour lasts to the reset";
}

TEST_F(MessageOutTest, DelayCodes) {
  struct Case {
    const char* text;
    std::vector<Shown> shown;
    uint32_t endsAt;
    int32_t delay;
  } cases[] = {
      {"W:0100あい>#", {Char(0, 84, 343), Char(100, 104, 343)}, 200, 100},
      // Drawn at once and unseen, then presented whole before the typewriter resumes.
      {"W:0000あいW:9999う>#", {MessageHost::WholeScreen(0), Char(0, 124, 343)}, 40, 40},
      // Text drawn without delay is presented when the page stops.
      {"W:0000あい>#", {MessageHost::WholeScreen(0)}, 0, 0},
      {"W:-500あい>#", {MessageHost::WholeScreen(0)}, 0, 0},
  };
  for (const Case& c : cases) {
    Restart();
    // The clock runs on through Restart(), so it is set to 0 here, the time from which shown and
    // endsAt are counted. The frame clock is reset after that, so that it starts from the new
    // time.
    host.now = 0;
    ResetFrameClock();
    EXPECT_EQ(Show(c.text), TextStop::MessageEnd) << c.text;
    EXPECT_EQ(host.shown, c.shown) << c.text;
    EXPECT_EQ(host.now, c.endsAt) << c.text;
    EXPECT_EQ(out.Delay(), c.delay) << c.text;
  }
  out.Reset();
  EXPECT_EQ(out.Delay(), 40) << "a reset restores the default delay";
}

TEST_F(MessageOutTest, AClickShowsTheRestAtOnce) {
  host.onPump = [this] {
    // 50 lies inside the delay of the second character, shown at 40. That delay still runs out, so
    // the remaining three characters appear together at 80 and need no time of their own.
    if (host.now == 50) input.leftClickLatch = 1;
  };
  EXPECT_EQ(Show("あいうえお>#"), TextStop::MessageEnd);
  EXPECT_EQ(host.shown, (std::vector<Shown>{Char(0, 84, 343), Char(40, 104, 343),
                                            MessageHost::WholeScreen(80)}));
  EXPECT_EQ(host.now, 80u);
  EXPECT_EQ(input.leftClickLatch, 0) << "the click was taken";
  EXPECT_EQ(screenState.skipMode, 0);
  Draw(expected, 84, 343, "あいうえお", kInk);
  EXPECT_TRUE(ScreenIs(expected));
}

TEST_F(MessageOutTest, CtrlShowsTheRestAtOnceAndTurnsFastForwardOn) {
  host.ctrlHeld = true;
  EXPECT_EQ(Show("あいう>>え>#"), TextStop::PageEnd);
  EXPECT_EQ(host.shown, std::vector<Shown>{MessageHost::WholeScreen(0)});
  EXPECT_EQ(screenState.skipMode, 1);
  // In fast-forward the input is not looked at, so a click stays for the game to take.
  input.leftClickLatch = 1;
  // The same page again: the position is behind the page end code, so this call shows え and stops
  // at the message end.
  EXPECT_EQ(out.ShowText(page, true), TextStop::MessageEnd);
  EXPECT_EQ(input.leftClickLatch, 1);
  EXPECT_EQ(host.now, 0u);
}

TEST_F(MessageOutTest, AClickIsTakenEvenWithoutTypewriter) {
  // The click is pending before the text starts. Taking it here keeps the same click from also
  // ending the wait that follows the text.
  input.leftClickLatch = 1;
  EXPECT_EQ(Show("あ>#", false), TextStop::MessageEnd);
  EXPECT_EQ(input.leftClickLatch, 0);
  EXPECT_TRUE(host.shown.empty()) << "without typewriter the caller presents";
}

TEST_F(MessageOutTest, WithoutEffectsThePageAppearsAtOnce) {
  // The typewriter argument is still true here, so ShowText() presents the finished page itself,
  // once. With the argument false it presents nothing.
  settings.effectsOn = 0;
  EXPECT_EQ(Show("あいう>>"), TextStop::PageEnd);
  EXPECT_EQ(host.shown, std::vector<Shown>{MessageHost::WholeScreen(0)});
  EXPECT_EQ(host.now, 0u);
}

TEST_F(MessageOutTest, RubyIsCentredOverTheBase) {
  EXPECT_EQ(Show("R:漢字R:かんじR:>#"), TextStop::MessageEnd);
  // The base character by character, then the whole screen once for the reading.
  EXPECT_EQ(host.shown, (std::vector<Shown>{Char(0, 84, 343), Char(40, 104, 343),
                                            MessageHost::WholeScreen(80)}));
  // Two base characters take 80 ms, then the reading is presented and takes one more delay of 40.
  EXPECT_EQ(host.now, 120u);
  Draw(expected, 84, 343, "漢字", kInk);
  // The base is 2 * 20 = 40 pixels wide and the reading 3 * 9 = 27, so the reading starts (40 -
  // 27) / 2 = 6 pixels in, at x 90, and 8 pixels above the line. It does not move the cursor: the
  // marker stands at 84 + 40 = 124.
  Draw(expected, 84 + (40 - 27) / 2, 335, "かんじ", kInk, true);
  EXPECT_TRUE(ScreenIs(expected));
  EXPECT_EQ(out.MarkerX(), 124);
}

TEST_F(MessageOutTest, RubyPlacement) {
  struct Case {
    const char* name;
    int before;  // full-width characters on the line before the ruby
    std::string ruby;
    std::vector<std::pair<int, int>> base;     // where each base character lands
    std::vector<std::pair<int, int>> reading;  // and each reading character
    const char* baseText;
    // In the first case centring 45 pixels over 20 would start left of the area, so the reading
    // begins at its edge, x 84. In the second, the reading starts at 544 + (40 - 18) / 2 = 555;
    // its second character would reach from 564 to 573, past the edge at 566, and wraps.
    const char* readingText;
  } cases[] = {
      {"a reading wider than its base at the left edge starts there",
       0,
       "R:字R:かんじかんR:",
       {{84, 343}},
       {{84, 335}, {93, 335}, {102, 335}, {111, 335}, {120, 335}},
       "字",
       "かんじかん"},
      {"a wrapping base leaves its reading above; a wrapping reading goes one line down",
       23,
       "R:漢字R:かんR:",
       {{544, 343}, {84, 373}},
       {{555, 335}, {84, 363}},
       "漢字",
       "かん"},
      {"an unclosed base runs to the end of the page",
       0,
       "R:漢字",
       {{84, 343}, {104, 343}},
       {},
       "漢字",
       ""},
  };
  for (const Case& c : cases) {
    Restart();
    Show(Repeat("あ", c.before) + c.ruby, false);
    Draw(expected, 84, 343, Repeat("あ", c.before), kInk);
    const QVString base = SjisText(c.baseText), reading = SjisText(c.readingText);
    // The characters are drawn one by one because a wrap can put neighbours on different lines.
    // Each takes 2 bytes in the page's encoding, hence the steps of 2 in Substring().
    for (size_t i = 0; i < c.base.size(); ++i) {
      mainText().DrawString(expected, c.base[i].first, c.base[i].second,
                            base.Substring(static_cast<int32_t>(2 * i), 2), 0, 24, 80);
    }
    for (size_t i = 0; i < c.reading.size(); ++i) {
      smallText().DrawString(expected, c.reading[i].first, c.reading[i].second,
                             reading.Substring(static_cast<int32_t>(2 * i), 2), 0, 24, 80);
    }
    EXPECT_TRUE(ScreenIs(expected)) << c.name;
    EXPECT_EQ(out.TextPosition(), page.Length()) << c.name;
  }
}

TEST_F(MessageOutTest, EmphasisDotsStandOverTheMarkedCharacters) {
  EXPECT_EQ(Show("K:あK:い>#"), TextStop::MessageEnd);
  // The dotted character's rectangle reaches up over its dot.
  EXPECT_EQ(host.shown, (std::vector<Shown>{{0, 83, 334, 23, 31}, Char(40, 104, 343)}));
  Draw(expected, 84, 343, "あい", kInk);
  Draw(expected, 84 + (20 - 9) / 2, 335, "・", kInk, true);
  EXPECT_TRUE(ScreenIs(expected));
}

TEST_F(MessageOutTest, OnlyTheExclamationPairsOfHalfWidthTextAreDrawn) {
  EXPECT_EQ(Show("あ!?い!!abc 1\r\nう>#"), TextStop::MessageEnd);
  // A pair takes the width and the delay of one full-width character, so い stands at 84 + 2 * 20 =
  // 124, but it is presented with the whole screen. The letters, the space, the digit and the line
  // end take neither room nor time.
  EXPECT_EQ(host.shown,
            (std::vector<Shown>{Char(0, 84, 343), MessageHost::WholeScreen(40), Char(80, 124, 343),
                                MessageHost::WholeScreen(120), Char(160, 164, 343)}));
  Draw(expected, 84, 343, "あ!?い!!う", kInk);
  EXPECT_TRUE(ScreenIs(expected));
  EXPECT_EQ(out.MarkerX(), 184);
}

TEST_F(MessageOutTest, StringVariablesAreInserted) {
  VariableStore().SetString(3, SjisText("花子"));
  EXPECT_EQ(Show("T:03さんT:99>#"), TextStop::MessageEnd);
  // Inserted characters are typed like those of the page, 40 ms apart. T:99, which this test does
  // not set, adds no character.
  EXPECT_EQ(host.shown, (std::vector<Shown>{Char(0, 84, 343), Char(40, 104, 343),
                                            Char(80, 124, 343), Char(120, 144, 343)}));
  Draw(expected, 84, 343, "花子さん", kInk);
  EXPECT_TRUE(ScreenIs(expected));
  // An inserted string wraps like the page, but nothing of it hangs.
  Restart();
  VariableStore().SetString(4, SjisText("。"));
  Show(Repeat("あ", 24) + "T:04", false);
  Draw(expected, 84, 343, Repeat("あ", 24), kInk);
  Draw(expected, 84, 373, "。", kInk);
  EXPECT_TRUE(ScreenIs(expected));
}

TEST_F(MessageOutTest, RedrawRebuildsThePageAsFarAsItHadGot) {
  // The part before the page end holds a colour, a delay, an emphasis dot, a line break and a
  // ruby, so the redraw has to go through each of these codes again to reach the same picture.
  const std::string text = "F:02あいW:0100K:うK:LLR:字R:じR:>>えお>#";
  EXPECT_EQ(Show(text, false), TextStop::PageEnd);
  QVDIBBuf16 firstPart;
  Snapshot(firstPart);
  const int32_t position = out.TextPosition();
  const int32_t markerX = out.MarkerX(), markerY = out.MarkerY();

  FillScreen(kGrey, kGrey, kGrey);
  out.Redraw(page);
  EXPECT_TRUE(ScreenIs(firstPart));
  EXPECT_EQ(out.TextPosition(), position);
  EXPECT_EQ(out.MarkerX(), markerX);
  EXPECT_EQ(out.MarkerY(), markerY);
  EXPECT_EQ(out.Delay(), 100) << "the codes before the position are in force again";
  EXPECT_TRUE(host.shown.empty()) << "the caller presents";

  EXPECT_EQ(out.ShowText(page, false), TextStop::MessageEnd) << "and the page goes on";
  // The new text follows 字, at 84 + 20 = 104 on the second line, in the colour of F:02. It lands
  // there only if the redraw has also restored the cursor and the colour.
  mainText().DrawString(firstPart, 104, 373, SjisText("えお"), 255, 128, 255);
  EXPECT_TRUE(ScreenIs(firstPart));
}

TEST_F(MessageOutTest, RedrawStopsAtTheMessageEnd) {
  page = SjisText("あ>#い>#");
  // The position is put at byte 8, behind both messages. The redraw ends at the first end code and
  // sets the position back to 4, so the い of the second message is not drawn.
  out.SetTextPosition(page.Length());
  out.Redraw(page);
  Draw(expected, 84, 343, "あ", kInk);
  EXPECT_TRUE(ScreenIs(expected));
  EXPECT_EQ(out.TextPosition(), 4);
  EXPECT_EQ(out.MarkerX(), 104);
}

TEST_F(MessageOutTest, TheSpeakersName) {
  const QVString name = SjisText("灯子");
  out.ShowName(name, true);
  EXPECT_EQ(host.shown, std::vector<Shown>{MessageHost::WholeScreen(0)});
  EXPECT_EQ(host.now, 40u) << "one character's delay";
  EXPECT_EQ(Show("あ>#", false), TextStop::MessageEnd);
  // The opening bracket stands one character left of the text.
  Draw(expected, 64, 343, "【灯子】", kInk);
  Draw(expected, 84, 373, "あ", kInk);
  EXPECT_TRUE(ScreenIs(expected));

  Restart();
  // page still holds あ># from above, but Restart() took the position back to 0. A redraw goes as
  // far as the position, so it is moved to the end to have the text drawn under the name.
  out.SetTextPosition(page.Length());
  out.RedrawWithName(name, page);
  Draw(expected, 64, 343, "【灯子】", kBlack);
  Draw(expected, 84, 373, "あ", kInk);
  EXPECT_TRUE(ScreenIs(expected)) << "a redrawn name is black";
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(MessageOutTest, QuittingStopsTheTypewriterAtOnce) {
  // The quit is requested at the first pump, while the first character's delay runs. That
  // character is already drawn and presented, but position and cursor have not moved past it, and
  // the None result tells the caller that no stop code was reached.
  host.onPump = [] { RequestQuit(); };
  EXPECT_EQ(Show("あいう>#"), TextStop::None);
  EXPECT_EQ(out.TextPosition(), 0);
  EXPECT_EQ(out.CursorX(), 84);
  Draw(expected, 84, 343, "あ", kInk);
  EXPECT_TRUE(ScreenIs(expected));
  EXPECT_EQ(host.shown, std::vector<Shown>{Char(0, 84, 343)});
}

}  // namespace
}  // namespace qv
