// Values from the command line as messages show them: cut short and with control characters
// escaped, so that a long or hostile value cannot flood or drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace qv {

inline constexpr size_t kShownCharacters = 80;

// The value's first 80 characters (UTF-8 sequences count as one), then "..." when there were
// more; each control character (below 0x20, and 0x7F) is written as \n, \r, \t or \xNN.
std::string ShownValue(std::string_view value);

}  // namespace qv
