// Which source file an author edits for each built script, so that diagnostics name that file.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qvtool {

// Lines "BUILT<TAB>SOURCE", one a built script; the built script's lines are the source's lines.
// BUILT names the script inside the game folder (Script/0000.vns); it stands for any path that
// is BUILT or ends with "/BUILT".
class SourceMap {
 public:
  // False with a message in error when the file cannot be read or a line has no tab.
  [[nodiscard]] bool Load(const std::string& path, std::string& error);
  // The source of a built path; the path itself when the map has none.
  std::string SourceOf(const std::string& built) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace qvtool
