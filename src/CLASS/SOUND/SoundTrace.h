// Text for the sound module's trace lines.
#pragma once

#include <string>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// The Shift-JIS text as UTF-8; empty for a null string.
std::string TraceText(const QVString& s);

}  // namespace qv
