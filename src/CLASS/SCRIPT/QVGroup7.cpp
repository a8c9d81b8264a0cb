// QVGroup7: dispatch of the current command by its code.
#include "CLASS/SCRIPT/QVGroup7.h"

#include "RUNTIME/FrameTiming.h"

namespace qv {

void QVGroup7::Execute(QVText& text) {
  switch (text.GetCode()) {
    case 0:  // 入力待機: the in-game tick resumes the script on a left click
      text.SetStatus(ScriptStatus::WaitClick);
      break;
    case 1:  // 時間待機 time
      if (text.HasArg(0) && text.ArgInt(0) > 0) {
        static_cast<void>(WaitFrame(static_cast<uint32_t>(text.ArgInt(0))));
      }
      break;
    default: break;  // 2..7 do nothing
  }
}

}  // namespace qv
