// Choosing, creating and first filling the save folder.
#include "APP/SaveFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "APP/GameIdentity.h"
#include "APP/IniFile.h"
#include "APP/UserPlaces.h"
#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "GAME/SaveData.h"
#include "GAME/SaveLayout.h"
#include "GAME/Thumbnail.h"

namespace fs = std::filesystem;

namespace qv {

namespace {

// A thumbnail is a 160x120 PNG of some 20 KiB; a larger file is not one the player wrote.
constexpr uint64_t kMaxThumbnailBytes = 1 << 20;

// The slot number of "saveNNN" + extension (three digits), or -1.
int SlotOf(const std::string& lower, const char* extension) {
  const std::string tail = extension;
  if (lower.size() != 7 + tail.size() || lower.rfind("save", 0) != 0 ||
      lower.compare(7, std::string::npos, tail) != 0) {
    return -1;
  }
  int number = 0;
  for (size_t i = 4; i < 7; ++i) {
    if (lower[i] < '0' || lower[i] > '9') return -1;
    number = number * 10 + (lower[i] - '0');
  }
  return number;
}

}  // namespace

uint64_t LargestKeptFile(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = AsciiLower(c);
  if (lower == "system.ini") return IniFile::kMaxBytes;
  if (lower == kQuickSaveName) return static_cast<uint64_t>(SlotLayout().size);
  if (lower == ThumbnailName(QVString(kQuickSaveName)).CStr()) return kMaxThumbnailBytes;
  const int slot = SlotOf(lower, ".dat");
  if (slot == 0) return static_cast<uint64_t>(GlobalLayout().size);
  if (slot >= 1 && slot <= kSlotCount) return static_cast<uint64_t>(SlotLayout().size);
  const int thumbnail = SlotOf(lower, ".png");
  if (thumbnail >= 1 && thumbnail <= kSlotCount) return kMaxThumbnailBytes;
  return 0;
}

namespace {

// Creates the folder and its missing parents, private to the user.
bool MakeFolders(const fs::path& folder, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // Parents are made first, by recursion. It ends at an existing folder, at a root, which is its
  // own parent, or at a relative path of one part, whose parent is empty.
  if (!folder.parent_path().empty() && folder.parent_path() != folder &&
      !MakeFolders(folder.parent_path(), error)) {
    return false;
  }
  // create_directory also returns false when another process made the folder since the check
  // above, and that counts as success.
  if (!fs::create_directory(folder, ec) && !fs::is_directory(folder)) {
    error = "cannot create the folder " + Utf8(folder) + ": " + ec.message();
    return false;
  }
  fs::permissions(folder, fs::perms::owner_all, ec);
  return true;
}

// Why the game folder's file of that name is not copied, or "" when it may be.
std::string Unfit(const fs::path& source, uint64_t largest) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(source, ec);
  if (ec) return "it cannot be looked at (" + ec.message() + ")";
  if (fs::is_symlink(status)) return "it is a link, which is not followed";
  if (fs::is_directory(status)) return "it is a folder";
  if (!fs::is_regular_file(status)) return "it is not a regular file";
  const uintmax_t size = fs::file_size(source, ec);
  if (ec) return "it cannot be looked at (" + ec.message() + ")";
  if (size > largest) {
    return "it holds " + std::to_string(size) + " bytes, more than such a file can (" +
           std::to_string(largest) + ")";
  }
  return "";
}

// Copies at most largest bytes of source to a new file target. A source that cannot be read or
// has grown beyond largest is skipped (why tells it); false only when target cannot be written.
bool CopyBounded(const fs::path& source, const fs::path& target, uint64_t largest, std::string& why,
                 std::string& error) {
  std::FILE* in = OpenResolvedPath(Utf8(source), "rb");
  if (in == nullptr) {
    why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return true;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n = 0;
  while (bytes.size() <= largest && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  const bool readError = std::ferror(in) != 0;
  std::fclose(in);
  if (readError) {
    why = "it cannot be read";
    return true;
  }
  if (bytes.size() > largest) {
    why = "it holds more bytes than such a file can (" + std::to_string(largest) + ")";
    return true;
  }
  std::FILE* out = CreateFileNotThroughLink(Utf8(target));
  bool ok = out != nullptr;
  if (ok) {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fclose(out) == 0 && ok;
  }
  if (!ok)
    error = "cannot copy " + Utf8(source) + " to " + Utf8(target) + ": " + std::strerror(errno);
  return ok;
}

// The saves of the game folder that fit, copied into a private staging folder that is renamed
// into place whole; the others are named in skipped with the reason.
bool FillFromGameFolder(const fs::path& gameDir, const fs::path& folder, SaveFolder& out,
                        std::string& error) {
  std::vector<std::pair<fs::path, uint64_t>> sources;
  std::error_code ec;
  for (fs::directory_iterator it(gameDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8(it->path().filename());
    const uint64_t largest = LargestKeptFile(name);
    if (largest == 0) continue;
    if (const std::string why = Unfit(it->path(), largest); !why.empty()) {
      out.skipped.push_back(Utf8(it->path()) + " is not copied: " + why);
      continue;
    }
    sources.emplace_back(it->path(), largest);
  }
  if (sources.empty()) return MakeFolders(folder, error);
  if (!MakeFolders(folder.parent_path(), error)) return false;
  std::string staging =
      Utf8(folder.parent_path() / Utf8Path("." + Utf8(folder.filename()) + "-XXXXXX"));
  if (!MakeUniqueFolder(staging)) {
    error = "cannot create a folder in " + Utf8(folder.parent_path()) + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::string> copied;
  for (const auto& [source, largest] : sources) {
    std::string why;
    if (!CopyBounded(source, Utf8Path(staging) / source.filename(), largest, why, error)) {
      fs::remove_all(Utf8Path(staging), ec);
      return false;
    }
    if (why.empty()) {
      copied.push_back(Utf8(source.filename()));
    } else {
      out.skipped.push_back(Utf8(source) + " is not copied: " + why);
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
  out.copied = std::move(copied);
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

// The player's files in the folder that are links, which the player does not read through.
void FindLinks(const fs::path& folder, std::vector<std::string>& links) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (LargestKeptFile(Utf8(it->path().filename())) != 0 && it->is_symlink(kind)) {
      links.push_back(Utf8(it->path()));
    }
  }
  std::sort(links.begin(), links.end());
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
    FindLinks(Utf8Path(named), out.links);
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
    if (!FillFromGameFolder(game, choice.folder, out, error)) return false;
    out.made = true;
  } else {
    FindLinks(choice.folder, out.links);
  }
  return !choice.record || WriteGameRecord(out.path, identity, error);
}

}  // namespace qv
