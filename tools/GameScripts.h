// The scripts of a game folder compiled as the engine finds them, with the source line of each
// record, for the tools that walk a whole game.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "CLASS/SCRIPT/QVText.h"

namespace qvtool {

struct GameScript {
  std::string name;   // Shift-JIS, as the lookup takes it
  std::string where;  // Script/NAME in UTF-8
  std::unique_ptr<qv::QVText> text = std::make_unique<qv::QVText>();
  std::map<int32_t, int> lineOf;  // record offset to source line

  std::string At(int32_t record) const { return where + ":" + std::to_string(lineOf.at(record)); }
};

// Compiles the script the shared load buffer holds into text, noting each record's source line.
void CompileLoaded(qv::QVText& text, std::map<int32_t, int>& lineOf);

// Every .vns of the archive's names and of the folder dir/Script, in name order, loaded through
// the engine's lookup (the resource paths must be set up); a script that cannot be read is
// named to unreadable and left out.
std::map<std::string, std::unique_ptr<GameScript>> LoadGameScripts(
    const std::string& dir, const std::set<std::string>& archiveNames,
    const std::function<void(const std::string& where)>& unreadable);

// The names of the readable entries of dir/FOLDER.pak; empty when there is none.
std::set<std::string> ArchiveNames(const std::string& dir, const char* folder);

}  // namespace qvtool
