// HeldChecks: for authors (--dev), what a command passes over that only what the engine holds as
// it runs can tell: the pictures loaded, the page on screen, the variables declared, the records
// of a choice block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CLASS/SCRIPT/QVGroup3.h"
#include "CLASS/SCRIPT/QVGroup6.h"
#include "CLASS/SCRIPT/QVText.h"

namespace qv {

// What the command just fetched at record would pass over, each case a sentence; the records
// read on the way are fetched again, so the command is current on return.
std::vector<std::string> CheckWhatIsHeld(QVText& text, const QVGroup3& message, QVGroup6& variables,
                                         int32_t record);

}  // namespace qv
