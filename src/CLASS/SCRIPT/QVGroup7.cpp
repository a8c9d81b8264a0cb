// QVGroup7: dispatch of the current command by its code.
#include "CLASS/SCRIPT/QVGroup7.h"

#include "CLASS/SCRIPT/CommandWords.h"
#include "RUNTIME/FrameTiming.h"

namespace qv {

void QVGroup7::Execute(QVText& text) {
  if (!text.HasRequiredArgs()) return;
  switch (text.GetCode()) {
    case CodeIn(7, command::kWaitInput):  // the in-game tick resumes the script on a left click
      text.SetStatus(ScriptStatus::WaitClick);
      break;
    case CodeIn(7, command::kWaitTime):  // time
      if (text.ArgInt(0) > 0) static_cast<void>(WaitFrame(static_cast<uint32_t>(text.ArgInt(0))));
      break;
    default: break;  // the other codes do nothing
  }
}

}  // namespace qv
