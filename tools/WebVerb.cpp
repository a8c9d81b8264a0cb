// qvtool web: a site folder an author uploads as it is: the web player's page and files, and the
// game, checked first, as archives the page fetches whole.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CLASS/SCRIPT/GameFiles.h"
#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "GAME/QVGame.h"
#include "GameCheck.h"
#include "ToolFiles.h"
#include "Verb.h"

namespace qvtool {

// Builds a site folder from two sources, the web player's files and a game folder. Run first does
// all its checking, of the arguments, the player folder, the target and the game itself, and only
// then writes: the player's files, the page through WritePage, and last the game through
// WriteGame. WriteGame borrows the pak verb to pack folders, calling it with arguments as a
// command line would. Each step stops the run at its first failure.
extern const Verb kWebVerb;
extern const Verb kPakVerb;

namespace {

namespace fs = std::filesystem;

const Verb& V() { return kWebVerb; }

// The files of the web player's folder (scripts/build-web's dist/qvplay-web), the page first.
constexpr const char* kPlayerFiles[] = {
    "index.html",          "page.js",     "saves.js",         "sw.js",
    "qvplay.js",           "qvplay.wasm", "qvplay.worker.js", "ipag.ttf",
    "ipa-font-licence.txt"};

// Escapes text for use between tags; quotes stay as they are, so the result does not suit an
// attribute value. Each input character is looked at once, so the ampersand of an entity just
// added is not escaped again.
std::string HtmlText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// The entry of dir whose name is name in any letter case, as the engine finds a game's folders.
bool FindEntry(const fs::path& dir, const std::string& name, fs::path& found) {
  // With the error code, a folder that cannot be opened gives an empty loop and so false, not an
  // exception. found is set only on a match.
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    if (qv::SameIgnoringCase(qv::Utf8(entry.path().filename()), name)) {
      found = entry.path();
      return true;
    }
  }
  return false;
}

// The page with the game window's title.
bool WritePage(const fs::path& player, const fs::path& site, std::string& error) {
  std::string page;
  if (!ReadWholeFile(qv::Utf8(player / "index.html"), page, error)) return false;
  const std::string open = "<title>";
  const size_t at = page.find(open);
  // Searching from at finds the closing tag after the opening one. If the opening tag is missing,
  // at is npos and this search fails too.
  const size_t end = page.find("</title>", at);
  if (at == std::string::npos || end == std::string::npos) {
    error = qv::Utf8(player / "index.html") + " has no <title>";
    return false;
  }
  // Replaces only what stands between the tags. With at 10 and end 22, the 7 characters of the
  // opening tag end at 17, and 5 characters are replaced.
  page.replace(at + open.size(), end - at - open.size(),
               HtmlText(qv::HostText(qv::kGameWindowTitle)));
  return WriteWholeFile(qv::Utf8(site / "index.html"), page, error);
}

// Each resource folder of the game as one archive in site/game, and their list in game.json.
int WriteGame(const fs::path& gameDir, const fs::path& gameOut) {
  std::string list;
  // For each folder name an archive in the game wins over a folder, and a name with neither is
  // skipped and stays out of the list.
  for (const char* folder : qv::kResourceFolders) {
    const std::string archive = std::string(folder) + ".pak";
    // The target takes the spelling of the table, whatever letter case the game uses on disk, so
    // it agrees with the name put in game.json.
    const fs::path target = gameOut / archive;
    fs::path found;
    std::error_code ec;
    if (FindEntry(gameDir, archive, found) && fs::is_regular_file(found, ec)) {
      if (!fs::copy_file(found, target, ec)) {
        return Fail(V(), "cannot copy " + qv::Utf8(found) + ": " + ec.message());
      }
    } else if (FindEntry(gameDir, folder, found) && fs::is_directory(found, ec)) {
      // found may differ from folder in letter case; --as passes the table's spelling along.
      const int packed =
          kPakVerb.run({"create", "--as", folder, qv::Utf8(target), qv::Utf8(found)});
      if (packed != 0) return packed;
    } else {
      continue;
    }
    // Adds a quoted name, with a comma before all but the first. The names come from the fixed
    // table, so no JSON escaping is done.
    list += std::string(list.empty() ? "" : ", ") + "\"" + archive + "\"";
  }
  std::string error;
  // Written after the loop, so the list names only archives that were copied or packed without an
  // error.
  if (!WriteWholeFile(qv::Utf8(gameOut / "game.json"), "{\"files\": [" + list + "]}\n", error)) {
    return Fail(V(), error);
  }
  return 0;
}

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  std::string siteDir;
  // The default is set when the tool is built, by a macro that must expand to a string; --player
  // replaces it.
  std::string playerDir = QV_WEB_PLAYER_DIR;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" || args[i] == "--player") {
      if (i + 1 == args.size()) return Misuse(V(), args[i] + " needs a folder");
      (args[i] == "-o" ? siteDir : playerDir) = args[i + 1];
      ++i;
    } else if (args[i] != "--") {
      rest.push_back(args[i]);
    }
  }
  if (rest.size() != 1) return Misuse(V(), "expected one game folder");
  if (siteDir.empty()) return Misuse(V(), "-o SITE_DIR is missing");
  const fs::path gameDir = qv::Utf8Path(rest[0]);
  const fs::path site = qv::Utf8Path(siteDir);
  const fs::path player = qv::Utf8Path(playerDir);
  std::error_code ec;
  if (!fs::is_directory(gameDir, ec)) return Fail(V(), "'" + rest[0] + "' is not a folder");
  // Looks for every player file up front, so that an incomplete player folder is found before
  // anything is written.
  for (const char* file : kPlayerFiles) {
    if (!fs::is_regular_file(player / file, ec)) {
      return Fail(V(), "'" + playerDir + "' is not the web player's folder (no " + file +
                           "): run ./scripts/build-web, or name it with --player");
    }
  }
  // A missing or empty folder passes. The copies below rely on this, since copy_file without
  // options fails on a file that exists.
  if (fs::exists(site, ec) && !fs::is_empty(site, ec)) {
    return Fail(V(), "'" + siteDir + "' is not empty: name a new folder");
  }
  if (CheckGame(rest[0], SourceMap()) != 0) {
    return Fail(V(), "the game has the problems above: fix them first; nothing was written");
  }
  // Makes the site folder and game inside it in one call. The error code is tested, not the
  // result, which is also false when the folder already exists.
  fs::create_directories(site / "game", ec);
  if (ec) return Fail(V(), "cannot make " + qv::Utf8(site / "game") + ": " + ec.message());
  for (const char* file : kPlayerFiles) {
    // The page is left to WritePage, which writes it with the new title. The std::string makes
    // this compare characters, not pointers.
    if (std::string(file) == "index.html") continue;
    if (!fs::copy_file(player / file, site / file, ec)) {
      return Fail(V(), "cannot copy " + qv::Utf8(player / file) + ": " + ec.message());
    }
  }
  std::string error;
  if (!WritePage(player, site, error)) return Fail(V(), error);
  return WriteGame(gameDir, site / "game");
}

}  // namespace

extern const Verb kWebVerb = {
    "web", "write a site folder that plays the game in a browser",
    "usage: qvtool web GAME_DIR -o SITE_DIR [--player PLAYER_DIR]\n\n"
    "Checks the game as qvtool check does and, when it passes, writes SITE_DIR (new or empty):\n"
    "the web player's page and files from PLAYER_DIR (by default the dist/qvplay-web that\n"
    "scripts/build-web writes), the page titled as the game's window, and the game in\n"
    "SITE_DIR/game, each resource folder as one archive (an archive the game has is copied,\n"
    "a folder packed). Any static web server serves SITE_DIR as it is.\n",
    Run};

}  // namespace qvtool
