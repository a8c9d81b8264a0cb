// Going back through qvplay --headless: a story of pictures, sprites, music, a looping effect, a
// random number and variables, read to its choice; back one, five and forty pages, back to the
// choice, across a scene jump and a change of script file; and reading on gives the frames and
// the trace of the first reading.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "OggEncode.h"
#include "support/FixtureGame.h"

namespace {

constexpr int kPages = 44;
constexpr int kFirstPage = 7000;  // when the first page waits
constexpr int kPageMs = 600;
constexpr int kMenuBackPage = 208;
constexpr int kMenuBackChoice = 209;

std::string At(int ms, const std::string& action) {
  return std::to_string(ms) + " " + action + "\n";
}

// Digits as the message window draws them: full width.
std::string Wide(int n) {
  static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::string out;
  for (const char c : std::to_string(n)) out += kDigits[c - '0'];
  return out;
}

// A random number from 0 to 7 drawn, shown as where a marker sprite stands: scenes first to
// first + 7 each put it at its place and go on at scene first + 8.
std::vector<std::string> RandomMarker(int first) {
  std::vector<std::string> lines = {"[乱数代入](運,8)"};
  for (int k = 0; k < 8; ++k) {
    lines.push_back("[条件分岐]($運==" + std::to_string(k) + "," + std::to_string(first + k) + ")");
  }
  for (int k = 0; k < 8; ++k) {
    lines.insert(lines.end(), {"[場面番号](" + std::to_string(first + k) + ")",
                               "[妖精位置](2," + std::to_string(300 + 40 * k) + ",40)",
                               "[場面跳躍](" + std::to_string(first + 8) + ")"});
  }
  lines.push_back("[場面番号](" + std::to_string(first + 8) + ")");
  return lines;
}

// The story: pages 1 to 44 (a random number drawn after pages 9 and 24, a sprite put on at page
// 20, a variable set at page 30), a choice, then one branch with another random number and a
// scene jump, the other without, both changing to script 1.
std::vector<std::string> Story() {
  std::vector<std::string> lines = {"[変数名称](個別整数,0,運)",
                                    "[変数名称](個別文字,1,歩)",
                                    "[場面番号](0,始まり)",
                                    "[背景装填](bg.qvg)",
                                    "[妖精装填](2,marker.qvg)",
                                    "[画面更新]",
                                    "[楽曲演奏](1)",
                                    "[音波再生](rain.ogg,1)"};
  for (int page = 1; page <= kPages; ++page) {
    if (page == 10 || page == 25) {
      const std::vector<std::string> marker = RandomMarker(page == 10 ? 100 : 110);
      lines.insert(lines.end(), marker.begin(), marker.end());
      lines.push_back("[画面更新]");
    }
    if (page == 20) {
      lines.insert(lines.end(), {"[妖精装填](1,tree.qvg)", "[妖精位置](1,100,80)", "[画面更新]"});
    }
    if (page == 30) lines.push_back("[変数代入](歩,七歩)");
    lines.insert(lines.end(), {"[台詞表示]", "頁" + Wide(page) + "、歩T:01>#", "[/]"});
  }
  lines.insert(lines.end(), {"[選択分岐](分かれ道)", "[文章](東へ,1)", "[文章](西へ,2)", "[/]",
                             "[場面番号](1)"});
  const std::vector<std::string> marker = RandomMarker(120);
  lines.insert(lines.end(), marker.begin(), marker.end());
  lines.insert(lines.end(), {"[画面更新]", "[台詞表示]", "東>#", "[/]", "[場面跳躍](3)",
                             "[場面番号](2)", "[台詞表示]", "西>#", "[/]", "[脚本交換](1,0)",
                             "[場面番号](3)", "[台詞表示]", "東の先>#", "[/]", "[脚本交換](1,0)"});
  return lines;
}

class GoingBack : public testing::Test {
 protected:
  void SetUp() override {
    game.File("System.ini", Bytes("[SYS]\nTEXTSPEED=0\n"));
    game.File("System/win.qvg", qvtest::SolidQvg(640, 160, {30, 30, 60}));
    game.File("Graphic/bg.qvg", qvtest::SolidQvg(640, 480, {0, 80, 40}));
    game.File("Graphic/tree.qvg", qvtest::SolidQvg(120, 200, {200, 120, 0}));
    game.File("Graphic/marker.qvg", qvtest::SolidQvg(30, 30, {250, 250, 250}));
    const auto tone = [](int, int frame) { return frame % 80 < 40 ? 0.3f : -0.3f; };
    game.File("Bgm/1.ogg", qvtool::EncodeOggVorbis(2, 44100, 44100 * 4, 1, tone));
    game.File("Wave/rain.ogg", qvtool::EncodeOggVorbis(1, 44100, 22050, 2, tone));
    game.Script("0000.vns", Story());
    game.Script("0001.vns", {"[場面番号](0)", "[台詞表示]", "別の脚本>#", "[/]", "[台詞表示]",
                             "終わり>#", "[/]", "[入力待機]"});
  }
  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

