// The process's environment variables as UTF-8 text on every host; each host has its own source.
#pragma once

#include <string>

namespace qv {

// The variable's value, empty when it is not set. On Windows it comes from the wide environment:
// the narrow one loses every character outside the ANSI code page.
std::string EnvironmentVariable(const char* name);

}  // namespace qv
