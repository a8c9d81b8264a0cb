// Parsing qvplay's arguments and choosing the game directory.
#include "APP/CommandLine.h"

#include <algorithm>
#include <filesystem>

#include "APP/ShownValue.h"
#include "APP/UserPlaces.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "RUNTIME/PlayerActions.h"

namespace qv {

namespace {

// Turns the program's arguments into a CommandLine, then settles which folder to play and whether
// a script scene can start there. One constant table drives both sides: ParseCommandLine looks
// each option up in it and calls the row's apply function, and UsageText prints the same rows.
// Parsing judges only the form of the arguments. What the disk holds is left to FindGameDirectory
// and to CheckStartScene, which takes a folder already chosen. Where a function has an error
// parameter, only its return value tells failure, and after false its other results are not to be
// used.
constexpr uint32_t kLastScript = 9999;  // script numbers --start takes: four digits

// Splits at the first 'x': "1920x1080" gives 1920 and 1080. Each side may be at most 65535 and a
// zero side is refused. Both results are written only once both halves have passed, so a malformed
// size leaves them as they were.
bool ParseSize(const std::string& s, std::optional<int>& width, std::optional<int>& height) {
  const size_t x = s.find('x');
  uint32_t w = 0;
  uint32_t h = 0;
  if (x == std::string::npos || !ParseDecimal(s.substr(0, x), 65535, w) ||
      !ParseDecimal(s.substr(x + 1), 65535, h) || w == 0 || h == 0) {
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// "0001:3" or "0001.vns:3": a script number (at most 9999) and a scene (0 to 255). False with a
// message for a value of another form or a number out of its range.
bool ParseStart(const std::string& s, StartPoint& out, std::string& error) {
  // Set before any check so that the plain false returns below carry it; the range checks replace
  // it with a closer message. It stays set on success too.
  error = "--start needs FILE:SCENE such as 0001:3, not '" + ShownValue(s) + "'";
  const size_t colon = s.find(':');
  if (colon == std::string::npos) return false;
  std::string file = s.substr(0, colon);
  // Strips the ending only in this letter case and only when something stands before it:
  // "0001.vns" becomes "0001", while ".vns" alone is left whole.
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".vns") == 0)
    file.resize(file.size() - 4);
  const std::string sceneText = s.substr(colon + 1);
  uint32_t script = 0;
  uint32_t scene = 0;
  // Parsed with the widest limit, not the real one, so that a well-formed but too large number
  // such as 12345 gets past here and is reported as out of range instead of as a wrong form.
  if (!ParseDecimal(file, UINT32_MAX, script) || !ParseDecimal(sceneText, UINT32_MAX, scene)) {
    return false;
  }
  if (script > kLastScript) {
    error = "--start: the script number " + ShownValue(file) + " is out of range (0 to " +
            std::to_string(kLastScript) + ")";
    return false;
  }
  if (scene >= static_cast<uint32_t>(QVText::kSceneCount)) {
    error = "--start: the scene " + ShownValue(sceneText) + " is out of range (0 to " +
            std::to_string(QVText::kSceneCount - 1) + ")";
    return false;
  }
  out.script = static_cast<int32_t>(script);
  out.scene = static_cast<int32_t>(scene);
  return true;
}

// The entry of dir named name in any letter case (the name as given first) that is of the kind
// wanted, as the lookup finds the game's folders and archives.
bool FindIgnoringCase(const std::string& dir, const char* name, HostKind kind, std::string& path) {
  const std::string prefix = dir + "/";
  // The kind is tested along with the name, so a folder called "script.pak" is passed over and a
  // later entry of the right kind can still match.
  const auto fits = [&](const char* entry) {
    return SameIgnoringCase(entry, name) && HostKindOf(prefix + entry) == kind;
  };
  std::string found = name;
  // The directory is searched only when the exact spelling is missing or of the wrong kind. The
  // caller's path is changed only on success, and carries the spelling found on disk.
  if (HostKindOf(prefix + found) != kind && !FindDirectoryEntry(prefix, fits, found)) return false;
  path = prefix + found;
  return true;
}

// A "Script" folder or a "Script.pak" archive.
bool HoldsScripts(const std::string& dir) {
  std::string path;
  return FindIgnoringCase(dir, "Script", HostKind::Directory, path) ||
         FindIgnoringCase(dir, "Script.pak", HostKind::Regular, path);
}

// A value the option keeps as it stands.
template <auto CommandLine::*member>
bool Keep(const std::string& value, CommandLine& out, std::string&) {
  out.*member = value;
  return true;
}

// The same for a member of the nested HeadlessRequest. With the member as a template argument,
// each instantiation is a plain function that fits OptionRow::apply. When an option is repeated,
// the last value stands.
template <auto HeadlessRequest::*member>
bool KeepHeadless(const std::string& value, CommandLine& out, std::string&) {
  out.headlessRequest.*member = value;
  return true;
}

// Only ever sets the flag; ParseCommandLine clears it at its start by resetting the whole
// CommandLine.
template <bool CommandLine::*member>
bool Switch(const std::string&, CommandLine& out, std::string&) {
  out.*member = true;
  return true;
}

// Parses into a local first, so out.start holds a value only when the whole of it was valid.
bool SetStart(const std::string& value, CommandLine& out, std::string& error) {
  StartPoint start;
  if (!ParseStart(value, start, error)) return false;
  out.start = start;
  return true;
}

// The optional keeps a given 0 apart from an option that was not given, which leaves the default
// in force.
bool SetRunMs(const std::string& value, CommandLine& out, std::string& error) {
  uint32_t runMs = 0;
  if (!ParseDecimal(value, UINT32_MAX, runMs)) {
    error = "--run-ms needs a time in milliseconds, not '" + ShownValue(value) + "'";
    return false;
  }
  out.headlessRequest.runMs = runMs;
  return true;
}

// Made absolute against the working directory of this moment, so the file's place no longer
// depends on the directory current when the run ends.
bool SetFinalScreenshot(const std::string& value, CommandLine& out, std::string&) {
  out.headlessRequest.finalScreenshot = Utf8(std::filesystem::absolute(Utf8Path(value)));
  return true;
}

// Splits at the first colon only, so the file name may hold others: "1500:C:/a.png" means the time
// 1500 and the file "C:/a.png". Repeats are added in the order given, not sorted by time.
bool AddTimedScreenshot(const std::string& value, CommandLine& out, std::string& error) {
  const size_t colon = value.find(':');
  TimedScreenshot shot;
  // The second test refuses "1500:", where the colon is the last character and no file name
  // follows.
  if (colon == std::string::npos || colon + 1 == value.size() ||
      !ParseDecimal(value.substr(0, colon), UINT32_MAX, shot.at)) {
    error = "--screenshot-at needs MS:FILE, not '" + ShownValue(value) + "'";
    return false;
  }
  shot.file = Utf8(std::filesystem::absolute(Utf8Path(value.substr(colon + 1))));
  // Keeps the name as the player typed it, since the absolute path in shot.file would not match
  // the option in a message.
  shot.text = "screenshot " + value.substr(colon + 1) + " (--screenshot-at)";
  out.headlessRequest.screenshotsAt.push_back(std::move(shot));
  return true;
}

// ParseSize fills both sides or neither, so a desktop width is never stored without its height.
bool SetDesktop(const std::string& value, CommandLine& out, std::string& error) {
  HeadlessRequest& h = out.headlessRequest;
  if (!ParseSize(value, h.desktopWidth, h.desktopHeight)) {
    error = "--desktop needs a size such as 1920x1080, not '" + ShownValue(value) + "'";
    return false;
  }
  return true;
}

bool SetTextCells(const std::string&, CommandLine& out, std::string&) {
  out.headlessRequest.textCells = true;
  return true;
}

// Order matters: the headless rows must stay together at the end, because UsageText prints their
// heading once, before the first of them, and an ordinary row placed later would be listed under
// it. Help texts carry no final '\n', as AppendHelpLines ends each line itself and would turn one
// into an extra line of blanks.
constexpr OptionRow kOptions[] = {
    {"--help", "-h", nullptr, false, "show this text", nullptr, nullptr,
     Switch<&CommandLine::help>},
    {"--version", nullptr, nullptr, false, "show the version", nullptr, nullptr,
     Switch<&CommandLine::version>},
    {"--save-dir", nullptr, "DIR", false,
     "keep saves and System.ini in DIR (default:", &HostHelp::saveFolder,
     "the game folder are copied on first use)", Keep<&CommandLine::saveDir>},
    {"--font", nullptr, "FILE", false, "draw text with this font file (default: the installed",
     &HostHelp::font, nullptr, Keep<&CommandLine::fontPath>},
    {"--translation", nullptr, "FILE", false,
     "show the game in the translation of this gettext catalogue\n"
     "(.po or .mo); without it, the setting TRANSLATION=LANG of\n"
     "System.ini picks Translation/LANG.po of the game or data folder",
     nullptr, nullptr, Keep<&CommandLine::translationPath>},
    {"--text-out", nullptr, "FILE", false,
     "write each page's text as it completes, and each choice, as\n"
     "one JSON object a line (a FIFO works)",
     nullptr, nullptr, Keep<&CommandLine::textOutPath>},
    {"--start", nullptr, "FILE:SCENE", false,
     "start a new game at that scene of that script (0001:3 is\n"
     "scene 3 of 0001.vns), without the title; while a game runs,\n"
     "Shift+F5 reads its script again and restarts the scene",
     nullptr, nullptr, SetStart},
    {"--dev", nullptr, nullptr, false,
     "for authors (also [QV] DEV=1 in System.ini): tells on stderr\n"
     "and in the trace what the engine passes over, F8 shows the\n"
     "script, scene, page and variables, and Shift+F5 comes back\n"
     "to the page it was on",
     nullptr, nullptr, Switch<&CommandLine::dev>},
    {"--headless", nullptr, nullptr, false, "run without a window on a virtual clock", nullptr,
     nullptr, Switch<&CommandLine::headless>},
    {"--events", nullptr, "FILE", true,
     "timed input, one 'MS ACTION [ARGS]' per line:\n"
     "  move X Y, click X Y, press X Y, rclick X Y,\n"
     "  wheel up|down,\n"
     "  key NAME, hold NAME, release NAME (left right up down\n"
     "  space enter ctrl esc f1 f5 shift+f5 f8 f9 f12 alt+enter\n"
     "  pageup pagedown backspace delete h, or pad\n"
     "  a|b|x|y|up|down|left|right), mclick X Y, menu ID, close,\n"
     "  answer ok|cancel, screenshot FILE.png, quit",
     nullptr, nullptr, Keep<&CommandLine::eventsPath>},
    {"--run-ms", nullptr, "N", true, "end the run at this virtual time (default 600000)", nullptr,
     nullptr, SetRunMs},
    {"--screenshot", nullptr, "FILE", true, "write the back buffer as PNG when the run ends",
     nullptr, nullptr, SetFinalScreenshot},
    {"--screenshot-at", nullptr, "MS:FILE", true,
     "write it when the clock first reaches MS (repeatable)", nullptr, nullptr, AddTimedScreenshot},
    {"--screenshot-dir", nullptr, "DIR", true,
     "folder for the event file's screenshots (default: current\n"
     "directory)",
     nullptr, nullptr, KeepHeadless<&HeadlessRequest::screenshotDir>},
    {"--trace", nullptr, "FILE", true, "write the trace as JSON lines", nullptr, nullptr,
     KeepHeadless<&HeadlessRequest::tracePath>},
    {"--audio-out", nullptr, "FILE.wav", true, "capture the sound as 44100 Hz 16-bit stereo",
     nullptr, nullptr, KeepHeadless<&HeadlessRequest::audioPath>},
    {"--desktop", nullptr, "WxH", true, "the desktop size (default 1920x1080)", nullptr, nullptr,
     SetDesktop},
    {"--text-cells", nullptr, nullptr, true,
     "beside each screenshot FILE.png write FILE.cells.txt, the\n"
     "rectangles text was drawn into, one 'X Y W H' a line",
     nullptr, nullptr, SetTextCells},
};

// The column the help of every option starts at.
constexpr size_t kHelpColumn = 25;

// Lines separated by '\n', the first from where out stands, the rest from the help column.
void AppendHelpLines(std::string& out, const char* lines, bool first) {
  const std::string text = lines;
  // The loop runs while start equals the size as well, so an empty text still yields one line. For
  // "ab\ncd" the lines are 0 to 2 and 3 to 5; then start is 6, past the size of 5, and the loop
  // ends.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (!first) out.append(kHelpColumn, ' ');
    first = false;
    out.append(text, start, end - start).append("\n");
    start = end + 1;
  }
}

void AppendOption(std::string& out, const OptionRow& row) {
  std::string head = std::string("  ") + row.word;
  if (row.argument != nullptr) head += std::string(" ") + row.argument;
  out += head;
  // Pads to the help column but leaves at least two spaces. "  --start FILE:SCENE" is 20 long and
  // gets 5; "  --screenshot-at MS:FILE" is 25 long and gets 2, so its help begins slightly to the
  // right. The inner min keeps the unsigned subtraction from wrapping when the head is longer than
  // the column.
  out.append(std::max<size_t>(kHelpColumn - std::min(head.size(), kHelpColumn), 2), ' ');
  AppendHelpLines(out, row.help, true);
  // Appended as it stands, without indent or line end, so the host's text has to bring its own.
  if (row.hostHelp != nullptr) out += kHostHelp.*row.hostHelp;
  if (row.helpAfterHost != nullptr) AppendHelpLines(out, row.helpAfterHost, false);
}

// Only a whole word matches, not a shortened one. The alias is tested for null first because a
// string must not be compared with a null pointer. The row returned lives in the constant table,
// so the pointer stays valid.
const OptionRow* FindOption(const std::string& word) {
  for (const OptionRow& row : kOptions) {
    if (word == row.word || (row.alias != nullptr && word == row.alias)) return &row;
  }
  return nullptr;
}

}  // namespace

