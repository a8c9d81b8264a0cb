// The save folder: where a game's saves, System.ini and lock file live, and its first filling
// from the game folder.
#pragma once

#include <string>
#include <vector>

namespace qv {

// What PrepareSaveFolder settled on.
struct SaveFolder {
  std::string path;
  // Files copied from the game folder into a new default folder, by name; empty otherwise.
  std::vector<std::string> copied;
  bool made = false;  // the default folder did not exist before
};

// The folder named by --save-dir or QV_SAVE_DIR (created when missing), else the game's own data
// folder under UserDataRoot: <last part of the game folder>/, or <that name>-<PathMark> when a
// game elsewhere has that one, each with a record of its game (GameIdentity). A game that moved
// keeps its folder when its scripts are those recorded. A default folder that does not exist yet is
// created with copies of the game folder's save*.dat and System.ini (any letter case), all at
// once, so that an interrupted copy leaves no half-filled folder; the originals stay as they are.
// False with a message when the folder cannot be made or filled.
[[nodiscard]] bool PrepareSaveFolder(const std::string& named, const std::string& gameDir,
                                     SaveFolder& out, std::string& error);

}  // namespace qv
