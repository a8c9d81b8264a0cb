// QVGame: the game object, its start-up and shut-down, and the tick that runs the current scene.
#pragma once

#include <cstdint>
#include <memory>

#include "CLASS/SYSTEM/QVString.h"
#include "GAME/Scene.h"
#include "PLATFORM/PngFile.h"
#include "RUNTIME/Input.h"

namespace qv {

// The title of the game's window (and of its web page) once it runs, in Shift-JIS: ルメノテスト.
inline constexpr const char* kGameWindowTitle = "\x83\x8b\x83\x81\x83\x6d\x83\x65\x83\x58\x83\x67";

class QVClickableMap;
class QVScript;
struct SceneRooms;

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

  // Back to the title from the game: the message window, the choice and fast-forward reset and
  // the effect stopped, then fades out and builds the title again.
  void ShowTitle();
  // The title's buttons and their copies built again over its picture, nothing hovered (after
  // the load screen was over it).
  void RebuildTitle();

  // A new game that starts at a scene of a script, without the title (--start): the sprites and
  // the per-game variables cleared, in game. False, with nothing changed, when the script is
  // missing.
  bool StartAt(int32_t scriptNumber, int32_t scene);
  // Shift+F5: the next game tick reads the current script again and restarts its scene, for
  // authors editing as they play; a script that cannot serve leaves the game where it is, with a
  // warning saying why. Asked for from the message pump, so done at the top of a tick.
  void RequestReload();

  // The reading aids, started from the system menu or the 機能 menu while the game waits for the
  // reader. Auto-advance ends each page wait by itself after its delay; the scene skip
  // fast-forwards through the scenes read before and stops at the first text of another.
  void StartAutoAdvance();
  void StartSceneSkip();
  void OpenBacklog();

  // The system menu, drawn over the game picture with the main font.
  void OpenSystemMenu();
  // Back to the game: the message window or the choice comes back.
  void CloseSystemMenu();
  // mainText on the screen surface.
  void DrawText(int x, int y, const QVString& text, uint8_t r, uint8_t g, uint8_t b);
  int TextWidth(const QVString& text);

  // The save and load screens, entered from the system menu with the menu on the screen and the
  // click map free for their regions; a right click on the load screen goes back as told.
  void EnterSaveScreen();
  void EnterLoadScreen(LoadScreenReturn back);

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

  // Going back through the history (Rollback.cpp), where CanTake allows it: to the previous
  // page, to the last choice. GoBack returns to the point of that index, tracing how far; false,
  // told and with nothing changed, when the point cannot be put back (its script is gone).
  void BackOnePage();
  void BackToChoice();
  bool GoBack(int64_t index, const char* to);

  // Each scene's own state, kept for the game's life (GAME/SceneRooms.h).
  SceneRooms& Rooms() { return *rooms_; }

  // The game's picture when the player last opened the system menu, for the saves made there.
  RgbaImage thumbnail;
  std::unique_ptr<QVClickableMap> clickMap;  // the regions of the menu on screen, owned
  std::unique_ptr<QVScript> script;          // the interpreter, owned

 private:
  // The save and load screens open on their first page.
  void ResetSavePage();

  std::unique_ptr<SceneRooms> rooms_;
};

}  // namespace qv
