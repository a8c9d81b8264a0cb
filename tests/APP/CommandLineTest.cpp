// The player's options and the choice of the game directory.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <utility>

#include "APP/CommandLine.h"
#include "APP/ShownValue.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "RUNTIME/PlayerActions.h"
#include "SYSTEM/PakFixture.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Checks how arguments become a CommandLine, which folder is taken for a game, and how a refused
// value is quoted back. Many tests walk a table of cases and compare the exact error text, so a
// changed wording fails here. The folder tests build small game trees in a temporary directory,
// and those that change the process's current directory put it back themselves. The later tests
// hold the option and action tables, the parser, the help and the README against each other, so an
// option or key added in one place has to appear in the others.
TEST(CommandLine, ReadsEveryOptionInBothForms) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(
      ParseCommandLine({"--headless", "--events", "e.txt", "--screenshot-dir=shots", "--trace",
                        "t.jsonl", "--audio-out=a.wav", "--run-ms", "4294967295", "--desktop",
                        "800x600", "--save-dir", "saves", "--font=f.ttf", "--text-cells", "game"},
                       c, error))
      << error;
  EXPECT_TRUE(c.headless);
  EXPECT_FALSE(c.help);
  EXPECT_EQ(c.gameDir, "game");
  EXPECT_EQ(c.saveDir, "saves");
  EXPECT_EQ(c.fontPath, "f.ttf");
  EXPECT_EQ(c.eventsPath, "e.txt");
  EXPECT_EQ(c.headlessRequest.screenshotDir, "shots");
  EXPECT_EQ(c.headlessRequest.tracePath, "t.jsonl");
  EXPECT_EQ(c.headlessRequest.audioPath, "a.wav");
  // The largest unsigned 32-bit value has to come through whole, which a signed 32-bit parse could
  // not do.
  EXPECT_EQ(c.headlessRequest.runMs, 4294967295u);
  EXPECT_EQ(c.headlessRequest.desktopWidth, 800);
  EXPECT_EQ(c.headlessRequest.desktopHeight, 600);
  EXPECT_TRUE(c.headlessRequest.textCells);

  // The same c still holds the first parse's values, so this passes only if a parse starts from
  // the defaults instead of adding to what it is given.
  ASSERT_TRUE(ParseCommandLine({}, c, error));
  EXPECT_FALSE(c.headless);
  EXPECT_TRUE(c.gameDir.empty());
  EXPECT_FALSE(c.headlessRequest.runMs.has_value()) << "the backend's default holds";
  EXPECT_FALSE(c.headlessRequest.desktopWidth.has_value());
  EXPECT_FALSE(c.headlessRequest.textCells);
  // A headless option without --headless is let through here because help is asked for as well.
  ASSERT_TRUE(ParseCommandLine({"-h", "--trace", "t"}, c, error)) << "help wins";
  EXPECT_TRUE(c.help);
}

