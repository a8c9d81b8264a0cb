// The player's places on Linux: the XDG data folder, the installed demo and the fonts fontconfig
// finds.
#include <filesystem>

#include "APP/UserPlaces.h"
#include "CLASS/SYSTEM/Environment.h"

namespace qv {

namespace {

// An environment variable that names an absolute path; relative ones are ignored, as the XDG
// rules ask.
bool AbsoluteFromEnvironment(const char* name, std::filesystem::path& out) {
  const std::filesystem::path value = EnvironmentVariable(name);
  // out is written only on success, so a refused XDG_DATA_HOME leaves base empty for the attempt
  // with HOME.
  if (value.empty() || !value.is_absolute()) return false;
  out = value;
  return true;
}

}  // namespace

bool UserDataRoot(std::string& root, std::string& error) {
  std::filesystem::path base;
  if (!AbsoluteFromEnvironment("XDG_DATA_HOME", base)) {
    if (!AbsoluteFromEnvironment("HOME", base)) {
      error = "neither XDG_DATA_HOME nor HOME names a folder; name one with --save-dir";
      return false;
    }
    // Only the HOME fallback needs these folders: HOME=/home/u gives /home/u/.local/share/qvplay,
    // while XDG_DATA_HOME=/data gives /data/qvplay.
    base = base / ".local" / "share";
  }
  root = (base / "qvplay").string();
  return true;
}

bool ProgramFolder(std::string& folder) {
  std::error_code ec;
  // The kernel's link to the running executable does not depend on the working directory or on how
  // the program was started.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return false;
  folder = self.parent_path().string();
  return true;
}

bool InstalledDemoFolder(std::string& folder) {
  std::string bin;
  if (!ProgramFolder(bin)) return false;
  // From /usr/bin this goes up to /usr and gives /usr/share/qvplay/demo; whether that folder
  // exists is not checked here.
  folder = (std::filesystem::path(bin).parent_path() / "share/qvplay/demo").string();
  return true;
}

const char* NoJapaneseFontText() {
  return "No installed font has Japanese characters, so the game's text could not be shown.\n"
         "Install one, for example with the Debian package fonts-ipafont-gothic (or\n"
         "fonts-noto-cjk), or name a font file with --font.";
}

// The strings are matched to HostHelp's fields by position alone, so both must keep the same
// order.
extern const HostHelp kHostHelp = {
    "                         $XDG_DATA_HOME/qvplay/<game folder name>, where saves found in\n",
    "                         Japanese Gothic that fontconfig finds)\n",
    "  XDG_DATA_HOME=DIR      where the default save folders are (default: ~/.local/share)\n",
    "SIGINT, SIGTERM and SIGHUP close the game as its exit item does, without asking;\n"
    "a second one ends the player at once.\n",
    ", 128 + N after signal N.\n",
};

}  // namespace qv
