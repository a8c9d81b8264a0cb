// ArgRanges: how a number outside its argument's range is told, and what the engine makes of it.
#pragma once

#include <cstdint>
#include <string>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// "outside 0..31", or "above 50" / "below 1" for a range without a low / high end.
std::string RangeWords(const ArgRange& range);
// The number the engine takes for n outside a clamped, wrapping or unsigned range: the nearest
// end, its low 8 bits, or its 32 bits read from 0 up.
int64_t CountedAs(const ArgRange& range, int32_t n);
// True when the argument reads as a number rather than as one of the command's words.
bool ReadsAsNumber(const QVString& argument);

}  // namespace qv
