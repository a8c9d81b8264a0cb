// GameIdentity: what tells one game from another that has a folder of the same name, and its
// record in the game's data folder.
#pragma once

#include <string>

namespace qv {

struct GameIdentity {
  std::string path;         // the game folder's absolute path, UTF-8
  std::string scriptsMark;  // 16 hex digits over the scripts' names and bytes; empty: none read
};

// The name of the record in a data folder.
inline constexpr const char* kGameRecordName = "qvplay-game.txt";

// The identity of the game in the absolute folder gameDir: its path and the mark of its
// Script.pak, else of the files of its Script folder (either in any letter case).
GameIdentity IdentifyGame(const std::string& gameDir);

// 8 hex digits of the path, the suffix of a second game's data folder.
std::string PathMark(const std::string& path);

// Reads the record of the data folder; false when there is none or it names no path.
[[nodiscard]] bool ReadGameRecord(const std::string& folder, GameIdentity& out);
// Writes the record, replacing an old one whole; false with a message when it cannot.
[[nodiscard]] bool WriteGameRecord(const std::string& folder, const GameIdentity& identity,
                                   std::string& error);

}  // namespace qv
