// The in-game scene (scene InGame): the interpreter's stepping from the game's side, starting and
// reloading a script, and the player's input while the script waits.
#pragma once

#include <cstdint>

#include "CLASS/SCRIPT/ScriptStatus.h"

namespace qv {

class QVGame;

class InGameScene {
 public:
  void Tick(QVGame& game);
  // A new game at a scene of a script, without the title: the sprites and the per-game variables
  // cleared, in game. False, with nothing changed, when the script is missing.
  static bool StartAt(QVGame& game, int32_t scriptNumber, int32_t scene);
  // The next tick reads the current script again and restarts its scene.
  void RequestReload() { reloadRequested_ = true; }

 private:
  // Runs the interpreter until it waits, or lets its wait handle the input; returns the status
  // afterwards.
  static ScriptStatus StepScript(QVGame& game);
  // Whether the player asks for the backlog while the game waits for the reader.
  static bool BacklogWanted(QVGame& game, ScriptStatus status);
  // Compiles the script of that number into the interpreter and, with a scene of 0 or more,
  // moves to that scene; false when the script is missing.
  static bool BeginScript(QVGame& game, int32_t scriptNumber, int32_t scene);
  // The same for the script already read into loadBuffer.
  static void CompileLoadedScript(QVGame& game, int32_t scriptNumber, int32_t scene);
  static void ReloadScript(QVGame& game);

  bool reloadRequested_ = false;
};

}  // namespace qv
