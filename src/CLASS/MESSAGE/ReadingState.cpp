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

// Holds the shared state of the reading aids, works out the auto-advance delay and reduces page
// bytes to the text worth keeping. BacklogText is PageTextBetween from the page's start with
// single bytes left out.
ReadingState reading;

// Assigning a fresh object also empties the backlog and sets pagesShown back to 0.
void ReadingState::Reset() { *this = ReadingState(); }

uint32_t AutoAdvanceDelay(int32_t characters) {
  // Widened before multiplying so that large settings cannot overflow: 1000 + 50 * 20 characters
  // gives 2000 ms.
  const int64_t ms = int64_t{settings.autoWait} + int64_t{settings.autoChar} * characters;
  return static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, UINT32_MAX));
}

QVString BacklogText(const QVString& page, int32_t end) {
  return PageTextBetween(page, 0, end, false);
}

QVString PageTextBetween(const QVString& page, int32_t from, int32_t to, bool singleBytes) {
  std::string out;
  // Counting starts outside ruby, so from must not lie inside a ruby group.
  int32_t rubyPart = 0;  // 1 in the base, 2 in the reading
  WalkPage(page, from, to, [&](int32_t p, const ControlCodeRow* row) {
    if (row == nullptr) {
      const uint8_t b = page.ByteAt(p);
      if (rubyPart == 2) return;
      if (TwoByteAt(page, p)) {
        out.append(page.CStr() + p, 2);
      } else if (singleBytes && b >= 0x20 && b <= 0x7F) {
        out += static_cast<char>(b);
      }
      return;
    }
    switch (row->code) {
      case ControlCode::Ruby: rubyPart = (rubyPart + 1) % 3; break;
      case ControlCode::Insert:
        out +=
            translation.Variable(VariableStore().GetString(ControlArgument(page, p, *row))).CStr();
        break;
      case ControlCode::LineBreak:
      case ControlCode::ExclaimQuestion:
      // Kept as raw code bytes, so a later WalkPage over the result still recognises them.
      case ControlCode::ExclaimExclaim: out.append(row->bytes, 2); break;
      default: break;
    }
  });
  return QVString(out.c_str());
}

}  // namespace qv
