// The game's start-up and shut-down, and the helpers every screen draws with.
#include "GAME/QVGame.h"

#include <cerrno>
#include <string>

#include "CLASS/SCREEN/QVClickableMap.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/GameFiles.h"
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
#include "RUNTIME/SettingsFlags.h"

namespace qv {

void QVGame::StartUp() {
  SetSleepAllowed(1);
  ResetFrameClock();
  clickMap->Reserve(32);
  script->SetContext();
  Host().SetWindowTitle(HostText(kGameWindowTitle));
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
  ResetSavePage();
  if (LoadBaseFile(kGlobalFileName)) (void)ReadGlobalData(*resources.loadBuffer, VariableStore());
  if (settings.devMode != 0) TellEngineFilesAmiss();
  if (LoadResource("Script", QVScript::kSettingsScript)) {
    script->LoadScript(*resources.loadBuffer);
    script->RunDeclarations();
  }
}

bool QVGame::ShutDown() {
  if (resources.loadBuffer == nullptr) return true;
  // A global file that cannot be written keeps the one of the previous run; one that is a link
  // was not read, and is left for the user to mend.
  const QVString path = resources.saveDirectory + kGlobalFileName;
  if (IsLinkInSaveFolder(kGlobalFileName)) {
    Warn(std::string(path.CStr()) + " is a link, which is not followed, so it is not replaced");
    return false;
  }
  const bool ok = WriteGlobalData(path, VariableStore(), *resources.loadBuffer);
  const int reason = errno;
  Trace("save", {{"file", kGlobalFileName}, {"ok", ok ? 1 : 0}});
  if (!ok) Warn(WriteFailure(path.CStr(), reason));
  return ok;
}

void QVGame::StartAutoAdvance() { script->Group3().SetAutoMode(1); }

void QVGame::StartSceneSkip() { qv::StartSceneSkip(); }

void QVGame::DrawText(int x, int y, const QVString& text, uint8_t r, uint8_t g, uint8_t b) {
  (void)mainText().DrawString(screenSurface(), x, y, text, r, g, b);
}

int QVGame::TextWidth(const QVString& text) { return mainText().TextWidth(text); }

}  // namespace qv
