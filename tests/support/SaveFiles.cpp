// Save files made from a layout: a distinct value in each field, and the files' scrambling.
#include "support/SaveFiles.h"

#include <cstdint>
#include <cstring>

#include "CLASS/SYSTEM/LittleEndian.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "GAME/SaveData.h"

namespace qvtest {

// Builds save-file bytes from a layout and switches bytes between plain and scrambled form.
// PlainSaveFile starts from zero bytes and writes each field at its own offset, so what no field
// fills stays 0. Its result can go straight into Scrambled, which works on a copy in a stream.
std::string PlainSaveFile(const qv::SaveLayout& layout) {
  std::string plain(static_cast<size_t>(layout.size), '\0');
  for (const qv::FieldPlace& place : layout.fields) {
    auto* at = reinterpret_cast<uint8_t*>(plain.data()) + place.offset;
    const auto offset = static_cast<uint32_t>(place.offset);
    const qv::SaveField& field = place.field;
    switch (field.kind) {
      case qv::FieldKind::Int:
        qv::StoreLe32(at, std::strcmp(field.name, "magic") == 0 ? qv::kSaveMagic : 1000 + offset);
        break;
      case qv::FieldKind::Word: qv::StoreLe32(at, 0xF0000000u + offset); break;
      // The result lies in 1 to 251, never 0: offset 250 gives 251 and offset 251 gives 1.
      case qv::FieldKind::Byte: at[0] = static_cast<uint8_t>(offset % 251 + 1); break;
      case qv::FieldKind::Text:
      case qv::FieldKind::Chars: {
        const std::string text =
            (field.kind == qv::FieldKind::Text ? "t" : "c") + std::to_string(offset);
        // Only the characters are copied; the zero fill ends the text.
        std::memcpy(at, text.data(), text.size());
        break;
      }
      case qv::FieldKind::Bits:
      case qv::FieldKind::Scenes:
      case qv::FieldKind::Sprite:
        for (int32_t k = 0; k < field.width; ++k) {
          // Offset 10 gives 11, 14, 17 and so on, wrapping after 127.
          at[k] = static_cast<uint8_t>((offset + 3u * static_cast<uint32_t>(k)) % 127 + 1);
        }
        break;
      case qv::FieldKind::Zeros: break;
    }
  }
  return plain;
}

std::string Scrambled(const std::string& bytes) {
  qv::QVMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.Scramble();
  return std::string(reinterpret_cast<const char*>(stream.Data()), bytes.size());
}

}  // namespace qvtest
