// The engine's Shift-JIS texts in the form the host takes them (UTF-8).
#pragma once

#include <string>

namespace qv {

// UTF-8 for the window, dialogs, font lookup and traces; a null text is empty.
std::string HostText(const char* sjis);

}  // namespace qv