// A refused value gets one of two kinds of message: a range message when its parts read as numbers
// beyond the limit, or the general form message, which quotes the value. Both limits are pinned
// from either side: scene 255 is taken and 256 refused, script 9999 is taken and 10000 refused.
TEST(CommandLine, StartTakesAScriptAndAScene) {
  // Ends inside the opening quote; each row adds the value as it is shown and the closing quote.
  const std::string form = "--start needs FILE:SCENE such as 0001:3, not '";
  // The scene 999 is refused by its range, but 99999999999 by its form. The last two rows show
  // that the quoted value is escaped and cut after 80 characters, so a refusal can neither send
  // control codes to a terminal nor flood it.
  const struct {
    std::string value;
    std::string error;  // empty when the value is taken
    // Zero in the refused rows is only a filler: the loop goes on to the next row before it
    // compares them.
    int32_t script, scene;
  } cases[] = {
      {"0001:3", "", 1, 3},
      {"0001.vns:0", "", 1, 0},
      {"12:255", "", 12, 255},
      {"9999:1", "", 9999, 1},
      {"0001:256", "--start: the scene 256 is out of range (0 to 255)", 0, 0},
      {"0001:999", "--start: the scene 999 is out of range (0 to 255)", 0, 0},
      {"10000:0", "--start: the script number 10000 is out of range (0 to 9999)", 0, 0},
      {"0001", form + "0001'", 0, 0},
      {":3", form + ":3'", 0, 0},
      {"a.vns:3", form + "a.vns:3'", 0, 0},
      {"1:-1", form + "1:-1'", 0, 0},
      {"1:99999999999", form + "1:99999999999'", 0, 0},
      {"1:\x1b[2J\n\x7f", form + "1:\\x1B[2J\\n\\x7F'", 0, 0},
      {std::string(100000, '7'), form + std::string(80, '7') + "...'", 0, 0},
  };
  for (const auto& c : cases) {
    CommandLine line;
    std::string error;
    EXPECT_EQ(ParseCommandLine({"--start", c.value}, line, error), c.error.empty()) << c.value;
    if (!c.error.empty()) {
      EXPECT_EQ(error, c.error);
      continue;
    }
    // An ASSERT, since the next lines dereference the optional; a failure here ends the whole
    // test, not just this row.
    ASSERT_TRUE(line.start.has_value()) << c.value;
    EXPECT_EQ(line.start->script, c.script) << c.value;
    EXPECT_EQ(line.start->scene, c.scene) << c.value;
  }
  CommandLine none;
  std::string error;
  // Without --start the optional stays empty, which keeps "no start given" apart from scene 0 of a
  // script.
  ASSERT_TRUE(ParseCommandLine({"game"}, none, error));
  EXPECT_FALSE(none.start.has_value());
}

// A named folder is judged alone; only an empty name leads to the current directory and then to
// the fallbacks in their order.
TEST(CommandLine, GameDirectoryIsTheNamedOneThenTheCurrentOneThenTheDemo) {
  qvtest::TempDir dir;
  // The current directory belongs to the whole process, so it is kept here and put back on the
  // last line for the tests that follow.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directories(dir / "here");
  std::filesystem::create_directories(dir / "demo/Script");
  std::filesystem::create_directories(dir / "packed");
  // An empty archive is enough: the folder counts as a game by the entry's name, without a look at
  // its contents.
  qvtest::WriteFile(dir / "packed/Script.pak", "");
  const std::string demo = (dir / "demo").string();
  std::string out, error;
  std::filesystem::current_path(dir / "here");
  EXPECT_TRUE(FindGameDirectory("", {(dir / "none").string(), demo}, out, error));
  EXPECT_EQ(out, demo) << "the current directory holds no scripts, the first demo is not there";
  // With no fallbacks the search runs out, and the message says there is no game rather than
  // blaming a folder the user never named.
  EXPECT_FALSE(FindGameDirectory("", {}, out, error));
  EXPECT_NE(error.find("no game to play"), std::string::npos);
  // A fallback that exists but holds no scripts is passed over just like one that is missing.
  EXPECT_FALSE(FindGameDirectory("", {(dir / "here").string()}, out, error));
  // The demo offered here would serve, yet the named folder is still refused: a mistyped folder
  // must not quietly start another game.
  EXPECT_FALSE(FindGameDirectory((dir / "here").string(), {demo}, out, error));
  EXPECT_NE(error.find("is not a game folder"), std::string::npos) << error;
  EXPECT_TRUE(FindGameDirectory((dir / "packed").string(), {demo}, out, error));
  EXPECT_EQ(out, (dir / "packed").string());
  // A folder that does not exist gets a different message from one that exists without scripts.
  EXPECT_FALSE(FindGameDirectory((dir / "nothing").string(), {demo}, out, error));
  EXPECT_NE(error.find("is not a directory"), std::string::npos);
  std::filesystem::current_path(dir / "packed");
  // The current directory now holds an archive, so it wins over the demo and is returned as "."
  // instead of its full path.
  EXPECT_TRUE(FindGameDirectory("", {demo}, out, error));
  EXPECT_EQ(out, ".");
  std::filesystem::current_path(before);
}

