// Parsing qvplay's arguments and choosing the game directory.
#include "APP/CommandLine.h"

#include <filesystem>

#include "APP/UserPlaces.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/Utf8Path.h"

namespace qv {

namespace {

// Turns qvplay's arguments into one CommandLine and, separately, settles which folder holds the
// game. ParseCommandLine goes through the arguments once and stops at the first bad one with a
// message in error; it does not look at the game folder. FindGameDirectory does that, testing the
// named folder or else the current one and the demo folders through HoldsScripts, which ignores
// letter case. ParseSize takes sides from 1 to 65535, so 1920x1080 passes and 0x600 fails, and it
// sets neither result unless both are good.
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

// "0001:3" or "0001.vns:3": a script number (at most 9999) and a scene (0 to 255).
bool ParseStart(const std::string& s, StartPoint& out) {
  const size_t colon = s.find(':');
  if (colon == std::string::npos) return false;
  std::string file = s.substr(0, colon);
  // Only a lower-case .vns with something before it is cut off: 0001.vns becomes 0001, while a
  // bare .vns stays whole.
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".vns") == 0)
    file.resize(file.size() - 4);
  uint32_t script = 0;
  uint32_t scene = 0;
  if (!ParseDecimal(file, 9999, script) || !ParseDecimal(s.substr(colon + 1), 255, scene)) {
    return false;
  }
  // Set only when both numbers are good, so a failure leaves out as it was.
  out.script = static_cast<int32_t>(script);
  out.scene = static_cast<int32_t>(scene);
  return true;
}

// The entry of dir named name in any letter case (the name as given first) that is of the kind
// wanted, as the lookup finds the game's folders and archives.
bool FindIgnoringCase(const std::string& dir, const char* name, HostKind kind, std::string& path) {
  const std::string prefix = dir + "/";
  // The kind is tested along with the name, so a plain file called script is passed over when a
  // folder is wanted.
  const auto fits = [&](const char* entry) {
    return SameIgnoringCase(entry, name) && HostKindOf(prefix + entry) == kind;
  };
  // The given spelling is tried first and a hit saves the search through the folder. Otherwise
  // found takes the spelling on disk, which is what path needs where letter case matters.
  std::string found = name;
  if (HostKindOf(prefix + found) != kind && !FindDirectoryEntry(prefix, fits, found)) return false;
  path = prefix + found;
  return true;
}

// A "Script" folder or a "Script.pak" archive.
bool HoldsScripts(const std::string& dir) {
  // Filled by the search but not needed; only whether something was found counts.
  std::string path;
  return FindIgnoringCase(dir, "Script", HostKind::Directory, path) ||
         FindIgnoringCase(dir, "Script.pak", HostKind::Regular, path);
}

}  // namespace

