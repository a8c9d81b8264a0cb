// The player's places on Windows: the roaming application data folder, the demo beside the
// program and the faces GDI has.
#include <windows.h>

#include <filesystem>

#include "APP/UserPlaces.h"
#include "CLASS/SYSTEM/Environment.h"
#include "CLASS/SYSTEM/Utf8Path.h"

namespace qv {

bool UserDataRoot(std::string& root, std::string& error) {
  const std::filesystem::path base = Utf8Path(EnvironmentVariable("APPDATA"));
  if (base.empty() || !base.is_absolute()) {
    error = "APPDATA names no folder; name one with --save-dir";
    return false;
  }
  root = Utf8(base / "qvplay");
  return true;
}

bool ProgramFolder(std::string& folder) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return false;
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  folder = Utf8(std::filesystem::path(path).parent_path());
  return true;
}

bool InstalledDemoFolder(std::string& folder) {
  std::string own;
  if (!ProgramFolder(own)) return false;
  folder = Utf8(Utf8Path(own) / "games" / "demo");
  return true;
}

const char* NoJapaneseFontText() {
  return "No installed font has Japanese characters, so the game's text could not be shown.\n"
         "Add the optional feature Japanese Supplemental Fonts (Settings, Apps, Optional\n"
         "features), or name a font file with --font.";
}

extern const HostHelp kHostHelp = {
    "                         %APPDATA%\\qvplay\\<game folder name>\\, where saves found in\n",
    "                         Japanese Gothic face that GDI offers)\n",
    "  APPDATA=DIR            where the default save folders are (Windows sets it)\n",
    // qvplay is a windowed program: only its help and its refusals reach the console it was
    // started from, and no console's Ctrl+C or closing reaches a running game.
    "Closing its window asks as the exit item does; logging off or shutting Windows down\n"
    "closes the game as that item does, without asking. Started from a console, it prints\n"
    "this text, its version and a refused command line there, but a running game has no\n"
    "console, so Ctrl+C in the one it was started from does not reach it.\n",
    ".\n",
};

}  // namespace qv
