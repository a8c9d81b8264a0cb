// Showing a folder under emscripten: the page has no file manager, and the folder the player
// shows is that of the saves, so the page offers them as its zip file instead; under node there
// is nothing to show them with.
#include <emscripten.h>

#include "PLATFORM/FileManager.h"

namespace qv {

bool OpenInFileManager(const std::string& folderUtf8) {
  (void)folderUtf8;
  // clang-format off
  return MAIN_THREAD_EM_ASM_INT({
    if (typeof window === 'undefined' || !window.qvSaves) return 0;
    window.qvSaves.download();
    return 1;
  }) != 0;
  // clang-format on
}

}  // namespace qv
