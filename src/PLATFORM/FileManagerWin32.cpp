// The file manager on Windows: the shell's open verb on the folder.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <filesystem>
#include <system_error>

#include "CLASS/SYSTEM/Utf8Path.h"
#include "PLATFORM/FileManager.h"

namespace qv {

bool OpenInFileManager(const std::string& folderUtf8) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::absolute(Utf8Path(folderUtf8), ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) return false;
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", folder.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace qv