  // The first reading of pages from..to: a screenshot of each page as it waits, then the click
  // that ends it; returns the time after the last screenshot.
  static std::string Read(int at, int from, int to, const std::string& prefix, bool clickLast) {
    std::string events;
    for (int page = from; page <= to; ++page) {
      events += At(at, "screenshot " + prefix + std::to_string(page) + ".png");
      if (page < to || clickLast) events += At(at + 50, "click 320 400");
      at += kPageMs;
    }
    return events;
  }
  static int AfterPage(int page) { return kFirstPage + (page - 1) * kPageMs; }

  // The trace lines after the line holding from (the n-th such line, counted from 1) up to and
  // including the next line holding to, without their times, the player's input and the backlog
  // closing.
  std::vector<std::string> Stretch(const std::string& from, size_t n, const std::string& to) const {
    std::vector<std::string> out;
    size_t seen = 0;
    bool in = false;
    for (const std::string& line : game.TraceLines()) {
      if (!in) {
        in = line.find(from) != std::string::npos && ++seen == n;
        continue;
      }
      if (line.find(R"("ev":"event")") != std::string::npos ||
          line.find(R"("ev":"screenshot")") != std::string::npos ||
          line.find(R"("ev":"scene","from":8,"to":2})") != std::string::npos) {
        continue;
      }
      out.push_back(std::regex_replace(line, std::regex(R"(^\{"t":[0-9]+,)"), "{"));
      if (line.find(to) != std::string::npos) break;
    }
    return out;
  }
  static std::string History(int points) {
    return R"("ev":"history","points":)" + std::to_string(points) + ",";
  }

