// The file manager on Linux: xdg-open, reaped on a thread of its own.
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <system_error>
#include <thread>

#include "PLATFORM/FileManager.h"

extern char** environ;

namespace qv {

bool OpenInFileManager(const std::string& folderUtf8) {
  std::error_code ec;
  // Absolute, so that no folder name can read as one of xdg-open's options.
  const std::string folder = std::filesystem::absolute(folderUtf8, ec).string();
  if (ec || !std::filesystem::is_directory(folder, ec)) return false;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(folder.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    (void)waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace qv
