// The scene dispatch, scene 7, and the game's start-up and shut-down.
#include "GAME/QVGame.h"

#include <cerrno>

#include "CLASS/SCREEN/QVClickableMap.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/SaveData.h"
#include "PLATFORM/Platform.h"
#include "PLATFORM/Trace.h"
#include "PLATFORM/Warning.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"

namespace qv {

SceneState scenes;

void SceneState::Reset() { *this = SceneState(); }

QVGame::QVGame()
    : clickMap(std::make_unique<QVClickableMap>()), script(std::make_unique<QVScript>()) {}

QVGame::~QVGame() = default;

void QVGame::StartUp() {
  SetSleepAllowed(1);
  ResetFrameClock();
  clickMap->Reserve(32);
  script->SetContext();
  Host().SetWindowTitle(
      HostText("\x83\x8b\x83\x81\x83\x6d\x83\x65\x83\x58\x83\x67"));  // ルメノテスト
  FillScreen(255, 255, 255);
  PresentScreen();
  // A missing image is skipped: the game runs without it.
  static constexpr struct {
    const char* file;
    void (*load)(QVMemoryStream& stream);
  } kImages[] = {{"win.qvg", &LoadWindowImage},
                 {"c01.qvg", &LoadClickCursor},
                 {"sen.qvg", &LoadChoiceFrame},
                 {"count.qvg", &LoadCountdownImage}};
  for (const auto& image : kImages) {
    if (LoadResource("System", image.file)) image.load(*resources.loadBuffer);
  }
  savePage = 0;
  if (LoadBaseFile(kGlobalFileName)) (void)ReadGlobalData(*resources.loadBuffer, VariableStore());
  if (LoadResource("Script", "set.vns")) {
    script->LoadScript(*resources.loadBuffer);
    script->RunDeclarations();
  }
}

bool QVGame::ShutDown() {
  if (resources.loadBuffer == nullptr) return true;
  // A global file that cannot be written keeps the one of the previous run.
  const QVString path = resources.saveDirectory + kGlobalFileName;
  const bool ok = WriteGlobalData(path, VariableStore(), *resources.loadBuffer);
  const int reason = errno;
  Trace("save", {{"file", kGlobalFileName}, {"ok", ok ? 1 : 0}});
  if (!ok) Warn(WriteFailure(path.CStr(), reason));
  return ok;
}

void QVGame::Tick() {
  const int32_t before = scenes.sceneNumber;
  switch (scenes.sceneNumber) {
    case 0: PlayIntro(); break;
    case 1: TitleTick(); break;
    case 2: GameTick(); break;
    case 3: SaveScreenTick(); break;
    case 4: LoadScreenTick(); break;
    case 6: SystemMenuTick(); break;
    case 7: PictureTick(); break;
    case 8: BacklogTick(); break;
    default: break;  // scene 5 and unknown numbers
  }
  if (scenes.sceneNumber != before) Trace("scene", {{"from", before}, {"to", scenes.sceneNumber}});
}

void QVGame::PictureTick() {
  // The left latch is taken first; the right one only when no left click came.
  if (TakeLeftClick() || TakeRightClick()) {
    OpenSystemMenu();
    scenes.sceneNumber = 6;
  }
  ClearLatches();
  (void)WaitFrame(16);
}

}  // namespace qv
