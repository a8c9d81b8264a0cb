// qvtool check: the whole game folder checked for what the engine would pass over in silence.
#include <cstdio>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/HostFileSystem.h"
#include "Findings.h"
#include "GameCheck.h"
#include "SourceMap.h"
#include "Verb.h"

namespace qvtool {

// Turns the words after `qvtool check` into one CheckGame call, whose result becomes the verb's
// own. Run takes the arguments from left to right, gathers the folder and the source map, and
// tests the folder before it hands both on. Run and the verb's table entry need each other, Run
// for its error messages and the entry for Run's address, so the entry is declared here and
// defined at the end.
extern const Verb kCheckVerb;

namespace {

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  SourceMap sources;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--list-messages") {
      // Answers at once: no folder is needed and later arguments are not looked at, but a
      // --source-map before it has already been loaded.
      std::fputs(FindingsTable().c_str(), stdout);
      return 0;
    }
    if (args[i] == "--source-map") {
      // The step to the file name keeps the loop from taking it for a folder; {GAME, --source-map}
      // brings i to 2, the size, and is refused.
      if (++i == args.size()) return Misuse(kCheckVerb, "--source-map needs a file");
      std::string error;
      if (!sources.Load(args[i], error)) return Fail(kCheckVerb, error);
    } else if (args[i] != "--") {
      // An unknown option lands here too and is then counted as a folder.
      rest.push_back(args[i]);
    }
  }
  if (rest.size() != 1) return Misuse(kCheckVerb, "expected one game folder");
  if (qv::HostKindOf(rest[0]) != qv::HostKind::Directory) {
    return Fail(kCheckVerb, "'" + rest[0] + "' is not a folder");
  }
  return CheckGame(rest[0], sources);
}

}  // namespace

// Without extern a const at namespace scope would be private to this file.
extern const Verb kCheckVerb = {
    "check", "lint the scripts of a game folder and check its files, pages and pictures",
    "usage: qvtool check [--source-map MAP] GAME_DIR\n"
    "       qvtool check --list-messages\n\n"
    "Lints every script as `qvtool vns lint --declarations Script/set.vns` does, then looks\n"
    "up every file as the engine does (FOLDER.pak first, then the folder FOLDER) and prints\n"
    "one line per finding, WHERE: WHAT, WHERE being a script line such as\n"
    "Script/0000.vns:12, an archive or 'the engine':\n"
    "  - a script that is not Shift-JIS with CR LF line ends, and nothing else of it;\n"
    "  - the engine's own scripts, pictures and sounds missing or not loadable;\n"
    "  - archive entries the engine cannot read, and loose files an archive entry hides;\n"
    "  - pictures, rule images, music, effects, voices and scripts a script names that are\n"
    "    missing or not loadable;\n"
    "  - message pages, laid out across their blocks as the window lays them out, that do\n"
    "    not fit the window (a T: code counts as the longest text any script assigns),\n"
    "    choice items wider than their frame, and choice items and captions longer than a\n"
    "    save keeps;\n"
    "  - script changes to a script the folder lacks.\n"
    "With --source-map, a script is named by the source it was built from (MAP: lines\n"
    "BUILT<TAB>SOURCE, BUILT such as Script/0000.vns, the lines of both the same).\n"
    "Exits with 1 when there is any finding but lint's warnings. --list-messages prints every\n"
    "message of lint and check, with what it means and how to mend it, as a Markdown table.\n",
    Run};

}  // namespace qvtool
