// Saving a running game into a slot file, and rebuilding a running game from one.
//
// The slot number (SlotNumber) of page and slot names the file (SlotFileName) in
// resources.saveDirectory. The snapshot passes through the per-game area of VariableStore(); files
// are assembled in resources.loadBuffer.
#pragma once

#include <cstdint>

#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// Gathers the interpreter, the message window, the choice, the sprites and the sound state
// into the snapshot and writes the slot file. False when the file cannot be written; a file
// that was there stays as it was.
[[nodiscard]] bool SaveGame(QVScript& script, int32_t page, int32_t slot);
// Gathers what a save writes into the per-game area of store; the variables keep their values.
void GatherSnapshot(QVScript& script, QVFlag& store);
// The same into the save file of that name (a slot's, or the quick save's).
[[nodiscard]] bool SaveGameAs(QVScript& script, const QVString& name);

// Loads the slot file into the running game: the snapshot, the variables, the script at its
// saved place, the message window, the choice and the sprites. The file is checked whole and
// its script found before anything changes: false (a missing, damaged or foreign file, or a
// missing script) leaves the running game exactly as it was.
[[nodiscard]] bool LoadGame(QVScript& script, int32_t page, int32_t slot);
// The same from the save file of that name.
[[nodiscard]] bool LoadGameFrom(QVScript& script, const QVString& name);

// Whether the per-game area of staged can be put into the running game: a known status, sprites
// within the memory budget, its script there (left in resources.loadBuffer) and its place inside.
[[nodiscard]] bool SnapshotFits(QVFlag& staged);
// Makes staged the variable store and rebuilds the interpreter, the message window, the choice
// and the sprites from it; right after SnapshotFits said yes.
void PutSnapshot(QVScript& script, const QVFlag& staged);

// The restored wait drawn over the screen: the message window with its page, or the choice
// (with its page when it has one), then presented.
void ShowRestoredWait(QVScript& script);
// The restored game's looping effect started, or stopped when it had none; with keepPlaying, one
// already playing under the same name goes on as it plays.
void RestoreLoopSe(bool keepPlaying);

// After a successful LoadGame: fades to black and into the restored picture with its music,
// brings back the message window or the choice, restarts a looping effect and enters the game
// scene.
void RestoreAfterLoad(QVScript& script);

}  // namespace qv
