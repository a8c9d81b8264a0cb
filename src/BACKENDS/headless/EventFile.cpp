// Parsing the headless runner's event file.
#include "BACKENDS/headless/EventFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/Utf8Path.h"

namespace qv {
namespace {

// Turns the text of an event file into a list of events in order of time. LoadEventFile reads the
// file, ParseEventFile cuts it into lines and words and takes off the time, and ParseEvent looks
// the action up in a syntax table and checks its arguments. The first bad line ends the parse. Its
// message grows on the way out: ParseEvent says what is wrong, ParseEventFile puts the line number
// before it and LoadEventFile the path.
std::string Lower(std::string s) {
  for (char& c : s) c = AsciiLower(c);
  return s;
}

// Window coordinates are signed 16-bit values.
bool ParseCoordinate(const std::string& s, int32_t& out) {
  // The sign is split off because the limit depends on it: -32768 is accepted, 32768 is not.
  const bool negative = !s.empty() && s[0] == '-';
  uint32_t magnitude = 0;
  if (!ParseDecimal(negative ? s.substr(1) : s, UINT32_MAX, magnitude)) return false;
  if (magnitude > (negative ? 32768u : 32767u)) return false;
  out = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
  return true;
}

// A relative name whose parts never climb out of the folder.
bool StaysInside(const std::string& name) {
  // A leading slash would make the path absolute, and a trailing one would leave no file name.
  if (name.empty() || name[0] == '/' || name.back() == '/') return false;
  std::istringstream parts(name);
  std::string part;
  while (std::getline(parts, part, '/')) {
    // Any part that is exactly ".." is refused, even in "a/../b", which would end up inside; a
    // name like "a..b" passes.
    if (part == "..") return false;
  }
  return true;
}

// One action of the file. The word must be in lower case, as it is compared with the lowered
// input, and count must agree with the arguments text, which is only shown to the user.
struct Syntax {
  const char* word;
  EventKind kind;
  const char* arguments;  // what follows the word, for messages
  size_t count;           // how many words follow
};

constexpr Syntax kSyntax[] = {
    {"move", EventKind::Move, "X Y", 2},
    {"click", EventKind::Click, "X Y", 2},
    {"press", EventKind::Press, "X Y", 2},
    {"rclick", EventKind::RightClick, "X Y", 2},
    {"mclick", EventKind::MiddleClick, "X Y", 2},
    {"wheel", EventKind::Wheel, "up|down", 1},
    {"key", EventKind::Key, "NAME", 1},
    {"hold", EventKind::Hold, "NAME", 1},
    {"release", EventKind::Release, "NAME", 1},
    {"menu", EventKind::Menu, "ID", 1},
    {"close", EventKind::Close, "", 0},
    {"answer", EventKind::Answer, "ok|cancel", 1},
    {"screenshot", EventKind::Screenshot, "FILE.png", 1},
    {"quit", EventKind::Quit, "", 0},
};

// Fills the event from the words after the time; returns an empty string or what is wrong.
std::string ParseEvent(const std::vector<std::string>& words, HeadlessEvent& event) {
  // Only the comparison uses the lowered word; the messages quote it as it was written.
  const std::string word = Lower(words[0]);
  const Syntax* syntax = nullptr;
  for (const Syntax& s : kSyntax) {
    if (word == s.word) syntax = &s;
  }
  if (syntax == nullptr) return "unknown event '" + words[0] + "'";
  event.kind = syntax->kind;
  const std::string usage = std::string("expected '") + syntax->word +
                            (syntax->arguments[0] != '\0' ? " " : "") + syntax->arguments + "'";
  const bool keyEvent = event.kind == EventKind::Key || event.kind == EventKind::Hold ||
                        event.kind == EventKind::Release;
  // The pad form has one word more than the table allows for, so it must be handled before the
  // count check. It sets event.pad and leaves event.key at its default, so a set pad has to take
  // precedence over the key. A lone "key pad" does not come here and fails below as an unknown
  // key.
  if (keyEvent && words.size() == 3 && Lower(words[1]) == "pad") {
    PadInput pad = PadInput::A;
    if (!PadInputFromName(words[2], pad)) {
      return "unknown pad input '" + words[2] + "' (a b x y up down left right)";
    }
    event.pad = pad;
    return "";
  }
  // The action itself is one of the words, hence the + 1. The cases below index words[1] and
  // words[2] relying on this check.
  if (words.size() != syntax->count + 1) return usage;
  switch (event.kind) {
    case EventKind::Move:
    case EventKind::Click:
    case EventKind::Press:
    case EventKind::RightClick:
    case EventKind::MiddleClick:
      if (!ParseCoordinate(words[1], event.x) || !ParseCoordinate(words[2], event.y)) {
        return usage + " with X and Y from -32768 to 32767";
      }
      return "";
    case EventKind::Wheel: {
      const std::string direction = Lower(words[1]);
      if (direction != "up" && direction != "down") return usage;
      event.value = direction == "up" ? 120 : -120;
      return "";
    }
    case EventKind::Key:
    case EventKind::Hold:
    case EventKind::Release:
      if (!KeyFromName(words[1], event.key)) {
        return "unknown key '" + words[1] +
               "' (Left Right Up Down Space Enter Ctrl Esc F1 F5 F9 F12 Alt+Enter Shift+F5 PageUp "
               "PageDown Backspace Delete H, or pad NAME)";
      }
      return "";
    case EventKind::Menu: {
      uint32_t id = 0;
      if (!ParseDecimal(words[1], 0xFFFF, id)) return usage + " with ID from 0 to 65535";
      event.value = static_cast<int32_t>(id);
      return "";
    }
    case EventKind::Answer: {
      const std::string answer = Lower(words[1]);
      if (answer != "ok" && answer != "cancel") return usage;
      event.value = answer == "ok" ? 1 : 0;
      return "";
    }
    case EventKind::Screenshot:
      if (!StaysInside(words[1])) {
        return "screenshot name '" + words[1] + "' must be a relative path inside the folder";
      }
      event.file = words[1];
      return "";
    case EventKind::Close:
    case EventKind::Quit: return "";
  }
  return usage;
}

}  // namespace

namespace {

// Looks a name up in a table of pairs whose texts must be in lower case; out is left alone when
// nothing matches.
template <typename T, size_t N>
bool FromName(const std::pair<const char*, T> (&names)[N], const std::string& name, T& out) {
  const std::string lower = Lower(name);
  for (const auto& [text, value] : names) {
    if (lower == text) {
      out = value;
      return true;
    }
  }
  return false;
}

}  // namespace

// Combinations such as "shift+f5" are single names without spaces, since the line is split into
// words at white space before it gets here.
bool KeyFromName(const std::string& name, Key& out) {
  static constexpr std::pair<const char*, Key> kNames[] = {
      {"left", Key::Left},     {"right", Key::Right},
      {"up", Key::Up},         {"down", Key::Down},
      {"space", Key::Space},   {"enter", Key::Enter},
      {"ctrl", Key::Ctrl},     {"esc", Key::Esc},
      {"f1", Key::F1},         {"shift+f5", Key::ShiftF5},
      {"f5", Key::F5},         {"f9", Key::F9},
      {"f12", Key::F12},       {"alt+enter", Key::AltEnter},
      {"pageup", Key::PageUp}, {"pagedown", Key::PageDown},
      {"f8", Key::F8},         {"backspace", Key::Backspace},
      {"delete", Key::Delete}, {"h", Key::H}};
  return FromName(kNames, name, out);
}

bool PadInputFromName(const std::string& name, PadInput& out) {
  static constexpr std::pair<const char*, PadInput> kNames[] = {
      {"a", PadInput::A},       {"b", PadInput::B},        {"x", PadInput::X},
      {"y", PadInput::Y},       {"up", PadInput::Up},      {"down", PadInput::Down},
      {"left", PadInput::Left}, {"right", PadInput::Right}};
  return FromName(kNames, name, out);
}

// On failure, out holds the events of the lines before the bad one, still in file order, because
// sorting comes last.
bool ParseEventFile(const std::string& text, std::vector<HeadlessEvent>& out, std::string& error) {
  out.clear();
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Without a '#', find returns npos and the whole line is kept. The cut is made before
    // splitting into words, so no argument can contain a '#'.
    line = line.substr(0, line.find('#'));
    std::istringstream tokens(line);
    std::vector<std::string> words;
    // Extraction skips all white space, including the carriage return that a CRLF line keeps at
    // its end.
    for (std::string w; tokens >> w;) words.push_back(w);
    if (words.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    HeadlessEvent event;
    event.line = number;
    // Besides giving a clear message, this makes sure an action is left for ParseEvent, which
    // reads words[0] unchecked, once the time is erased.
    if (words.size() < 2) {
      error = where + "expected 'MS ACTION [ARGS]'";
      return false;
    }
    if (!ParseDecimal(words[0], UINT32_MAX, event.at)) {
      error = where + "'" + words[0] + "' is not a time in milliseconds";
      return false;
    }
    words.erase(words.begin());
    if (const std::string problem = ParseEvent(words, event); !problem.empty()) {
      error = where + problem;
      return false;
    }
    // Joining the words again reduces any run of blanks to one space and leaves out the comment.
    for (const std::string& w : words) event.text += (event.text.empty() ? "" : " ") + w;
    out.push_back(std::move(event));
  }
  // Lines timed 500, 100 and 500 come out as the second, the first and the third; a plain sort
  // could exchange the two at 500.
  std::stable_sort(out.begin(), out.end(),
                   [](const HeadlessEvent& a, const HeadlessEvent& b) { return a.at < b.at; });
  return true;
}

bool LoadEventFile(const std::string& path, std::vector<HeadlessEvent>& out, std::string& error) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) {
    error = path + ": cannot read the event file";
    return false;
  }
  std::stringstream text;
  // An empty file inserts nothing and sets the fail state of text, but str() still returns an
  // empty string, so the load succeeds with no events.
  text << in.rdbuf();
  if (!ParseEventFile(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace qv
