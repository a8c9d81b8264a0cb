// The field lists of the slot file and the global file: each field in file order with its name,
// kind and width, walked alike by the writer, the reader, the layout and the dump tool.
//
// A walk calls io.Field(field, value) once for each field (an array field once for each item),
// where value is an int32_t& for Int, a uint32_t& for Word, a QVString& for a header text read on
// its own, a uint8_t* to the field's width of bytes for every other kind, and nothing for Zeros.
// Offsets follow from the order and the widths; SlotLayout() and GlobalLayout() list them.
#pragma once

#include <cstdint>
#include <vector>

#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

inline constexpr int32_t kSaveDateSize = 32;
inline constexpr int32_t kGlobalPaddingSize = 80;

// How a field's bytes are coded.
enum class FieldKind : uint8_t {
  Int,     // 32-bit signed, little-endian
  Word,    // 32-bit unsigned, little-endian
  Byte,    // one byte
  Text,    // Shift-JIS to the first NUL, NUL-padded; at most width - 1 bytes are kept
  Chars,   // Shift-JIS, NUL-padded, copied verbatim
  Bits,    // bit i is 0x80 >> (i % 8) of byte i / 8, copied verbatim
  Scenes,  // the scenes read in one script, 256 bits as Bits
  Sprite,  // a sprite slot record, copied verbatim
  Zeros,   // written as 0 and never read
};

// One field as a walk meets it.
struct SaveField {
  const char* name;
  FieldKind kind;
  int32_t width;       // bytes in the file
  int32_t index = -1;  // the item of an array field; -1 for a field of its own
};

namespace save_fields {

template <typename Io>
void Int(Io& io, const char* name, int32_t& value, int32_t index = -1) {
  io.Field(SaveField{name, FieldKind::Int, 4, index}, value);
}

// A field held whole in the store, as wide in the file as in memory.
template <typename Io, typename T>
void Whole(Io& io, FieldKind kind, const char* name, T& field, int32_t index = -1) {
  io.Field(SaveField{name, kind, static_cast<int32_t>(sizeof field), index},
           reinterpret_cast<uint8_t*>(&field));
}

// The title goes to the store with the whole file and to a string with the header alone.
template <typename Io>
void Title(Io& io, char (&title)[QVFlag::kTitleSize]) {
  Whole(io, FieldKind::Text, "title", title);
}
template <typename Io>
void Title(Io& io, QVString& title) {
  io.Field(SaveField{"title", FieldKind::Text, QVFlag::kTitleSize}, title);
}

}  // namespace save_fields

// The 84 bytes that open a slot file: magic, date and title, whose last byte stays 0.
template <typename Io, typename TitleField>
void SyncSaveHeader(Io& io, int32_t& magic, QVString& date, TitleField& title) {
  save_fields::Int(io, "magic", magic);
  io.Field(SaveField{"date", FieldKind::Text, kSaveDateSize}, date);
  save_fields::Title(io, title);
  io.Field(SaveField{"titleEnd", FieldKind::Zeros, 1});
}

// The slot file: the header, then the per-game area.
template <typename Io>
void SyncSlotFile(Io& io, int32_t& magic, QVString& date, QVFlag::GameArea& g) {
  using namespace save_fields;
  SyncSaveHeader(io, magic, date, g.title);
  Int(io, "status", g.status);
  Int(io, "scriptNumber", g.scriptNumber);
  Int(io, "bytecodePosition", g.bytecodePosition);
  Int(io, "sceneNumber", g.sceneNumber);
  Whole(io, FieldKind::Text, "pageText", g.pageText);
  Whole(io, FieldKind::Text, "speakerName", g.speakerName);
  Int(io, "textPosition", g.textPosition);
  Whole(io, FieldKind::Byte, "newPage", g.newPage);
  for (int32_t i = 0; i < QVFlag::kChoiceCount; ++i) {
    Int(io, "choiceTarget", g.choiceTarget[i], i);
    Whole(io, FieldKind::Text, "choiceText", g.choiceText[i], i);
  }
  Int(io, "choiceCount", g.choiceCount);
  for (int32_t s = 0; s < QVFlag::kSpriteCount; ++s) {
    Whole(io, FieldKind::Sprite, "sprites", g.sprites[s], s);
  }
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) Int(io, "ints", g.ints[i], i);
  Whole(io, FieldKind::Bits, "flags", g.flags);
  for (int32_t i = 0; i < QVFlag::kStringCount; ++i) {
    Whole(io, FieldKind::Chars, "strings", g.strings[i], i);
  }
  Int(io, "bgmNumber", g.bgmNumber);
  Whole(io, FieldKind::Text, "loopSeName", g.loopSeName);
}

// The global file: the magic and 80 zero bytes, then the global area.
template <typename Io>
void SyncGlobalFile(Io& io, int32_t& magic, QVFlag::GlobalArea& g) {
  using namespace save_fields;
  Int(io, "magic", magic);
  io.Field(SaveField{"padding", FieldKind::Zeros, kGlobalPaddingSize});
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) Int(io, "globalInts", g.globalInts[i], i);
  Whole(io, FieldKind::Bits, "globalFlags", g.globalFlags);
  for (int32_t s = 0; s < QVFlag::kScriptCount; ++s) {
    Whole(io, FieldKind::Scenes, "readScenes", g.readScenes[s], s);
  }
  for (int32_t i = 0; i < 2; ++i) {
    io.Field(SaveField{"reserved", FieldKind::Word, 4, i}, g.reserved[i]);
  }
  Whole(io, FieldKind::Bits, "imagesSeen", g.imagesSeen);
}

// A field and where it starts.
struct FieldPlace {
  SaveField field;
  int32_t offset;
};

// A file's fields in order, and its size.
struct SaveLayout {
  std::vector<FieldPlace> fields;
  int32_t size = 0;
  // The field of that name and item, or null.
  const FieldPlace* Find(const char* name, int32_t index = -1) const;
};

const SaveLayout& SaveHeaderLayout();  // 84 bytes
const SaveLayout& SlotLayout();        // 22267 bytes
const SaveLayout& GlobalLayout();      // 36256 bytes

}  // namespace qv