TEST(CommandLine, ScriptsAreFoundInAnyLetterCase) {
  struct Case {
    const char* name;
    bool file;  // a file, else a folder
    bool game;
  };
  // The kind of entry counts as well as its name: a file called Script is no script folder, and a
  // folder called Script.pak is no archive. Longer names such as Scripts or Script.pak.bak must
  // not match by their beginning.
  const Case cases[] = {{"script", false, true},    {"SCRIPT", false, true},
                        {"SCRIPT.PAK", true, true}, {"script.Pak", true, true},
                        {"Script", true, false},    {"Script.pak", false, false},
                        {"Scripts", false, false},  {"Script.pak.bak", true, false}};
  const std::filesystem::path before = std::filesystem::current_path();
  for (const Case& c : cases) {
    // Each case gets a folder of its own, so that one spelling cannot answer for the next, or
    // collide with it where the file system ignores case.
    qvtest::TempDir dir;
    if (c.file) {
      qvtest::WriteFile(dir / c.name, "");
    } else {
      std::filesystem::create_directories(dir / c.name);
    }
    std::string out, error;
    // The named folder and the current one are both tried, so that the two ways of finding a game
    // cannot differ in how they match names.
    EXPECT_EQ(FindGameDirectory(dir.Path().string(), {}, out, error), c.game) << c.name;
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ(FindGameDirectory("", {}, out, error), c.game) << c.name << " in the current folder";
    // The checks above are EXPECTs, which do not leave the loop on failure, so this line is
    // reached and the next case starts from the right place.
    std::filesystem::current_path(before);
  }
}

// The limit counts characters of the original value, not bytes and not the escaped output. So 80
// kana, 240 bytes in all, stay whole, and a newline in the 80th place counts as one though it is
// shown as two characters.
TEST(ShownValue, CutsAtEightyCharactersAndEscapesControlCharacters) {
  const std::string kana = "\xE3\x81\x82";  // one character of three bytes
  std::string kanaLine;
  for (int i = 0; i < 80; ++i) kanaLine += kana;
  // The rows stand in pairs around the limit: exactly 80 characters come back without dots, and
  // the 81st is replaced by "...". The mixed rows put a kana or a newline in the 80th place, where
  // a cut by bytes or by output length would go wrong.
  const struct {
    std::string value, shown;
  } cases[] = {
      {"", ""},
      {"plain 0001:3", "plain 0001:3"},
      {"tab\tcr\rlf\nesc\x1b del\x7f", "tab\\tcr\\rlf\\nesc\\x1B del\\x7F"},
      {std::string(80, 'a'), std::string(80, 'a')},
      {std::string(81, 'a'), std::string(80, 'a') + "..."},
      {kanaLine, kanaLine},
      {kanaLine + "x", kanaLine + "..."},
      {std::string(79, 'a') + kana + kana, std::string(79, 'a') + kana + "..."},
      {std::string(79, 'a') + "\n\n", std::string(79, 'a') + "\\n..."},
  };
  // A failure is labelled with the value's length, since the values themselves are long or hold
  // control characters.
  for (const auto& c : cases) EXPECT_EQ(ShownValue(c.value), c.shown) << c.value.size();
}

// --start's script is looked up as the engine loads it: the archive's entry, else the folder's
// file, each in any letter case, in a game folder named in Japanese as well.
TEST(CommandLine, TheStartScriptIsFoundAsTheEngineFindsIt) {
  const std::string one = qvtest::PakEntry("0001.vns", 1, "script");
  // An archive that lacks the script does not end the search: the fourth row finds it in the
  // folder beside the archive. A folder named Script.pak is not read as an archive, and Scripts is
  // not taken for Script.
  const struct {
    std::vector<std::pair<std::string, std::string>> files;  // a name ending in '/' is a folder
    bool holdsOne;
  } cases[] = {
      {{{"Script.pak", one}}, true},
      {{{"SCRIPT.PAK", one}}, true},
      {{{"script.Pak", qvtest::PakEntry("0002.vns", 1, "")}}, false},
      {{{"script.pak", qvtest::PakEntry("0002.vns", 1, "")}, {"SCRIPT/0001.vns", ""}}, true},
      {{{"script/0001.VNS", ""}}, true},
      {{{"Script/0002.vns", ""}}, false},
      {{{"Script.pak/", ""}, {"Scripts/0001.vns", ""}}, false},
      {{{"Script.pak.bak", one}}, false},
  };
  for (const char* game : {"game", "ゲーム"}) {
    for (const auto& c : cases) {
      qvtest::TempDir dir;
      // Gathers the game's name and its entries, so a failure tells which tree was searched.
      std::string line = game;
      for (const auto& [name, bytes] : c.files) {
        line += " " + name;
        if (name.back() == '/') {
          std::filesystem::create_directories(dir / (std::string(game) + "/" + name));
        } else {
          // Rows such as script/0001.VNS name no folder entry of their own, so this helper has to
          // make the parent folders too.
          qvtest::WriteFile(dir / (std::string(game) + "/" + name), bytes);
        }
      }
      // The path is handed over as UTF-8, which is what lets the Japanese folder name be tested on
      // each host.
      EXPECT_EQ(HoldsScript(qvtest::Utf8(dir / game), 1), c.holdsOne) << line;
    }
  }
}

