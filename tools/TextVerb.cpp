// qvtool text: a game's texts extracted as a gettext template, and a translation checked.
#include <string>
#include <vector>

#include "CLASS/MESSAGE/ReadableText.h"
#include "CLASS/SYSTEM/HostFileSystem.h"
#include "GameSession.h"
#include "GameTexts.h"
#include "PoWriter.h"
#include "TextCheck.h"
#include "ToolFiles.h"
#include "Verb.h"

namespace qvtool {

// Runs the two text commands. Run picks the command from the first argument, checks the rest and
// that the game folder is a folder, then calls Extract or CheckTranslation. Extract gathers the
// whole template in memory and writes it in one go at the end. Wrong arguments end in Misuse and
// its code 2, failures in Fail and its code 1.
extern const Verb kTextVerb;

namespace {

// kTextVerb holds a pointer to Run, and Run needs kTextVerb for its messages; the declaration
// above breaks that circle.
const Verb& V() { return kTextVerb; }

// The game folder's own name, for the template's header.
std::string FolderName(std::string dir) {
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  // Trailing separators are gone by now, so games/demo/ gives demo. A lone slash is kept by the
  // loop and gives an empty name.
  const size_t slash = dir.find_last_of("/\\");
  return slash == std::string::npos ? dir : dir.substr(slash + 1);
}

int Extract(const std::string& dir, const std::string& out) {
  std::string unreadable;
  std::string pot = PoHeader(FolderName(dir));
  {
    // The block ends the session before the template is written.
    const GameSession session(dir);
    const auto scripts =
        LoadGameScripts(dir, ArchiveNames(dir, "Script"),
                        [&](const std::string& where) { unreadable += " " + where; });
    // Tested after loading, so that one message names every script reported unreadable. Nothing
    // has been written by then, so no partial template is left.
    if (!unreadable.empty()) return Fail(V(), "cannot read" + unreadable);
    for (const GameText& t : CollectGameTexts(scripts)) {
      // The blank line parts the entry from the one before it. The id must stay in the
      // ReadableText form, because the check builds its lookup keys the same way.
      pot += "\n" +
             PoEntryText(PoEntry{{t.note}, t.where, t.context, qv::ReadableText(t.original), ""});
    }
  }
  std::string error;
  if (!WriteWholeFile(out, pot, error)) return Fail(V(), error);
  return 0;
}

bool IsFolder(const std::string& path) { return qv::HostKindOf(path) == qv::HostKind::Directory; }

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Misuse(V(), "expected extract or check");
  const std::string& what = args[0];
  if (what == "extract") {
    std::string dir;
    std::string out = "-";
    for (size_t i = 1; i < args.size(); ++i) {
      // A trailing -o has no value, so it falls through both branches to the misuse message, as
      // does a second folder. When -o is repeated, the last value wins.
      if (args[i] == "-o" && i + 1 < args.size()) {
        out = args[++i];
      } else if (dir.empty() && args[i] != "-o") {
        dir = args[i];
      } else {
        return Misuse(V(), "unexpected '" + args[i] + "'");
      }
    }
    if (dir.empty()) return Misuse(V(), "expected a game folder");
    if (!IsFolder(dir)) return Fail(V(), "'" + dir + "' is not a folder");
    return Extract(dir, out);
  }
  if (what == "check") {
    // The count includes the word check itself, so exactly two arguments must follow it.
    if (args.size() != 3) return Misuse(V(), "expected a game folder and a catalogue");
    if (!IsFolder(args[1])) return Fail(V(), "'" + args[1] + "' is not a folder");
    return CheckTranslation(args[1], args[2]);
  }
  return Misuse(V(), "unknown text command '" + what + "'");
}

}  // namespace

// A const object at namespace scope is private to its file by default; extern lets other files
// refer to it.
extern const Verb kTextVerb = {
    "text", "extract a game's texts for translation, and check a translation",
    "usage: qvtool text extract GAME_DIR [-o FILE.pot]\n"
    "       qvtool text check GAME_DIR FILE.po\n\n"
    "extract writes a gettext template (UTF-8; stdout without -o, or with -o -) with one\n"
    "entry per message page, speaker's name, choice item and text assigned to a string\n"
    "variable, from the compiled scripts of Script.pak and the folder Script. A page's\n"
    "msgctxt is its place, SCRIPT:OFFSET (the script's name and the byte offset of its\n"
    "[台詞表示] record); names, choice items and variable texts have the msgctxt name,\n"
    "choice and text. Control codes are written {colour:NN}, {insert:NN}, {ruby},\n"
    "{exclaim-question}, {exclaim-exclaim}, {delay:NNNN}, {dots}, {break}, {page} and\n"
    "{end}; {{ and }} are braces. A translation writes them the same way.\n\n"
    "check lays each translated entry out as the player does and prints FILE.po:LINE: WHAT\n"
    "for a page that does not fit the window, a choice item wider than its row, codes that\n"
    "do not parse or whose page and message ends differ from the original's, and an entry\n"
    "the game no longer has. Exits with 1 when there is any finding.\n",
    Run};

}  // namespace qvtool
