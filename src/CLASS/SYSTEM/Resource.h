// Resource lookup: the game and save directories, the shared load buffer, and loading a file
// from a folder's archive or the loose folder.
//
// Engine paths are Shift-JIS; the directories are host paths ending in '/'. Every load replaces
// the content of loadBuffer; a caller parses it before anything else is loaded.
#pragma once

#include <string>

#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// The resource lookup's program-wide state.
struct ResourceState {
  // The game directory, with a trailing '/'.
  QVString baseDirectory;
  // Where saves and System.ini are read and written: baseDirectory unless set apart.
  QVString saveDirectory;
  bool saveDirectoryApart = false;  // a save directory of its own was set
  // saveDirectory + "System.ini".
  QVString settingsPath;
  // The one shared load buffer, owned here; null before SetUpPaths and after ReleaseShared.
  QVMemoryStream* loadBuffer = nullptr;

  // Back to the start-up values: no directories, no load buffer.
  void Reset();
};
extern ResourceState resources;

// Sets the game directory the player was started on (a '/' is added when missing). Unless a
// save directory was set, saves follow it.
void SetBaseDirectory(const QVString& directory);
// Sets the save directory (--save-dir); an empty one goes back to the game directory.
void SetSaveDirectory(const QVString& directory);

// Start-up: fixes the paths (the current directory when no game directory was set) and creates
// loadBuffer.
void SetUpPaths();
// Shut-down: destroys loadBuffer.
void ReleaseShared();

// An engine path as UTF-8 text for traces and messages: a leading game or save directory as it
// stands (the host's own UTF-8), the rest converted from Shift-JIS.
std::string PathText(const QVString& path);

// Loads file from the archive folder + ".pak", else from the loose folder; false when neither
// holds it (or loadBuffer does not exist).
[[nodiscard]] bool LoadResource(const QVString& folder, const QVString& file);
// Loads saveDirectory + name; false when it is missing or empty, or a link, which is not read
// through: the player's own files are its own.
[[nodiscard]] bool LoadBaseFile(const QVString& name);
// Whether saveDirectory + name is a symbolic link.
bool IsLinkInSaveFolder(const QVString& name);

}  // namespace qv
