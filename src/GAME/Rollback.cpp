// Going back to a point of the history: to the previous page, to the last choice, or to the page
// of a backlog entry, the game then reading on from there as it did the first time.
#include <memory>

#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "GAME/History.h"
#include "GAME/QVGame.h"
#include "GAME/SaveGame.h"
#include "GAME/SaveScreens.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"

namespace qv {

namespace {

// The picture and the music of the point at once: read marks, the global data and the settings
// stay as they are now.
void ShowPoint(QVScript& script, const HistoryPoint& point) {
  ComposeSprites();
  ComposeToNext();
  ShowComposition();
  const int bgm = VariableStore().GetBgmNumber();
  if (bgm != GetBgmNumber()) {
    if (bgm == 0) {
      StopBgm();
      ForgetBgm();
    } else {
      PlayBgm(bgm);
    }
  }
  QVGroup4& flow = script.Group4();
  flow.timerOn = point.timerOn;
  flow.timerSeconds = point.timerSeconds;
  flow.timeoutTarget = point.timeoutTarget;
  flow.timerStart = NowMs();  // a timed choice offers its whole time again
  ShowRestoredWait(script);
  RestoreLoopSe(true);
}

}  // namespace

bool QVGame::GoBack(int64_t index, const char* to) {
  if (index < 0 || static_cast<size_t>(index) >= history.Points()) return false;
  const HistoryPoint& point = history.At(static_cast<size_t>(index));
  auto staged = std::make_unique<QVFlag>(VariableStore());
  staged->Game() = *point.game;
  // The game's files changed under it (a script edited since): the game stays where it is.
  if (!SnapshotFits(*staged)) {
    TellCannotLoad();
    return false;
  }
  Trace("rollback", {{"to", to}, {"back", static_cast<int64_t>(history.Points()) - 1 - index}});
  history.KeepTo(static_cast<size_t>(index));
  script->Group3().SetAutoMode(0);
  SetSkipMode(0);
  PutSnapshot(*script, *staged);
  RestoreRandomState(point.random);
  reading.backlog.clear();
  for (const auto& entry : point.backlog) reading.backlog.push_back(*entry);
  reading.pagesShown = point.pagesShown;
  ShowPoint(*script, point);
  scenes.sceneNumber = Scene::InGame;
  return true;
}

void QVGame::BackOnePage() { (void)GoBack(history.PreviousPage(), "page"); }

void QVGame::BackToChoice() { (void)GoBack(history.PreviousChoice(), "choice"); }

}  // namespace qv
