// QVGroup2: dispatch of the current command by its code.
#include "CLASS/SCRIPT/QVGroup2.h"

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SOUND/BgmTiming.h"
#include "CLASS/SOUND/SoundManager.h"

namespace qv {

void QVGroup2::Execute(QVText& text) {
  if (!text.HasRequiredArgs()) return;
  switch (text.GetCode()) {
    case CodeIn(2, command::kMusicPlay):  // number
      PlayBgm(text.ArgInt(0));
      break;
    case CodeIn(2, command::kMusicStop):  // [time]
      if (text.HasArg(0)) {
        static_cast<void>(FadeOutBgmOver(text.ArgInt(0)));
      } else {
        StopBgm();
      }
      break;
    case CodeIn(2, command::kMusicCrossFade):  // time, number
      static_cast<void>(CrossFadeBgmOver(text.ArgInt(1), text.ArgInt(0)));
      break;
    case CodeIn(2, command::kMusicWait):  // time
      static_cast<void>(WaitBgmPlayed(text.ArgInt(0)));
      break;
    case CodeIn(2, command::kSoundPlay):  // name [, any second argument: loop]
      PlaySe(text.ArgString(command::kSoundPlay.file.index), text.HasArg(1) ? 1 : 0);
      break;
    case CodeIn(2, command::kSoundStop): StopSe(); break;
    default: break;
  }
}

}  // namespace qv