std::span<const OptionRow> CommandLineOptions() { return kOptions; }

const char* UsageText() {
  // Built on the first call and kept, so the pointer returned stays valid for later calls and
  // callers must not free it.
  static const std::string text = [] {
    std::string out =
        "usage: qvplay [options] [GAME_DIR]\n"
        "Plays the game in GAME_DIR, a folder holding Script or Script.pak; without it, the\n"
        "current directory when it is a game, else the player's own folder when it is one,\n"
        "else the bundled demo game.\n"
        "\n"
        "options:\n";
    bool headlessListed = false;
    for (const OptionRow& row : kOptions) {
      // The flag stays true once set, which gives one heading however many headless rows follow.
      if (row.headlessOnly && !headlessListed) out += "headless options:\n";
      headlessListed = headlessListed || row.headlessOnly;
      AppendOption(out, row);
    }
    return out +
           "\n"
           "keys:\n" +
           KeyListText() +
           "\n"
           "environment:\n"
           "  QV_SAVE_DIR=DIR        the save folder when --save-dir is not given\n"
           "  QV_FONT=FILE           the font file when --font is not given\n"
           "  QV_BLIT_PATH=NAME      draw on the plain, sse2, avx2 or avx512 path (default:\n"
           "                         the fastest this processor has)\n" +
           kHostHelp.environment + "\n" + kHostHelp.stopping +
           "\n"
           "exit status: 0 when the game ended or another copy already plays it, 1 when the\n"
           "settings, the global save data or a headless output could not be written, 2 for a\n"
           "bad command line, event file or a folder that is not a game, 3 when a headless run\n"
           "has not ended a minute after --run-ms, 4 when no font with Japanese characters is\n"
           "installed" +
           kHostHelp.exitAfterStop;
  }();
  return text.c_str();
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // Starts from the defaults, so nothing from an earlier call survives, flags and lists included.
  out = CommandLine{};
  std::string headlessOption;  // the last headless option given
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    // Only words starting with "--" are split, so a folder named "a=b" stays whole. The cut is at
    // the first '=', so "--font=a=b" gives the value "a=b"; the value must be taken before arg is
    // shortened.
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      hasValue = true;
    }
    const OptionRow* option = FindOption(arg);
    // Whatever does not start with '-' is the game directory, and so is a lone "-". A folder whose
    // name starts with a dash can be given as "./-name". An empty argument leaves gameDir empty,
    // which counts as none named.
    if (option == nullptr && (arg.empty() || arg[0] != '-' || arg == "-")) {
      if (!out.gameDir.empty()) {
        error = "more than one game directory: '" + ShownValue(out.gameDir) + "' and '" +
                ShownValue(arg) + "'";
        return false;
      }
      out.gameDir = arg;
      continue;
    }
    if (option == nullptr) {
      error = "unknown option '" + ShownValue(arg) + "'";
      return false;
    }
    if (option->argument == nullptr) {
      value.clear();  // a switch takes no value, whatever follows its '='
    } else {
      if (!hasValue) {
        if (i + 1 >= args.size()) {
          error = arg + " needs a value";
          return false;
        }
        // Moves i past the value so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, even with a leading dash.
        value = args[++i];
      }
      // Catches both "--font=" and a separate empty argument, so the apply functions of options
      // with an argument can count on a value that is not empty.
      if (value.empty()) {
        error = arg + " needs a value";
        return false;
      }
    }
    if (option->headlessOnly) headlessOption = arg;
    if (!option->apply(value, out, error)) return false;
  }
  // Checked after the loop because --headless may come after the options that need it. Help and
  // version requests are let through, but an unknown or malformed option has already failed above
  // even beside --help.
  if (!headlessOption.empty() && !out.headless && !out.help && !out.version) {
    error = headlessOption + " is only for --headless runs";
    return false;
  }
  return true;
}

