// A translation played through qvplay --headless: translated, missing, fuzzy and broken entries
// as the text feed reports them, Latin text wrapped at spaces, the language menu and setting,
// a save that crosses between languages, and the clipboard and speech traces.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/FixtureGame.h"

namespace {

using json = nlohmann::json;
using qvtest::Rgb;
using qvtest::Shown;

constexpr Rgb kFrame{150, 190, 150};
constexpr Rgb kInk{0, 24, 80};
constexpr const char* kStart = "5600 click 300 200\n";

std::string At(int64_t ms, const std::string& action) {
  return std::to_string(ms) + " " + action + "\n";
}

// Clicks on through the story, one every second from the start of the game.
std::string Clicks(int from, int count) {
  std::string events;
  for (int i = 0; i < count; ++i) events += At(from + 1000 * i, "click 320 400");
  return events;
}

class Translation : public testing::Test {
 protected:
  void SetUp() override {
    game.File("System/win.qvg", qvtest::SolidQvg(640, 160, kFrame));
    game.File("System/c01.qvg", qvtest::SolidQvg(16, 16, {255, 0, 0}, 0));
    game.Script("0000.vns", {
                                "[背景単色](0,0,100)",
                                "[画面更新]",
                                "[台詞表示](ゲン)",
                                "「おう」>#",
                                "[/]",
                                "[台詞表示]",
                                "夕日が>>海を染めていた。>#",
                                "[/]",
                                "[台詞表示]",
                                "訳なし>#",
                                "[/]",
                                "[台詞表示]",
                                "あいまい>#",
                                "[/]",
                                "[台詞表示]",
                                "壊れたF:03>#",
                                "[/]",
                                "[選択分岐]",
                                "[文章](のぼる,1)",
                                "[文章](もどる,1)",
                                "[/]",
                                "[場面番号](1)",
                                "[入力待機]",
                            });
    const qvtest::ProcessResult r = qvtest::RunProcess(
        QVTOOL_PATH, {"text", "extract", qvtest::Utf8(game.Folder()), "-o", Path("game.pot")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The places of the pages, in script order.
    const std::string pot = qvtest::ReadFile(dir / "game.pot");
    for (size_t at = pot.find("msgctxt \"0000:"); at != std::string::npos;
         at = pot.find("msgctxt \"0000:", at + 1)) {
      places.push_back(pot.substr(at + 9, pot.find('"', at + 9) - at - 9));
    }
    ASSERT_EQ(places.size(), 5U) << pot;
  }

  std::string Path(const std::string& name) const { return qvtest::Utf8(dir / name); }

  // The English catalogue: the first two pages, the name and a choice translated; the third
  // missing, the fourth fuzzy, the fifth with a code that does not parse.
  std::string English(const std::string& secondPage) const {
    return "msgid \"\"\nmsgstr \"Language: en\\n\"\n\n"
           "msgctxt \"name\"\nmsgid \"ゲン\"\nmsgstr \"Gen\"\n\n"
           "msgctxt \"" +
           places[0] +
           "\"\nmsgid \"「おう」{end}\"\nmsgstr \"\\\"Hey.\\\"{end}\"\n\n"
           "msgctxt \"" +
           places[1] +
           "\"\nmsgid \"夕日が{page}海を染めていた。{end}\"\n"
           "msgstr \"" +
           secondPage +
           "\"\n\n"
           "#, fuzzy\nmsgctxt \"" +
           places[3] +
           "\"\nmsgid \"あいまい{end}\"\nmsgstr \"Vague{end}\"\n\n"
           "msgctxt \"" +
           places[4] +
           "\"\nmsgid \"壊れた{colour:03}{end}\"\n"
           "msgstr \"Broken{bold}{end}\"\n\n"
           "msgctxt \"choice\"\nmsgid \"のぼる\"\nmsgstr \"Up\"\n";
  }

  // The feed file's lines of the last run.
  std::vector<json> Feed() const {
    std::vector<json> out;
    for (const std::string& line : qvtest::ReadLines(dir / "feed.jsonl")) {
      out.push_back(json::parse(line));
    }
    return out;
  }

  qvtest::FixtureGame game;
  qvtest::TempDir dir;
  std::vector<std::string> places;
};

TEST_F(Translation, EachPageShowsItsTranslationOrTheOriginal) {
  qvtest::WriteFile(dir / "en.po", English("The sun{page}dyed the sea.{end}"));
  const auto r = game.Play(kStart + Clicks(8000, 8), 20000,
                           {"--translation", Path("en.po"), "--text-out", Path("feed.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const struct {
    const char* name;  // nullptr: none
    const char* text;
    const char* lang;
  } pages[] = {
      {"Gen", "\"Hey.\"", "en"},        {nullptr, "The sun", "en"},
      {nullptr, "dyed the sea.", "en"}, {nullptr, "訳なし", "ja"},  // missing
      {nullptr, "あいまい", "ja"},                                  // fuzzy
      {nullptr, "壊れた", "ja"},                                    // its code does not parse
  };
  const std::vector<json> feed = Feed();
  ASSERT_EQ(feed.size(), std::size(pages) + 1) << r.err;
  for (size_t i = 0; i < std::size(pages); ++i) {
    EXPECT_EQ(feed[i]["script"], "0000") << i;
    EXPECT_EQ(feed[i]["text"], pages[i].text) << i;
    EXPECT_EQ(feed[i]["lang"], pages[i].lang) << i;
    EXPECT_EQ(feed[i].contains("name"), pages[i].name != nullptr) << i;
    if (pages[i].name != nullptr) {
      EXPECT_EQ(feed[i]["name"], pages[i].name);
    }
    if (i > 0) {
      EXPECT_GT(feed[i]["ms"].get<int64_t>(), feed[i - 1]["ms"].get<int64_t>()) << i;
    }
  }
  EXPECT_EQ(feed.back()["choice"], json::array({"Up", "もどる"}));
  EXPECT_NE(r.err.find("unknown code {bold}"), std::string::npos) << r.err;
  EXPECT_TRUE(game.Traced(R"("ev":"warning","what":"translation")"));
  EXPECT_TRUE(game.Traced(R"("ev":"translation","lang":"en")"));
}

TEST_F(Translation, WithoutOneEveryPageIsTheOriginalAndNothingIsTraced) {
  const auto r = game.Play(kStart + Clicks(8000, 8), 20000, {"--text-out", Path("feed.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<json> feed = Feed();
  ASSERT_EQ(feed.size(), 7U);
  EXPECT_EQ(feed[0]["name"], "ゲン");
  EXPECT_EQ(feed[0]["text"], "「おう」");
  EXPECT_EQ(feed[1]["text"], "夕日が");
  EXPECT_EQ(feed[2]["text"], "海を染めていた。");
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(feed[i]["lang"], "ja") << i;
  EXPECT_EQ(feed[6]["choice"], json::array({"のぼる", "もどる"}));
  EXPECT_FALSE(game.Traced(R"("ev":"translation")"));
  EXPECT_FALSE(game.Traced(R"("ev":"warning")"));
}

TEST_F(Translation, LatinTextWrapsAtSpacesAndALongWordWhereItMust) {
  // Each line holds 48 half-width characters: the words that cross the edge start the next line.
  const std::string words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk";
  const std::string longWord(60, 'w');
  qvtest::WriteFile(dir / "en.po", English(words + "{page}{break}" + longWord + "{end}"));
  const auto r = game.Play(kStart + Clicks(8000, 1) + At(9000, "click 320 400") +
                               At(9600, "screenshot words.png") + At(10000, "click 320 400") +
                               At(13000, "screenshot long.png"),
                           13500, {"--translation", Path("en.po")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int lineStep = 30;
  auto inked = [&](const std::string& shot, int x, int y, int w) {
    return game.Holds(shot, x, y, w, 20, Shown(kInk));
  };
  // 48 columns of 10 pixels from x 84: "aaaa ... jjjj" is 49 characters, so "jjjj" wraps.
  EXPECT_TRUE(inked("words.png", 84, 343, 40)) << "aaaa";
  EXPECT_TRUE(inked("words.png", 84 + 40 * 10, 343, 40)) << "iiii ends the first line";
  EXPECT_FALSE(inked("words.png", 84 + 45 * 10, 343, 30)) << "nothing after it";
  EXPECT_TRUE(inked("words.png", 84, 343 + lineStep, 40)) << "jjjj starts the second line";
  EXPECT_FALSE(inked("words.png", 84 + 40, 343 + lineStep, 10)) << "after jjjj a space";
  // A word longer than the line fills it and goes on in the next.
  EXPECT_TRUE(inked("long.png", 84 + 47 * 10, 343 + 2 * lineStep, 10));
  EXPECT_TRUE(inked("long.png", 84, 343 + 3 * lineStep, 110));
  EXPECT_FALSE(inked("long.png", 84 + 13 * 10, 343 + 3 * lineStep, 40));
}

TEST_F(Translation, ASaveCrossesBetweenLanguagesUnchangedAtTheSamePage) {
  qvtest::WriteFile(dir / "en.po", English("The sun{page}dyed the sea.{end}"));
  // Saved at the second message's first page, with and without the translation.
  const std::string save = kStart + Clicks(8000, 1) + At(9500, "key f5");
  auto r = game.Play(save, 10000, {"--translation", Path("en.po")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(game.Traced(R"("ev":"save","file":"qsave.dat","ok":1)"));
  const std::string translated = qvtest::ReadFile(game.Folder() / "qsave.dat");
  r = game.Play(save, 10000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(qvtest::ReadFile(game.Folder() / "qsave.dat"), translated);

  // Loaded the other way round, each run goes on with the same page's rest.
  // (The load fades out and in again before the click.)
  const std::string load = kStart + At(7000, "key f9") + At(10000, "click 320 400");
  r = game.Play(load, 11000, {"--text-out", Path("feed.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(game.Traced(R"("ev":"load","file":"qsave.dat","ok":1)"));
  EXPECT_EQ(Feed().back()["text"], "海を染めていた。");
  r = game.Play(load, 11000, {"--translation", Path("en.po"), "--text-out", Path("feed.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Feed().back()["text"], "dyed the sea.");
}

TEST_F(Translation, TheLanguageMenuAndSettingChooseACatalogueBesideTheGame) {
  qvtest::WriteFile(game.Folder() / "Translation/en.po",
                    English("The sun{page}dyed the sea.{end}"));
  qvtest::WriteFile(game.Folder() / "Translation/zh.po", std::string("msgid \"\"\nmsgstr \"\"\n"));
  // 302 is en, the first in name order; the choice is kept in the settings for the next run.
  auto r = game.Play(At(1000, "menu 302") + kStart + Clicks(8000, 1), 9000,
                     {"--text-out", Path("feed.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Feed().at(0)["name"], "Gen");
  const std::string ini = qvtest::ReadFile(game.Folder() / "System.ini");
  EXPECT_NE(ini.find("TRANSLATION=en"), std::string::npos) << ini;
  r = game.Play(kStart + Clicks(8000, 1), 9000, {"--text-out", Path("feed.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Feed().at(0)["name"], "Gen");
  // 301 is the original again.
  r = game.Play(At(1000, "menu 301") + kStart + Clicks(8000, 1), 9000,
                {"--text-out", Path("feed.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Feed().at(0)["name"], "ゲン");
  EXPECT_NE(qvtest::ReadFile(game.Folder() / "System.ini").find("TRANSLATION=\r\n"),
            std::string::npos);
}

TEST_F(Translation, ClipboardAndSpeechGetEachPageWithItsName) {
  qvtest::WriteFile(dir / "en.po", English("The sun{page}dyed the sea.{end}"));
  // Turned on by their menu items; the clipboard item keeps CLIPBOARD=1 in the settings.
  const auto r = game.Play(At(1000, "menu 221") + At(1100, "menu 222") + kStart + Clicks(8000, 1),
                           9500, {"--translation", Path("en.po")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(game.TraceWith(R"("ev":"clipboard")").size(), 2U);
  EXPECT_TRUE(game.Traced(R"("ev":"clipboard","text":"Gen「\"Hey.\"」")"));
  EXPECT_TRUE(game.Traced(R"("ev":"clipboard","text":"The sun")"));
  EXPECT_TRUE(game.Traced(R"("ev":"speech","text":"Gen「\"Hey.\"」","lang":"en")"));
  const std::string ini = qvtest::ReadFile(game.Folder() / "System.ini");
  EXPECT_NE(ini.find("CLIPBOARD=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("SPEECH=1"), std::string::npos) << ini;
}

TEST_F(Translation, SpeechReadsTheChoiceThenEachItemAsItIsLit) {
  qvtest::WriteFile(dir / "en.po", English("The sun{page}dyed the sea.{end}"));
  const auto r =
      game.Play(At(1000, "menu 222") + kStart + Clicks(8000, 8) + At(16000, "move 320 55") +
                    At(16500, "move 320 108") + At(17000, "move 320 56"),
                17500, {"--translation", Path("en.po")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> said;
  for (const std::string& line : game.TraceWith(R"("ev":"speech")")) {
    said.push_back(json::parse(line)["text"].get<std::string>());
  }
  ASSERT_GE(said.size(), 4U);
  EXPECT_EQ(std::vector<std::string>(said.end() - 4, said.end()),
            (std::vector<std::string>{"Up\nもどる", "Up", "もどる", "Up"}));
  EXPECT_FALSE(game.Traced(R"("ev":"clipboard")")) << "the clipboard item is off";
}

TEST_F(Translation, ThePlayersOwnWordsFollowTheLanguage) {
  qvtest::WriteFile(dir / "en.po", English("The sun{page}dyed the sea.{end}"));
  qvtest::WriteFile(dir / "ja.po", std::string("msgid \"\"\nmsgstr \"Language: ja\\n\"\n"));
  const struct {
    const char* catalogue;  // nullptr: none
    const char* box;
  } cases[] = {
      {nullptr, R"("text":"終了しますか？","caption":"終了確認")"},
      {"en.po", R"("text":"Quit the game?","caption":"Quit")"},
      {"ja.po", R"("text":"終了しますか？","caption":"終了確認")"},  // a Japanese catalogue
  };
  for (const auto& c : cases) {
    std::vector<std::string> options;
    if (c.catalogue != nullptr) options = {"--translation", Path(c.catalogue)};
    const auto r = game.Play(At(1000, "close") + At(1100, "answer cancel"), 1500, options);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(game.Traced(c.box)) << (c.catalogue != nullptr ? c.catalogue : "none");
  }
}

TEST_F(Translation, HanBreaksPerCharacterWithTheOriginalsHangingPunctuation) {
  // Twenty-four characters fill a line; the full stop after them hangs past the edge, as it does
  // in the original's pages, and nothing moves to the second line.
  const std::string line = "灯塔的光照亮大海灯塔的光照亮大海灯塔的光照亮大海";
  qvtest::WriteFile(dir / "zh.po",
                    "msgid \"\"\nmsgstr \"Language: zh\\n\"\n\n"
                    "msgctxt \"" +
                        places[0] +
                        "\"\nmsgid \"「おう」{end}\"\n"
                        "msgstr \"" +
                        line +
                        "。{end}\"\n\n"
                        "msgctxt \"" +
                        places[1] +
                        "\"\nmsgid \"夕日が{page}海を染めていた。{end}\"\n"
                        "msgstr \"们{page}船回家了。{end}\"\n");
  const auto r = game.Play(kStart + At(8800, "screenshot hanging.png") + Clicks(9000, 2), 11000,
                           {"--translation", Path("zh.po"), "--text-out", Path("feed.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<json> feed = Feed();
  ASSERT_GE(feed.size(), 3U);
  EXPECT_EQ(feed[0]["text"], line + "。");
  EXPECT_EQ(feed[0]["lang"], "zh");
  EXPECT_EQ(feed[1]["text"], "？") << "a character without a two-byte Shift-JIS form, for now";
  EXPECT_EQ(feed[2]["text"], "船回家了。");
  // The name line comes first (ゲン has no entry), then the text's one line.
  EXPECT_TRUE(game.Holds("hanging.png", 84 + 23 * 20, 373, 20, 20, Shown(kInk)));
  EXPECT_TRUE(game.Holds("hanging.png", 84 + 24 * 20, 373, 20, 20, Shown(kInk))) << "。 hangs";
  EXPECT_FALSE(game.Holds("hanging.png", 84, 403, 40, 20, Shown(kInk))) << "nothing wraps";
}

}  // namespace
