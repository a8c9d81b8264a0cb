// The host's own places for the player's data and fonts: the folder the default save folders live
// in, and the words qvplay --help names them with.
#pragma once

#include <string>

namespace qv {

// The folder the player keeps its data in: $XDG_DATA_HOME/qvplay, else ~/.local/share/qvplay (on
// Windows %APPDATA%\qvplay). False with a message when the environment names no such place.
[[nodiscard]] bool UserDataRoot(std::string& root, std::string& error);

// The parts of qvplay --help that are the host's, each its lines as they stand in the text.
struct HostHelp {
  const char* saveFolder;   // --save-dir's default, the continuation of "(default:"
  const char* font;         // --font's default, the continuation of "(default: the installed"
  const char* environment;  // the variables that move the default save folders
  const char* signals;      // what closes the game from outside
};
extern const HostHelp kHostHelp;

}  // namespace qv
