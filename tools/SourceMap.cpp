// SourceMap: the map file read line by line, a built path matched by its trailing components.
#include "SourceMap.h"

#include "ToolFiles.h"

namespace qvtool {

// Turns the path of a built script into the source path its author edits. Load appends the pairs
// of a map file in file order, and SourceOf returns the source of the first pair that matches.
bool SourceMap::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text, error)) return false;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    // Neither side may be empty. Only the first tab splits the line, so later ones stay in the
    // source.
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) {
      error = path + ":" + std::to_string(number) + ": expected BUILT<TAB>SOURCE";
      return false;
    }
    entries_.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return true;
}

std::string SourceMap::SourceOf(const std::string& built) const {
  for (const auto& [name, source] : entries_) {
    if (built == name) return source;
    // The byte before the suffix must be a slash: Script/0000.vns matches game/Script/0000.vns but
    // not OldScript/0000.vns.
    if (built.size() > name.size() &&
        built.compare(built.size() - name.size(), name.size(), name) == 0 &&
        built[built.size() - name.size() - 1] == '/') {
      return source;
    }
  }
  return built;
}

}  // namespace qvtool
