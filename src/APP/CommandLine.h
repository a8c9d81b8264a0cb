// The player's command line: options, the game directory, and the usage text.
#pragma once

#include <string>
#include <vector>

#include "PLATFORM/headless/HeadlessPlatform.h"

namespace qv {

struct CommandLine {
  bool help = false;
  bool headless = false;
  std::string gameDir;              // as given; empty when none was named
  std::string saveDir;              // empty: saves live in the game directory
  std::string fontPath;             // empty: the system's Japanese Gothic face
  std::string eventsPath;           // headless only
  HeadlessOptions headlessOptions;  // events not loaded yet
};

// Parses the arguments after the program name; false with a message for an unknown option, a
// missing or malformed value, a headless option without --headless, or two game directories.
[[nodiscard]] bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out,
                                    std::string& error);

// The game directory to play: the one named, else the current directory when it holds "Script"
// or "Script.pak", else the demo game's directory (when demoDir is not empty and holds one of
// them). False with a message when there is none or the named one is not a directory.
[[nodiscard]] bool FindGameDirectory(const std::string& named, const std::string& demoDir,
                                     std::string& out, std::string& error);

const char* UsageText();

}  // namespace qv
