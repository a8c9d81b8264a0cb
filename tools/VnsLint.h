// qvtool vns lint: file:line diagnostics for everything the script compiler and interpreter pass
// over in silence.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SourceMap.h"

namespace qvtool {

// A script to lint: its path (whose file name gives its script number), its bytes, and the
// name the findings of other scripts give it (the path when empty).
struct LintInput {
  std::string path;
  std::string bytes;
  std::string shown;
};

struct LintFinding {
  size_t script;   // index into the inputs
  int line;        // as an editor counts lines, from 1
  bool error;      // else a warning
  bool wholeFile;  // the file is not Shift-JIS with CR LF: its only finding, and nothing else of
                   // it can be trusted
  std::string message;
};

// The findings of the scripts linted together (scene targets of script changes among them),
// each script's in line order. With declarations, also names used but declared neither there
// nor in the scripts.
std::vector<LintFinding> LintSources(const std::vector<LintInput>& scripts,
                                     const LintInput* declarations);

// "WHERE:LINE: error: MESSAGE" (or warning).
std::string FindingLine(const std::string& where, const LintFinding& finding);

// Prints the findings of the files on stdout, each named by its source in the map. Returns 1
// when an error was found or a file could not be read, else 0.
int LintScripts(const std::vector<std::string>& files, const std::string& declarations,
                const SourceMap& sources);

}  // namespace qvtool
