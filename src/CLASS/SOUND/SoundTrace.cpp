// Text for the sound module's trace lines.
#include "CLASS/SOUND/SoundTrace.h"

#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

std::string TraceText(const QVString& s) { return SjisToUtf8(s.CStr() != nullptr ? s.CStr() : ""); }

}  // namespace qv
