// The reading aids' state and the auto-advance delay.
#include "CLASS/MESSAGE/ReadingState.h"

#include <algorithm>
#include <string>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/PageText.h"
#include "CLASS/MESSAGE/Translation.h"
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
  int32_t rubyPart = 0;  // 1 in the base, 2 in the reading
  for (int32_t p = 0; p < end && page.ByteAt(p) != 0;) {
    if (TwoByteAt(page, p)) {
      if (rubyPart != 2) out.append(page.CStr() + p, 2);
      p += 2;
      continue;
    }
    const ControlCodeRow* row = ControlCodeAt(page, p);
    if (row == nullptr) {
      ++p;
      continue;
    }
    switch (row->code) {
      case ControlCode::Ruby: rubyPart = (rubyPart + 1) % 3; break;
      case ControlCode::Insert:
        out +=
            translation.Variable(VariableStore().GetString(ControlArgument(page, p, *row))).CStr();
        break;
      case ControlCode::LineBreak:
      case ControlCode::ExclaimQuestion:
      case ControlCode::ExclaimExclaim: out.append(row->bytes, 2); break;
      default: break;
    }
    p += row->Length();
  }
  return QVString(out.c_str());
}

}  // namespace qv
