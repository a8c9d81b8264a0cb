// The event file's syntax: every event word, its arguments, comments, order and errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BACKENDS/headless/EventFile.h"
#include "RUNTIME/PlayerActions.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Feeds event file text to ParseEventFile, and files on disk to LoadEventFile, and compares the
// HeadlessEvent list or the error text with tables. A good line becomes one event holding its
// time, kind, arguments, own text and 1-based line number; a bad one makes the call return false
// with a message. KeyFromName and PadInputFromName are also tried alone on the names in the action
// table. The tests share no state, so they can run in any order.
TEST(EventFile, ParsesEveryEvent) {
  const struct {
    const char* line;
    EventKind kind;
    int32_t x, y, value;
    Key key;
    const char* file;
  } cases[] = {
      {"5 move 10 -20", EventKind::Move, 10, -20, 0, Key::Left, ""},
      {"5 click 639 479", EventKind::Click, 639, 479, 0, Key::Left, ""},
      {"5 press 3 4", EventKind::Press, 3, 4, 0, Key::Left, ""},
      {"5 rclick -32768 32767", EventKind::RightClick, -32768, 32767, 0, Key::Left, ""},
      {"5 mclick 7 8", EventKind::MiddleClick, 7, 8, 0, Key::Left, ""},
      {"5 wheel up", EventKind::Wheel, 0, 0, 120, Key::Left, ""},
      {"5 wheel DOWN", EventKind::Wheel, 0, 0, -120, Key::Left, ""},
      {"5 key Enter", EventKind::Key, 0, 0, 0, Key::Enter, ""},
      {"5 key f1", EventKind::Key, 0, 0, 0, Key::F1, ""},
      {"5 key Shift+F5", EventKind::Key, 0, 0, 0, Key::ShiftF5, ""},
      {"5 key f5", EventKind::Key, 0, 0, 0, Key::F5, ""},
      {"5 key F9", EventKind::Key, 0, 0, 0, Key::F9, ""},
      {"5 key f12", EventKind::Key, 0, 0, 0, Key::F12, ""},
      {"5 key Alt+Enter", EventKind::Key, 0, 0, 0, Key::AltEnter, ""},
      {"5 key PageUp", EventKind::Key, 0, 0, 0, Key::PageUp, ""},
      {"5 key BackSpace", EventKind::Key, 0, 0, 0, Key::Backspace, ""},
      {"5 hold pagedown", EventKind::Hold, 0, 0, 0, Key::PageDown, ""},
      {"5 hold Ctrl", EventKind::Hold, 0, 0, 0, Key::Ctrl, ""},
      {"5 release ESC", EventKind::Release, 0, 0, 0, Key::Esc, ""},
      {"5 key Delete", EventKind::Key, 0, 0, 0, Key::Delete, ""},
      {"5 key h", EventKind::Key, 0, 0, 0, Key::H, ""},
      {"5 menu 119", EventKind::Menu, 0, 0, 119, Key::Left, ""},
      {"5 close", EventKind::Close, 0, 0, 0, Key::Left, ""},
      {"5 answer cancel", EventKind::Answer, 0, 0, 0, Key::Left, ""},
      {"5 answer ok", EventKind::Answer, 0, 0, 1, Key::Left, ""},
      {"5 screenshot sub/a.png", EventKind::Screenshot, 0, 0, 0, Key::Left, "sub/a.png"},
      {"5 quit", EventKind::Quit, 0, 0, 0, Key::Left, ""},
      {"  5   quit   # trailing comment", EventKind::Quit, 0, 0, 0, Key::Left, ""},
  };
  // Each row is parsed as a whole file of one line, which is why the event count must be 1 and the
  // line number 1 every time.
  for (const auto& c : cases) {
    std::vector<HeadlessEvent> events;
    std::string error;
    // ASSERT rather than EXPECT here and for the size: events[0] below would read past the end of
    // an empty vector.
    ASSERT_TRUE(ParseEventFile(c.line, events, error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u) << c.line;
    const HeadlessEvent& e = events[0];
    EXPECT_EQ(e.at, 5u) << c.line;
    EXPECT_EQ(e.kind, c.kind) << c.line;
    EXPECT_EQ(e.x, c.x) << c.line;
    EXPECT_EQ(e.y, c.y) << c.line;
    EXPECT_EQ(e.value, c.value) << c.line;
    // Rows of other kinds carry Key::Left only to fill the column, so the key is compared just for
    // the three kinds that name one.
    if (c.kind == EventKind::Key || c.kind == EventKind::Hold || c.kind == EventKind::Release) {
      EXPECT_EQ(e.key, c.key) << c.line;
    }
    EXPECT_EQ(e.file, c.file) << c.line;
    EXPECT_EQ(e.line, 1) << c.line;
  }
}

// The key lists name the actions' keys as the event file does: each one can be pressed in a run.
TEST(EventFile, EveryKeyAndPadButtonOfTheActionTableIsAnEventName) {
  // Splits a comma-separated list into names. An empty list gives no names, so an action without
  // keys or without pad inputs passes its loop untested.
  const auto names = [](const std::string& list) {
    std::vector<std::string> out;
    for (size_t from = 0; from < list.size();) {
      // find gives npos after the last name, and the cap turns that into the list's size. With
      // "ab,c" comma is 2, then 4, and from becomes 5, which ends the loop. Without the cap npos +
      // 1 would wrap to 0 and the loop would start over for ever.
      const size_t comma = std::min(list.find(',', from), list.size());
      out.push_back(list.substr(from, comma - from));
      from = comma + 1;
    }
    return out;
  };
  for (const PlayerActionRow& action : PlayerActions()) {
    for (const std::string& name : names(action.keys)) {
      // Count is only a starting value for the output argument; the test looks at the return
      // value, not at which key came back.
      Key key = Key::Count;
      EXPECT_TRUE(KeyFromName(name, key)) << action.name << ": " << name;
    }
    for (const std::string& name : names(action.pad)) {
      PadInput pad = PadInput::A;
      // The action table writes pad inputs as pad_a where the event file writes "pad a", so the
      // prefix is checked and then cut off. It has to be an ASSERT: substr(4) throws on a name
      // shorter than four characters.
      ASSERT_EQ(name.rfind("pad_", 0), 0u) << action.name << ": " << name;
      EXPECT_TRUE(PadInputFromName(name.substr(4), pad)) << action.name << ": " << name;
    }
  }
}

// The word "pad" after key, hold or release selects a pad input instead of a key, in any letter
// case.
TEST(EventFile, NamesThePadsButtonsAndDirections) {
  const struct {
    const char* line;
    EventKind kind;
    PadInput pad;
  } cases[] = {
      {"5 key pad a", EventKind::Key, PadInput::A},
      {"5 key pad B", EventKind::Key, PadInput::B},
      {"5 hold PAD x", EventKind::Hold, PadInput::X},
      {"5 release pad y", EventKind::Release, PadInput::Y},
      {"5 hold pad up", EventKind::Hold, PadInput::Up},
      {"5 hold pad Down", EventKind::Hold, PadInput::Down},
      {"5 key pad left", EventKind::Key, PadInput::Left},
      {"5 key pad right", EventKind::Key, PadInput::Right},
  };
  for (const auto& c : cases) {
    std::vector<HeadlessEvent> events;
    std::string error;
    ASSERT_TRUE(ParseEventFile(c.line, events, error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u) << c.line;
    EXPECT_EQ(events[0].kind, c.kind) << c.line;
    // The optional must hold a value before the next line dereferences it.
    ASSERT_TRUE(events[0].pad.has_value()) << c.line;
    EXPECT_EQ(*events[0].pad, c.pad) << c.line;
  }
  std::vector<HeadlessEvent> events;
  std::string error;
  // "up" names both a key and a pad direction; without the word "pad" it has to stay a key and
  // leave the optional empty.
  ASSERT_TRUE(ParseEventFile("5 key up", events, error)) << error;
  EXPECT_FALSE(events[0].pad.has_value()) << "a key is no pad input";
}

TEST(EventFile, OrdersByTimeKeepingTheFileOrderOfEqualTimes) {
  const std::string text =
      "# a comment line\n"
      "\n"
      "30 key Space\r\n"
      "10 close\n"
      "30 quit\n"
      "10 answer cancel\n"
      "4294967295 move 1 2\n";
  std::vector<HeadlessEvent> events;
  std::string error;
  ASSERT_TRUE(ParseEventFile(text, events, error)) << error;
  const struct {
    uint32_t at;
    int line;
    const char* text;
  } expected[] = {{10, 4, "close"},
                  {10, 6, "answer cancel"},
                  {30, 3, "key Space"},
                  {30, 5, "quit"},
                  {4294967295u, 7, "move 1 2"}};
  // The loop below indexes expected by the event count, so the counts must agree first.
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].at, expected[i].at) << i;
    EXPECT_EQ(events[i].line, expected[i].line) << i;
    EXPECT_EQ(events[i].text, expected[i].text) << i;
  }
}