// An option's word and its argument's name ("" for a switch).
using Named = std::pair<std::string, std::string>;

std::set<Named> TableOptions() {
  std::set<Named> table;
  for (const OptionRow& row : CommandLineOptions()) {
    // A switch has a null argument, which must not reach a std::string; it becomes "", the same as
    // the README side gives for a row without one.
    table.emplace(row.word, row.argument != nullptr ? row.argument : "");
  }
  return table;
}

TEST(CommandLine, TheReadmeListsEveryOptionAsTheTableHasIt) {
  // "| `--word ARG` | ..." rows of the README's option table.
  const std::regex option(R"(^\| `(--[a-z-]+)(?: ([^`]+))?` \|)");
  // Sets on both sides make the order of the rows irrelevant.
  std::set<Named> readme;
  for (const std::string& line : qvtest::ReadLines(std::string(QV_SOURCE_DIR) + "/README.md")) {
    std::smatch m;
    // The second group is empty when it takes no part in the match. So a row with `--font FILE`
    // gives the pair --font and FILE, and one with `--headless` gives --headless and "", equal to
    // the table's pair for a switch.
    if (std::regex_search(line, m, option)) readme.emplace(m[1], m[2]);
  }
  const std::set<Named> table = TableOptions();
  // The sets are compared in both directions, so that a failure names the very option that is
  // missing and the side that lacks it.
  for (const auto& [word, argument] : table) {
    EXPECT_TRUE(readme.count({word, argument}))
        << "the README lacks | `" << word << " " << argument << "` |";
  }
  for (const auto& [word, argument] : readme) {
    EXPECT_TRUE(table.count({word, argument}))
        << "the table has no option " << word << " " << argument;
  }
}

// The README's key list and the help's are the action table's, so neither can leave a key out.
TEST(CommandLine, TheReadmeAndTheHelpListTheKeysOfTheActionTable) {
  const std::string readme = qvtest::ReadFile(std::string(QV_SOURCE_DIR) + "/README.md");
  // The key table must stand in the README exactly as it is generated, with line breaks around it,
  // so it is to be replaced as a whole when an action changes.
  EXPECT_NE(readme.find("\n" + KeyListMarkdown() + "\n"), std::string::npos)
      << "the README's key table is not\n"
      << KeyListMarkdown();
  EXPECT_NE(std::string(UsageText()).find("\nkeys:\n" + KeyListText() + "\n"), std::string::npos);
  // Looks for each name and description by itself, so that a failure points to the missing one
  // instead of printing only the whole table.
  for (const PlayerActionRow& action : PlayerActions()) {
    for (const char* part : {action.name, action.what}) {
      EXPECT_NE(readme.find(part), std::string::npos) << part;
    }
  }
}

// Each row is told in the usage and read by the parser: a value is asked for where the row
// names one, a headless row is refused without --headless, and a switch takes none.
TEST(CommandLine, EveryOptionOfTheTableIsToldAndRead) {
  const std::string help = UsageText();
  for (const OptionRow& row : CommandLineOptions()) {
    const std::string word = row.word;
    // The line break and the spaces on either side fix both ends of the entry, so "--screenshot
    // FILE" cannot be met by the row of --screenshot-at.
    const std::string head =
        "\n  " + word + (row.argument != nullptr ? std::string(" ") + row.argument : "") + "  ";
    EXPECT_NE(help.find(head), std::string::npos) << head;
    CommandLine c;
    std::string error;
    if (row.argument != nullptr) {
      // --headless comes first so that a headless option is refused for its missing value and not
      // for the missing mode.
      EXPECT_FALSE(ParseCommandLine({"--headless", word}, c, error)) << word;
      EXPECT_EQ(error, word + " needs a value");
      // An equals sign with nothing after it counts as no value, with the same message as a word
      // at the end of the line.
      EXPECT_FALSE(ParseCommandLine({"--headless", word + "="}, c, error)) << word;
      EXPECT_EQ(error, word + " needs a value");
    } else {
      ASSERT_TRUE(ParseCommandLine({"--headless", word, "game"}, c, error)) << error;
      EXPECT_EQ(c.gameDir, "game") << word << " took the next argument as its value";
      if (row.headlessOnly) {
        EXPECT_FALSE(ParseCommandLine({word}, c, error)) << word;
        EXPECT_EQ(error, word + " is only for --headless runs");
      }
    }
  }
}