bool FindGameDirectory(const std::string& named, const std::vector<std::string>& fallbacks,
                       std::string& out, std::string& error) {
  // A named folder is taken or refused, with no fallback, so a mistyped name gives an error
  // instead of starting some other game.
  if (!named.empty()) {
    if (HostKindOf(named) != HostKind::Directory) {
      error = "'" + ShownValue(named) + "' is not a directory";
      return false;
    }
    if (!HoldsScripts(named)) {
      error = "'" + ShownValue(named) +
              "' is not a game folder: it holds no Script folder or Script.pak";
      return false;
    }
    out = named;
    return true;
  }
  if (HoldsScripts(".")) {
    out = ".";
    return true;
  }
  for (const std::string& dir : fallbacks) {
    // An empty entry has to be skipped: FindIgnoringCase would add "/" to it and search the root
    // directory.
    if (!dir.empty() && HoldsScripts(dir)) {
      out = dir;
      return true;
    }
  }
  error =
      "no game to play: name a GAME_DIR (neither the current directory nor the player's own "
      "folder holds Script or Script.pak, and the demo game is neither installed nor built)";
  return false;
}

namespace {

// Whether the engine will find the script: the entry of Script.pak, else the file in the folder
// Script (either in any letter case); when source is given, also whether it loads from there.
bool LoadScriptSource(const std::string& gameDir, int32_t number, QVMemoryStream* source) {
  const QVString name = ScriptFileName(number);
  std::string path;
  ArchiveEntry entry;
  if (FindIgnoringCase(gameDir, "Script.pak", HostKind::Regular, path) &&
      FindArchiveEntry(path.c_str(), name, entry)) {
    // Once the archive has the entry, the folder is not tried, even when loading fails. An archive
    // lacking the entry does fall through to the folder below.
    return source == nullptr || source->LoadArchiveEntry(QVString(path.c_str()), name);
  }
  // Reuses path: first it receives the Script folder as spelled on disk, then the resolved file,
  // which LoadFile opens. The false returns cover a missing folder as well as a missing file.
  if (!FindIgnoringCase(gameDir, "Script", HostKind::Directory, path) ||
      !ResolveHostPath(QVString((path + "/").c_str()) + name, false, path)) {
    return false;
  }
  return source == nullptr || source->LoadFile(QVString(path.c_str()));
}

}  // namespace