const char* UsageText() {
  // Joined once, on the first call; being static, the string keeps the returned pointer valid
  // afterwards. The std::string around the first literal is what lets + join the pieces. The
  // kHostHelp parts have to bring their own line breaks where the text around them has none. An
  // option added to ParseCommandLine needs its line here as well.
  static const std::string text =
      std::string(
          "usage: qvplay [options] [GAME_DIR]\n"
          "Plays the game in GAME_DIR, a folder holding Script or Script.pak; without it, the\n"
          "current directory when it is a game, else the bundled demo game.\n"
          "\n"
          "options:\n"
          "  --help                 show this text\n"
          "  --version              show the version\n"
          "  --save-dir DIR         keep saves and System.ini in DIR (default:\n") +
      kHostHelp.saveFolder +
      "                         the game folder are copied on first use)\n"
      "  --font FILE            draw text with this font file (default: the installed\n" +
      kHostHelp.font +
      "  --start FILE:SCENE     start a new game at that scene of that script (0001:3 is\n"
      "                         scene 3 of 0001.vns), without the title; while a game runs,\n"
      "                         Shift+F5 reads its script again and restarts the scene\n"
      "  --headless             run without a window on a virtual clock\n"
      "headless options:\n"
      "  --events FILE          timed input, one 'MS ACTION [ARGS]' per line:\n"
      "                           move X Y, click X Y, press X Y, rclick X Y,\n"
      "                           wheel up|down,\n"
      "                           key NAME, hold NAME, release NAME (left right up down\n"
      "                           space enter ctrl esc f1 shift+f5 pageup pagedown, or\n"
      "                           pad a|b|x|y|up|down|left|right), menu ID, close,\n"
      "                           answer ok|cancel, screenshot FILE.png, quit\n"
      "  --run-ms N             end the run at this virtual time (default 600000)\n"
      "  --screenshot FILE      write the back buffer as PNG when the run ends\n"
      "  --screenshot-at MS:FILE  write it when the clock first reaches MS (repeatable)\n"
      "  --screenshot-dir DIR   folder for the event file's screenshots (default: current\n"
      "                         directory)\n"
      "  --trace FILE           write the trace as JSON lines\n"
      "  --audio-out FILE.wav   capture the sound as 44100 Hz 16-bit stereo\n"
      "  --desktop WxH          the desktop size (default 1920x1080)\n"
      "  --text-cells           beside each screenshot FILE.png write FILE.cells.txt, the\n"
      "                         rectangles text was drawn into, one 'X Y W H' a line\n"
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
  return text.c_str();
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // Clears what an earlier parse left. After a failure out holds whatever was read up to the bad
  // argument, so it is of use only when the result is true.
  out = CommandLine{};
  // Judged after the loop, because --headless may come later than the options that need it.
  // headlessOption keeps the last of them for the message.
  bool headlessOptionSeen = false;
  std::string headlessOption;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    // Splits at the first =, so the value may hold more of them: --font=a=b.ttf gives a=b.ttf. An
    // argument with a single dash is not split.
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      hasValue = true;
    }
    // Options without a value are dealt with before the value step below, so they never take up
    // the next argument.
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      continue;
    }
    if (arg == "--version") {
      out.version = true;
      continue;
    }
    if (arg == "--headless") {
      out.headless = true;
      continue;
    }
    if (arg == "--text-cells") {
      out.headlessRequest.textCells = true;
      headlessOptionSeen = true;
      headlessOption = arg;
      continue;
    }
    // A lone dash and an empty argument count as directories, not as options. An empty one leaves
    // gameDir empty, which FindGameDirectory treats as no name given.
    if (arg.empty() || arg[0] != '-' || arg == "-") {
      if (!out.gameDir.empty()) {
        error = "more than one game directory: '" + out.gameDir + "' and '" + arg + "'";
        return false;
      }
      out.gameDir = arg;
      continue;
    }
    struct Option {
      const char* name;
      bool headlessOnly;
    };
    // An option with a value needs an entry here and a branch in the chain below. With the entry
    // alone it would reach the last branch and be read as a --desktop size.
    static constexpr Option kOptions[] = {
        {"--save-dir", false},  {"--font", false},          {"--start", false},
        {"--events", true},     {"--screenshot-dir", true}, {"--trace", true},
        {"--audio-out", true},  {"--run-ms", true},         {"--desktop", true},
        {"--screenshot", true}, {"--screenshot-at", true}};
    const Option* option = nullptr;
    for (const Option& o : kOptions) {
      if (arg == o.name) option = &o;
    }
    if (option == nullptr) {
      error = "unknown option '" + arg + "'";
      return false;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      // Moving i on keeps the value from being read again as a game directory. It is taken even
      // when it begins with a dash.
      value = args[++i];
    }
    // Covers both --font= and an empty argument after --font.
    if (value.empty()) {
      error = arg + " needs a value";
      return false;
    }
    if (option->headlessOnly) {
      headlessOptionSeen = true;
      headlessOption = arg;
    }
    HeadlessRequest& h = out.headlessRequest;
    if (arg == "--save-dir") {
      out.saveDir = value;
    } else if (arg == "--font") {
      out.fontPath = value;
    } else if (arg == "--start") {
      StartPoint start;
      if (!ParseStart(value, start)) {
        error = "--start needs FILE:SCENE such as 0001:3, not '" + value + "'";
        return false;
      }
      out.start = start;
    } else if (arg == "--events") {
      out.eventsPath = value;
    } else if (arg == "--screenshot-dir") {
      h.screenshotDir = value;
    } else if (arg == "--trace") {
      h.tracePath = value;
    } else if (arg == "--audio-out") {
      h.audioPath = value;
    } else if (arg == "--run-ms") {
      uint32_t runMs = 0;
      if (!ParseDecimal(value, UINT32_MAX, runMs)) {
        error = "--run-ms needs a time in milliseconds, not '" + value + "'";
        return false;
      }
      h.runMs = runMs;
    } else if (arg == "--screenshot") {
      // Made absolute at once, against the folder qvplay was started in, so a later change of the
      // current directory cannot move the file.
      h.finalScreenshot = Utf8(std::filesystem::absolute(Utf8Path(value)));
    } else if (arg == "--screenshot-at") {
      // Split at the first colon, so the file name may hold others: 5000:a:b.png means a:b.png at
      // 5000 ms. A colon at the very end leaves no name and is refused.
      const size_t colon = value.find(':');
      TimedScreenshot shot;
      if (colon == std::string::npos || colon + 1 == value.size() ||
          !ParseDecimal(value.substr(0, colon), UINT32_MAX, shot.at)) {
        error = "--screenshot-at needs MS:FILE, not '" + value + "'";
        return false;
      }
      shot.file = Utf8(std::filesystem::absolute(Utf8Path(value.substr(colon + 1))));
      // Carries the name as typed, while file holds the absolute path.
      shot.text = "screenshot " + value.substr(colon + 1) + " (--screenshot-at)";
      // Kept in the order given, not sorted by time.
      h.screenshotsAt.push_back(std::move(shot));
    } else if (!ParseSize(value, h.desktopWidth, h.desktopHeight)) {
      error = "--desktop needs a size such as 1920x1080, not '" + value + "'";
      return false;
    }
  }
  // A headless option in a windowed run is an error and is not silently dropped, except beside
  // --help or --version.
  if (headlessOptionSeen && !out.headless && !out.help && !out.version) {
    error = headlessOption + " is only for --headless runs";
    return false;
  }
  return true;
}

