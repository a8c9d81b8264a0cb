// The player's places on Windows: the roaming application data folder and the faces GDI has.
#include <cstdlib>
#include <filesystem>

#include "APP/UserPlaces.h"
#include "CLASS/SYSTEM/Utf8Path.h"

namespace qv {

bool UserDataRoot(std::string& root, std::string& error) {
  // The wide environment: the narrow one loses every character outside the ANSI code page.
  const wchar_t* value = _wgetenv(L"APPDATA");
  const std::filesystem::path base = value == nullptr ? std::filesystem::path() : value;
  if (base.empty() || !base.is_absolute()) {
    error = "APPDATA names no folder; name one with --save-dir";
    return false;
  }
  root = Utf8(base / "qvplay");
  return true;
}

extern const HostHelp kHostHelp = {
    "                         %APPDATA%\\qvplay\\<game folder name>\\, where saves found in\n",
    "                         Japanese Gothic face that GDI offers)\n",
    "  APPDATA=DIR            where the default save folders are (Windows sets it)\n",
    "Ctrl+C in its console closes the game as its exit item does, without asking;\n",
};

}  // namespace qv
