// QVGame: the game object, its start-up and shut-down, and the tick that runs the current scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CLASS/SCREEN/MenuRows.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCRIPT/ScriptStatus.h"
#include "CLASS/SYSTEM/QVString.h"
#include "PLATFORM/PngFile.h"
#include "RUNTIME/Input.h"

namespace qv {

class QVClickableMap;
class QVScript;

// The scene state machine's program-wide state.
struct SceneState {
  // The current scene: 0 intro, 1 title, 2 in game, 3 save screen, 4 load screen, 5 none,
  // 6 system menu, 7 the picture with the system menu put aside, 8 the backlog. Other values do
  // nothing.
  int32_t sceneNumber = 0;

  // Back to the start-up value: the intro.
  void Reset();
};
extern SceneState scenes;

// Where --start begins a new game: a script number and a scene of that script.
struct StartPoint {
  int32_t script = 0;
  int32_t scene = 0;
};

class QVGame {
 public:
  QVGame();
  ~QVGame();
  QVGame(const QVGame&) = delete;
  QVGame& operator=(const QVGame&) = delete;

  // Start-up loading, once, while the main window is created and before it is shown, after the
  // paths, the load buffer and the variable store exist: runs the declarations of "set.vns".
  void StartUp();
  // Writes what must outlive the run, while the main window is destroyed; false (told on stderr
  // and in the trace) when the global data file could not be written.
  bool ShutDown();
  // One step of the current scene; the message loop calls it whenever the queue is empty.
  void Tick();

  // Scene handlers. Each one that polls input ends with ClearLatches() and WaitFrame(16).
  void PlayIntro();       // scene 0: the whole intro inside one tick, then scene 1
  void TitleTick();       // scene 1
  void GameTick();        // scene 2
  void SaveScreenTick();  // scene 3
  void LoadScreenTick();  // scene 4
  void SystemMenuTick();  // scene 6
  void PictureTick();     // scene 7: any click brings the system menu back

  // The title (TitleScene.cpp). Ids are those of the click map's regions; -1 is none.
  void HighlightTitleItem(int32_t id);
  // Id 0 starts a new game from "0000.vns"; then the picture fades to black with the music.
  void ChooseTitleItem(int32_t id);
  // Back to the title from the game: the message window, the choice and fast-forward reset and
  // the effect stopped, then fades out, builds the title again and sets scene 1.
  void ShowTitle();

  // The game (InGameScene.cpp): runs the interpreter until it waits, or lets its wait handle
  // the input; returns the status afterwards.
  ScriptStatus StepScript();
  // A new game that starts at a scene of a script, without the title (--start): the sprites and
  // the per-game variables cleared, scene 2. False, with nothing changed, when the script is
  // missing.
  bool StartAt(int32_t scriptNumber, int32_t scene);
  // Shift+F5: the next game tick reads the current script again and restarts its scene, for
  // authors editing as they play. Asked for from the message pump, so done at the top of a tick.
  void RequestReload() { reloadRequested_ = true; }

  // The reading aids (ReadingAids.cpp), started from the system menu or the 機能 menu while the
  // game waits for the reader. Auto-advance ends each page wait by itself after its delay;
  // the scene skip fast-forwards through the scenes read before and stops at the first text of
  // another. The backlog (scene 8) shows the pages read, newest at the bottom, over the darkened
  // picture; closing it puts back the very picture and the wait it was opened from.
  void StartAutoAdvance();
  void StartSceneSkip();
  void OpenBacklog();
  void BacklogTick();  // scene 8
  void CloseBacklog();

  // The system menu (SystemMenu.cpp), drawn over the game picture with the main font.
  void OpenSystemMenu();
  void HighlightMenuItem(int32_t id);
  // Back to the game: the message window or the choice comes back, scene 2.
  void CloseSystemMenu();
  void ChooseMenuItem(int32_t id);
  // mainText on the screen surface.
  void DrawText(int x, int y, const QVString& text, uint8_t r, uint8_t g, uint8_t b);
  int TextWidth(const QVString& text);

  // The save and load screens, entered from the system menu with the menu on the screen and the
  // click map free for their regions (SaveScreens.cpp).
  void EnterSaveScreen();
  void EnterLoadScreen();

  // The player's requests (PlayerRequests.cpp), taken where the system menu could open, and
  // ロード... and F9 on the title too. The quick save writes "qsave.dat" with its thumbnail; the
  // quick load loads it as a slot load does, telling ロードできません and changing nothing when it
  // cannot. The load screen opened from the title or the game goes back there on a right click.
  void QuickSave();
  void QuickLoad();
  void OpenLoadScreen();
  // Whether the request would be acted on now: in the game where the system menu could open,
  // and on the title for the quick load and the load screen.
  bool CanTake(PlayerRequest request) const;
  // The title's buttons and their copies built again over its picture, nothing hovered (after
  // the load screen was over it).
  void RebuildTitle();

  // Where a right click on the load screen returns: the system menu it was opened from, or the
  // title or the game for the load screen of ロード... .
  enum class LoadScreenReturn : uint8_t { SystemMenu, Title, Game };
  LoadScreenReturn loadReturn = LoadScreenReturn::SystemMenu;
  // The game's picture when the player last opened the system menu, for the saves made there.
  RgbaImage thumbnail;

  std::unique_ptr<QVClickableMap> clickMap;  // the regions of the menu on screen, owned
  std::unique_ptr<QVScript> script;          // the interpreter, owned
  QVString hoverTexts[kSlotsPerPage + 2];    // save and load screens: the slots, 前へ, 次へ
  uint8_t slotUsed[kSlotsPerPage] = {};
  int32_t savePage = 0;
  uint8_t hoverOn = 0;
  int32_t hoverIndex = 0;

 private:
  // The backlog's view: the picture it was opened over, which entry is at its bottom (0 the
  // newest), when it opened, and each shown entry's rectangle.
  struct BacklogEntryRect {
    int32_t left, top, right, bottom;
    int32_t entry;  // index in the backlog
  };
  void DrawBacklog();
  // Whether the player asks for the backlog while the game waits for the reader.
  bool BacklogWanted(ScriptStatus status);
  QVDIBBuf16 backlogUnder_;
  int32_t backlogScroll_ = 0;
  uint32_t backlogOpenedAt_ = 0;
  int32_t dragFromY_ = -1;  // where a drag of the backlog began, -1 when none
  int32_t dragFromScroll_ = 0;
  bool dragged_ = false;  // the drag moved the view, so its release is no click
  std::vector<BacklogEntryRect> backlogRects_;
  // Compiles the script of that number into the interpreter and, with a scene of 0 or more,
  // moves to that scene; false when the script is missing.
  bool BeginScript(int32_t scriptNumber, int32_t scene);
  // The same for the script already read into loadBuffer.
  void CompileLoadedScript(int32_t scriptNumber, int32_t scene);
  void ReloadScript();

  bool reloadRequested_ = false;
};

}  // namespace qv
