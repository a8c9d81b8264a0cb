// The slot files and the global data file: names, byte layouts, scrambling, reading and writing.
//
// Files are assembled in and parsed from a QVMemoryStream (the game passes resources.loadBuffer)
// and copied from and into a QVFlag (the game passes VariableStore()): its per-game area is the
// image of a slot file, its global area that of the global file. Integers are 32-bit little-endian,
// texts Shift-JIS, NUL-padded within their fields; every byte of a file is scrambled.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "CLASS/SCREEN/MenuRows.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/QVString.h"
#include "GAME/SaveLayout.h"

namespace qv {

inline constexpr const char* kGlobalFileName = "save000.dat";
// The quick save (F5 and F9): a slot file of its own beside the numbered ones.
inline constexpr const char* kQuickSaveName = "qsave.dat";
inline constexpr int32_t kSaveMagic = 110;

// The first 84 plain bytes of either file.
struct SaveHeader {
  int32_t magic = 0;
  QVString date;   // "2024年05月01日09時07分"
  QVString title;  // the scene title when the game was saved
};

// The pages of the save and load screens, and the slots they hold: save001.dat to save120.dat.
inline constexpr int32_t kSavePages = 10;
inline constexpr int32_t kSlotCount = kSavePages * kSlotsPerPage;

// The number of slot 1 to 12 of a page of the save and load screens: page 0 has 1 to 12, page 9
// 109 to 120.
constexpr int32_t SlotNumber(int32_t page, int32_t slot) { return page * kSlotsPerPage + slot; }

// The slot number with at least three digits: 1 is "001", 120 "120".
QVString SlotDigits(int32_t number);
// "save" + SlotDigits + ".dat": 1 is "save001.dat", 120 "save120.dat".
QVString SlotFileName(int32_t number);

// The date field's text for a local time: "%04d年%02d月%02d日%02d時%02d分", at most 31 bytes.
QVString FormatSaveDate(const std::tm& local);

// Unscrambles the stream in place and reads the header; false when the stream is too short to
// deliver 84 bytes. The caller looks at the magic.
[[nodiscard]] bool ReadSaveHeader(QVMemoryStream& stream, SaveHeader& header);

// Assembles the slot file from the per-game area of store, dated now, and writes it safely
// (WriteFileSafely) to path; false when it cannot be written, the old file then stays as it was.
[[nodiscard]] bool WriteSaveData(const QVString& path, QVFlag& store, QVMemoryStream& buffer);
// The same with a given date, for tests and tools.
[[nodiscard]] bool WriteSaveData(const QVString& path, QVFlag& store, QVMemoryStream& buffer,
                                 const QVString& date);

// Unscrambles a loaded slot file in place and, when it is whole (magic 110, at least
// SlotLayout().size bytes), replaces the per-game area of store with it. False for a damaged file,
// which leaves store untouched.
[[nodiscard]] bool ReadSaveData(QVMemoryStream& stream, QVFlag& store);

// Assembles the global file from the global area of store and writes it safely to path.
[[nodiscard]] bool WriteGlobalData(const QVString& path, QVFlag& store, QVMemoryStream& buffer);

// Unscrambles a loaded global file in place; when its header is there with magic 110, clears the
// per-game area and reads the global area, fields beyond the end of a short file keeping their
// values. False (store untouched) otherwise.
[[nodiscard]] bool ReadGlobalData(QVMemoryStream& stream, QVFlag& store);

// A round-trip check over the field lists: the first field whose bytes, as the file codes them,
// differ between a saved and a reloaded area, as "name" or "name[i]" for an item of an array
// field; empty when every field agrees. Bytes a file never holds (past a text's end) never
// differ.
std::string FirstSlotDifference(QVFlag::GameArea& saved, QVFlag::GameArea& reloaded);
std::string FirstGlobalDifference(QVFlag::GlobalArea& saved, QVFlag::GlobalArea& reloaded);

}  // namespace qv
