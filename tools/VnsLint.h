// qvtool vns lint: file:line diagnostics for everything the script compiler and interpreter pass
// over in silence.
#pragma once

#include <string>
#include <vector>

namespace qvtool {

// Prints "FILE:LINE: error: ..." and "FILE:LINE: warning: ..." lines on stdout for each file;
// with a declarations script, also names used but declared neither there nor in the files.
// Returns 1 when an error was found or a file could not be read, else 0.
int LintScripts(const std::vector<std::string>& files, const std::string& declarations);

}  // namespace qvtool
