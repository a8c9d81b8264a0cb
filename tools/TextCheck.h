// qvtool text check: a translation catalogue laid out as the player lays it out, against the
// game it translates.
#pragma once

#include <string>

namespace qvtool {

// Prints "FILE.po:LINE: finding" on stdout for each page that does not fit the window, choice
// item wider than its row, text whose codes do not parse or whose page and message ends differ
// from the original's, and entry the game no longer has. Returns 0 when there is nothing to
// report, 1 when there is or the catalogue cannot be read.
int CheckTranslation(const std::string& gameDir, const std::string& poPath);

}  // namespace qvtool
