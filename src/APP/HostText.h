// The engine's Shift-JIS texts in the form the host takes them (UTF-8).
#pragma once

#include <string>

namespace qv {

std::string HostText(const char* sjis);

}  // namespace qv
