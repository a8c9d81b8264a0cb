// qvtool check: the whole game folder checked for what the engine would pass over in silence.
#include <string>
#include <vector>

#include "CLASS/SYSTEM/HostFileSystem.h"
#include "GameCheck.h"
#include "Verb.h"

namespace qvtool {

// Joins the check command to the game checker: Run reduces the arguments to one folder and returns
// CheckGame's 0 or 1. The verb is declared ahead because Run names it in its error messages, while
// its definition at the end holds Run.
extern const Verb kCheckVerb;

namespace {

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    // A "--" is dropped wherever it stands, so "-- game" and "game" both leave one argument.
    if (a != "--") rest.push_back(a);
  }
  if (rest.size() != 1) return Misuse(kCheckVerb, "expected one game folder");
  // CheckGame's own folder listings swallow errors, so a wrong path would come out as a list of
  // missing files instead of this one message.
  if (qv::HostKindOf(rest[0]) != qv::HostKind::Directory) {
    return Fail(kCheckVerb, "'" + rest[0] + "' is not a folder");
  }
  return CheckGame(rest[0]);
}

}  // namespace

extern const Verb kCheckVerb = {
    "check", "check a game folder for files, messages and scenes the engine would pass over",
    "usage: qvtool check GAME_DIR\n\n"
    "Looks up every file as the engine does (FOLDER.pak first, then the folder FOLDER) and\n"
    "prints one line per finding, WHERE: WHAT, WHERE being a script line such as\n"
    "Script/0000.vns:12, an archive or 'the engine':\n"
    "  - the engine's own scripts, pictures and sounds missing or not loadable;\n"
    "  - archive entries the engine cannot read, and loose files an archive entry hides;\n"
    "  - pictures, rule images, music, effects, voices and scripts a script names that are\n"
    "    missing or not loadable;\n"
    "  - messages that do not fit the window (a T: code counts as the longest text any\n"
    "    script assigns), choice items wider than their frame, and choice items and\n"
    "    captions longer than a save keeps;\n"
    "  - scenes that jumps, choices and script changes name but no [場面番号] defines.\n"
    "Exits with 1 when there is any finding.\n",
    Run};

}  // namespace qvtool
