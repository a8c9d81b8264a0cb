// Choosing, creating and first filling the save folder.
#include "APP/SaveFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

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
  // "save.dat" has exactly 8 characters and is refused, while "SAVE1.DAT" passes: something must
  // stand between prefix and extension. The length test also comes first so that size() - 4 cannot
  // wrap around.
  return lower == "system.ini" || (lower.size() > 8 && lower.rfind("save", 0) == 0 &&
                                   lower.compare(lower.size() - 4, 4, ".dat") == 0);
}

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

// The saves of the game folder, copied into a private staging folder that is renamed into place
// whole.
bool FillFromGameFolder(const fs::path& gameDir, const fs::path& folder,
                        std::vector<std::string>& copied, std::string& error) {
  std::vector<fs::path> sources;
  std::error_code ec;
  for (fs::directory_iterator it(gameDir, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code, because the loop stops on ec: an entry whose type cannot be read is
    // merely skipped.
    std::error_code kind;
    if (it->is_regular_file(kind) && IsKeptFile(Utf8(it->path().filename()))) {
      sources.push_back(it->path());
    }
  }
  if (sources.empty()) return MakeFolders(folder, error);
  // Only the parent is made here, since the rename below is what brings the folder itself into
  // being.
  if (!MakeFolders(folder.parent_path(), error)) return false;
  // Staging beside the target keeps the rename within one parent folder. For a game "Foo" the
  // template is ".Foo-XXXXXX".
  std::string staging =
      Utf8(folder.parent_path() / Utf8Path("." + Utf8(folder.filename()) + "-XXXXXX"));
  if (!MakeUniqueFolder(staging)) {
    error = "cannot create a folder in " + Utf8(folder.parent_path()) + ": " + std::strerror(errno);
    return false;
  }
  for (const fs::path& source : sources) {
    if (!fs::copy_file(source, Utf8Path(staging) / source.filename(), ec)) {
      // The message is built before the clean-up, which overwrites ec.
      error = "cannot copy " + Utf8(source) + " to " + staging + ": " + ec.message();
      fs::remove_all(Utf8Path(staging), ec);
      return false;
    }
  }
  fs::rename(Utf8Path(staging), folder, ec);
  if (ec) {
    // The clean-up and the check get their own error code, so that ec still holds the rename's
    // reason for the message.
    std::error_code ignored;
    fs::remove_all(Utf8Path(staging), ignored);
    // Another copy of the player may have made the folder meanwhile; its content wins.
    if (fs::is_directory(folder, ignored)) return true;
    error = "cannot create the folder " + Utf8(folder) + ": " + ec.message();
    return false;
  }
  // Filled only after the rename, so a failed copy or a folder made by another process reports no
  // copied files.
  for (const fs::path& source : sources) copied.push_back(Utf8(source.filename()));
  return true;
}

}  // namespace

bool PrepareSaveFolder(const std::string& named, const std::string& gameDir, SaveFolder& out,
                       std::string& error) {
  out = SaveFolder{};
  std::error_code ec;
  if (!named.empty()) {
    // The outcome is judged by the check that follows, so a folder that already exists is fine. A
    // named folder gets no copies from the game folder.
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
  // Made absolute and normalised so that "." run inside /games/Foo yields the name Foo.
  fs::path game = fs::weakly_canonical(fs::absolute(Utf8Path(gameDir), ec), ec);
  // A path ending in a separator has an empty last part; its parent is the same folder without the
  // separator.
  if (game.filename().empty()) game = game.parent_path();
  const std::string name = Utf8(game.filename());
  // A root folder has no last part, and ".." would lead out of the data root.
  if (name.empty() || name == "..") {
    error = "the game folder '" + gameDir + "' has no name to keep its saves under; name a " +
            "folder with --save-dir";
    return false;
  }
  const fs::path folder = Utf8Path(root) / Utf8Path(name);
  out.path = Utf8(folder);
  // An existing default folder is taken as it is, so the game folder's saves are copied at most
  // when it is first made.
  if (fs::is_directory(folder, ec)) return true;
  if (fs::exists(folder, ec)) {
    error = "the save folder " + Utf8(folder) + " is not a directory";
    return false;
  }
  return FillFromGameFolder(game, folder, out.copied, error);
}

}  // namespace qv