  qvtest::FixtureGame game;
};

// Back 1 page with Backspace, 5 from the backlog's 戻る mark (the fifth entry above the page
// waiting now: its mark at the right of y 274 to 298; Enter on the entry asks too, and a cancel
// stays in the backlog), 40 with the menu item, one step each. The first reading traces the
// history's size once at each page.
TEST_F(GoingBack, ReadingOnAfterGoingBackGivesTheFramesAndTraceOfTheFirstReading) {
  for (const int back : {1, 5, 40}) {
    SCOPED_TRACE(back);
    const int to = kPages - back;
    std::string events = "5600 click 300 200\n" + Read(kFirstPage, 1, kPages, "a", false);
    int at = AfterPage(kPages) + 300;
    if (back == 40) {
      for (int i = 0; i < 40; ++i, at += 100)
        events += At(at, "menu " + std::to_string(kMenuBackPage));
    } else if (back == 5) {
      events += At(at, "wheel up") + At(at + 100, "answer cancel") + At(at + 150, "move 300 286") +
                At(at + 200, "key enter") + At(at + 300, "click 626 286");
      at += 400;
    } else {
      events += At(at, "key backspace");
      at += 100;
    }
    events += Read(at + 400, to, kPages, "b", false);
    const auto r = game.Play(events, static_cast<uint32_t>(at + 400 + (back + 1) * kPageMs));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> jumps = game.TraceWith(R"("ev":"rollback")");
    ASSERT_EQ(jumps.size(), back == 40 ? 40u : 1u);
    EXPECT_NE(
        jumps.back().find(R"("to":"page","back":)" + std::to_string(back == 40 ? 1 : back) + "}"),
        std::string::npos)
        << jumps.back();
    if (back == 5) {
      const std::vector<std::string> asked =
          game.TraceWith(R"("ev":"msgbox","text":"「この場面に戻りますか？」")");
      ASSERT_EQ(asked.size(), 2u) << testing::PrintToString(asked);
      EXPECT_NE(asked[0].find(R"("text":"「この場面に戻りますか？」")"), std::string::npos)
          << asked[0];
      EXPECT_NE(asked[0].find(R"("answer":"cancel")"), std::string::npos);
      EXPECT_NE(asked[1].find(R"("answer":"ok")"), std::string::npos);
    }
    const std::vector<std::string> sizes = game.TraceWith(R"("ev":"history")");
    ASSERT_GE(sizes.size(), static_cast<size_t>(kPages));
    for (int page = 1; page <= kPages; ++page) {
      EXPECT_NE(sizes[static_cast<size_t>(page - 1)].find(History(page)), std::string::npos)
          << sizes[static_cast<size_t>(page - 1)];
    }
    for (int page = to; page <= kPages; ++page) {
      const std::string n = std::to_string(page);
      EXPECT_TRUE(game.SameRegion("a" + n + ".png", "b" + n + ".png", 0, 0, 640, 480))
          << "page " << n;
    }
    const std::vector<std::string> first = Stretch(History(to), 1, History(kPages));
    const std::vector<std::string> again =
        Stretch(R"("ev":"rollback")", jumps.size(), History(kPages));
    ASSERT_FALSE(first.empty());
    std::string a, b;
    for (const std::string& l : first) a += l + "\n";
    for (const std::string& l : again) b += l + "\n";
    EXPECT_EQ(b, a);
  }
}

// Back to the choice after taking one branch through a scene jump into another script file:
// the choice comes back as it was offered and the other item leads down the other branch; back
// one page across the change of script file and on again gives the same page. Where nothing lies
// behind (the first page, no choice yet) and at a plain click wait the keys do nothing.
TEST_F(GoingBack, BackToTheChoiceAndDownTheOtherBranch) {
  int at = AfterPage(1);
  std::string events = "5600 click 300 200\n" + At(at - 100, "key backspace") +
                       At(at - 50, "menu " + std::to_string(kMenuBackChoice)) +
                       Read(at, 1, kPages, "a", true);
  at = AfterPage(kPages + 1);
  events += At(at, "screenshot choice-a.png") + At(at + 50, "click 300 50");  // 東へ
  at += kPageMs;
  events += At(at, "click 320 400") + At(at + kPageMs, "click 320 400");  // 東, 東の先
  at += 2 * kPageMs;
  events += At(at, "screenshot other-a.png") + At(at + 50, "key backspace");
  at += kPageMs;
  events += At(at, "screenshot east-b.png") + At(at + 50, "click 320 400");
  at += kPageMs;
  events +=
      At(at, "screenshot other-b.png") + At(at + 50, "menu " + std::to_string(kMenuBackChoice));
  at += kPageMs;
  events += At(at, "screenshot choice-b.png") + At(at + 50, "click 300 100");  // 西へ
  at += kPageMs;
  events += At(at, "screenshot west.png") + At(at + 50, "click 320 400");
  at += kPageMs;
  // 別の脚本 and 終わり end; the script then waits for a click.
  events += At(at, "click 320 400") + At(at + kPageMs, "click 320 400") +
            At(at + 2 * kPageMs, "key backspace") + At(at + 2 * kPageMs + 100, "wheel up");
  const auto r = game.Play(events, static_cast<uint32_t>(at + 3 * kPageMs));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> jumps = game.TraceWith(R"("ev":"rollback")");
  ASSERT_EQ(jumps.size(), 2u) << testing::PrintToString(jumps);
  EXPECT_NE(jumps[0].find(R"("to":"page","back":1})"), std::string::npos) << jumps[0];
  EXPECT_NE(jumps[1].find(R"("to":"choice","back":3})"), std::string::npos) << jumps[1];
  EXPECT_TRUE(game.SameRegion("other-a.png", "other-b.png", 0, 0, 640, 480));
  EXPECT_FALSE(game.SameRegion("other-a.png", "east-b.png", 0, 0, 640, 480));
  EXPECT_TRUE(game.SameRegion("choice-a.png", "choice-b.png", 0, 0, 640, 480));
  EXPECT_FALSE(game.SameRegion("west.png", "east-b.png", 0, 0, 640, 480));
  const std::vector<std::string> chosen = game.TraceWith(R"("ev":"chosen")");
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_NE(chosen[0].find(R"("item":0,"scene":1)"), std::string::npos);
  EXPECT_NE(chosen[1].find(R"("item":1,"scene":2)"), std::string::npos);
  const std::vector<std::string> views = game.TraceWith(R"("ev":"backlog","open":1)");
  ASSERT_FALSE(views.empty());
  EXPECT_EQ(views.back().find(R"("jump")"), std::string::npos) << "no marks at a click wait";
  EXPECT_EQ(game.TraceWith(R"("group":4,"code":3,"args":"1,0")").size(), 3u)
      << "into script 1 from each branch, and again after going back one page";
}

}  // namespace
