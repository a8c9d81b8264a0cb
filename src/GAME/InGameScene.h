// The in-game scene (scene InGame): the interpreter's stepping from the game's side, starting and
// reloading a script, and the player's input while the script waits.
#pragma once

#include <cstdint>
#include <string>

#include "CLASS/SCRIPT/ScriptStatus.h"

namespace qv {

class QVGame;

class InGameScene {
 public:
  void Tick(QVGame& game);
  // A new game at a scene of a script, without the title: the sprites and the per-game variables
  // cleared, in game. False, with nothing changed, when the script is missing.
  static bool StartAt(QVGame& game, int32_t scriptNumber, int32_t scene);
  // The next tick reads the current script again and restarts its scene; a script that cannot
  // serve leaves the game where it is, with a warning saying why.
  void RequestReload() { reloadRequested_ = true; }
  // The author's mode: the message stop of the current scene on screen, from 0.
  int32_t Page() const { return pages_.scene < 0 ? 0 : pages_.page; }

 private:
  // Runs the interpreter until it waits, or lets its wait handle the input; returns the status
  // afterwards.
  ScriptStatus StepScript(QVGame& game);
  // Keeps the wait the game reached in the history: each page wait and choice once, from the
  // tick the script stops there.
  static void NotePoint(QVGame& game, ScriptStatus status);
  // Whether the player asks for the backlog while the game waits for the reader.
  static bool BacklogWanted(QVGame& game, ScriptStatus status);
  // Compiles the script of that number into the interpreter and, with a scene of 0 or more,
  // moves to that scene; false when the script is missing.
  static bool BeginScript(QVGame& game, int32_t scriptNumber, int32_t scene);
  // The same for the script already read into loadBuffer.
  static void CompileLoadedScript(QVGame& game, int32_t scriptNumber, int32_t scene);
  // The reading view: the scene alone, without the message window or anything drawn over it,
  // until a click, a wheel turn or a key brings them back (true while it is on).
  void Hide();
  bool HiddenTick(QVGame& game);
  // Shift+F5: the current script read again and its scene restarted; for an author (--dev),
  // the scene runs through to the page that was on screen.
  void ReloadScript(QVGame& game);
  void ReturnToPage(QVGame& game, int32_t number, int32_t scene);
  // The author's mode: the message stops the scene has reached, counted as the script enters
  // them.
  void CountPage(QVGame& game, ScriptStatus status);
  // Why the script of that number cannot take the running one's place ("" when it can): it
  // cannot be read, or it holds no commands, so that its scene would end at once. On "" the
  // script's source is in loadBuffer.
  static std::string ReloadRefusal(int32_t scriptNumber);

  bool reloadRequested_ = false;
  bool hidden_ = false;
  struct PageCount {
    int32_t scene = -1;      // the scene whose stops are counted
    int32_t page = 0;        // the stop on screen, from 0
    int32_t seek = 0;        // after a reload: run through to this stop
    uint8_t skipBefore = 0;  // fast-forward as it was before the run-through
    uint32_t stopsSeen = 0;  // the message window's count of stops when last looked at
  } pages_;
};

}  // namespace qv
