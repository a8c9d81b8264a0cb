// The reading aids' state and the auto-advance delay.
#include "CLASS/MESSAGE/ReadingState.h"

#include <algorithm>
#include <string>

#include "CLASS/SCRIPT/QVFlag.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

ReadingState reading;

void ReadingState::Reset() { *this = ReadingState(); }

uint32_t AutoAdvanceDelay(int32_t characters) {
  const int64_t ms = int64_t{settings.autoWait} + int64_t{settings.autoChar} * characters;
  return static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, UINT32_MAX));
}

QVString BacklogText(const QVString& page, int32_t end) {
  std::string out;
  const auto code = [&page](int32_t p, const char* c) {
    return page.ByteAt(p) == static_cast<uint8_t>(c[0]) &&
           page.ByteAt(p + 1) == static_cast<uint8_t>(c[1]);
  };
  int32_t rubyPart = 0;  // 1 in the base, 2 in the reading
  for (int32_t p = 0; p < end && page.ByteAt(p) != 0;) {
    if (IsSjisLeadByte(page.ByteAt(p)) && page.ByteAt(p + 1) != 0) {
      if (rubyPart != 2) out.append(page.CStr() + p, 2);
      p += 2;
    } else if (code(p, "R:")) {
      rubyPart = (rubyPart + 1) % 3;
      p += 2;
    } else if (code(p, "T:")) {
      out += VariableStore().GetString(page.Substring(p + 2, 2).ToInt()).CStr();
      p += 4;
    } else if (code(p, "F:")) {
      p += 4;
    } else if (code(p, "W:")) {
      p += 6;
    } else if (code(p, "LL") || code(p, "!?") || code(p, "!!")) {
      out.append(page.CStr() + p, 2);
      p += 2;
    } else {
      p += code(p, "K:") || code(p, ">>") || code(p, ">#") ? 2 : 1;
    }
  }
  return QVString(out.c_str());
}

}  // namespace qv
