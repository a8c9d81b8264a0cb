// The host's own places for the player's data, demo and fonts: the folder the default save folders
// live in, the installed demo, and the words the player names them with.
#pragma once

#include <string>

namespace qv {

// The folder the player keeps its data in: $XDG_DATA_HOME/qvplay, else ~/.local/share/qvplay (on
// Windows %APPDATA%\qvplay). False with a message when the environment names no such place.
[[nodiscard]] bool UserDataRoot(std::string& root, std::string& error);

// The folder the running program's executable is in. False when the program cannot tell.
[[nodiscard]] bool ProgramFolder(std::string& folder);

// The demo game installed with the program: bin/../share/qvplay/demo on Linux, games\demo beside
// the program on Windows. False when the program cannot tell where it is.
[[nodiscard]] bool InstalledDemoFolder(std::string& folder);

// Why the player cannot play without a face that has Japanese characters, and where to get one.
const char* NoJapaneseFontText();

// The parts of qvplay --help that are the host's, each its lines as they stand in the text.
struct HostHelp {
  const char* saveFolder;     // --save-dir's default, the continuation of "(default:"
  const char* font;           // --font's default, the continuation of "(default: the installed"
  const char* environment;    // the variables that move the default save folders
  const char* stopping;       // what closes the game from outside
  const char* exitAfterStop;  // the end of the exit status list: the codes of such an end
};
extern const HostHelp kHostHelp;

}  // namespace qv