// --start is refused before anything runs when the script does not define its scene.
TEST(CommandLine, TheStartSceneMustBeOneTheScriptDefines) {
  qvtest::TempDir dir;
  const std::string game = qvtest::Utf8(dir / "game");
  // The literals here are UTF-8, while the scripts are written to disk in Shift-JIS.
  const auto script = [](const std::string& utf8) { return Utf8ToSjis(utf8); };
  // Defines scenes 1 and 3 with a gap at 2, so the test can tell a scene that is really defined
  // from a number that merely lies between two others.
  qvtest::WriteFile(dir / "game/Script/0001.vns",
                    script("[場面番号](1,一)\r\nあ>#\r\n[場面番号](3,三)\r\nい>#\r\n"));
  qvtest::WriteFile(dir / "game/Script/0002.vns", script("あ>#\r\n"));
  qvtest::WriteFile(dir / "game/Script/0003.vns", std::string());
  // Scene 0 is the top of the script, so it can start even where no scene is defined or the file
  // is empty. Any other number has to be defined, and the refusal lists those that are; a script
  // found nowhere is refused even for scene 0.
  const struct {
    int32_t script, scene;
    std::string error;  // empty when the start is taken
  } cases[] = {
      {1, 1, ""},
      {1, 3, ""},
      {1, 0, ""},
      {1, 50, "--start: 0001.vns defines no scene 50; it defines 1, 3"},
      {1, 2, "--start: 0001.vns defines no scene 2; it defines 1, 3"},
      {2, 0, ""},
      {2, 1,
       "--start: 0002.vns defines no scene 1; it defines none, so only scene 0 (its top) can "
       "start"},
      {3, 0, ""},
      {4, 0, "--start: 0004.vns is neither in Script.pak nor in Script of " + game},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(CheckStartScene(game, StartPoint{c.script, c.scene}, error), c.error.empty())
        << c.script << ":" << c.scene;
    // Compared for the accepted rows too: a start that is taken must leave the message empty.
    EXPECT_EQ(error, c.error) << c.script << ":" << c.scene;
  }
}

