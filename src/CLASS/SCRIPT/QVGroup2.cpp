// QVGroup2: dispatch of the current command by its code.
#include "CLASS/SCRIPT/QVGroup2.h"

#include "CLASS/SOUND/BgmTiming.h"
#include "CLASS/SOUND/SoundManager.h"

namespace qv {

void QVGroup2::Execute(QVText& text) {
  switch (text.GetCode()) {
    case 0:  // 楽曲演奏 number
      if (text.HasArg(0)) PlayBgm(text.ArgInt(0));
      break;
    case 1:  // 楽曲停止 [time]
      if (text.HasArg(0)) {
        static_cast<void>(FadeOutBgmOver(text.ArgInt(0)));
      } else {
        StopBgm();
      }
      break;
    case 2:  // 楽曲切替 time, number
      if (text.HasArg(0) && text.HasArg(1)) {
        static_cast<void>(CrossFadeBgmOver(text.ArgInt(1), text.ArgInt(0)));
      }
      break;
    case 3:  // 楽曲待機 time
      if (text.HasArg(0)) static_cast<void>(WaitBgmPlayed(text.ArgInt(0)));
      break;
    case 10:  // 音波再生 name [, any second argument: loop]
      if (text.HasArg(0)) PlaySe(text.ArgString(0), text.HasArg(1) ? 1 : 0);
      break;
    case 11:  // 音波停止
      StopSe();
      break;
    default: break;
  }
}

}  // namespace qv