// The times and numbers lie just outside their ranges: 4294967296 is one more than a uint32_t
// holds, and 32768 one more than an int16_t. The path a/../../x.png starts inside the folder, but
// its second ".." climbs out of it.
TEST(EventFile, RefusesMalformedLinesNamingTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"click 1 2", "line 1: 'click' is not a time"},
      {"5", "line 1: expected 'MS ACTION [ARGS]'"},
      {"-5 quit", "'-5' is not a time"},
      {"4294967296 quit", "is not a time"},
      {"1x quit", "is not a time"},
      {"\n5 jump", "line 2: unknown event 'jump'"},
      {"5 click 1", "expected 'click X Y'"},
      {"5 click 1 2 3", "expected 'click X Y'"},
      {"5 move 1 32768", "from -32768 to 32767"},
      {"5 move a 2", "from -32768 to 32767"},
      {"5 wheel left", "expected 'wheel up|down'"},
      {"5 key Tab", "unknown key 'Tab'"},
      {"5 key pad", "unknown key 'pad'"},
      {"5 key pad z", "unknown pad input 'z' (a b x y up down left right)"},
      {"5 hold pad a b", "expected 'hold NAME'"},
      {"5 menu pad a", "expected 'menu ID'"},
      {"5 hold", "expected 'hold NAME'"},
      {"5 menu 70000", "ID from 0 to 65535"},
      {"5 answer maybe", "expected 'answer ok|cancel'"},
      {"5 close now", "expected 'close'"},
      {"5 screenshot", "expected 'screenshot FILE.png'"},
      {"5 screenshot /tmp/x.png", "must be a relative path inside the folder"},
      {"5 screenshot ../x.png", "must be a relative path inside the folder"},
      {"5 screenshot a/../../x.png", "must be a relative path inside the folder"},
      {"5 screenshot dir/", "must be a relative path inside the folder"},
  };
  for (const auto& c : cases) {
    std::vector<HeadlessEvent> events;
    std::string error;
    EXPECT_FALSE(ParseEventFile(c.text, events, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
}

// Covers both ways loading fails: a file that can't be read, and one whose text is malformed. In
// the second case the parser's own message, line number included, follows the file name.
TEST(EventFile, LoadingNamesTheFile) {
  qvtest::TempDir dir;
  std::vector<HeadlessEvent> events;
  std::string error;
  EXPECT_FALSE(LoadEventFile((dir / "none.txt").string(), events, error));
  EXPECT_NE(error.find("none.txt: cannot read the event file"), std::string::npos) << error;
  qvtest::WriteFile(dir / "bad.txt", "1 quit\n2 fly\n");
  EXPECT_FALSE(LoadEventFile((dir / "bad.txt").string(), events, error));
  EXPECT_NE(error.find("bad.txt: line 2: unknown event 'fly'"), std::string::npos) << error;
  qvtest::WriteFile(dir / "good.txt", "1 quit\n");
  ASSERT_TRUE(LoadEventFile((dir / "good.txt").string(), events, error)) << error;
  // The same vector went through both failed loads, so a count of 1 also shows that the valid
  // first line of bad.txt left nothing behind.
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace qv
