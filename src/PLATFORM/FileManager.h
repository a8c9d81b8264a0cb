// Showing a folder in the desktop's file manager.
#pragma once

#include <string>

namespace qv {

// Starts the file manager on the folder (xdg-open on Linux, the shell's open verb on Windows)
// without waiting for it; the path is passed as one argument, never through a shell. False when
// the folder does not exist or nothing could be started.
[[nodiscard]] bool OpenInFileManager(const std::string& folderUtf8);

}  // namespace qv
