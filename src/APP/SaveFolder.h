// The save folder: where a game's saves, System.ini and lock file live, and its first filling
// from the game folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// What PrepareSaveFolder settled on.
struct SaveFolder {
  std::string path;
  // Files copied from the game folder into a new default folder, by name; empty otherwise.
  std::vector<std::string> copied;
  bool made = false;  // the default folder did not exist before
  // One line for each of the game folder's save files left out of that copy, naming it and why.
  std::vector<std::string> skipped;
  // The player's files in the folder that are links, by path: none is read through, and the
  // settings and global files are not replaced either.
  std::vector<std::string> links;
};

// The largest file of that name (any letter case) the player keeps in its save folder: the slot
// files save001.dat to save120.dat and qsave.dat, the global file save000.dat, the thumbnails
// beside the slots, System.ini; 0 for any other name.
uint64_t LargestKeptFile(const std::string& name);

// The folder named by --save-dir or QV_SAVE_DIR (created when missing), else the game's own data
// folder under UserDataRoot: <last part of the game folder>/, or <that name>-<PathMark> when a
// game elsewhere has that one, each with a record of its game (GameIdentity). A game that moved
// keeps its folder when its scripts are those recorded. A default folder that does not exist yet is
// created with copies of the game folder's files of those names, all at once, so that an
// interrupted copy leaves no half-filled folder; the originals stay as they are. A link, a
// folder, a file that cannot be read or is larger than its kind can be is left out and named in
// skipped. False with a message when the folder cannot be made or written.
[[nodiscard]] bool PrepareSaveFolder(const std::string& named, const std::string& gameDir,
                                     SaveFolder& out, std::string& error);

}  // namespace qv
