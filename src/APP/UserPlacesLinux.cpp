// The player's places on Linux: the XDG data folder and the fonts fontconfig finds.
#include <cstdlib>
#include <filesystem>

#include "APP/UserPlaces.h"

namespace qv {

namespace {

// An environment variable that names an absolute path; relative ones are ignored, as the XDG
// rules ask.
bool AbsoluteFromEnvironment(const char* name, std::filesystem::path& out) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0' || !std::filesystem::path(value).is_absolute()) {
    return false;
  }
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
    base = base / ".local" / "share";
  }
  root = (base / "qvplay").string();
  return true;
}

extern const HostHelp kHostHelp = {
    "                         $XDG_DATA_HOME/qvplay/<game folder name>, where saves found in\n",
    "                         Japanese Gothic that fontconfig finds)\n",
    "  XDG_DATA_HOME=DIR      where the default save folders are (default: ~/.local/share)\n",
    "SIGINT, SIGTERM and SIGHUP close the game as its exit item does, without asking;\n",
};

}  // namespace qv
