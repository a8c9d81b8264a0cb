// Opening engine paths (Shift-JIS, backslash-separated) on the host file system.
#pragma once

#include <cstdio>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// Opens an engine path with a stdio mode; null when it cannot be found or opened.
std::FILE* OpenHostFile(const QVString& path, const char* mode);

}  // namespace qv