// A named folder is final: if it does not fit, the call fails and neither the current directory
// nor a demo is tried, so a mistyped name cannot start another game. On failure out is left alone
// and error says why.
bool FindGameDirectory(const std::string& named, const std::vector<std::string>& demoDirs,
                       std::string& out, std::string& error) {
  if (!named.empty()) {
    if (HostKindOf(named) != HostKind::Directory) {
      error = "'" + named + "' is not a directory";
      return false;
    }
    if (!HoldsScripts(named)) {
      error = "'" + named + "' is not a game folder: it holds no Script folder or Script.pak";
      return false;
    }
    out = named;
    return true;
  }
  if (HoldsScripts(".")) {
    // Stays relative, so it is right only while the current directory does not change.
    out = ".";
    return true;
  }
  // The first folder that holds scripts wins, so the order of demoDirs matters. Empty names are
  // skipped because FindIgnoringCase would turn one into "/" and search the root of the file
  // system.
  for (const std::string& demo : demoDirs) {
    if (!demo.empty() && HoldsScripts(demo)) {
      out = demo;
      return true;
    }
  }
  error =
      "no game to play: name a GAME_DIR (the current directory holds no Script or Script.pak, "
      "and the demo game is neither installed nor built)";
  return false;
}

// Asks for one script by number, where HoldsScripts only asks whether there is a place for
// scripts. The archive is searched first and the folder after it, and a find in either is enough.
bool HoldsScript(const std::string& gameDir, int32_t number) {
  const QVString name = ScriptFileName(number);
  std::string path;
  ArchiveEntry entry;
  // An archive that lacks the script does not end the search; the folder may still hold it.
  if (FindIgnoringCase(gameDir, "Script.pak", HostKind::Regular, path) &&
      FindArchiveEntry(path.c_str(), name, entry)) {
    return true;
  }
  // The joined name is a string of its own, so handing over path again as the last argument does
  // not disturb it.
  return FindIgnoringCase(gameDir, "Script", HostKind::Directory, path) &&
         ResolveHostPath(QVString((path + "/").c_str()) + name, false, path);
}

}  // namespace qv