// With no stream to fill, the search stops at finding the script and does not load its contents.
bool HoldsScript(const std::string& gameDir, int32_t number) {
  return LoadScriptSource(gameDir, number, nullptr);
}

bool CheckStartScene(const std::string& gameDir, const StartPoint& start, std::string& error) {
  const std::string file = ScriptFileName(start.script).CStr();
  // Tested before compiling so that a missing script gets its own message; otherwise it would look
  // like a script that defines no scenes.
  if (!HoldsScript(gameDir, start.script)) {
    error = "--start: " + file + " is neither in Script.pak nor in Script of " + gameDir;
    return false;
  }
  // An empty script or one that cannot be read compiles to nothing, and defines no scene.
  QVMemoryStream source;
  (void)LoadScriptSource(gameDir, start.script, &source);
  QVText text;
  text.Compile(source);
  // Scene 0 is the script's top when no record defines it.
  if (start.scene == 0 || text.DefinesScene(start.scene)) return true;
  std::string defined;
  for (int32_t n = 0; n < QVText::kSceneCount; ++n) {
    // Puts the separator before every number but the first: scenes 1 and 4 give "1, 4". An empty
    // list afterwards means no scene is defined, which selects the other wording below.
    if (text.DefinesScene(n)) defined += (defined.empty() ? "" : ", ") + std::to_string(n);
  }
  error = "--start: " + file + " defines no scene " + std::to_string(start.scene) +
          (defined.empty() ? "; it defines none, so only scene 0 (its top) can start"
                           : "; it defines " + defined);
  return false;
}

}  // namespace qv
