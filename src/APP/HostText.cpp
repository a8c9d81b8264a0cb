// Shift-JIS texts converted for the host.
#include "APP/HostText.h"

#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

std::string HostText(const char* sjis) { return SjisToUtf8(sjis == nullptr ? "" : sjis); }

}  // namespace qv
