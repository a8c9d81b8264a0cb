// The player's command line: options, the game directory, and the usage text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "APP/UserPlaces.h"
#include "GAME/QVGame.h"

namespace qv {

// A picture to keep at a moment of a headless run (--screenshot-at).
struct TimedScreenshot {
  uint32_t at = 0;
  std::string file;  // absolute
  std::string text;  // how the option read, for messages
};

// The headless options as given; unset ones keep the backend's defaults.
struct HeadlessRequest {
  std::string screenshotDir;
  std::string tracePath;
  std::string audioPath;
  std::optional<uint32_t> runMs;
  std::optional<int> desktopWidth;
  std::optional<int> desktopHeight;
  std::string finalScreenshot;  // absolute
  std::vector<TimedScreenshot> screenshotsAt;
  bool textCells = false;  // --text-cells: each screenshot's text cells beside it
};

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool dev = false;             // --dev: for authors (see SettingsFlags::devMode)
  std::string gameDir;          // as given; empty when none was named
  std::string saveDir;          // empty: QV_SAVE_DIR, else the player's data folder
  std::string fontPath;         // empty: the system's Japanese Gothic face
  std::string translationPath;  // empty: the TRANSLATION setting, else the original
  std::string textOutPath;      // --text-out: the page feed's file; empty for none
  std::string eventsPath;       // headless only
  HeadlessRequest headlessRequest;
  std::optional<StartPoint> start;  // --start: a new game at a scene, without the title
};

// One option of the command line: its word, its argument, its help and what it sets. The parser
// and the usage text read only these rows, so an option is added by adding its row.
struct OptionRow {
  const char* word;      // "--save-dir"
  const char* alias;     // another word for it ("-h"); nullptr when none
  const char* argument;  // the value's name in the help ("DIR"); nullptr for a switch
  bool headlessOnly;     // refused without --headless, listed under "headless options:"
  const char* help;      // its lines, '\n' between them; the usage puts them under each other
  const char* HostHelp::*hostHelp;  // the host's lines after them; nullptr when none
  const char* helpAfterHost;        // the lines after the host's; nullptr when none
  // Sets what the option asks for from its value (empty for a switch); false with a message
  // for a malformed value.
  bool (*apply)(const std::string& value, CommandLine& out, std::string& error);
};

// The options in the order the usage text lists them.
std::span<const OptionRow> CommandLineOptions();

// Parses the arguments after the program name; false with a message for an unknown option, a
// missing or malformed value, a headless option without --headless, or two game directories.
[[nodiscard]] bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out,
                                    std::string& error);

// The game directory to play: the one named, else the current directory when it holds a
// "Script" folder or "Script.pak" (in any letter case), else the first of fallbacks that does
// (the program's own folder, then the demo game).
// False with a message when there is none, or the named one is not a directory or not a game.
[[nodiscard]] bool FindGameDirectory(const std::string& named,
                                     const std::vector<std::string>& fallbacks, std::string& out,
                                     std::string& error);

// Whether the game holds the script --start names, looked up as the engine will: the entry of
// Script.pak, else the file in the folder Script (either in any letter case).
[[nodiscard]] bool HoldsScript(const std::string& gameDir, int32_t number);
// Whether the game holds the script --start names and the script defines the scene (scene 0, its
// top, always serves); false with a message naming the scenes it does define.
[[nodiscard]] bool CheckStartScene(const std::string& gameDir, const StartPoint& start,
                                   std::string& error);

const char* UsageText();

}  // namespace qv