// The help names the host's own places for the save folders and the font, and nothing of the
// other host's.
TEST(CommandLine, TheHelpNamesTheHostsOwnPlaces) {
  // The two hosts are checked differently: elsewhere than on Windows the whole text is compared,
  // on Windows only the passages that differ there.
  const std::string help = UsageText();
#ifndef _WIN32
  // Every space and line break counts, so a new option or a rewrapped line has to be copied here
  // as well. The keys part is generated from the action table, so a change there shows up in this
  // text too.
  EXPECT_EQ(help, R"(usage: qvplay [options] [GAME_DIR]
Plays the game in GAME_DIR, a folder holding Script or Script.pak; without it, the
current directory when it is a game, else the player's own folder when it is one,
else the bundled demo game.

options:
  --help                 show this text
  --version              show the version
  --save-dir DIR         keep saves and System.ini in DIR (default:
                         $XDG_DATA_HOME/qvplay/<game folder name>, where saves found in
                         the game folder are copied on first use)
  --font FILE            draw text with this font file (default: the installed
                         Japanese Gothic that fontconfig finds)
  --translation FILE     show the game in the translation of this gettext catalogue
                         (.po or .mo); without it, the setting TRANSLATION=LANG of
                         System.ini picks Translation/LANG.po of the game or data folder
  --text-out FILE        write each page's text as it completes, and each choice, as
                         one JSON object a line (a FIFO works)
  --start FILE:SCENE     start a new game at that scene of that script (0001:3 is
                         scene 3 of 0001.vns), without the title; while a game runs,
                         Shift+F5 reads its script again and restarts the scene
  --dev                  for authors (also [QV] DEV=1 in System.ini): tells on stderr
                         and in the trace what the engine passes over, F8 shows the
                         script, scene, page and variables, and Shift+F5 comes back
                         to the page it was on
  --headless             run without a window on a virtual clock
headless options:
  --events FILE          timed input, one 'MS ACTION [ARGS]' per line:
                           move X Y, click X Y, press X Y, rclick X Y,
                           wheel up|down,
                           key NAME, hold NAME, release NAME (left right up down
                           space enter ctrl esc f1 f5 shift+f5 f8 f9 f12 alt+enter
                           pageup pagedown backspace delete h, or pad
                           a|b|x|y|up|down|left|right), mclick X Y, menu ID, close,
                           answer ok|cancel, screenshot FILE.png, quit
  --run-ms N             end the run at this virtual time (default 600000)
  --screenshot FILE      write the back buffer as PNG when the run ends
  --screenshot-at MS:FILE  write it when the clock first reaches MS (repeatable)
  --screenshot-dir DIR   folder for the event file's screenshots (default: current
                         directory)
  --trace FILE           write the trace as JSON lines
  --audio-out FILE.wav   capture the sound as 44100 Hz 16-bit stereo
  --desktop WxH          the desktop size (default 1920x1080)
  --text-cells           beside each screenshot FILE.png write FILE.cells.txt, the
                         rectangles text was drawn into, one 'X Y W H' a line

keys:
  ADVANCE      read on, complete the page being typed, pick the lit item
               enter, space; pad_a, pad_y; left click
  MENU         open the system menu; leave it, the backlog and the slot screens
               esc; pad_b; right click
  FASTFORWARD  fast-forward while held, to the next choice
               ctrl; pad_x
  AUTO         auto-advance on or off (from the menu bar)
               -
  SCENESKIP    skip the scenes read before (from the menu bar)
               -
  BACKLOG      read the pages again
               pageup; wheel up
  HIDE         hide the message window until a click or a key
               delete, h; middle click
  BACK         go back to the previous page
               backspace
  QUICKSAVE    save to the quick save
               f5
  QUICKLOAD    load the quick save
               f9
  SCREENSHOT   write the picture to the screenshots folder
               f12
  FULLSCREEN   full screen or the window
               f1, alt+enter

environment:
  QV_SAVE_DIR=DIR        the save folder when --save-dir is not given
  QV_FONT=FILE           the font file when --font is not given
  QV_BLIT_PATH=NAME      draw on the plain, sse2, avx2 or avx512 path (default:
                         the fastest this processor has)
  XDG_DATA_HOME=DIR      where the default save folders are (default: ~/.local/share)

SIGINT, SIGTERM and SIGHUP close the game as its exit item does, without asking;
a second one ends the player at once.

exit status: 0 when the game ended or another copy already plays it, 1 when the
settings, the global save data or a headless output could not be written, 2 for a
bad command line, event file or a folder that is not a game, 3 when a headless run
has not ended a minute after --run-ms, 4 when no font with Japanese characters is
installed, 128 + N after signal N.
)");
#else
  // The fragments keep their line breaks and indents, so they also pin where the help wraps these
  // sentences.
  for (const char* part :
       {"(default:\n                         %APPDATA%\\qvplay\\<game folder name>\\, where",
        "Japanese Gothic face that GDI offers)", "APPDATA=DIR",
        "Closing its window asks as the exit item does; logging off or shutting Windows down\n"
        "closes the game as that item does, without asking. Started from a console, it prints\n"
        "this text, its version and a refused command line there,",
        "4 when no font with Japanese characters is\ninstalled.\n"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
  }
  // Words that belong to the other hosts' help, such as "~/" from its default data folder; one of
  // them here would mean that a passage was not switched by host.
  for (const char* other : {"XDG", "fontconfig", "SIGHUP", "SIGINT", "128 + N", "~/"}) {
    EXPECT_EQ(help.find(other), std::string::npos) << other << "\n" << help;
  }
#endif
}

}  // namespace
}  // namespace qv
