// Choosing, creating and first filling the save folder.
#include "APP/SaveFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "APP/GameIdentity.h"
#include "APP/UserPlaces.h"
#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/Utf8Path.h"

namespace fs = std::filesystem;

namespace qv {

namespace {

bool IsKeptFile(const std::string& name) {
  const std::string lower = [&] {
    std::string s = name;
    for (char& c : s) c = AsciiLower(c);
    return s;
  }();
  return lower == "system.ini" || (lower.size() > 8 && lower.rfind("save", 0) == 0 &&
                                   lower.compare(lower.size() - 4, 4, ".dat") == 0);
}

// Creates the folder and its missing parents, private to the user.
bool MakeFolders(const fs::path& folder, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  if (!folder.parent_path().empty() && folder.parent_path() != folder &&
      !MakeFolders(folder.parent_path(), error)) {
    return false;
  }
  if (!fs::create_directory(folder, ec) && !fs::is_directory(folder)) {
    error = "cannot create the folder " + Utf8(folder) + ": " + ec.message();
    return false;
  }
  fs::permissions(folder, fs::perms::owner_all, ec);
  return true;
}

// The saves of the game folder, copied into a private staging folder that is renamed into place
// whole.
bool FillFromGameFolder(const fs::path& gameDir, const fs::path& folder,
                        std::vector<std::string>& copied, std::string& error) {
  std::vector<fs::path> sources;
  std::error_code ec;
  for (fs::directory_iterator it(gameDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind) && IsKeptFile(Utf8(it->path().filename()))) {
      sources.push_back(it->path());
    }
  }
  if (sources.empty()) return MakeFolders(folder, error);
  if (!MakeFolders(folder.parent_path(), error)) return false;
  std::string staging =
      Utf8(folder.parent_path() / Utf8Path("." + Utf8(folder.filename()) + "-XXXXXX"));
  if (!MakeUniqueFolder(staging)) {
    error = "cannot create a folder in " + Utf8(folder.parent_path()) + ": " + std::strerror(errno);
    return false;
  }
  for (const fs::path& source : sources) {
    if (!fs::copy_file(source, Utf8Path(staging) / source.filename(), ec)) {
      error = "cannot copy " + Utf8(source) + " to " + staging + ": " + ec.message();
      fs::remove_all(Utf8Path(staging), ec);
      return false;
    }
  }
  fs::rename(Utf8Path(staging), folder, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove_all(Utf8Path(staging), ignored);
    // Another copy of the player may have made the folder meanwhile; its content wins.
    if (fs::is_directory(folder, ignored)) return true;
    error = "cannot create the folder " + Utf8(folder) + ": " + ec.message();
    return false;
  }
  for (const fs::path& source : sources) copied.push_back(Utf8(source.filename()));
  return true;
}

// Where a game's data goes: a folder that exists already, or one to make; and whether its record
// is to be written (new, claimed or moved).
struct DataFolderChoice {
  fs::path folder;
  bool make = false;
  bool record = false;
};

// The folders that may hold the data of a game in a folder called name: name itself, then
// name-XXXXXXXX of other games of that name, in order.
std::vector<fs::path> FoldersOfName(const fs::path& root, const std::string& name) {
  std::vector<fs::path> folders;
  std::error_code ec;
  if (fs::is_directory(root / Utf8Path(name), ec)) folders.push_back(root / Utf8Path(name));
  std::vector<fs::path> marked;
  const std::string prefix = name + "-";
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = Utf8(it->path().filename());
    std::error_code kind;
    if (entry.size() == prefix.size() + 8 && entry.rfind(prefix, 0) == 0 &&
        it->is_directory(kind)) {
      marked.push_back(it->path());
    }
  }
  std::sort(marked.begin(), marked.end());
  folders.insert(folders.end(), marked.begin(), marked.end());
  return folders;
}

// The folder that was this game's (its path recorded), else one of a game that is gone from its
// recorded place and had these scripts (the game moved), else the folder of the name when nothing
// claims it yet (made before folders had records), else a new one: the name's, or the name with
// the mark of the game's path when another game has that.
bool ChooseDataFolder(const fs::path& root, const std::string& name, const GameIdentity& game,
                      DataFolderChoice& out, std::string& error) {
  std::vector<std::pair<fs::path, GameIdentity>> recorded;
  std::vector<fs::path> unclaimed;
  for (const fs::path& folder : FoldersOfName(root, name)) {
    GameIdentity record;
    if (!ReadGameRecord(Utf8(folder), record)) {
      unclaimed.push_back(folder);
      continue;
    }
    if (record.path == game.path) {
      out = DataFolderChoice{folder, false, false};
      return true;
    }
    recorded.emplace_back(folder, record);
  }
  for (const auto& [folder, record] : recorded) {
    std::error_code ec;
    if (!game.scriptsMark.empty() && record.scriptsMark == game.scriptsMark &&
        !fs::is_directory(Utf8Path(record.path), ec)) {
      out = DataFolderChoice{folder, false, true};
      return true;
    }
  }
  const fs::path own = root / Utf8Path(name);
  const fs::path marked = root / Utf8Path(name + "-" + PathMark(game.path));
  for (const fs::path& folder : unclaimed) {
    if (folder == own || folder == marked) {
      out = DataFolderChoice{folder, false, true};
      return true;
    }
  }
  std::error_code ec;
  const fs::path folder = fs::exists(own, ec) ? marked : own;
  if (fs::exists(folder, ec)) {
    error = "the data folder " + Utf8(folder) + " belongs to another game; name a folder " +
            "with --save-dir";
    return false;
  }
  out = DataFolderChoice{folder, true, true};
  return true;
}

}  // namespace

bool PrepareSaveFolder(const std::string& named, const std::string& gameDir, SaveFolder& out,
                       std::string& error) {
  out = SaveFolder{};
  std::error_code ec;
  if (!named.empty()) {
    fs::create_directories(Utf8Path(named), ec);
    if (!fs::is_directory(Utf8Path(named), ec)) {
      error = "the save folder '" + named + "' is not a directory";
      return false;
    }
    out.path = named;
    return true;
  }
  std::string root;
  if (!UserDataRoot(root, error)) return false;
  fs::path game = fs::weakly_canonical(fs::absolute(Utf8Path(gameDir), ec), ec);
  if (game.filename().empty()) game = game.parent_path();
  const std::string name = Utf8(game.filename());
  if (name.empty() || name == "..") {
    error = "the game folder '" + gameDir + "' has no name to keep its saves under; name a " +
            "folder with --save-dir";
    return false;
  }
  const GameIdentity identity = IdentifyGame(Utf8(game));
  DataFolderChoice choice;
  if (!ChooseDataFolder(Utf8Path(root), name, identity, choice, error)) return false;
  out.path = Utf8(choice.folder);
  if (choice.make) {
    if (!FillFromGameFolder(game, choice.folder, out.copied, error)) return false;
    out.made = true;
  }
  return !choice.record || WriteGameRecord(out.path, identity, error);
}

}  // namespace qv
